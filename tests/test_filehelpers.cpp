// Time stamps, the recursive file search with its wildcards, and the line
// append (its bytes, its failures, and two processes appending to one file
// at the same time).
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "testsupport/TestSupport.h"
#include "utils/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Device and inode numbers together name one file on a running system, so two values taken before
// and after an append tell whether the path still leads to the same file or to a new one put in
// its place.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    // The mode is left out on purpose: a change of permissions does not make another file, and the
    // tests compare the mode on its own.
    bool operator==(const FileId &o) const { return dev == o.dev && ino == o.ino; }
};

// Follows links, since it uses stat and not lstat. A path that cannot be examined gives all zeros,
// so two failed lookups compare equal.
FileId IdOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
    // 0100640 becomes 0640.
    return {st.st_dev, st.st_ino, mode_t(st.st_mode & 07777)};
}

// A lone LF at the end of the file, written with the same locking as the
// append, so that the next append has to rewrite the whole file.
bool BreakTheEnding(const QByteArray &name)
{
    for (;;) {
        // There is no O_CREAT, so a missing file is a failure and not a new empty file. O_APPEND
        // puts the byte at the end as it is at the time of the write, whatever was added since the
        // open.
        const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0)
            return false;
        ::flock(fd, LOCK_EX);
        struct stat held{}, named{};
        ::fstat(fd, &held);
        // The lock belongs to the opened file, not to its name. While this process waited for it,
        // the other one may have replaced the file, and then the lock held is on a file no longer
        // reachable by this path. A byte written there would be lost, so the name is looked up
        // again under the lock and must still lead to the held file.
        if (::stat(name.constData(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev) {
            ::close(fd);
            // Start over with a fresh open, which gets the file that now bears the name.
            continue;
        }
        const bool ok = ::write(fd, "\n", 1) == 1;
        ::close(fd);
        // No explicit unlock is needed: closing the only descriptor of this open also releases its
        // flock lock.
        return ok;
    }
}

// The workers write this text and the test builds it again to compare, so both sides must use this
// one function. For tag "T" and i = 7 it gives "T 0007 ", then 150 letters and the closing word.
QString WorkerLine(const QString &tag, int i)
{
    // Long enough that a torn write would show, with letters of the code page.
    return tag + QString::asprintf(" %04d ", i) + QString(150, QChar(u'Ж')) + " конец";
}

// The child process of the concurrency test.
int AppendWorker(const QString &path, const QString &tag, int count)
{
    const QByteArray name = QFile::encodeName(path);
    try {
        for (int i = 0; i < count; ++i) {
            AppendLine(WorkerLine(tag, i), path);
            // True for i = 3, 10, 17 and so on, 71 times in 500 lines. This mixes appends that
            // find the ending in order with ones that must rewrite the file, so the two ways also
            // meet each other across the processes.
            if (i % 7 == 3 && !BreakTheEnding(name))
                return 3;
        }
    } catch (const PlatformError &e) {
        fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with
// "_data" supplies rows. init() and cleanup() go around each row, so no row sees files left by
// another.
class TestFileHelpers : public QObject {
    Q_OBJECT

private:
    // Owns the folder on disk: destroying the object removes the folder with all its contents.
    std::unique_ptr<QTemporaryDir> tmp_;
    QString root_;

    // An empty argument gives the root with a trailing slash, which the rows with an empty name or
    // mask rely on.
    QString In(const QString &relative) const { return root_ + '/' + relative; }

    // root: a.txt (5 bytes), b.txt, .hidden.txt, c.dat, a link to a.txt, a
    // named pipe, sub/ (a.txt, d.txt, deeper/e.txt), .hiddendir/h.txt, and a
    // link to a folder outside the tree that holds target.txt.
    void BuildTree()
    {
        QDir().mkpath(In("sub/deeper"));
        QDir().mkpath(In(".hiddendir"));
        // Beside the root, not under it, so only the link "outlink" leads there from the tree. It
        // is still inside tmp_ and goes away with it.
        const QString outside = tmp_->path() + "/вне дерева";
        QDir().mkpath(outside);
        WriteBytes(In("a.txt"), "12345");
        WriteBytes(In("b.txt"), "");
        WriteBytes(In(".hidden.txt"), "h");
        WriteBytes(In("c.dat"), "c");
        WriteBytes(In("sub/a.txt"), "abc");
        WriteBytes(In("sub/d.txt"), "d");
        WriteBytes(In("sub/deeper/e.txt"), "e");
        WriteBytes(In(".hiddendir/h.txt"), "h");
        WriteBytes(outside + "/target.txt", "t");
        QVERIFY(QFile::link(In("a.txt"), In("flink.txt")));
        QVERIFY(QFile::link(outside, In("outlink")));
        QCOMPARE(::mkfifo(QFile::encodeName(In("fifo.txt")).constData(), 0644), 0);
    }

private Q_SLOTS:
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        // The root is one level below the temporary folder to leave room for a neighbour outside
        // the tree. Its name has a space, a dot and Cyrillic letters, so the paths under test
        // carry them too.
        root_ = tmp_->path() + "/Дерево с.точками";
        QDir().mkpath(root_);
    }
    void cleanup() { tmp_.reset(); }

    // --- time stamps ---

    void timeStamp_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        QTest::newRow("leading zeros") << QDateTime(QDate(2008, 3, 7), QTime(9, 5, 3)) << "07.03.2008 09:05:03";
        // The 400 milliseconds must vanish from the text, and the hour must read 00, not 12 or 24.
        QTest::newRow("just after midnight")
            << QDateTime(QDate(2011, 3, 14), QTime(0, 0, 0, 400)) << "14.03.2011 00:00:00";
        QTest::newRow("afternoon, 24-hour") << QDateTime(QDate(2011, 3, 14), QTime(17, 5, 3)) << "14.03.2011 17:05:03";
        // Fractions are cut off, not rounded: rounding 23:59:59.999 up would give 01.01.2000
        // 00:00:00.
        QTest::newRow("last second of a year")
            << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)) << "31.12.1999 23:59:59";
        QTest::newRow("noon") << QDateTime(QDate(2020, 1, 1), QTime(12, 0, 0)) << "01.01.2020 12:00:00";
    }
    void timeStamp()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        QCOMPARE(TimeStampText(moment), text);
    }

    void nowTextIsTheLocalPresent()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const QString text = NowText();
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY2(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(text).hasMatch(),
                 qPrintable(text));
        const QDateTime parsed = QDateTime::fromString(text, "dd.MM.yyyy HH:mm:ss");
        QVERIFY(parsed.isValid());
        // The text has whole seconds only, so the lower bound is cut to its second as well. With
        // before at 10:00:05.700 the text 10:00:05 parses to 10:00:05.000, which is earlier than
        // before itself.
        QVERIFY(parsed >= before.addMSecs(-before.time().msec()));
        QVERIFY(parsed <= after);
    }

    // --- the search ---

    void fileFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("in the folder") << "a.txt" << true;
        QTest::newRow("only in a subfolder") << "d.txt" << true;
        QTest::newRow("two levels down") << "e.txt" << true;
        QTest::newRow("hidden file") << ".hidden.txt" << true;
        QTest::newRow("in a hidden folder") << "h.txt" << true;
        QTest::newRow("wildcard") << "*.dat" << true;
        QTest::newRow("missing") << "missing.txt" << false;
        QTest::newRow("a folder is not a file") << "sub" << false;
        // The link's target a.txt exists and is a regular file, so a false result comes from the
        // link itself and not from a dangling target.
        QTest::newRow("a link is passed over") << "flink.txt" << false;
        QTest::newRow("a pipe is not a file") << "fifo.txt" << false;
        QTest::newRow("a linked folder is not searched") << "target.txt" << false;
        // The mask fits flink.txt and fifo.txt and no regular file in the tree, so matching the
        // name alone must not be enough.
        QTest::newRow("a mask of a link and a pipe") << "f*.txt" << false;
        QTest::newRow("names differ in case") << "A.TXT" << false;
        QTest::newRow("path ends with a separator") << "" << false;
    }
    void fileFound()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        BuildTree();
        QCOMPARE(FileFound(In(name)), found);
    }

    // The name is a wildcard pattern: '*' any run of characters, '?' any one,
    // '[...]' one of a set ('[!...]' one outside it); every other character
    // stands for itself, letters compared as the file system does, with case.
    void fileFoundByWildcard_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("found");
        // clang-format off
        QTest::newRow("'*' alone") << "*" << true;
        QTest::newRow("'*' and an extension") << "*.txt" << true;
        QTest::newRow("'*' may match nothing") << "a.txt*" << true;
        QTest::newRow("'*' over the dot") << "a*txt" << true;
        QTest::newRow("'?' one character") << "?.txt" << true;
        // The names tried have one or three characters before ".txt", never two, so a match would
        // mean that '?' took more or less than one character.
        QTest::newRow("'?' not two") << "??.txt" << false;
        QTest::newRow("'?' for the dot") << "a?txt" << true;
        QTest::newRow("a dot is a dot") << "a.tx?" << true;
        QTest::newRow("a trailing dot is a character") << "a.txt." << false;
        QTest::newRow("case of a Latin letter") << "*.TXT" << false;
        QTest::newRow("Cyrillic") << "Кубик-?.игра" << true;
        QTest::newRow("case of a Cyrillic letter") << "кубик-1.игра" << false;
        QTest::newRow("the figure chooser's mask") << "*Кубик*.игра" << true;
        QTest::newRow("'[' opens a set") << "[ab].txt" << true;
        // The set matches only b.txt, which is not there. The file literally named "[b].txt" is
        // there, so comparing the mask as a plain name would wrongly succeed.
        QTest::newRow("a bracketed name is a set, not the name") << "[b].txt" << false;
        // The set holds just '[', and "b].txt" follows as plain text, so the mask finds the file
        // "[b].txt". This is the way to spell a literal opening bracket.
        QTest::newRow("'[' inside a set") << "[[]b].txt" << true;
        QTest::newRow("'[!' outside a set") << "[!x].txt" << true;
        // a.txt is the only file with a single character before the extension, so excluding 'a'
        // leaves nothing to find.
        QTest::newRow("'[!' excludes") << "[!a].txt" << false;
        QTest::newRow("a lone ']' is itself") << "e]f.txt" << true;
        QTest::newRow("a backslash is itself") << "c\\d.txt" << true;
        // Read as a plain backslash and a set, the mask asks for the name "\b.txt", which is
        // missing. Were the backslash an escape, "[b].txt" would be found.
        QTest::newRow("a backslash escapes nothing") << "\\[b].txt" << false;
        QTest::newRow("empty mask") << "" << false;
        // clang-format on
    }
    void fileFoundByWildcard()
    {
        QFETCH(QString, mask);
        QFETCH(bool, found);
        for (const char *name : {"a.txt", "Кубик-1.игра", "[b].txt", "c\\d.txt", "e]f.txt"})
            WriteBytes(In(QString::fromUtf8(name)), "x");
        QCOMPARE(FileFound(In(mask)), found);
    }

    void fileFoundInsideALinkedFolder()
    {
        // The path's own folder may be a link; only links below it are skipped.
        BuildTree();
        QVERIFY(FileFound(In("outlink/target.txt")));
    }

    // Where the folder is missing or unnamed, nothing is found, whatever
    // the process's current directory holds.
    void fileFoundWithoutAFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no folder part") << "a.txt";
        QTest::newRow("relative folder") << "sub/a.txt";
        // "R/" stands for the root. The rows are built before init() has made the folder for the
        // test, so the real path can be put in only when the test runs.
        QTest::newRow("missing folder") << "R/нет/a.txt";
        QTest::newRow("a file as the folder") << "R/a.txt/a.txt";
    }
    void fileFoundWithoutAFolder()
    {
        QFETCH(QString, path);
        BuildTree();
        const QString before = QDir::currentPath();
        // a.txt and sub/a.txt exist under this folder, so a search that fell back on the current
        // directory would find them and fail the test.
        QVERIFY(QDir::setCurrent(root_));
        const bool found = FileFound(path.replace("R/", root_ + '/'));
        // Put back before the check, because a failed QVERIFY returns at once and would leave the
        // later tests in a folder that cleanup() removes.
        QDir::setCurrent(before);
        QVERIFY(!found);
    }

    void searchPassesOverAFolderItCannotEnter()
    {
        if (::geteuid() == 0)
            QSKIP("every folder can be entered by root, so no folder here can refuse it");
        BuildTree();
        // Without the execute bit the folder's names can still be listed, but nothing inside it
        // can be reached.
        QVERIFY(QFile::setPermissions(In("sub"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const bool found = FileFound(In("d.txt"));
        // Restored before the checks, since a failing one returns at once and the temporary folder
        // could then not be emptied.
        QFile::setPermissions(In("sub"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!found);
        QVERIFY(FileFound(In("h.txt")));
    }

    // --- appending ---

    void appendToWhatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "Брамвель-1.txt"
                                      << "файл не существует";
        QTest::newRow("missing folder") << "нет/Брамвель-1.txt"
                                        << "файл не существует";
        QTest::newRow("a folder") << "папка.txt"
                                  << "это папка, а не файл";
    }
    void appendToWhatCannotBeOpened()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Made for all rows, not only for the one that names it, so the listing expected at the
        // end is the same each time.
        QDir().mkpath(In("папка.txt"));
        const QString path = In(name);
        QCOMPARE(ErrorText([&] { AppendLine("строка", path); }), "Не удается открыть файл \"" + path + "\": " + reason);
        // Nothing may be created by a refused append: neither the missing file nor a helper file,
        // which the Hidden flag would reveal too.
        QCOMPARE(QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"папка.txt"});
    }

    void appendToAPipeIsRefused()
    {
        const QString path = In("канал");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        // A pipe has no other end open here, so a plain blocking open of it for writing would hang
        // the test instead of giving this message.
        QCOMPARE(ErrorText([&] { AppendLine("x", path); }),
                 "Не удается открыть файл \"" + path + "\": это не обычный файл");
        // lstat and the type check show that the pipe is still in place and was not replaced by a
        // regular file.
        struct stat st{};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }

    void appendToWhatCannotBeWritten()
    {
        // Root writes any file of its own, so look for one that refuses even
        // root: a read-only kernel file will do.
        const QString own = In("только чтение.txt");
        WriteBytes(own, "a\r\n");
        QVERIFY(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QString path;
        int refusal = 0;
        for (const QString &candidate : {own, QStringLiteral("/sys/kernel/uevent_seqnum")}) {
            const QByteArray name = QFile::encodeName(candidate);
            const int rw = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            // Saved at once, as the next open may overwrite errno. It has a meaning only when rw
            // is negative, and only then is it used.
            refusal = errno;
            const int ro = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (rw >= 0)
                ::close(rw);
            if (ro >= 0)
                ::close(ro);
            // Both halves matter: a file that cannot even be read, or is missing, would fail for
            // another reason than the one tested.
            if (rw < 0 && ro >= 0) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty())
            QSKIP("no file here can be read but not written by this user");
        // The reason is built from the error seen above, because it depends on which candidate was
        // chosen and on the user.
        QCOMPARE(ErrorText([&] { AppendLine("x", path); }),
                 "Не удается открыть для записи файл \"" + path + "\": " + FileErrorReason(refusal, true));
        QCOMPARE(ReadBytes(own), QByteArray("a\r\n"));
    }

    void appendBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("empty file") << QByteArray() << "x" << QByteArray("x\r\n");
        QTest::newRow("after CR LF") << QByteArray("a\r\n") << "x" << QByteArray("a\r\nx\r\n");
        QTest::newRow("last line without a break") << QByteArray("a\r\nb") << "x" << QByteArray("a\r\nb\r\nx\r\n");
        // The last break is a lone LF, so the file is rewritten, and the rewrite turns all the
        // earlier lone breaks into CR LF as well, not just the final one.
        QTest::newRow("lone breaks become CR LF")
            << QByteArray("a\nb\rc\n") << "x" << QByteArray("a\r\nb\r\nc\r\nx\r\n");
        QTest::newRow("final lone CR") << QByteArray("a\r") << "x" << QByteArray("a\r\nx\r\n");
        QTest::newRow("empty line then lone LF") << QByteArray("a\r\n\n") << "x" << QByteArray("a\r\n\r\nx\r\n");
        // The length 9 is given because the text has a NUL inside; without it QByteArray would
        // stop there and "junk" would never reach the file.
        QTest::newRow("a NUL ends the old text")
            << QByteArray("a\r\nb\0junk", 9) << "x" << QByteArray("a\r\nb\r\nx\r\n");
        // When the end is already in order the old bytes are kept as they are.
        QTest::newRow("earlier lone LF is kept") << QByteArray("a\nb\r\n") << "x" << QByteArray("a\nb\r\nx\r\n");
        QTest::newRow("empty line") << QByteArray("a\r\n") << "" << QByteArray("a\r\n\r\n");
        // The expected bytes are split into two literals so that the digit 1 is not read as part
        // of the hex escape before it.
        QTest::newRow("Cyrillic") << QByteArray() << "Вася №1: 07.03.2008 09:05:03"
                                  << QByteArray("\xc2\xe0\xf1\xff \xb9"
                                                "1: 07.03.2008 09:05:03\r\n");
        // Each character without a place in the code page becomes one question mark, and the
        // missing break after "a" is added first.
        QTest::newRow("outside the code page") << QByteArray("a") << "Jürgen 中" << QByteArray("a\r\nJ?rgen ?\r\n");
        QTest::newRow("format marks stay") << QByteArray() << "%s %d %%" << QByteArray("%s %d %%\r\n");
    }
    void appendBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, line);
        QFETCH(QByteArray, after);
        const QString path = In("Брамвель-1.txt");
        WriteBytes(path, before);
        AppendLine(line, path);
        QCOMPARE(ReadBytes(path), after);
        // The folder must hold the one file only, so a rewrite may leave no temporary file behind,
        // hidden or not.
        QCOMPARE(QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Брамвель-1.txt"});
    }

    void appendKeepsTheFileOrReplacesItWhole_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("in order: appended in place") << QByteArray("a\r\n") << true;
        QTest::newRow("empty: appended in place") << QByteArray() << true;
        QTest::newRow("no final break: replaced") << QByteArray("a") << false;
    }
    void appendKeepsTheFileOrReplacesItWhole()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, inPlace);
        const QString path = In("журнал.txt");
        WriteBytes(path, before);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const FileId old = IdOf(path);
        AppendLine("x", path);
        const FileId now = IdOf(path);
        QCOMPARE(now == old, inPlace);
        // Holds for both ways: a replaced file must take over the permissions of the old one, not
        // the defaults of a new file.
        QCOMPARE(now.mode, mode_t(0640));
        QVERIFY(ReadBytes(path).endsWith("x\r\n"));
    }

    // The log rewritten whole by root in a player's folder stays the player's.
    void appendRewriteKeepsTheOwner()
    {
        if (::geteuid() != 0)
            QSKIP("only root can make a file of another owner");
        const QString path = In("чужой журнал.txt");
        WriteBytes(path, "a"); // no final break: the file is replaced
        const QByteArray name = QFile::encodeName(path);
        // An owner and group other than root's 0, so a new file simply left to the process that
        // made it would show.
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        const FileId old = IdOf(path);
        AppendLine("x", path);
        // Proves that the file was really replaced; an append in place would keep the owner
        // without any effort and test nothing.
        QVERIFY(!(IdOf(path) == old));
        struct stat st{};
        QCOMPARE(::stat(name.constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
        QCOMPARE(ReadBytes(path), QByteArray("a\r\nx\r\n"));
    }

    void appendThroughALinkReplacesTheTarget()
    {
        const QString target = In("настоящий.txt");
        const QString link = In("ссылка.txt");
        WriteBytes(target, "a");
        QVERIFY(QFile::link(target, link));
        AppendLine("x", link);
        QCOMPARE(ReadBytes(target), QByteArray("a\r\nx\r\n"));
        // The target is empty for anything but a link, so this fails if the rewrite put a regular
        // file over the link itself.
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    }

    void twoProcessesAppendAtOnce()
    {
        const QString path = In("общий журнал.txt");
        // No final break: the first append already has to replace the file.
        WriteBytes(path, Cp1251("начало"));
        QProcess first, second;
        const QString self = QCoreApplication::applicationFilePath();
        const int count = 500;
        // The program runs itself as the worker, so main() must recognise these arguments. Both
        // processes are started before either is waited for, so that their appends overlap.
        first.start(self, {"--append-worker", path, "первый", QString::number(count)});
        second.start(self, {"--append-worker", path, "второй", QString::number(count)});
        QVERIFY(first.waitForFinished(240000));
        QVERIFY(second.waitForFinished(240000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);

        QStringList lines = SplitLines(ReadBytes(path));
        lines.removeAll(QString()); // the lone breaks became empty lines
        // 500 lines from each worker and the one that was there at the start make 1001; a line
        // lost in a replaced file would lower the number.
        QCOMPARE(lines.size(), 2 * count + 1);
        QCOMPARE(lines.first(), "начало");
        // The next line number expected from each worker. The two may be mixed in any order, but
        // each one's own lines must come in sequence, without gaps or repeats.
        int next[2] = {0, 0};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const int who = lines[i].startsWith("первый") ? 0 : 1;
            // The whole line is compared, so a torn or mixed write shows as well as a wrong
            // number.
            QCOMPARE(lines[i], WorkerLine(who == 0 ? "первый" : "второй", next[who]));
            ++next[who];
        }
        QCOMPARE(next[0], count);
        QCOMPARE(next[1], count);
        QCOMPARE(QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"общий журнал.txt"});
    }
};

int main(int argc, char **argv)
{
    // Must come before the tests are run, as Qt Test would take the worker's arguments for its
    // own. The five are the program, the flag, the path, the tag and the count.
    if (argc == 5 && qstrcmp(argv[1], "--append-worker") == 0)
        return AppendWorker(QFile::decodeName(argv[2]), QString::fromUtf8(argv[3]), std::atoi(argv[4]));
    // Has to exist before the tests run: the concurrency test asks it for the path of this
    // program.
    QCoreApplication app(argc, argv);
    TestFileHelpers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_filehelpers.moc"
