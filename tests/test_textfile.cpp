// The text-file layer under every data file: line splitting and joining,
// whole-file loads and saves, the Windows-1251 bytes and the reader of whole
// numbers.
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "platform/WholeNumber.h"
#include "testsupport/LineRules.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Tests the path of a text file from bytes to lines and back, together with the errors on the way.
// The conversions (SplitLines, JoinLines, the Windows-1251 functions, ParseInt) are checked by
// tables of exact input and output; loads and saves run on real files and look at content, mode,
// owner and what else is left in the folder. Failures are compared by their full text through
// ErrorText, since the player gets to read it. Tests that change the umask or the owner do so only
// around the save they examine.
class TestTextFile : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class. A test that lists a folder's content therefore uses a
    // subfolder or a temporary folder of its own, where files of other tests cannot turn up.
    QTemporaryDir root_;
    // A folder whose path has a space, Cyrillic letters and dots.
    QString Folder() const
    {
        const QString dir = root_.path() + "/Мои файлы.v1/ещё.одна папка";
        // mkpath also succeeds when the folder is there already, so Folder() can be called any
        // number of times.
        QDir().mkpath(dir);
        return dir;
    }

private Q_SLOTS:
    // The rows come from the support header, and their columns must be called "bytes" and "lines"
    // for the QFETCH calls below.
    void splitLines_data() { AddLineRuleRows(); }
    void splitLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLines(bytes), lines);
    }

    void joinLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        // No line and one empty line are different things: the first gives no bytes at all, the
        // second a single CR LF.
        QTest::newRow("no line") << QStringList{} << QByteArray();
        QTest::newRow("one empty line") << QStringList{""} << QByteArray("\r\n");
        QTest::newRow("every line ends with CR LF") << QStringList{"0020", "", "2"} << QByteArray("0020\r\n\r\n2\r\n");
        QTest::newRow("Cyrillic") << QStringList{"Файл №0"}
                                  << QByteArray("\xd4\xe0\xe9\xeb \xb9"
                                                "0\r\n");
    }
    void joinLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QCOMPARE(JoinLines(lines), bytes);
        // The way back is checked on the same rows, so they may only hold text that Windows-1251
        // can express; a '?' put in for a character would not turn back into it.
        QCOMPARE(SplitLines(bytes), lines);
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "нет такого.игра"
                                      << "файл не существует";
        // A load does not tell a missing folder from a missing file, while a save into a missing
        // folder names the folder (saveIntoMissingFolderFails).
        QTest::newRow("missing folder") << "нет папки/файл.txt"
                                        << "файл не существует";
        // The empty name stands for Folder() itself, which exists but cannot be read as a file.
        QTest::newRow("a directory") << QString() << "это папка, а не файл";
    }
    void loadFailures()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString path = name.isEmpty() ? Folder() : Folder() + '/' + name;
        const QString expected = "Не удается открыть файл \"" + path + "\": " + reason;
        // Both loaders must report a failure in the same words, whether the caller wants lines or
        // bytes.
        QCOMPARE(ErrorText([&] { LoadLines(path); }), expected);
        QCOMPARE(ErrorText([&] { ReadWholeFile(path); }), expected);
    }

    // The reasons in the player's words; anything else in the system's.
    void fileErrorReasons_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("creating");
        QTest::addColumn<QString>("reason");
        // ENOENT is the one error tested with both values of creating: a file to be read is
        // missing itself, while for a new file it must be the folder that is missing.
        QTest::newRow("missing file") << ENOENT << false << "файл не существует";
        QTest::newRow("missing folder of a new file") << ENOENT << true << "папка не существует";
        QTest::newRow("no permission") << EACCES << false << "нет прав доступа";
        QTest::newRow("operation not permitted") << EPERM << true << "нет прав доступа";
        QTest::newRow("a folder") << EISDIR << false << "это папка, а не файл";
        QTest::newRow("disk full") << ENOSPC << true << "диск заполнен";
        QTest::newRow("quota used up") << EDQUOT << false << "диск заполнен";
        QTest::newRow("read-only file system") << EROFS << true << "файловая система только для чтения";
        // NotAPlainFile goes through the same int parameter as the errno values and has to be told
        // apart from them.
        QTest::newRow("a device or a pipe") << NotAPlainFile << false << "это не обычный файл";
        // Zero means that no system error was recorded; the system's own text for it would speak
        // of success.
        QTest::newRow("no errno") << 0 << false << "причина неизвестна";
        // The expected text is fetched at run time because it depends on the system and its
        // language.
        QTest::newRow("anything else: the system's text")
            << EFBIG << false << QString::fromLocal8Bit(std::strerror(EFBIG));
    }
    void fileErrorReasons()
    {
        QFETCH(int, error);
        QFETCH(bool, creating);
        QFETCH(QString, reason);
        // Without this, an empty system text on both sides would pass as a match.
        QVERIFY(!reason.isEmpty());
        QCOMPARE(FileErrorReason(error, creating), reason);
    }

    // Each error names the path in quotes, whatever the path holds.
    void fileErrorTexts()
    {
        // The "%s" and the inner quotes must come through unchanged: the path is neither read as a
        // format nor escaped.
        const QString path = "/tmp/50%s \"кавычки\"/Стандарт - Кубик-1.игра";
        QCOMPARE(CannotOpenFile(path, ENOENT).text(),
                 "Не удается открыть файл \"/tmp/50%s \"кавычки\"/Стандарт - Кубик-1.игра\": файл не существует");
        QCOMPARE(CannotCreateFile(path, ENOENT).text(),
                 "Не удается открыть для записи файл \"" + path + "\": папка не существует");
        QCOMPARE(CannotWriteFile(path, ENOSPC).text(), "Не удается записать файл \"" + path + "\": диск заполнен");
    }

    // Every save goes through a temporary file renamed over the target.
    void saveAndLoad()
    {
        const QString dir = Folder() + QStringLiteral("/atomic");
        QDir().mkpath(dir);
        const QString path = dir + "/Стандарт - Кубик-1.игра";
        // A longer old content must not leave a tail behind.
        WriteBytes(path, QByteArray(200, 'x'));
        // The empty line in the middle and the format marks have to survive the way to the disk
        // and back.
        const QStringList lines{"0220", "", "Счёт %s %d"};
        SaveLinesAtomic(path, lines);
        QCOMPARE(ReadBytes(path), QByteArray("0220\r\n\r\n\xd1\xf7\xb8\xf2 %s %d\r\n"));
        QCOMPARE(LoadLines(path), lines);
        // Nothing but the file itself is left in its folder.
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Стандарт - Кубик-1.игра"});

        // Saving no lines empties the file but does not remove it.
        SaveLinesAtomic(path, {});
        QCOMPARE(ReadBytes(path), QByteArray());
        QVERIFY(QFileInfo::exists(path));
    }

    // A replaced file keeps its mode whatever the umask says; a new one gets
    // the ordinary mode under the umask, as open(…, 0666) would give it.
    void atomicSaveModes_data()
    {
        QTest::addColumn<int>("before"); // the mode of the file there; -1: none
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("after");
        // The umask takes bits away from 0666: 0666 without 022 is 0644, and without 077 in the
        // next row it is 0600.
        QTest::newRow("new, umask 022") << -1 << 022 << 0644;
        QTest::newRow("new, umask 077") << -1 << 077 << 0600;
        QTest::newRow("new, umask 002") << -1 << 002 << 0664;
        QTest::newRow("new, no umask") << -1 << 0 << 0666;
        QTest::newRow("0600 kept under umask 022") << 0600 << 022 << 0600;
        // A file newly created under this umask would come out as 0600, so the old mode has to be
        // put on the replacement explicitly.
        QTest::newRow("0664 kept under umask 077") << 0664 << 077 << 0664;
        QTest::newRow("0640 kept without umask") << 0640 << 0 << 0640;
        // The execute bits tell this row from the rest: a save that used the ordinary mode for new
        // files would lose them.
        QTest::newRow("0755 kept") << 0755 << 022 << 0755;
    }
    void atomicSaveModes()
    {
        QFETCH(int, before);
        QFETCH(int, mask);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString path = dir.path() + "/Unit1.dat";
        const QByteArray name = QFile::encodeName(path);
        if (before >= 0) {
            WriteBytes(path, "old\r\n");
            // chmod sets the bits exactly as given; unlike the creation of a file it is not
            // subject to the umask.
            QCOMPARE(::chmod(name.constData(), mode_t(before)), 0);
        }
        // The umask belongs to the whole process. ErrorText turns a failed save into text, so the
        // old mask is back before any check can leave the function.
        const mode_t oldMask = ::umask(mode_t(mask));
        const QString error = ErrorText([&] { SaveLinesAtomic(path, {"new"}); });
        ::umask(oldMask);
        QCOMPARE(error, QString());
        QCOMPARE(ReadBytes(path), QByteArray("new\r\n"));
        struct stat st{};
        QCOMPARE(::stat(name.constData(), &st), 0);
        // 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file type
        // that st_mode also holds.
        QCOMPARE(int(st.st_mode & 07777), after);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Unit1.dat"});
    }

    // Root may give a file to another owner; a replacement made by root in a
    // player's folder stays the player's.
    void atomicSaveKeepsTheOwner()
    {
        if (::geteuid() != 0)
            QSKIP("only root can make a file of another owner");
        QTemporaryDir dir;
        const QString path = dir.path() + "/Unit1.dat";
        const QByteArray name = QFile::encodeName(path);
        WriteBytes(path, "old\r\n");
        // chown takes plain numbers, so no account with these ids has to exist.
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        // The file renamed over the target was created by root and would belong to root, so the
        // save has to hand the old owner and group on to it.
        SaveLinesAtomic(path, {"new"});
        struct stat st{};
        QCOMPARE(::stat(name.constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
        QCOMPARE(ReadBytes(path), QByteArray("new\r\n"));
    }

    // What is there and is no plain file is not replaced.
    void atomicSaveRefusesWhatIsNoPlainFile_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << false << "это папка, а не файл";
        QTest::newRow("a pipe") << true << "это не обычный файл";
    }
    void atomicSaveRefusesWhatIsNoPlainFile()
    {
        QFETCH(bool, pipe);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.path() + "/1.игра";
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(QDir().mkdir(path));
        // The kind of the target has to be looked at before the rename, which would replace a pipe
        // without any error.
        QCOMPARE(ErrorText([&] { SaveLinesAtomic(path, {"2"}); }),
                 "Не удается открыть для записи файл \"" + path + "\": " + reason);
        QCOMPARE(QFileInfo(path).isDir(), !pipe);
        // Qt lists pipes only with QDir::System; without that flag the pipe's row would find an
        // empty folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"1.игра"});
    }

    void saveIntoMissingFolderFails()
    {
        const QString path = Folder() + "/нет папки/файл.txt";
        const QString text = ErrorText([&] { SaveLinesAtomic(path, {"a"}); });
        QCOMPARE(text, "Не удается открыть для записи файл \"" + path + "\": папка не существует");
        // The save does not create missing folders on the way to its target.
        QVERIFY(!QFileInfo::exists(path));
    }

    void cp1251RoundTripOfEveryByte()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b) // 0x98, unassigned in the code page, too
            all.append(char(b));
        const QString text = FromCp1251(all);
        // Each byte must become exactly one character, so 256 bytes give a text of length 256.
        QCOMPARE(text.size(), all.size());
        // This holds only if no two bytes share a character, and 0x98 therefore needs one of its
        // own as well.
        QCOMPARE(ToCp1251(text), all);
    }

    void cp1251Characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("numero sign") << "№" << QByteArray("\xb9");
        QTest::newRow("Russian alphabet ends") << "АЯая" << QByteArray("\xc0\xdf\xe0\xff");
        QTest::newRow("yo") << "Ёё" << QByteArray("\xa8\xb8");
        QTest::newRow("letter outside the code page") << "aßb" << QByteArray("a?b");
        QTest::newRow("CJK") << "中" << QByteArray("?");
        // Two UTF-16 units give a single '?': the text has length 4 but only 3 bytes come out.
        QTest::newRow("one character beyond the BMP") << "x😀y" << QByteArray("x?y");
        QTest::newRow("euro sign") << "€" << QByteArray("\x88");
    }
    void cp1251Characters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToCp1251(text), bytes);
    }

    // Together with the round trip above this settles 0x98: if it were read as U+FFFD, it would
    // come back as '?' and not as itself.
    void replacementCharacterIsOutsideTheCodePage() { QCOMPARE(ToCp1251(QString(QChar(0xFFFD))), QByteArray("?")); }

    // The one reader of whole numbers (the counter, the options, the arrows' box).
    void parseInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<int>("value");
        QTest::newRow("leading zeros") << "0005" << true << 5;
        QTest::newRow("leading blanks") << "  7" << true << 7;
        QTest::newRow("plus") << "+3" << true << 3;
        QTest::newRow("minus") << "-12" << true << -12;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit into an int, so the smallest
        // value cannot be spelled as a plain int literal.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        // Where number is false the value is only a filler; parseInt() does not look at it.
        QTest::newRow("one beyond the largest") << "2147483648" << false << 0;
        QTest::newRow("one beyond the smallest") << "-2147483649" << false << 0;
        // Twenty digits go beyond 64 bits too, so reading into a wider type and checking the range
        // afterwards would not be enough.
        QTest::newRow("far beyond") << "99999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("a sign alone") << "-" << false << 0;
        // Blanks are accepted in front of the number but not behind it.
        QTest::newRow("trailing blank") << "5 " << false << 0;
        QTest::newRow("a letter after the digits") << "1a" << false << 0;
        QTest::newRow("blank after the sign") << "- 5" << false << 0;
    }
    void parseInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(int, value);
        // Both readers must agree on every row: where ParseInt returns nothing, StrToInt throws an
        // error that quotes the text as it was given, blanks included.
        QCOMPARE(ParseInt(text).has_value(), number);
        if (number) {
            QCOMPARE(*ParseInt(text), value);
            QCOMPARE(StrToInt(text), value);
        } else {
            QCOMPARE(ErrorText([&] { StrToInt(text); }), "\"" + text + "\" не является допустимым целым числом");
        }
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
