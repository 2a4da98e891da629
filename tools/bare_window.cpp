// bare_window: a Qt window with a title and nothing else, the yardstick that
// tools/measure.py starts side by side with the game.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Пустое окно"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
