// The figure reader: the incremental scanner fed whole and in random pieces
// is held to the plain line rules, and the round setup places exactly the
// cubes those rules give, or refuses the figure as too large, or reports a
// file without lines, never anything else.
#include "FuzzSupport.h"

#include "files/EventLog.h"
#include "game/Game.h"
#include "game/Round.h"
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"

#include <QFile>

using namespace core;

namespace {

// Holds a scanned shape to the reference lines. Width comes from the first line and height from
// the number of lines, both uncut, while the rows are cut to the kept size: with 3 columns and 1
// row kept, "0220" and "2" must give width 4, height 2 and the single row "022".
void CheckShape(const FigureShape &shape, const QList<QByteArray> &lines, int keepColumns, int keepRows,
                const char *how)
{
    const QString where = QString::fromLatin1(how);
    const qint64 width = lines.isEmpty() ? 0 : lines.first().size();
    FUZZ_CHECK(shape.width == width, where);
    FUZZ_CHECK(shape.height == lines.size(), where);
    FUZZ_CHECK(qint64(shape.rows.size()) <= std::min<qint64>(keepRows, lines.size()), where);
    for (qint64 r = 0; r < std::min<qint64>(keepRows, lines.size()); ++r) {
        // The shape may hold fewer rows than were asked for; a row it leaves out passes only if
        // the kept part of that line is empty.
        const QByteArray kept = r < qint64(shape.rows.size()) ? shape.rows[size_t(r)] : QByteArray();
        FUZZ_CHECK(kept == lines[r].left(keepColumns), where + QStringLiteral(" row %1").arg(r));
    }
    // Runs one cell past each edge, since IsCube() must answer false there. A line longer than the
    // first is cut to the first one's width: after "2", the second character of "22" is no cube.
    for (qint64 j = -1; j <= keepRows; ++j)
        for (qint64 i = -1; i <= keepColumns; ++i) {
            const bool cube = j >= 0 && j < std::min<qint64>(keepRows, lines.size()) && i >= 0 && i < keepColumns
                              && i < width && i < lines[j].size() && lines[j][i] == '2';
            FUZZ_CHECK(shape.IsCube(i, j) == cube, where + QStringLiteral(" cell %1,%2").arg(i).arg(j));
        }
}

FigureShape ScanInPieces(const QByteArray &bytes, int keepColumns, int keepRows, quint32 seed)
{
    FigureScanner scanner(keepColumns, keepRows);
    qsizetype at = 0;
    bool going = true;
    while (going && at < bytes.size()) {
        seed = seed * 1103515245u + 12345u;
        // Pieces of 1 to 7 bytes, so a CR LF pair can be split between two calls. Their sizes
        // follow from the seed byte of the input, so a failing input is cut the same way again.
        const qsizetype piece = std::min<qsizetype>(bytes.size() - at, 1 + (seed >> 16) % 7);
        going = scanner.Feed(bytes.constData() + at, piece);
        at += piece;
    }
    // Bytes after the end of the text change nothing.
    if (!going)
        FUZZ_CHECK(!scanner.Feed("2\r\n", 3), QStringLiteral("fed after a NUL"));
    return scanner.Finish();
}

void CheckRoundSetup(const QByteArray &bytes, const QList<QByteArray> &lines, int fieldWidth, int fieldHeight,
                     int paddle)
{
    ResetScratchGame();
    GameState &s = FuzzGame().State();
    RemoveStrayEntries({});
    // The last number is 0, so an archive made by this round must take number 1. The literal is
    // split because the 0 would otherwise join the hex escape before it.
    WriteFileBytes(s.counterFile, QByteArray("\r\n\xd4\xe0\xe9\xeb \xb9"
                                             "0\r\n"));
    WriteFileBytes(s.logFile, {});
    s.figureFile = ScratchPath(QStringLiteral("Кубик.игра"));
    WriteFileBytes(s.figureFile, bytes);
    s.fieldWidth = fieldWidth;
    s.fieldHeight = fieldHeight;
    s.paddleLength = paddle;
    s.playerName = QStringLiteral("Игрок %s");
    s.mode = Mode::Playing;
    for (auto &column : s.board)
        column.fill(CellCube); // whatever was there before must go

    bool failed = false;
    try {
        FuzzGame().NewRound();
    } catch (const PlatformError &) {
        failed = true;
    }

    const qint64 width = lines.isEmpty() ? 0 : lines.first().size();
    const qint64 height = lines.size();
    // The bottom row belongs to the paddle: a field 10 high takes a figure of 9 lines and refuses
    // one of 10.
    const bool fits = height > 0 && width <= fieldWidth && height <= fieldHeight - 1;
    FUZZ_CHECK(failed == (height == 0), QStringLiteral("only a file without lines is an error"));
    FUZZ_CHECK(s.ballX == fieldWidth / 2 && s.ballY == fieldHeight - 2, QStringLiteral("ball"));

    // Halves are rounded down: a figure 3 wide in a field 10 wide starts at column 3. An oversized
    // figure can make an offset negative, but then fits is false and no cube is expected.
    const int xoff = int((fieldWidth - width) / 2);
    const int yoff = int((fieldHeight - height) / 2);
    for (int x = 0; x < fieldWidth; ++x)
        for (int y = 0; y < fieldHeight; ++y) {
            int expected = CellEmpty;
            if (y == fieldHeight - 1 && x >= fieldWidth / 2 - 2 && x < fieldWidth / 2 - 2 + paddle)
                expected = CellPaddle;
            const int i = x - xoff;
            const int j = y - yoff;
            if (fits && i >= 0 && i < width && j >= 0 && j < height && i < lines[j].size() && lines[j][i] == '2')
                expected = CellCube;
            FUZZ_CHECK(s.Cell(x, y) == expected, QStringLiteral("cell %1,%2").arg(x).arg(y));
        }

    // A file without lines is not a refusal: the mode must stay at Playing, with no message box
    // and nothing logged.
    const bool refused = height > 0 && !fits;
    FUZZ_CHECK(s.mode == (refused ? Mode::Stopped : Mode::Playing), QString::number(int(s.mode)));
    FUZZ_CHECK(FuzzMessages() == (refused ? 1 : 0), QStringLiteral("message boxes"));
    if (refused) {
        // The refused figure ended the game: the board as it stands was archived.
        FUZZ_CHECK(s.archiveNumber == 1, QStringLiteral("archive number"));
        QByteArray board;
        for (int y = 0; y < fieldHeight; ++y) {
            QByteArray row(fieldWidth, '0');
            if (y == fieldHeight - 1)
                row.replace(fieldWidth / 2 - 2, paddle, QByteArray(paddle, '1'));
            board += row + "\r\n";
        }
        FUZZ_CHECK(ReadFileBytes(ScratchPath(QStringLiteral("1.игра"))) == board, QStringLiteral("archive"));
        const QString line = GameEndLine(QStringLiteral("Размер фигуры большой!"), s.score, s.speed, s.tour, fieldWidth,
                                         fieldHeight, 1);
        // The log was emptied before the round, so this is its whole content and a second line
        // would fail too.
        FUZZ_CHECK(ReadFileBytes(s.logFile) == ToCp1251(line) + "\r\n", QStringLiteral("game-end line"));
    } else {
        FUZZ_CHECK(ReadFileBytes(s.logFile).isEmpty(), QStringLiteral("nothing logged"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnsureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int keepColumns = data[0] % 60;
    const int keepRows = data[1] % 60;
    const quint32 seed = data[2];
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 3, qsizetype(size) - 3);
    const QList<QByteArray> lines = ReferenceLines(bytes);

    FigureScanner whole(keepColumns, keepRows);
    whole.Feed(bytes.constData(), bytes.size());
    CheckShape(whole.Finish(), lines, keepColumns, keepRows, "whole");
    CheckShape(ScanInPieces(bytes, keepColumns, keepRows, seed), lines, keepColumns, keepRows, "in pieces");

    // Fields are 10 to 50 cells a side and the paddle 1 to 7 long. In the narrowest field the
    // longest paddle covers columns 3 to 9, the last one, so the expected rows need no clipping.
    CheckRoundSetup(bytes, lines, 10 + data[0] % 41, 10 + data[1] % 41, 1 + int(seed % 7));
    return 0;
}
