#include "game/GameEnd.h"

#include "files/EventLog.h"
#include "game/GameHost.h"
#include "game/GameVariables.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "platform/WaitClock.h"
#include "utils/FileHelpers.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString CounterPrefix = QStringLiteral("Файл №");

QStringList StartingCounterLines() { return {QString(), CounterPrefix + u'0'}; }

// Holds an exclusive lock on the counter's folder while the counter is read,
// raised and written, so two copies of the program in one folder never hand
// out the same archive number. The folder itself is locked, so no lock file
// is left behind. Where the folder cannot be opened it holds nothing; the
// counter's own read or write then fails anyway.
class CounterLock {
public:
    explicit CounterLock(const QString &counterFile)
    {
        const QString folder = ExtractDir(counterFile, true);
        fd_ = ::open(folder.isEmpty() ? "." : QFile::encodeName(folder).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~CounterLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    CounterLock(const CounterLock &) = delete;
    CounterLock &operator=(const CounterLock &) = delete;

private:
    int fd_ = -1;
};

// Whole-number conversion as the counter file needs it: leading blanks and a
// sign allowed, then decimal digits only, within 32 bits.
int CounterNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const qsizetype digitsStart = i;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            break;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 2147483648LL)
            break;
    }
    if (digitsStart == i || i != text.size())
        throw PlatformError(Format(QStringLiteral("\"%s\" не является допустимым целым числом"), {text}));
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        throw PlatformError(Format(QStringLiteral("\"%s\" не является допустимым целым числом"), {text}));
    return int(value);
}

QString ArchivePath(int number) { return ProgramDir + u'/' + QString::number(number) + QStringLiteral(".игра"); }

bool NameTaken(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

void PrepareCounterFile()
{
    CounterLock lock(CounterFile);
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
        CounterLock lock(CounterFile);
        QStringList lines = LoadLines(CounterFile);
        if (lines.size() < 2)
            throw PlatformError(Format(QStringLiteral("В файле счетчика \"%s\" нет второй строки"), {CounterFile}));
        const int last = CounterNumber(lines[1].mid(6, 10));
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
    const QString breakLine = QStringLiteral("\n\r");
    const QString scoreText = QString::number(Score);
    if (won)
        Label3Caption = PlayerName + QStringLiteral(", Вы выиграли!") + breakLine + QStringLiteral("Ваш счет: ")
                        + scoreText;
    else
        Label3Caption = PlayerName + QStringLiteral(", Вы проиграли!") + breakLine + reason + breakLine
                        + QStringLiteral("Ваш счет: ") + scoreText;
    Label4Caption = PlayerName + QStringLiteral(", хотите еще сыграть? Нажмите клавишу \"F2\" для ")
                    + QStringLiteral("новой игры");

    AppendLine(GameEndLine(reason, Score, Speed, Tour, FieldWidth, FieldHeight, ArchiveNumber), LogFile);

    RepaintMainWindow();
    Label1Canvas.SetFontSize(18);
    if (won) {
        Label1Canvas.SetFontColor(clRed);
        Label1Canvas.SetBrushColor(clLime);
        Label1Canvas.TextOut(190, 0, QStringLiteral("Счет: ") + scoreText);
        Label1Canvas.SetFontSize(32);
        Label1Canvas.TextOut(110, 50, reason);
    } else {
        Label1Canvas.SetBrushColor(clRed);
        Label1Canvas.TextOut(0, 0, QStringLiteral("Счет: ") + scoreText);
    }
    BlockingWait(3000);
}
