/*
 * Supplies the fuzz targets with a scratch folder, one shared game, plain file reads and writes,
 * and a reference line splitter. The folder and the game are built on first use and kept in
 * function-local statics, so later inputs in the same process meet the same two. A target that
 * uses the game calls ResetScratchGame() first, or state would carry over from the input before. A
 * failed check or write ends in FuzzFail(), which aborts the process.
 */
#include "FuzzSupport.h"

#include "platform/WaitClock.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace core;

void FuzzFail(const char *file, int line, const char *condition, const QString &message)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, condition, qPrintable(message));
    std::abort();
}

QString ScratchDir()
{
    static const QString dir = [] {
        QByteArray base = QDir::tempPath().toLocal8Bit();
        if (::access("/dev/shm", W_OK) == 0)
            base = "/dev/shm";
        QByteArray pattern = base + "/bramvel-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // The folder's name has a space and Cyrillic letters, as players' have.
        const QString made = QFile::decodeName(pattern);
        const QString inner = made + QStringLiteral("/Мои игры");
        QDir().mkpath(inner);
        // Holds the outer folder, so removing it takes the inner one along. The handler given to
        // atexit cannot capture, hence the static, which is built before the handler is registered
        // and so outlives it.
        static QString toRemove = made;
        std::atexit([] { QDir(toRemove).removeRecursively(); });
        return inner;
    }();
    return dir;
}

QString ScratchPath(const QString &name) { return ScratchDir() + u'/' + name; }

QStringList StrayEntries(const QStringList &expected)
{
    // Hidden and System bring in dot files and broken links, which a plain listing would leave
    // out.
    QStringList stray =
        QDir(ScratchDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : expected)
        stray.removeAll(name);
    return stray;
}

void RemoveStrayEntries(const QStringList &keep)
{
    for (const QString &name : StrayEntries(keep)) {
        const QString path = ScratchPath(name);
        if (!QFile::remove(path))
            QDir(path).removeRecursively();
    }
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        FuzzFail(__FILE__, __LINE__, "write", path);
}

namespace {

struct NoWait : WaitClock {
    void Wait(int) override {}
};

int messagesShown = 0;

} // namespace

Game &FuzzGame()
{
    static NoWait clock;
    static Game *const game = [] {
        auto *made = new Game(clock); // lives as long as the process
        // Without a receiver object the lambda runs directly when the signal is emitted, so the
        // count is up to date as soon as the game call returns.
        QObject::connect(made, &Game::messageRequested, [] { ++messagesShown; });
        return made;
    }();
    return *game;
}

int FuzzMessages() { return messagesShown; }

void ResetScratchGame()
{
    GameState &s = FuzzGame().State();
    s.board = BoardGrid{};
    s.fieldWidth = s.fieldHeight = 40;
    s.ballX = s.ballY = s.ballDX = s.ballDY = s.paddleLeft = s.cubesLeft = s.speed = s.score = 0;
    s.paddleLength = 5;
    s.tour = s.nextFigure = 1;
    s.figureList = {};
    s.figureFile.clear();
    s.cubeColor = Qt::blue;
    s.mode = Mode::Unprepared;
    s.playerName.clear();
    s.archiveNumber = 0;
    s.tickPeriod = 300;
    s.programDir = ScratchDir();
    s.logFile = ScratchPath(QStringLiteral("Брамвель-1.txt"));
    s.counterFile = ScratchPath(QStringLiteral("Unit1.dat"));
    messagesShown = 0;
}

void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps using argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives as long as the process
}

QList<QByteArray> ReferenceLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    QByteArray current;
    bool open = false; // characters seen since the last break
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0')
            break;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines << current;
            current.clear();
            open = false;
            ++i;
        } else if (c == '\r' || c == '\n') {
            lines << current;
            current.clear();
            open = false;
        } else {
            current += c;
            open = true;
        }
    }
    // A break closes a line without opening the next: "a\r\n" and "a" both give one line, "\r\n"
    // gives one empty line, and no bytes give none.
    if (open)
        lines << current;
    return lines;
}
