// A stand-in for the program that only archives: it prepares a program
// folder as start-up does and then, again and again, archives a board and
// logs the game-end line, as a lost game does. Tests start it, kill it at
// any moment or run two at once, and look at what is left on disk.
//
//   archive_driver <folder> <copy> <count>
//
// copy (1 to 30) marks the boards and lines of this process; count 0 runs
// until killed. Prints "archived <n>" after each board; on a failure prints
// "error: <text>" and exits with 2.
#include "files/EventLog.h"
#include "game/Game.h"
#include "game/GameEnd.h"
#include "platform/PlatformError.h"
#include "platform/WaitClock.h"
#include "utils/FileHelpers.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace core;

namespace {

// Archiving never holds.
struct NoWait : WaitClock {
    void Wait(int) override {}
};

void Say(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The board of one copy: a cube in the top row at the copy's column and
// the paddle under it in the bottom row.
void SetCopyBoard(GameState &s, int copy)
{
    s.board = BoardGrid{};
    s.fieldWidth = 40;
    s.fieldHeight = 40;
    s.board[copy - BoardMinX][0] = CellCube;
    for (int x = copy; x < copy + 5; ++x)
        s.board[x - BoardMinX][39] = CellPaddle;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: archive_driver <folder> <copy> <count>\n");
        return 1;
    }
    const QString folder = QFile::decodeName(argv[1]);
    const int copy = std::atoi(argv[2]);
    const long count = std::atol(argv[3]);
    if (copy < 1 || copy > 30)
        return 1;

    NoWait clock;
    Game game(clock);
    GameState &s = game.State();
    try {
        game.Prepare(folder);
        for (long i = 0; count == 0 || i < count; ++i) {
            SetCopyBoard(s, copy);
            s.score = copy;
            s.speed = 1;
            s.tour = int(i % 1000000) + 1;
            core::SaveBoard(game.State());
            AppendLine(GameEndLine(QStringLiteral("Мимо ползунка!"), s.score, s.speed, s.tour, s.fieldWidth,
                                   s.fieldHeight, s.archiveNumber),
                       s.logFile);
            Say("archived " + QByteArray::number(s.archiveNumber));
        }
    } catch (const PlatformError &e) {
        Say("error: " + e.text().toUtf8());
        return 2;
    }
    return 0;
}
