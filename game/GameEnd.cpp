#include "game/GameEnd.h"

#include "files/EventLog.h"
#include "game/GameHost.h"
#include "game/GameVariables.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "utils/FileHelpers.h"

#include <climits>

namespace core {

namespace {

// The counter's second line: the prefix, then the number of the last board
// archived, read from at most this many characters after the prefix.
const QString CounterPrefix = QStringLiteral("Файл №");
constexpr qsizetype CounterNumberWidth = 10;

QStringList StartingCounterLines() { return {QString(), CounterPrefix + u'0'}; }

// Two copies of the program in one folder never hand out the same archive
// number: the counter's folder is locked while it is read, raised and written.
FileDescriptor LockCounter() { return LockFolder(ExtractDir(CounterFile, true)); }

QString ArchivePath(int number) { return ProgramDir + u'/' + QString::number(number) + QStringLiteral(".игра"); }

} // namespace

void PrepareCounterFile()
{
    const FileDescriptor lock = LockCounter();
    // Only this exact path counts: a file of the same name in a subfolder must
    // not stop the counter from being created.
    // A new counter is not flushed: a crash can only leave it missing or
    // short, which the lines below and the next start repair.
    if (!PlainFileExists(CounterFile))
        SaveLinesAtomic(CounterFile, StartingCounterLines(), false);
    if (LoadLines(CounterFile).size() >= 2)
        return;
    SaveLinesAtomic(CounterFile, StartingCounterLines());
    if (LoadLines(CounterFile).size() < 2)
        throw PlatformError(Format(QStringLiteral("Файл счетчика \"%s\" не удается подготовить"), {CounterFile}));
}

void SaveBoard()
{
    int number = 0;
    {
        const FileDescriptor lock = LockCounter();
        QStringList lines = LoadLines(CounterFile);
        if (lines.size() < 2)
            throw PlatformError(Format(QStringLiteral("В файле счетчика \"%s\" нет второй строки"), {CounterFile}));
        const int last = StrToInt(lines[1].mid(CounterPrefix.size(), CounterNumberWidth));
        if (last == INT_MAX)
            throw PlatformError(Format(QStringLiteral("Номера архива в файле \"%s\" исчерпаны"), {CounterFile}));
        number = last + 1;
        // A counter written anew at start-up, or set back by hand, must not
        // let a new board replace one archived earlier under the same number.
        while (NameTaken(ArchivePath(number))) {
            if (number == INT_MAX)
                throw PlatformError(Format(QStringLiteral("Номера архива в файле \"%s\" исчерпаны"), {CounterFile}));
            ++number;
        }
        lines[1] = CounterPrefix + QString::number(number);
        SaveLinesAtomic(CounterFile, lines);
        ArchiveNumber = number;
    }

    QStringList rows;
    rows.reserve(FieldHeight);
    for (int y = 0; y < FieldHeight; ++y) {
        QString row;
        row.reserve(FieldWidth);
        for (int x = 0; x < FieldWidth; ++x)
            row += QChar(u'0' + Cell(x, y));
        rows << row;
    }
    SaveLinesAtomic(ArchivePath(number), rows);
}

void EndGame(const QString &reason, bool won)
{
    if (!won) {
        GameState = StateStop;
        SaveBoard();
    }
    const QString scoreText = QString::number(Score);
    if (won)
        Label3Caption = PlayerName + QStringLiteral(", Вы выиграли!") + LineBreak + QStringLiteral("Ваш счет: ")
                        + scoreText;
    else
        Label3Caption = PlayerName + QStringLiteral(", Вы проиграли!") + LineBreak + reason + LineBreak
                        + QStringLiteral("Ваш счет: ") + scoreText;
    Label4Caption = PlayerName + QStringLiteral(", хотите еще сыграть? Нажмите клавишу \"F2\" для ")
                    + QStringLiteral("новой игры");

    AppendLine(GameEndLine(reason, Score, Speed, Tour, FieldWidth, FieldHeight, ArchiveNumber), LogFile);

    RepaintMainWindow();
    Label1Canvas.SetFontSize(18);
    if (won) {
        Label1Canvas.SetFontColor(colors::Red);
        Label1Canvas.SetBrushColor(colors::Lime);
        Label1Canvas.TextOut(190, 0, QStringLiteral("Счет: ") + scoreText);
        Label1Canvas.SetFontSize(32);
        Label1Canvas.TextOut(110, 50, reason);
    } else {
        Label1Canvas.SetBrushColor(colors::Red);
        Label1Canvas.TextOut(0, 0, QStringLiteral("Счет: ") + scoreText);
    }
    Hold(3000);
}

void LogWindowClosing()
{
    if (GameState == StatePlay || GameState == StatePause) {
        SaveBoard();
        AppendLine(WindowClosedInGameLine(NowText(), Score, Speed, Tour, FieldWidth, FieldHeight, ArchiveNumber),
                   LogFile);
    } else {
        AppendLine(WindowClosedLine(NowText()), LogFile);
    }
}

} // namespace core
