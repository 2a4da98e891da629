// bare_repaint [INTERVAL-MS]: a Qt window whose one widget repaints a 9 x 9
// square in a new colour every INTERVAL-MS (default 10, a hundred times a
// second): the toolkit's own cost of a tick, the yardstick that
// tools/measure.py sets against the game's play at speed 30.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Square : public QWidget {
public:
    explicit Square(QWidget *parent) : QWidget(parent)
    {
        // Like the game's field: every pixel painted, nothing erased first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void Step()
    {
        dark_ = !dark_;
        update(QRect(200, 200, 9, 9));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        painter.fillRect(event->rect() & QRect(200, 200, 9, 9), dark_ ? QColor(128, 0, 0) : Qt::white);
    }

private:
    bool dark_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int interval = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Пустое окно"));
    window.resize(807, 544);
    auto *square = new Square(&window);
    square->setGeometry(0, 0, 505, 505);
    QTimer timer;
    timer.setInterval(interval > 0 ? interval : 10);
    QObject::connect(&timer, &QTimer::timeout, square, &Square::Step);
    timer.start();
    window.show();
    return app.exec();
}
