// The counter file, whatever it holds: start-up keeps a file of two or more
// lines as it is and writes a fresh one otherwise; an archive either takes
// the next number, rewrites only the second line and writes the board, or
// fails before it writes anything.
#include "FuzzSupport.h"

#include "game/Game.h"
#include "game/GameEnd.h"
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"

#include <climits>
#include <optional>

using namespace core;

namespace {

const QByteArray FreshCounter("\r\n\xd4\xe0\xe9\xeb \xb9"
                              "0\r\n");

// Characters 7 to 16 of the second line as a whole number: blanks, a sign,
// decimal digits and nothing else, within 32 bits.
std::optional<qint64> Number(const QString &line)
{
    const QString text = line.mid(6, 10);
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    qint64 sign = 1;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        sign = text[i++] == u'-' ? -1 : 1;
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0; // at most ten digits
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    value *= sign;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return value;
}

QByteArray BoardBytes(const GameState &s)
{
    QByteArray bytes;
    for (int y = 0; y < s.fieldHeight; ++y) {
        for (int x = 0; x < s.fieldWidth; ++x)
            bytes += char('0' + s.Cell(x, y));
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    ResetScratchGame();
    GameState &s = FuzzGame().State();
    const QStringList kept = {QStringLiteral("Unit1.dat")};
    RemoveStrayEntries(kept);
    s.fieldWidth = 10 + data[0] % 41;
    s.fieldHeight = 10 + (data[0] >> 2) % 41;
    for (int x = 0; x < s.fieldWidth; ++x)
        for (int y = 0; y < s.fieldHeight; ++y)
            s.board[x - BoardMinX][y] = (x * 7 + y * 3 + data[0]) % 3;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    WriteFileBytes(s.counterFile, input);

    core::PrepareCounterFile(FuzzGame().State());
    const QByteArray prepared = ReadFileBytes(s.counterFile);
    FUZZ_CHECK(prepared == (SplitLines(input).size() >= 2 ? input : FreshCounter),
               QStringLiteral("start-up changed a counter of two lines, or kept one of fewer"));
    FUZZ_CHECK(StrayEntries(kept).isEmpty(), StrayEntries(kept).join(u','));

    const QStringList lines = SplitLines(prepared);
    const std::optional<qint64> last = Number(lines[1]);
    const bool accepted = last && *last < INT_MAX;
    s.archiveNumber = -77;
    QString error;
    try {
        core::SaveBoard(FuzzGame().State());
    } catch (const PlatformError &e) {
        error = e.text();
    }

    if (!accepted) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a bad counter was accepted: ") + lines[1]);
        FUZZ_CHECK(s.archiveNumber == -77, QStringLiteral("number raised on failure"));
        FUZZ_CHECK(ReadFileBytes(s.counterFile) == prepared, QStringLiteral("counter changed on failure"));
        FUZZ_CHECK(StrayEntries(kept).isEmpty(), StrayEntries(kept).join(u','));
        return 0;
    }
    FUZZ_CHECK(error.isEmpty(), error);
    const int number = int(*last + 1);
    FUZZ_CHECK(s.archiveNumber == number, QString::number(s.archiveNumber));
    // Every other line goes back byte for byte, each ended by CR LF.
    QList<QByteArray> expected = ReferenceLines(prepared);
    expected[1] = "\xd4\xe0\xe9\xeb \xb9" + QByteArray::number(number);
    QByteArray expectedBytes;
    for (const QByteArray &line : expected)
        expectedBytes += line + "\r\n";
    FUZZ_CHECK(ReadFileBytes(s.counterFile) == expectedBytes, QStringLiteral("counter lines"));
    const QString archive = QString::number(number) + QStringLiteral(".игра");
    FUZZ_CHECK(ReadFileBytes(ScratchPath(archive)) == BoardBytes(s), QStringLiteral("archive bytes"));
    FUZZ_CHECK(StrayEntries(kept + QStringList{archive}).isEmpty(),
               StrayEntries(kept + QStringList{archive}).join(u','));
    return 0;
}
