// Path parts, time stamps, the recursive file search with its effect on the
// current directory, and the line append (its bytes, its failures, and two
// processes appending to one file at the same time).
#include "platform/Cp1251.h"
#include "platform/FileSystem.h"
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
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    bool operator==(const FileId &o) const { return dev == o.dev && ino == o.ino; }
};

FileId IdOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, mode_t(st.st_mode & 07777)};
}

void SetModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// A lone LF at the end of the file, written with the same locking as the
// append, so that the next append has to rewrite the whole file.
bool BreakTheEnding(const QByteArray &name)
{
    for (;;) {
        const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0)
            return false;
        ::flock(fd, LOCK_EX);
        struct stat held{}, named{};
        ::fstat(fd, &held);
        if (::stat(name.constData(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev) {
            ::close(fd);
            continue;
        }
        const bool ok = ::write(fd, "\n", 1) == 1;
        ::close(fd);
        return ok;
    }
}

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
            if (i % 7 == 3 && !BreakTheEnding(name))
                return 3;
        }
    } catch (const PlatformError &e) {
        fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}

// Every directory's own entries come first in its part of the listing, and
// each subdirectory's part is one unbroken run.
bool DepthFirst(const QStringList &paths, const QString &root)
{
    std::set<QString> dirs;
    for (const QString &p : paths)
        for (QString d = ExtractDir(p, true); d.size() >= root.size(); d = ExtractDir(d, true))
            dirs.insert(d);
    for (const QString &d : dirs) {
        qsizetype first = -1, last = -1, lastOwn = -1, firstDeeper = -1;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (!paths[i].startsWith(d + '/'))
                continue;
            if (first < 0)
                first = i;
            last = i;
            if (ExtractDir(paths[i], true) == d)
                lastOwn = i;
            else if (firstDeeper < 0)
                firstDeeper = i;
        }
        for (qsizetype i = first; i <= last; ++i)
            if (!paths[i].startsWith(d + '/'))
                return false;
        if (lastOwn >= 0 && firstDeeper >= 0 && lastOwn > firstDeeper)
            return false;
    }
    return true;
}

} // namespace

class TestFileHelpers : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> tmp_;
    QString root_;
    QString startDir_;

    QString In(const QString &relative) const { return root_ + '/' + relative; }

    // root: a.txt (5 bytes), b.txt, .hidden.txt, c.dat, a link to a.txt, a
    // named pipe, sub/ (a.txt, d.txt, deeper/e.txt), .hiddendir/h.txt, and a
    // link to a folder outside the tree that holds target.txt.
    void BuildTree()
    {
        QDir().mkpath(In("sub/deeper"));
        QDir().mkpath(In(".hiddendir"));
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
        startDir_ = CurrentDirectory();
        tmp_ = std::make_unique<QTemporaryDir>();
        root_ = tmp_->path() + "/Дерево с.точками";
        QDir().mkpath(root_);
    }
    void cleanup()
    {
        SetCurrentDirectory(startDir_);
        tmp_.reset();
    }

    // --- path parts ---

    void extract_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dirWhole");
        QTest::addColumn<QString>("dirLast");
        QTest::addColumn<QString>("nameWhole");
        QTest::addColumn<QString>("nameBare");
        // clang-format off
        QTest::newRow("full path") << "/Games/Board/game.exe" << "/Games/Board" << "Board" << "game.exe" << "game";
        QTest::newRow("file at the top") << "C:/notes.txt" << "C:" << "C:" << "notes.txt" << "notes";
        QTest::newRow("root file") << "/notes.txt" << "" << "" << "notes.txt" << "notes";
        QTest::newRow("ends with a separator") << "/A/B/" << "/A/B" << "B" << "" << "";
        QTest::newRow("no separator") << "archive.tar.gz" << "" << "" << "archive.tar.gz" << "archive.tar";
        QTest::newRow("dot in a folder only") << "/my.docs/README" << "/my.docs" << "my.docs" << "README" << "";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
        QTest::newRow("backslash is part of a name") << "/a\\b/c\\d.e" << "/a\\b" << "a\\b" << "c\\d.e" << "c\\d";
        QTest::newRow("Cyrillic") << "/Игры/Брамвель-1.txt" << "/Игры" << "Игры" << "Брамвель-1.txt" << "Брамвель-1";
        QTest::newRow("hidden name") << "/x/.profile" << "/x" << "x" << ".profile" << "";
        // clang-format on
    }
    void extract()
    {
        QFETCH(QString, path);
        QFETCH(QString, dirWhole);
        QFETCH(QString, dirLast);
        QFETCH(QString, nameWhole);
        QFETCH(QString, nameBare);
        QCOMPARE(ExtractDir(path, true), dirWhole);
        QCOMPARE(ExtractDir(path, false), dirLast);
        QCOMPARE(ExtractName(path, true), nameWhole);
        QCOMPARE(ExtractName(path, false), nameBare);
    }

    // --- time stamps ---

    void timeStamp_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        QTest::newRow("leading zeros") << QDateTime(QDate(2008, 3, 7), QTime(9, 5, 3)) << "07.03.2008 09:05:03";
        QTest::newRow("just after midnight")
            << QDateTime(QDate(2011, 3, 14), QTime(0, 0, 0, 400)) << "14.03.2011 00:00:00";
        QTest::newRow("afternoon, 24-hour") << QDateTime(QDate(2011, 3, 14), QTime(17, 5, 3)) << "14.03.2011 17:05:03";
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
        QVERIFY(parsed >= before.addMSecs(-before.time().msec()));
        QVERIFY(parsed <= after);
    }

    // --- the search ---

    void searchListsEveryAcceptedFileDepthFirst()
    {
        BuildTree();
        SearchSwitches sw;
        sw.directory = true;
        const QString listing = SearchFiles(root_, "*.txt", sw);
        QVERIFY(listing.endsWith("\n\r"));
        const QStringList paths = listing.left(listing.size() - 2).split("\n\r");
        const QStringList expected{In("a.txt"),           In("b.txt"),     In(".hidden.txt"),
                                   In("sub/a.txt"),       In("sub/d.txt"), In("sub/deeper/e.txt"),
                                   In(".hiddendir/h.txt")};
        QCOMPARE(std::set<QString>(paths.begin(), paths.end()), std::set<QString>(expected.begin(), expected.end()));
        QCOMPARE(paths.size(), expected.size());
        QVERIFY2(DepthFirst(paths, root_), qPrintable(paths.join(" | ")));
        QCOMPARE(CurrentDirectory(), root_);
    }

    void searchNamesOnly()
    {
        BuildTree();
        const QString listing = SearchFiles(root_, "?.txt", SearchSwitches{});
        QStringList names = listing.split("\n\r", Qt::SkipEmptyParts);
        names.sort();
        QCOMPARE(names, QStringList({"a.txt", "a.txt", "b.txt", "d.txt", "e.txt", "h.txt"}));
        QCOMPARE(listing.count("\n\r"), 6);
        QCOMPARE(listing.count('\n'), 6); // nothing but the entries and their ends
    }

    void searchSwitches_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("dir");
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("shortName");
        QTest::addColumn<bool>("size");
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("expected"); // "R" stands for the searched folder
        const QString d1 = ", изменен: 14.02.2008 10:22:40", d2 = ", изменен: 01.01.2020 00:00:02";
        for (const QString &mask : {QStringLiteral("a.txt"), QStringLiteral("a.t?t")}) {
            const QByteArray m = mask.toUtf8() + ": ";
            QTest::newRow((m + "name").constData())
                << mask << false << true << false << false << false << "a.txt\n\ra.txt\n\r";
            QTest::newRow((m + "directory").constData())
                << mask << true << true << false << false << false << "R/a.txt\n\rR/sub/a.txt\n\r";
            QTest::newRow((m + "short name").constData())
                << mask << false << true << true << false << false << "a.txt () \n\ra.txt () \n\r";
            QTest::newRow((m + "size").constData())
                << mask << false << true << false << true << false << "a.txt, 5 байт\n\ra.txt, 3 байт\n\r";
            QTest::newRow((m + "date").constData())
                << mask << false << true << false << false << true << "a.txt" + d1 + "\n\ra.txt" + d2 + "\n\r";
            QTest::newRow((m + "all").constData())
                << mask << true << true << true << true << true
                << "R/a.txt () , 5 байт" + d1 + "\n\rR/sub/a.txt () , 3 байт" + d2 + "\n\r";
            QTest::newRow((m + "name off, others on").constData())
                << mask << true << false << true << true << true << "\n\r\n\r";
            QTest::newRow((m + "nothing on").constData())
                << mask << false << false << false << false << false << "\n\r\n\r";
        }
    }
    void searchSwitches()
    {
        QFETCH(QString, mask);
        QFETCH(bool, dir);
        QFETCH(bool, name);
        QFETCH(bool, shortName);
        QFETCH(bool, size);
        QFETCH(bool, date);
        QFETCH(QString, expected);
        BuildTree();
        SetModified(In("a.txt"), QDateTime(QDate(2008, 2, 14), QTime(10, 22, 40)));
        SetModified(In("sub/a.txt"), QDateTime(QDate(2020, 1, 1), QTime(0, 0, 2)));
        const SearchSwitches sw{dir, name, shortName, size, date};
        QCOMPARE(SearchFiles(root_, mask, sw), expected.replace("R/", root_ + '/'));
    }

    void searchWhereItCannotEnter_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::newRow("missing") << "нет такой";
        QTest::newRow("a file") << "a.txt";
        QTest::newRow("empty text") << "";
    }
    void searchWhereItCannotEnter()
    {
        QFETCH(QString, directory);
        BuildTree();
        QVERIFY(SetCurrentDirectory(In("sub")));
        const QString path = directory.isEmpty() ? directory : In(directory);
        QCOMPARE(SearchFiles(path, "*", SearchSwitches{}), QString());
        QCOMPARE(CurrentDirectory(), In("sub"));
    }

    void searchLeavesTheSearchedDirectoryCurrent_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("current");
        // clang-format off
        QTest::newRow("found only below") << "R" << "e.txt" << "R/sub/deeper/e.txt\n\r" << "R";
        QTest::newRow("nothing found") << "R" << "*.zip" << "" << "R";
        QTest::newRow("empty mask") << "R" << "" << "" << "R";
        QTest::newRow("mask with a separator") << "R" << "sub/d.txt" << "" << "R";
        QTest::newRow("final separator") << "R/sub/" << "e.txt" << "R/sub/deeper/e.txt\n\r" << "R/sub";
        QTest::newRow("relative") << "sub" << "*.txt" << "sub/a.txt\n\rsub/d.txt\n\rsub/deeper/e.txt\n\r" << "R/sub";
        QTest::newRow("relative with dots") << "sub/../sub/deeper" << "e.txt" << "sub/../sub/deeper/e.txt\n\r"
                                            << "R/sub/deeper";
        // clang-format on
    }
    void searchLeavesTheSearchedDirectoryCurrent()
    {
        QFETCH(QString, directory);
        QFETCH(QString, mask);
        QFETCH(QString, listing);
        QFETCH(QString, current);
        BuildTree();
        QVERIFY(SetCurrentDirectory(root_));
        SearchSwitches sw;
        sw.directory = true;
        const QString result = SearchFiles(directory.replace("R", root_), mask, sw);
        // Within one folder the order is the scan's; compare the entries.
        QStringList got = result.split("\n\r"), want = listing.replace("R/", root_ + '/').split("\n\r");
        got.sort();
        want.sort();
        QCOMPARE(got, want);
        QCOMPARE(CurrentDirectory(), current.replace("R", root_));
    }

    void searchPassesOverAFolderItCannotEnter()
    {
        if (::geteuid() == 0)
            QSKIP("every folder can be entered by root, so no folder here can refuse it");
        BuildTree();
        QVERIFY(QFile::setPermissions(In("sub"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString listing = SearchFiles(root_, "*.txt", SearchSwitches{});
        QFile::setPermissions(In("sub"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(listing.count("\n\r"), 4); // a, b, .hidden, .hiddendir/h
        QCOMPARE(CurrentDirectory(), root_);
    }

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
        QTest::newRow("a link is passed over") << "flink.txt" << false;
        QTest::newRow("a pipe is not a file") << "fifo.txt" << false;
        QTest::newRow("a linked folder is not searched") << "target.txt" << false;
        QTest::newRow("a mask of a link and a pipe") << "f*.txt" << false;
        QTest::newRow("names differ in case") << "A.TXT" << false;
        QTest::newRow("path ends with a separator") << "" << false;
    }
    void fileFound()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        BuildTree();
        QVERIFY(SetCurrentDirectory(tmp_->path()));
        QCOMPARE(FileFound(In(name)), found);
        QCOMPARE(CurrentDirectory(), root_);
        // The search with the name switch alone agrees.
        QVERIFY(SetCurrentDirectory(tmp_->path()));
        QCOMPARE(!SearchFiles(root_, name, SearchSwitches{}).isEmpty(), found);
    }

    void fileFoundInsideALinkedFolder()
    {
        // The path's own folder may be a link; only links below it are skipped.
        BuildTree();
        QVERIFY(FileFound(In("outlink/target.txt")));
        QCOMPARE(CurrentDirectory(), QFileInfo(In("outlink")).canonicalFilePath());
    }

    void fileFoundWithoutAFolderPart()
    {
        BuildTree();
        QVERIFY(SetCurrentDirectory(In("sub")));
        QVERIFY(!FileFound("a.txt")); // although sub holds one
        QCOMPARE(CurrentDirectory(), In("sub"));
        QVERIFY(!FileFound(In("нет/a.txt")));
        QCOMPARE(CurrentDirectory(), In("sub"));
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
        QDir().mkpath(In("папка.txt"));
        const QString path = In(name);
        QCOMPARE(ErrorText([&] { AppendLine("строка", path); }), "Не удается открыть файл \"" + path + "\": " + reason);
        QCOMPARE(QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"папка.txt"});
    }

    void appendToAPipeIsRefused()
    {
        const QString path = In("канал");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        QCOMPARE(ErrorText([&] { AppendLine("x", path); }),
                 "Не удается открыть файл \"" + path + "\": это не обычный файл");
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
            refusal = errno;
            const int ro = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (rw >= 0)
                ::close(rw);
            if (ro >= 0)
                ::close(ro);
            if (rw < 0 && ro >= 0) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty())
            QSKIP("no file here can be read but not written by this user");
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
        QTest::newRow("lone breaks become CR LF")
            << QByteArray("a\nb\rc\n") << "x" << QByteArray("a\r\nb\r\nc\r\nx\r\n");
        QTest::newRow("final lone CR") << QByteArray("a\r") << "x" << QByteArray("a\r\nx\r\n");
        QTest::newRow("empty line then lone LF") << QByteArray("a\r\n\n") << "x" << QByteArray("a\r\n\r\nx\r\n");
        QTest::newRow("a NUL ends the old text")
            << QByteArray("a\r\nb\0junk", 9) << "x" << QByteArray("a\r\nb\r\nx\r\n");
        // When the end is already in order the old bytes are kept as they are.
        QTest::newRow("earlier lone LF is kept") << QByteArray("a\nb\r\n") << "x" << QByteArray("a\nb\r\nx\r\n");
        QTest::newRow("empty line") << QByteArray("a\r\n") << "" << QByteArray("a\r\n\r\n");
        QTest::newRow("Cyrillic") << QByteArray() << "Вася №1: 07.03.2008 09:05:03"
                                  << QByteArray("\xc2\xe0\xf1\xff \xb9"
                                                "1: 07.03.2008 09:05:03\r\n");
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
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        const FileId old = IdOf(path);
        AppendLine("x", path);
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
        first.start(self, {"--append-worker", path, "первый", QString::number(count)});
        second.start(self, {"--append-worker", path, "второй", QString::number(count)});
        QVERIFY(first.waitForFinished(240000));
        QVERIFY(second.waitForFinished(240000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);

        QStringList lines = SplitLines(ReadBytes(path));
        lines.removeAll(QString()); // the lone breaks became empty lines
        QCOMPARE(lines.size(), 2 * count + 1);
        QCOMPARE(lines.first(), "начало");
        int next[2] = {0, 0};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const int who = lines[i].startsWith("первый") ? 0 : 1;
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
    if (argc == 5 && qstrcmp(argv[1], "--append-worker") == 0)
        return AppendWorker(QFile::decodeName(argv[2]), QString::fromUtf8(argv[3]), std::atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestFileHelpers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_filehelpers.moc"
