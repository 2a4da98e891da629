// A program built like the game: a window on the screen, the event loop, a
// timer whose slot does the work. With "leak" the slot drops a block of 4000
// bytes, which the leak check at exit must report under the suppressions of
// every sanitized program; without it the run must end cleanly.
//
//   slot_leak [leak]
//
// Prints "ticked" once the slot has run.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

// Written through, so the block's only pointer is gone for certain.
char *volatile dropped = nullptr;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
    QWidget window;
    window.resize(200, 100);
    window.show();
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &app, [leak] {
        if (leak) {
            dropped = new char[4000];
            dropped = nullptr;
        }
        std::puts("ticked");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    timer.start(10);
    return app.exec();
}
