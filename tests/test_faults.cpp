// Faults and bad input with real files and real processes: the archive
// killed at any moment, two copies archiving into one folder, folders and
// disks that refuse to be written, files that vanish or go bad during a
// game, and players' texts that must stay plain text. Whatever fails, it
// fails with a clear error and leaves every board and log line written
// earlier as it was.
#include "files/EventLog.h"
#include "files/StandardFigures.h"
#include "game/Game.h"
#include "game/GameEnd.h"
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "testsupport/TestSupport.h"
#include "utils/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <memory>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace core;

namespace {

// Whether this process has a mount namespace of its own (see main()).
bool privateMounts = false;

bool WriteProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// A mount namespace of our own, so a small disk or a read-only folder can be
// mounted for one test and vanishes with the process whatever happens. As
// root that is one call; otherwise a user namespace that maps only ourselves.
// Must run while the process has a single thread.
bool EnterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
            || !WriteProcFile("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// While it lives, the permission bits hold for this process even as root:
// the capabilities that pass over them leave its effective set.
class PermissionBitsApply {
public:
    PermissionBitsApply()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        saved_ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        if (!saved_ok_)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        ::syscall(SYS_capset, &header_, reduced);
    }
    ~PermissionBitsApply()
    {
        if (saved_ok_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsApply(const PermissionBitsApply &) = delete;
    PermissionBitsApply &operator=(const PermissionBitsApply &) = delete;

    // Checked, not assumed: a file without any permission must not open.
    bool Hold(const QString &scratchDir) const
    {
        const QByteArray probe = QFile::encodeName(scratchDir + QStringLiteral("/.проба"));
        const int made = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0);
        if (made < 0)
            return false;
        ::close(made);
        const int fd = ::open(probe.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        ::unlink(probe.constData());
        return fd < 0;
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool saved_ok_ = false;
};

// A mount over a folder for the length of a test.
class Mount {
public:
    // A small memory disk.
    static std::unique_ptr<Mount> Tmpfs(const QString &dir, const QByteArray &options)
    {
        if (!privateMounts
            || ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
                   != 0)
            return nullptr;
        return std::unique_ptr<Mount>(new Mount(dir));
    }
    // The folder as it is, but read-only for everybody, root included.
    static std::unique_ptr<Mount> ReadOnly(const QString &dir)
    {
        const QByteArray path = QFile::encodeName(dir);
        if (!privateMounts || ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return nullptr;
        auto mounted = std::unique_ptr<Mount>(new Mount(dir));
        if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return nullptr;
        return mounted;
    }
    ~Mount() { ::umount2(QFile::encodeName(dir_).constData(), MNT_DETACH); }

private:
    explicit Mount(const QString &dir) : dir_(dir) {}
    QString dir_;
};

const char *kNoMounts = "mounting needs root, CAP_SYS_ADMIN or a user namespace, and this process has none";

// Every entry of a folder, hidden ones too, with the bytes of the files.
std::map<QString, QByteArray> Snapshot(const QString &dir)
{
    std::map<QString, QByteArray> files;
    for (const QString &name :
         QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files[name] = ReadBytes(dir + u'/' + name);
    return files;
}

QStringList Names(const std::map<QString, QByteArray> &files)
{
    QStringList names;
    for (const auto &entry : files)
        names << entry.first;
    return names;
}

QByteArray CounterBytes(int number)
{
    return "\r\n" + Cp1251(QStringLiteral("Файл №") + QString::number(number)) + "\r\n";
}

// The board the driver archives for a copy (see archive_driver.cpp).
QByteArray DriverBoard(int copy)
{
    QByteArray bytes;
    for (int y = 0; y < 40; ++y) {
        QByteArray row(40, '0');
        if (y == 0)
            row[copy] = '2';
        if (y == 39)
            row.replace(copy, 5, "11111");
        bytes += row + "\r\n";
    }
    return bytes;
}

const QRegularExpression kDriverLine(QStringLiteral("^   Мимо ползунка! Счет: (\\d+); скорость: 1; тур: (\\d+); "
                                                    "размер поля: 40\\*40\\. Файл: (\\d+)\\.игра$"));

QByteArray StandardBytes(int figure) { return JoinLines(StandardFigures()[size_t(figure - 1)].rows); }

// "Стандарт - Кубик-<i>.игра" gives i, "<n>.игра" gives -n, anything else 0.
int FigureNumber(const QString &name)
{
    static const QRegularExpression standard(QStringLiteral("^Стандарт - Кубик-(\\d+)\\.игра$"));
    static const QRegularExpression archive(QStringLiteral("^(\\d+)\\.игра$"));
    if (const auto m = standard.match(name); m.hasMatch())
        return m.captured(1).toInt();
    if (const auto m = archive.match(name); m.hasMatch())
        return -m.captured(1).toInt();
    return 0;
}

QString Driver() { return QStringLiteral(ARCHIVE_DRIVER); }

// Ticks until the game stops or a tick fails; returns the failure's text.
QString TickUntilTheGameEnds(Game &game)
{
    for (int tick = 0; tick < 1000 && game.State().mode == Mode::Playing; ++tick) {
        const QString error = ErrorText([&] { game.Tick(); });
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// Fills the disk that holds dir to the last byte.
void FillDisk(const QString &dir)
{
    QFile filler(dir + QStringLiteral("/заполнитель"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {}
    filler.close();
    QVERIFY(filler.open(QIODevice::Append));
    while (filler.write("x", 1) == 1 && filler.flush()) {}
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // -----------------------------------------------------------------
    // A program killed at any moment.

    void killedAtAnyMomentLosesNothing()
    {
        QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/Игры и.прочее");
        QVERIFY(QDir().mkpath(folder));
        const QString logPath = folder + u'/' + LogFileName;
        const QString counterPath = folder + u'/' + CounterFileName;
        // A failed run is replayed with the seed it printed.
        bool seedGiven = false;
        quint32 seed = qEnvironmentVariable("BRAMVEL_TEST_SEED").toUInt(&seedGiven);
        if (!seedGiven)
            seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("random seed %u (BRAMVEL_TEST_SEED=%u replays these kills)", seed, seed);

        // Half the kills come at any moment of a start-up and its first
        // archive, the time of which is taken here; the other half come
        // while boards are being archived one after another.
        qint64 latestKill = 0;
        for (int warm = 0; warm < 2; ++warm) {
            QElapsedTimer clock;
            clock.start();
            QProcess first;
            first.start(Driver(), {folder, QStringLiteral("1"), QStringLiteral("1")});
            QVERIFY(first.waitForFinished(60000));
            QCOMPARE(first.exitCode(), 0);
            latestKill = clock.elapsed() * 5 / 4 + 5;
        }
        QCOMPARE(ReadBytes(counterPath), CounterBytes(2));
        // The kills among boards strike within the time of a few of them,
        // taken here in a folder of its own: on a fast disk (a /tmp in
        // memory, as Debian 13 has it) a fixed time would let each run
        // archive dozens, and the checks below go over every archive after
        // every run.
        qint64 boardsMicroseconds = 0;
        {
            QTemporaryDir other;
            QProcess driver;
            driver.start(Driver(), {other.path(), QStringLiteral("1"), QStringLiteral("0")});
            QVERIFY(driver.waitForReadyRead(60000)); // the first board, after start-up
            driver.readAll();
            QElapsedTimer clock;
            clock.start();
            int boards = 0;
            while (boards < 20) {
                QVERIFY(driver.waitForReadyRead(60000));
                boards += int(driver.readAll().count('\n'));
            }
            boardsMicroseconds = clock.nsecsElapsed() / 1000 * 4 / boards;
            ::kill(pid_t(driver.processId()), SIGKILL);
            QVERIFY(driver.waitForFinished(60000));
        }

        const int runs = 240;
        int lastNumber = 2;
        std::map<int, qint64> archives; // checked byte for byte once, then by size
        int killedInPreparation = 0;
        for (int run = 0; run < runs; ++run) {
            // Some runs find a standard figure missing or the log's last
            // line unended, so the kill can also strike while those are
            // written whole.
            const bool archiving = run % 2 == 1;
            if (run % 4 == 0)
                QFile::remove(folder + QStringLiteral("/Стандарт - Кубик-%1.игра").arg(1 + run % 10));
            if (run % 6 == 2) {
                QFile log(logPath);
                QVERIFY(log.open(QIODevice::Append));
                log.write(Cp1251(QStringLiteral("обрыв без конца строки")));
            }
            const QByteArray logBefore = ReadBytes(logPath);

            // A start-up archives its first board and ends: a kill that
            // comes after that strikes nothing, instead of a run of boards
            // as long as the rest of the time (on a fast disk, hundreds).
            QProcess driver;
            driver.start(Driver(),
                         {folder, QStringLiteral("1"), archiving ? QStringLiteral("0") : QStringLiteral("1")});
            QVERIFY(driver.waitForStarted());
            if (archiving) {
                QVERIFY(driver.waitForReadyRead(60000)); // a first board is archived
                QThread::usleep(random.bounded(quint32(boardsMicroseconds) + 1));
            } else {
                QThread::usleep(random.bounded(quint32(latestKill * 1000)));
            }
            ::kill(pid_t(driver.processId()), SIGKILL);
            QVERIFY(driver.waitForFinished(60000));
            if (driver.exitStatus() == QProcess::NormalExit) {
                QVERIFY(!archiving); // only a start-up ends by itself, its board archived
                QCOMPARE(driver.exitCode(), 0);
            }

            // The counter: its two lines and a number that never went back.
            const QByteArray counter = ReadBytes(counterPath);
            const QStringList counterLines = SplitLines(counter);
            QCOMPARE(counterLines.size(), 2);
            QVERIFY(counterLines[0].isEmpty());
            QVERIFY2(counterLines[1].startsWith(QStringLiteral("Файл №")), qPrintable(counterLines[1]));
            bool numeric = false;
            const int number = counterLines[1].mid(6).toInt(&numeric);
            QVERIFY(numeric);
            QCOMPARE(counter, CounterBytes(number));
            QVERIFY(number >= lastNumber);
            if (number == lastNumber)
                ++killedInPreparation;

            // Every figure file whole: standard ones as built in, archives
            // as archived; temporary files never under a figure's name.
            int archivesNow = 0;
            for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
                const QString name = file.fileName();
                const int figure = FigureNumber(name);
                if (figure > 0) {
                    QVERIFY2(ReadBytes(file.filePath()) == StandardBytes(figure), qPrintable(name));
                } else if (figure < 0) {
                    QVERIFY2(-figure <= number, qPrintable(name));
                    if (!archives.count(-figure)) {
                        QVERIFY2(ReadBytes(file.filePath()) == DriverBoard(1), qPrintable(name));
                        archives[-figure] = file.size();
                    }
                    QCOMPARE(file.size(), archives[-figure]);
                    ++archivesNow;
                } else if (name.startsWith(u'.')) {
                    QVERIFY2(!name.endsWith(QStringLiteral(".игра")), qPrintable(name));
                } else {
                    QVERIFY2(name == CounterFileName || name == LogFileName, qPrintable(name));
                }
            }

            // The log: everything it held is still there, and what was
            // added are whole lines, each naming an archive that exists.
            const QByteArray log = ReadBytes(logPath);
            QByteArray kept = logBefore;
            if (!kept.isEmpty() && !kept.endsWith("\r\n") && log != logBefore)
                kept = JoinLines(SplitLines(logBefore)); // the append rewrote the unended line
            QVERIFY2(log.startsWith(kept), qPrintable(QStringLiteral("run %1").arg(run)));
            const QByteArray added = log.mid(kept.size());
            QVERIFY(added.isEmpty() || added.endsWith("\r\n"));
            for (const QString &line : SplitLines(added)) {
                const QRegularExpressionMatch m = kDriverLine.match(line);
                QVERIFY2(m.hasMatch(), qPrintable(line));
                QVERIFY2(archives.count(m.captured(3).toInt()) == 1, qPrintable(line));
            }
            QCOMPARE(archivesNow, int(archives.size())); // none ever went away
            lastNumber = number;
        }

        // The next start-up in that folder goes on where the counter stands;
        // no leftover of a killed write is taken for a figure or a counter.
        GameFixture fixture;
        GameState &s = fixture.state;
        fixture.game.Prepare(folder);
        const QStringList choices = QDir(folder).entryList({QStringLiteral("*Кубик*.игра")},
                                                           QDir::Files | QDir::Hidden);
        QCOMPARE(choices.size(), 10);
        core::SaveBoard(fixture.state);
        QCOMPARE(s.archiveNumber, lastNumber + 1);
        QCOMPARE(ReadBytes(counterPath), CounterBytes(lastNumber + 1));

        const QStringList leftovers = QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        qInfo("%d kills (%d before a number was taken), %d numbers, %d archives, %d temporary files left", runs,
              killedInPreparation, lastNumber + 1, int(archives.size()) + 1, int(leftovers.size()));
    }

    // -----------------------------------------------------------------
    // Two copies of the program in one folder.

    void twoCopiesArchiveIntoOneFolder()
    {
        QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/Игры");
        QVERIFY(QDir().mkpath(folder));
        const int each = 200;
        QProcess copies[2];
        for (int c = 0; c < 2; ++c) {
            copies[c].setStandardOutputFile(QProcess::nullDevice());
            copies[c].start(Driver(), {folder, QString::number(c + 1), QString::number(each)});
        }
        for (QProcess &copy : copies) {
            QVERIFY(copy.waitForFinished(240000));
            QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
            QCOMPARE(copy.exitCode(), 0);
        }

        QCOMPARE(ReadBytes(folder + u'/' + CounterFileName), CounterBytes(2 * each));
        const QStringList lines = SplitLines(ReadBytes(folder + u'/' + LogFileName));
        QCOMPARE(lines.size(), 2 * each);
        std::set<int> numbers;
        std::set<int> tours[2];
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = kDriverLine.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            const int copy = m.captured(1).toInt();
            const int number = m.captured(3).toInt();
            QVERIFY(copy == 1 || copy == 2);
            QVERIFY2(tours[copy - 1].insert(m.captured(2).toInt()).second, qPrintable(line));
            QVERIFY2(numbers.insert(number).second, qPrintable(line));
            // The board in the archive is the one of the copy that logged it.
            QCOMPARE(ReadBytes(folder + QStringLiteral("/%1.игра").arg(number)), DriverBoard(copy));
        }
        QCOMPARE(int(numbers.size()), 2 * each);
        QCOMPARE(*numbers.begin(), 1);
        QCOMPARE(*numbers.rbegin(), 2 * each);
        QCOMPARE(int(tours[0].size()), each);
        QCOMPARE(int(tours[1].size()), each);
        // Nothing but the counter, the log, the standard figures and the
        // archives stays in the folder: no lock file, no temporary file.
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                  | QDir::NoDotAndDotDot);
        QStringList expected{CounterFileName, LogFileName};
        for (int i = 1; i <= 10; ++i)
            expected << QStringLiteral("Стандарт - Кубик-%1.игра").arg(i);
        for (int number = 1; number <= 2 * each; ++number)
            expected << QStringLiteral("%1.игра").arg(number);
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    // -----------------------------------------------------------------
    // A program folder nobody may write to.

    void readOnlyProgramFolder_data()
    {
        QTest::addColumn<bool>("mounted");
        QTest::addColumn<QString>("reason");
        QTest::newRow("permission bits") << false << "нет прав доступа";
        QTest::newRow("read-only mount") << true << "файловая система только для чтения";
    }
    void readOnlyProgramFolder()
    {
        QFETCH(bool, mounted);
        QFETCH(QString, reason);
        GameFixture fixture;
        GameState &s = fixture.state;
        fixture.game.Prepare(s.programDir);
        s.playerName = "Игрок";
        AppendLine(NameEnteredLine(s.playerName, "07.03.2008 09:05:03"), s.logFile);
        core::SaveBoard(fixture.state);
        AppendLine(GameEndLine("Мимо ползунка!", 5, 1, 1, 40, 40, s.archiveNumber), s.logFile);
        const auto before = Snapshot(s.programDir);

        const QByteArray dir = QFile::encodeName(s.programDir);
        std::unique_ptr<Mount> readOnly;
        std::unique_ptr<PermissionBitsApply> bits;
        if (mounted) {
            readOnly = Mount::ReadOnly(s.programDir);
            if (!readOnly)
                QSKIP(kNoMounts);
        } else {
            // As a game installed by somebody else: no file and not the
            // folder itself may be written.
            for (const QString &name : Names(before))
                QVERIFY(::chmod(QFile::encodeName(fixture.Path(name)).constData(), 0444) == 0);
            QVERIFY(::chmod(dir.constData(), 0555) == 0);
            bits = std::make_unique<PermissionBitsApply>();
            if (!bits->Hold(QDir::tempPath())) {
                bits.reset();
                ::chmod(dir.constData(), 0755);
                QSKIP("this process passes over permission bits and cannot drop the capabilities that allow it");
            }
        }

        // Start-up finds everything it needs and writes nothing.
        QCOMPARE(ErrorText([&] { fixture.game.Prepare(s.programDir); }), QString());
        // A lost game: the counter cannot be replaced, so no number is used.
        s.mode = Mode::Playing;
        const QString counterRefused = "Не удается открыть для записи файл \"" + s.counterFile + "\": " + reason;
        QCOMPARE(ErrorText([&] {
                     WindowStandIn window(s);
                     core::EndGame(s, window, "Мимо ползунка!", false);
                 }),
                 counterRefused);
        QCOMPARE(s.mode, Mode::Stopped);
        QCOMPARE(s.archiveNumber, 1);
        // The window closed during a game: the same, and no closing line.
        s.mode = Mode::Playing;
        QCOMPARE(ErrorText([&] { fixture.game.WindowClosing(); }), counterRefused);
        // Any log line.
        const QString logRefused = "Не удается открыть для записи файл \"" + s.logFile + "\": " + reason;
        QCOMPARE(ErrorText([&] { AppendLine("x", s.logFile); }), logRefused);
        QCOMPARE(ErrorText([&] { fixture.game.ChooseFigure(s.figureList[1]); }), logRefused);

        bits.reset();
        readOnly.reset();
        ::chmod(dir.constData(), 0755);
        for (const QString &name : Names(before))
            ::chmod(QFile::encodeName(fixture.Path(name)).constData(), 0644);
        const auto after = Snapshot(s.programDir);
        QCOMPARE(Names(after), Names(before));
        QVERIFY(after == before);
    }

    // The same seen from another program: the archive run as a user who
    // owns nothing in the folder.
    void programFolderOfAnotherUser()
    {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (::geteuid() != 0 || setpriv.isEmpty())
            QSKIP("running as another user needs root and setpriv (util-linux)");
        GameFixture fixture;
        GameState &s = fixture.state;
        fixture.game.Prepare(s.programDir);
        core::SaveBoard(fixture.state);
        const auto before = Snapshot(s.programDir);
        // Only the way in is opened to others; nothing is theirs to write.
        QCOMPARE(::chmod(QFile::encodeName(QFileInfo(s.programDir).path()).constData(), 0755), 0);

        QProcess other;
        other.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", Driver(), s.programDir, "1", "1"});
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()),
                 "error: Не удается открыть для записи файл \"" + s.counterFile + "\": нет прав доступа\n");
        QCOMPARE(other.exitCode(), 2);
        QVERIFY(Snapshot(s.programDir) == before);
    }

    // -----------------------------------------------------------------
    // A file the player made read-only.

    // A file is replaced only where it could have been written in place:
    // refused, with the error, where the permission bits hold; where they do
    // not (root), replaced with the mode it had.
    void readOnlyFileIsReplacedOnlyWhereItCouldBeWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("bitsHold");
        for (const char *file : {"counter", "standard figure", "log"}) {
            QTest::addRow("%s, permission bits hold", file) << QString::fromLatin1(file) << true;
            QTest::addRow("%s, root passes over them", file) << QString::fromLatin1(file) << false;
        }
    }
    void readOnlyFileIsReplacedOnlyWhereItCouldBeWritten()
    {
        QFETCH(QString, file);
        QFETCH(bool, bitsHold);
        if (!bitsHold && ::geteuid() != 0)
            QSKIP("only root writes a read-only file directly");
        GameFixture fixture;
        GameState &s = fixture.state;
        fixture.game.Prepare(s.programDir);
        SetBoard(s, 10, 10, {"2"});
        QString path;
        std::function<void()> write;
        if (file == "counter") {
            path = s.counterFile;
            write = [&] { core::SaveBoard(fixture.state); };
        } else if (file == "standard figure") {
            path = StandardFigurePath(s.programDir, 3);
            WriteBytes(path, "0\r\n"); // too short: written anew
            write = [&] { PrepareStandardFigures(s.programDir); };
        } else {
            path = s.logFile;
            WriteBytes(path, "Игрок"); // unended: the whole log is rewritten
            write = [&] { AppendLine("x", s.logFile); };
        }
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), 0444), 0);
        const auto before = Snapshot(s.programDir);

        std::unique_ptr<PermissionBitsApply> bits;
        if (bitsHold) {
            bits = std::make_unique<PermissionBitsApply>();
            if (!bits->Hold(QDir::tempPath()))
                QSKIP("this process passes over permission bits and cannot drop the capabilities that allow it");
        }
        const QString error = ErrorText(write);
        bits.reset();

        struct stat st{};
        QCOMPARE(::stat(name.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0444);
        if (bitsHold) {
            QCOMPARE(error, "Не удается открыть для записи файл \"" + path + "\": нет прав доступа");
            QVERIFY(Snapshot(s.programDir) == before); // nothing replaced, nothing left over
            QCOMPARE(s.archiveNumber, 0);
        } else {
            QCOMPARE(error, QString());
            QVERIFY(ReadBytes(path) != before.at(QFileInfo(path).fileName()));
        }
        ::chmod(name.constData(), 0644);
    }

    // -----------------------------------------------------------------
    // The log lost during a game.

    void logLostDuringAGame_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("deleted") << "deleted"
                                 << "файл не существует";
        QTest::newRow("made unreadable") << "unreadable"
                                         << "нет прав доступа";
        QTest::newRow("replaced by a folder") << "folder"
                                              << "это папка, а не файл";
    }
    void logLostDuringAGame()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        GameFixture fixture;
        GameState &s = fixture.state;
        StartGameTowardsAMiss(fixture);
        const QByteArray logBefore = ReadBytes(s.logFile);
        QCOMPARE(SplitLines(logBefore).size(), 1); // the new-game line

        std::unique_ptr<PermissionBitsApply> bits;
        if (fault == "deleted") {
            QVERIFY(QFile::remove(s.logFile));
        } else if (fault == "folder") {
            QVERIFY(QFile::remove(s.logFile));
            QVERIFY(QDir().mkdir(s.logFile));
        } else {
            QVERIFY(QFile::setPermissions(s.logFile, {}));
            bits = std::make_unique<PermissionBitsApply>();
            if (!bits->Hold(QDir::tempPath()))
                QSKIP("this process passes over permission bits and cannot drop the capabilities that allow it");
        }

        // The miss archives the board, then stops at the log line.
        const QString error = "Не удается открыть файл \"" + s.logFile + "\": " + reason;
        QCOMPARE(TickUntilTheGameEnds(fixture.game), error);
        QCOMPARE(s.mode, Mode::Stopped);
        QCOMPARE(s.archiveNumber, 1);
        QCOMPARE(ReadBytes(fixture.Path("1.игра")), MissedBoard());
        QCOMPARE(ReadBytes(s.counterFile), CounterBytes(1));

        // F2 still starts a game; only its line is missing.
        QCOMPARE(ErrorText([&] { fixture.game.PressKey(Key::NewGame); }), error);
        QCOMPARE(s.mode, Mode::Playing);
        // Closing during that game still archives it first.
        QCOMPARE(ErrorText([&] { fixture.game.WindowClosing(); }), error);
        QCOMPARE(s.archiveNumber, 2);
        QVERIFY(QFileInfo(fixture.Path("2.игра")).isFile());

        bits.reset();
        if (fault == "deleted")
            QVERIFY(!QFileInfo::exists(s.logFile)); // never made anew behind the player's back
        else if (fault == "folder")
            QVERIFY(QFileInfo(s.logFile).isDir());
        else {
            QVERIFY(QFile::setPermissions(s.logFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(ReadBytes(s.logFile), logBefore);
        }
    }

    // -----------------------------------------------------------------
    // A counter file gone bad during a game.

    void badCounterDuringAGame_data()
    {
        QTest::addColumn<QByteArray>("counter");
        QTest::addColumn<QString>("error");
        QTest::newRow("one line") << QByteArray("\r\n") << "В файле счетчика \"%1\" нет второй строки";
        QTest::newRow("bad second line") << CounterBytes(7).replace("7", Cp1251("7 и ещё"))
                                         << "\"7 и ещё\" не является допустимым целым числом";
        QTest::newRow("empty number") << QByteArray("x\r\n\xd4\xe0\xe9\xeb \xb9\r\n")
                                      << "\"\" не является допустимым целым числом";
        QTest::newRow("last number used") << CounterBytes(2147483647) << "Номера архива в файле \"%1\" исчерпаны";
    }
    void badCounterDuringAGame()
    {
        QFETCH(QByteArray, counter);
        QFETCH(QString, error);
        GameFixture fixture;
        GameState &s = fixture.state;
        StartGameTowardsAMiss(fixture);
        WriteBytes(s.counterFile, counter);
        error.replace("%1", s.counterFile);
        const auto before = Snapshot(s.programDir);

        QCOMPARE(TickUntilTheGameEnds(fixture.game), error);
        QCOMPARE(s.mode, Mode::Stopped);
        QCOMPARE(s.archiveNumber, 0);
        s.mode = Mode::Playing;
        QCOMPARE(ErrorText([&] { fixture.game.WindowClosing(); }), error);
        // No archive, no log line, the counter as it was.
        QVERIFY(Snapshot(s.programDir) == before);
    }

    // A counter that start-up had to write anew numbers from 1 again; the
    // boards archived under those numbers before stay.
    void restartedNumberingKeepsOlderArchives()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        WriteBytes(fixture.Path("1.игра"), "old one\r\n");
        WriteBytes(fixture.Path("2.игра"), "old two\r\n");
        WriteBytes(fixture.Path("4.игра"), "old four\r\n");
        WriteBytes(s.counterFile, "\r\n");
        core::PrepareCounterFile(fixture.state);
        QCOMPARE(ReadBytes(s.counterFile), CounterBytes(0));

        SetBoard(s, 10, 10, {"2"});
        core::SaveBoard(fixture.state);
        QCOMPARE(s.archiveNumber, 3);
        core::SaveBoard(fixture.state);
        QCOMPARE(s.archiveNumber, 5);
        QCOMPARE(ReadBytes(s.counterFile), CounterBytes(5));
        QCOMPARE(ReadBytes(fixture.Path("1.игра")), QByteArray("old one\r\n"));
        QCOMPARE(ReadBytes(fixture.Path("2.игра")), QByteArray("old two\r\n"));
        QCOMPARE(ReadBytes(fixture.Path("4.игра")), QByteArray("old four\r\n"));
        const QByteArray board = "2000000000\r\n" + QByteArray("0000000000\r\n").repeated(9);
        QCOMPARE(ReadBytes(fixture.Path("3.игра")), board);
        QCOMPARE(ReadBytes(fixture.Path("5.игра")), board);
    }

    // -----------------------------------------------------------------
    // The next figure gone when a tour is won.

    void figureVanishesBeforeTheNextRound()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        // The first figure's one cube lies right on the ball's first step.
        QStringList rows(39, QString(40, u'0'));
        rows[37][21] = u'2';
        const QString first = WriteFigure(fixture.Path("Первый Кубик.игра"), rows);
        const QString second = WriteFigure(fixture.Path("Второй Кубик.игра"), {"22"});
        s.figureList[0] = s.figureFile = first;
        s.figureList[1] = second;
        s.playerName = "Игрок";
        s.mode = Mode::Stopped;
        fixture.game.PressKey(Key::NewGame);
        QCOMPARE(s.Cell(21, 37), CellCube);
        QVERIFY(QFile::remove(second));

        // The tour is won, then the next figure cannot be read.
        QCOMPARE(ErrorText([&] { fixture.game.Tick(); }),
                 "Не удается открыть файл \"" + second + "\": файл не существует");
        QCOMPARE(s.mode, Mode::Playing);
        QCOMPARE(s.tour, 2);
        QCOMPARE(s.figureFile, second);
        QCOMPARE(FieldRows(s).join(QString()).count(u'2'), 0);
        QCOMPARE(FieldRows(s).last(), QString(18, u'0') + "11111" + QString(17, u'0'));
        QCOMPARE(QPoint(s.ballX, s.ballY), QPoint(20, 38));

        // With no cube left the next tick wins again and goes round to the
        // first figure; the game goes on.
        QCOMPARE(ErrorText([&] { fixture.game.Tick(); }), QString());
        QCOMPARE(s.tour, 3);
        QCOMPARE(s.figureFile, first);
        QCOMPARE(s.Cell(21, 37), CellCube);
        const QStringList log = SplitLines(ReadBytes(s.logFile));
        QCOMPARE(log.size(), 3);
        QVERIFY(log[1].startsWith("   Вы выиграли! Счет: "));
        QVERIFY(log[2].startsWith("   Вы выиграли! Счет: "));
        QVERIFY(log[2].endsWith("тур: 2; размер поля: 40*40. Файл: 0.игра"));
        QVERIFY(QDir(s.programDir).entryList({"*.игра"}).size() == 1); // nothing archived for a won tour
    }

    // -----------------------------------------------------------------
    // A full disk.

    void diskFullDuringAnArchive()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        const auto disk = Mount::Tmpfs(s.programDir, "size=64k");
        if (!disk)
            QSKIP(kNoMounts);
        WriteBytes(s.counterFile, CounterBytes(1));
        WriteBytes(s.logFile,
                   Cp1251("Игрок: 07.03.2008 09:05:03\r\n   Новая игра. Скорость: 1; размер поля: 40*40\r\n"));
        WriteBytes(fixture.Path("1.игра"), DriverBoard(1));
        FillDisk(s.programDir);
        const auto before = Snapshot(s.programDir);

        SetBoard(s, 40, 40, {"2"});
        s.archiveNumber = 1;
        s.mode = Mode::Playing;
        QCOMPARE(ErrorText([&] {
                     WindowStandIn window(s);
                     core::EndGame(s, window, "Мимо ползунка!", false);
                 }),
                 "Не удается записать файл \"" + s.counterFile + "\": диск заполнен");
        QCOMPARE(s.archiveNumber, 1);
        QCOMPARE(s.mode, Mode::Stopped);
        QVERIFY(Snapshot(s.programDir) == before);
    }

    void diskFullDuringALogLine_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("disk");
        const QByteArray line = Cp1251("   Пауза. Счет: 0; скорость 1; тур: 1\r\n");
        QByteArray pageFull; // one page exactly
        while (pageFull.size() + line.size() <= 4096 - 8)
            pageFull += line;
        pageFull += QByteArray(4096 - pageFull.size() - 2, 'x') + "\r\n";
        const QString next = "   Мимо ползунка! Счет: 0; скорость: 1; тур: 1; размер поля: 40*40. Файл: 2.игра";
        QTest::newRow("appended, no room left") << pageFull << next << QByteArray("size=64k");
        QTest::newRow("appended, half the line has room") << pageFull.mid(10) << next << QByteArray("size=64k");
        QTest::newRow("rewritten, the last line was unended")
            << line.repeated(3) + Cp1251("обрыв") << next << QByteArray("size=64k");
        // Without a free inode the rewrite has no temporary file and works
        // in place, and the content grows past the page it had.
        QByteArray loneBreaks = QByteArray("line\n").repeated(818);
        loneBreaks += "end";
        QTest::newRow("rewritten in place, no room for a temporary file")
            << loneBreaks << next << QByteArray("size=64k,nr_inodes=6");
    }
    void diskFullDuringALogLine()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, line);
        QFETCH(QByteArray, disk);
        GameFixture fixture;
        GameState &s = fixture.state;
        const auto mounted = Mount::Tmpfs(s.programDir, disk);
        if (!mounted)
            QSKIP(kNoMounts);
        WriteBytes(s.logFile, log);
        FillDisk(s.programDir);
        if (disk.contains("nr_inodes")) {
            for (int i = 0; i < 64; ++i) { // the inodes that are left
                const QByteArray empty = QFile::encodeName(fixture.Path(QStringLiteral("пусто-%1").arg(i)));
                const int fd = ::open(empty.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0)
                    break;
                ::close(fd);
            }
        }
        const auto before = Snapshot(s.programDir);

        QCOMPARE(ErrorText([&] { AppendLine(line, s.logFile); }),
                 "Не удается записать файл \"" + s.logFile + "\": диск заполнен");
        const auto after = Snapshot(s.programDir);
        QCOMPARE(Names(after), Names(before));
        QCOMPARE(after.at(LogFileName), log);
    }

    // A file-size limit lets the counter through and stops the board: the
    // number is used up without a file, and nothing else changes.
    void archiveRefusedAfterTheCounterWasWritten()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        WriteBytes(s.counterFile, CounterBytes(1));
        WriteBytes(fixture.Path("1.игра"), DriverBoard(1));
        const auto before = Snapshot(s.programDir);
        SetBoard(s, 50, 50, {"2"}); // 2600 bytes

        rlimit old{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2000, old.rlim_max};
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        s.mode = Mode::Playing;
        const QString error = ErrorText([&] {
            WindowStandIn window(s);
            core::EndGame(s, window, "Мимо ползунка!", false);
        });
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        // A reason without words of our own: the system's text.
        QCOMPARE(error, "Не удается записать файл \"" + fixture.Path("2.игра") + "\": " + FileErrorReason(EFBIG));
        QCOMPARE(s.archiveNumber, 2);
        auto after = Snapshot(s.programDir);
        QCOMPARE(after.at(CounterFileName), CounterBytes(2));
        after[CounterFileName] = before.at(CounterFileName);
        QVERIFY(after == before); // no archive, no leftover, no log line
    }
};

int main(int argc, char **argv)
{
    // Before anything could start a thread.
    privateMounts = EnterPrivateMountNamespace();
    QGuiApplication app(argc, argv);
    TestFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_faults.moc"
