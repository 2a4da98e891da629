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
#include "game/GameEnd.h"
#include "game/GameVariables.h"
#include "game/Startup.h"
#include "platform/PlatformError.h"
#include "utils/FileHelpers.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace core;

namespace {

void Say(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The board of one copy: a cube in the top row at the copy's column and
// the paddle under it in the bottom row.
void SetCopyBoard(int copy)
{
    Board = BoardGrid{};
    FieldWidth = 40;
    FieldHeight = 40;
    Board[copy - BoardMinX][0] = CellCube;
    for (int x = copy; x < copy + 5; ++x)
        Board[x - BoardMinX][39] = CellPaddle;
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

    try {
        PrepareProgram(folder);
        for (long i = 0; count == 0 || i < count; ++i) {
            SetCopyBoard(copy);
            Score = copy;
            Speed = 1;
            Tour = int(i % 1000000) + 1;
            SaveBoard();
            AppendLine(GameEndLine(QStringLiteral("Мимо ползунка!"), Score, Speed, Tour, FieldWidth, FieldHeight,
                                   ArchiveNumber),
                       LogFile);
            Say("archived " + QByteArray::number(ArchiveNumber));
        }
    } catch (const PlatformError &e) {
        Say("error: " + e.text().toUtf8());
        return 2;
    }
    return 0;
}
