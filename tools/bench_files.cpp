// bench_files [runs]: the time of a line appended to a 100 MB log and of a
// file test in a folder with 100,000 files in 1,000 folders below it.
// Builds its fixtures under /tmp and removes them afterwards. Run by hand,
// in a Release build.
#include "utils/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double median = 0, p90 = 0, max = 0;
};

Figures Measure(int runs, const std::function<void()> &f)
{
    std::vector<double> ms;
    ms.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back()};
}

void Print(const char *what, int runs, const Figures &f)
{
    std::printf("%-58s runs %5d  median %9.4f ms  p90 %9.4f ms  max %9.4f ms\n", what, runs, f.median, f.p90, f.max);
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    QTemporaryDir tmp(QStringLiteral("/tmp/bench_files-XXXXXX"));
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cannot make a folder under /tmp\n");
        return 1;
    }

    // A 100 MB log of ordinary lines, every one ending with CR LF.
    const QString log = tmp.path() + QStringLiteral("/Брамвель-1.txt");
    {
        QFile f(log);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray line("   \xcd\xee\xe2\xe0\xff \xe8\xe3\xf0\xe0. \xd1\xea\xee\xf0\xee\xf1\xf2\xfc: 1; "
                              "\xf0\xe0\xe7\xec\xe5\xf0 \xef\xee\xeb\xff: 40*40\r\n");
        QByteArray chunk;
        while (chunk.size() < (1 << 20))
            chunk += line;
        for (qint64 written = 0; written < 100LL * 1024 * 1024; written += chunk.size())
            f.write(chunk);
    }
    std::printf("log: %lld bytes\n", static_cast<long long>(QFileInfo(log).size()));
    const QString entry = QStringLiteral("   Пауза. Счет: 125; скорость 3; тур: 2");
    Print("AppendLine, 100 MB log ending with CR LF", runs, Measure(runs, [&] { AppendLine(entry, log); }));

    // The same log without its final line break has to be rewritten whole.
    {
        QFile f(log);
        if (!f.open(QIODevice::Append))
            return 1;
        f.write("x");
    }
    Print("AppendLine, 100 MB log without a final break (rewrite)", 3, Measure(3, [&] {
              AppendLine(entry, log);
              QFile f(log);
              if (f.open(QIODevice::Append))
                  f.write("x");
          }));
    QFile::remove(log);

    // 1,000 folders of 100 files each below the folder of the file tested.
    const QString top = tmp.path() + QStringLiteral("/Игры");
    QDir().mkpath(top);
    for (int d = 0; d < 1000; ++d) {
        const QString dir = top + QStringLiteral("/папка %1").arg(d, 4, 10, QLatin1Char('0'));
        QDir().mkpath(dir);
        for (int i = 0; i < 100; ++i)
            if (!WriteFile(dir + QStringLiteral("/Стандарт - Кубик-%1.игра").arg(i), QByteArray("0220\r\n")))
                return 1;
    }
    WriteFile(top + QStringLiteral("/Брамвель-1.txt"), {});
    WriteFile(top + QStringLiteral("/папка 0999/только здесь.игра"), {});
    bool ok = true;
    Print("FileFound, file in the folder itself", runs,
          Measure(runs, [&] { ok = FileFound(top + QStringLiteral("/Брамвель-1.txt")) && ok; }));
    Print("FileFound, file only in the last folder below", 20,
          Measure(20, [&] { ok = FileFound(top + QStringLiteral("/только здесь.игра")) && ok; }));
    Print("FileFound, missing file (whole tree walked)", 20,
          Measure(20, [&] { ok = !FileFound(top + QStringLiteral("/нет такого.игра")) && ok; }));
    if (!ok) {
        std::fprintf(stderr, "FileFound gave a wrong answer\n");
        return 1;
    }
    QDir::setCurrent(QDir::rootPath()); // out of the fixture before it goes
    return 0;
}
