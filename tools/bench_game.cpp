// Benchmarks of the game core, run by hand on a Release build:
//   bench_game tick     median time of one ball step on a full 50 x 50 field
//                       and on the default field with the first standard figure
//   bench_game bigfile  peak memory growth of a round setup from a 1 GB figure
//                       file (one line, then many lines), written under /tmp
#include "files/StandardFigures.h"
#include "game/Game.h"
#include "platform/WaitClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace core;

namespace {

class NoWait : public WaitClock {
public:
    // Returns at once, so pauses asked of this clock add nothing to the measured times.
    void Wait(int) override {}
};

// Leaves the bottom row, height - 1, alone, so a floor of paddle cells laid there outlives each
// refill. Columns are shifted by BoardMinX because the array starts at that column.
void FillField(GameState &s, int width, int height)
{
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height - 1; ++y)
            s.board[x - BoardMinX][y] = CellCube;
}

double MedianTickMicros(Game &game, const std::function<void()> &refill)
{
    std::vector<double> samples;
    for (int i = 0; i < 20000; ++i) {
        // Runs before the clock starts, so neither a refill nor a new round is counted in the
        // sample.
        refill();
        const auto t0 = std::chrono::steady_clock::now();
        game.Tick();
        const auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(samples.begin(), samples.end());
    // Of 20000 sorted samples this takes index 10000, the upper of the two middle ones. A few
    // ticks slowed by the system hardly move it, as they would an average.
    return samples[samples.size() / 2];
}

void BenchTick(const QString &dir)
{
    NoWait noWait;
    {
        // Full 50 x 50 field: the ball eats its way through; refilled before it
        // could win the tour, and the ball kept clear of the bottom row.
        Game game(noWait);
        GameState &s = game.State();
        s.SetRunDefaults();
        s.fieldWidth = s.fieldHeight = 50;
        s.mode = Mode::Playing;
        s.ballX = 25;
        s.ballY = 48;
        s.ballDX = 1;
        s.ballDY = -1;
        s.paddleLeft = 0;
        s.paddleLength = 7;
        for (int x = 0; x < 50; ++x)
            s.board[x - BoardMinX][49] = CellPaddle; // a floor, so the ball is never missed
        FillField(s, 50, 50);
        const double full = MedianTickMicros(game, [&s] {
            // Set before every tick, so a change of mode made by one tick does not carry over into
            // the next sample.
            s.mode = Mode::Playing;
            if (s.cubesLeft < 100) {
                FillField(s, 50, 50);
                // The refill has just put a cube on the ball's own cell too; it is emptied again
                // so the ball does not stand inside a cube.
                s.board[s.ballX - BoardMinX][s.ballY] = CellEmpty;
            }
        });
        std::printf("median tick, full 50x50 field: %.2f us\n", full);
    }

    Game game(noWait);
    GameState &s = game.State();
    s.SetRunDefaults();
    s.programDir = dir;
    s.figureFile = PrepareStandardFigures(dir)[0];
    s.mode = Mode::Playing;
    // The floor goes in after the round's setup, on row 39, the last of the 40 rows, so it
    // replaces whatever the setup left there.
    const auto newRound = [&] {
        game.NewRound();
        for (int x = 0; x < 40; ++x)
            s.board[x - BoardMinX][39] = CellPaddle;
    };
    newRound();
    const double figure = MedianTickMicros(game, [&] {
        s.mode = Mode::Playing;
        // Starts a new round while up to four cubes are still left, before the ball can clear the
        // field.
        if (s.cubesLeft < 5)
            newRound();
    });
    std::printf("median tick, 40x40 field with figure 1: %.2f us\n", figure);
}

// VmHWM is the highest resident size so far and does not fall when memory is freed, so a short
// peak inside a call still shows after it. A failed search gives -1.
long PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void BenchBigFile(const QString &dir)
{
    const QString path = dir + QStringLiteral("/огромный.игра");
    const qint64 size = 1LL << 30;
    for (const bool oneLine : {true, false}) {
        {
            // The inner block closes the file, and so writes out its buffer, before the game reads
            // it.
            QFile f(path);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            QByteArray chunk(1 << 20, '2');
            if (!oneLine)
                for (int i = 40; i < chunk.size(); i += 42)
                    chunk[i] = '\r', chunk[i + 1] = '\n';
            for (qint64 written = 0; written < size; written += chunk.size())
                f.write(chunk);
        }
        NoWait noWait;
        Game game(noWait);
        GameState &s = game.State();
        s.SetRunDefaults();
        s.figureFile = path;
        s.mode = Mode::Playing;
        s.programDir = dir;
        s.counterFile = dir + QStringLiteral("/Unit1.dat");
        s.logFile = dir + QStringLiteral("/log.txt");
        // The temporary closes at the end of the statement and leaves an empty log behind.
        QFile(s.logFile).open(QIODevice::WriteOnly);
        {
            QFile c(s.counterFile);
            c.open(QIODevice::WriteOnly);
            // The literal is split because a hex escape takes in every hex digit after it:
            // unsplit, the 0 would become part of the \xB9.
            c.write("\r\n\xD4\xE0\xE9\xEB \xB9"
                    "0\r\n");
        }
        // Read after the files are written, so that work is not counted as growth. In the second
        // pass the growth is what exceeds the peak already reached in the first.
        const long before = PeakKiB();
        const auto t0 = std::chrono::steady_clock::now();
        game.NewRound();
        const auto t1 = std::chrono::steady_clock::now();
        const long after = PeakKiB();
        std::printf("1 GB figure file, %s: peak RSS growth %ld KiB, %.0f ms, state %s\n",
                    oneLine ? "one line" : "lines of 40", after - before,
                    std::chrono::duration<double, std::milli>(t1 - t0).count(),
                    s.mode == Mode::Stopped ? "stopped" : "playing");
        QFile::remove(path);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The folder and what is left in it are deleted when this object goes out of scope at the end
    // of main.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("tick");
    if (what == QLatin1String("tick"))
        BenchTick(dir.path());
    else if (what == QLatin1String("bigfile"))
        BenchBigFile(dir.path());
    else
        std::fprintf(stderr, "usage: bench_game tick|bigfile\n");
    return 0;
}
