#include "game/GameEnd.h"

#include "files/EventLog.h"
#include "game/GameActions.h"
#include "game/GameState.h"
#include "platform/FileSystem.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "platform/WholeNumber.h"
#include "utils/FileHelpers.h"

#include <QFileInfo>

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
FileDescriptor LockCounter(const QString &counterFile) { return LockFolder(QFileInfo(counterFile).path()); }

QString ArchivePath(const QString &programDir, int number)
{
    return programDir + u'/' + QString::number(number) + QStringLiteral(".игра");
}

} // namespace

void PrepareCounterFile(const GameState &state)
{
    const QString &counterFile = state.counterFile;
    const FileDescriptor lock = LockCounter(counterFile);
    // Only this exact path counts: a file of the same name in a subfolder must
    // not stop the counter from being created.
    // A new counter is not flushed: a crash can only leave it missing or
    // short, which the lines below and the next start repair.
    if (!PlainFileExists(counterFile))
        SaveLinesAtomic(counterFile, StartingCounterLines(), false);
    if (LoadLines(counterFile).size() >= 2)
        return;
    SaveLinesAtomic(counterFile, StartingCounterLines());
    if (LoadLines(counterFile).size() < 2)
        throw PlatformError(QStringLiteral("Файл счетчика \"%1\" не удается подготовить").arg(counterFile));
}

void SaveBoard(GameState &s)
{
    const QString &counterFile = s.counterFile;
    int number = 0;
    {
        const FileDescriptor lock = LockCounter(counterFile);
        QStringList lines = LoadLines(counterFile);
        if (lines.size() < 2)
            throw PlatformError(QStringLiteral("В файле счетчика \"%1\" нет второй строки").arg(counterFile));
        number = StrToInt(lines[1].mid(CounterPrefix.size(), CounterNumberWidth));
        // The next number, past any archive that has it already: a counter
        // written anew at start-up, or set back by hand, must not let a new
        // board replace one archived earlier under the same number.
        do {
            if (number == INT_MAX)
                throw PlatformError(QStringLiteral("Номера архива в файле \"%1\" исчерпаны").arg(counterFile));
            ++number;
        } while (NameTaken(ArchivePath(s.programDir, number)));
        lines[1] = CounterPrefix + QString::number(number);
        SaveLinesAtomic(counterFile, lines);
        s.archiveNumber = number;
    }

    QStringList rows;
    rows.reserve(s.fieldHeight);
    for (int y = 0; y < s.fieldHeight; ++y) {
        QString row;
        row.reserve(s.fieldWidth);
        for (int x = 0; x < s.fieldWidth; ++x)
            row += QChar(u'0' + s.Cell(x, y));
        rows << row;
    }
    SaveLinesAtomic(ArchivePath(s.programDir, number), rows);
}

void EndGame(GameState &s, GameActions &actions, const QString &reason, bool won)
{
    if (!won) {
        s.mode = Mode::Stopped;
        SaveBoard(s);
    }
    const QString scoreText = QString::number(s.score);
    if (won)
        s.scoreText = s.playerName + QStringLiteral(", Вы выиграли!\nВаш счет: ") + scoreText;
    else
        s.scoreText = s.playerName + QStringLiteral(", Вы проиграли!\n") + reason + QStringLiteral("\nВаш счет: ")
                      + scoreText;
    s.statusText = s.playerName + QStringLiteral(", хотите еще сыграть? Нажмите клавишу \"F2\" для ")
                   + QStringLiteral("новой игры");

    AppendLine(GameEndLine(reason, s.score, s.speed, s.tour, s.fieldWidth, s.fieldHeight, s.archiveNumber), s.logFile);

    actions.RepaintField();
    FieldCanvas &field = s.field;
    field.SetFontSize(18);
    if (won) {
        field.SetFontColor(Qt::red);
        field.SetBrushColor(Qt::green);
        field.DrawText(190, 0, QStringLiteral("Счет: ") + scoreText);
        field.SetFontSize(32);
        field.DrawText(110, 50, reason);
    } else {
        field.SetBrushColor(Qt::red);
        field.DrawText(0, 0, QStringLiteral("Счет: ") + scoreText);
    }
    actions.Hold(3000);
}

void WindowClosing(GameState &s)
{
    if (s.mode == Mode::Playing || s.mode == Mode::Paused) {
        SaveBoard(s);
        AppendLine(
            WindowClosedInGameLine(NowText(), s.score, s.speed, s.tour, s.fieldWidth, s.fieldHeight, s.archiveNumber),
            s.logFile);
    } else {
        AppendLine(WindowClosedLine(NowText()), s.logFile);
    }
}

} // namespace core
