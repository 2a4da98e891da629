// bench_dialogs: what building the dialogs costs, and what the first sound
// adds (the sound library's driver is loaded then, not at start). Prints wall time and
// resident memory after each step. Run by hand, e.g.
//   QT_QPA_PLATFORM=offscreen bench_dialogs
#include "dialogs/MessageBox.h"
#include "dialogs/SoundPlayer.h"
#include "utils/DialogLayout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Cuts the six characters of the label, trims the blanks and splits off the unit, so "VmRSS:
// 5120 kB" gives 5120. The result is -1 when the file cannot be opened or has no such line.
long ResidentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

bool SoundDriverLoaded()
{
    // A loaded library shows up among the process's mapped files, so finding its folder in the
    // list is enough; a list that cannot be opened counts as not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcanberra-0.30/");
}

template <typename Step>
void Measure(const char *what, Step step)
{
    QElapsedTimer t;
    t.start();
    step();
    std::printf("%-44s %8.2f ms  %7ld kB resident  sound driver %s\n", what, t.nsecsElapsed() / 1e6, ResidentKb(),
                SoundDriverLoaded() ? "loaded" : "not loaded");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString here = QDir::currentPath();
    std::printf("after start-up: %ld kB resident, sound driver %s\n", ResidentKb(),
                SoundDriverLoaded() ? "loaded" : "not loaded");
    // The box is built and destroyed inside the step and not shown by it, so the figure covers
    // both ends of its life.
    Measure("message box without sound (kind 7)",
            [] { MessageBoxDialog box(QStringLiteral("a"), QStringLiteral("b"), MessageKind(7)); });
    // Has to run before the other box with sound: the driver is loaded once per process, so this
    // step carries the loading and the next one shows the cost without it.
    Measure("first message box with sound (kind 2)",
            [] { MessageBoxDialog box(QStringLiteral("a"), QStringLiteral("b"), MessageKind::Information); });
    Measure("second message box with sound (kind 2)",
            [] { MessageBoxDialog box(QStringLiteral("a"), QStringLiteral("b"), MessageKind::Information); });
    // Six characters with the space, times 2000, make the 12000.
    const QString text = QStringLiteral("слово ").repeated(2000);
    Measure("wrapping 12000 characters at 600", [&text] { WrappedLabelSize(text, QApplication::font(), 600); });
    QDir::setCurrent(here);
    return 0;
}
