// The program's start without its windows: the folder it keeps its files
// in, the preparing before the name prompt and what the name unlocks.
#include "files/EventLog.h"
#include "game/Game.h"
#include "game/GameEnd.h"
#include "game/Startup.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace core;

// Exercises the start in the order the program goes through it: choosing a writable folder,
// preparing the files and the game state in it, then taking the player's name. ChooseProgramDir is
// tested alone with real folders and a redirected home; Game::Prepare must either leave a complete
// state in mode NoName or throw at the step that failed. EnterPlayerName logs the answer first and
// moves the mode from NoName to Stopped only for a name that is not empty. Most checks read the
// game state and the bytes on disk side by side.
class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void programDirIsTheExecutablesWhenWritable()
    {
        QTemporaryDir root;
        // The space, the Cyrillic letters and the dot show that only the last path component, the
        // executable's name, is cut off.
        const QString dir = root.path() + "/Игры и.прочее";
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(ChooseProgramDir(dir + "/bramvel"), dir);
        // The write test leaves nothing behind.
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void programDirFallsBackToTheUsersDataFolder_data()
    {
        QTest::addColumn<QString>("executable");  // relative to a temporary root
        QTest::addColumn<QString>("xdgDataHome"); // "" unset; relative ones are ignored
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("missing folder, XDG_DATA_HOME") << "missing/bin/bramvel" << "@/xdg" << "@/xdg/bramvel";
        // The parent here is an ordinary file, written below, so no file can be made under it.
        QTest::newRow("folder is a file, XDG_DATA_HOME") << "plain-file/bramvel" << "@/xdg" << "@/xdg/bramvel";
        QTest::newRow("no XDG_DATA_HOME") << "missing/bramvel" << "" << "@/home/.local/share/bramvel";
        QTest::newRow("relative XDG_DATA_HOME") << "missing/bramvel" << "data" << "@/home/.local/share/bramvel";
        QTest::newRow("read-only folder") << "read-only/bramvel" << "@/xdg" << "@/xdg/bramvel";
        // clang-format on
    }
    void programDirFallsBackToTheUsersDataFolder()
    {
        QFETCH(QString, executable);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        if (executable.startsWith("read-only") && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        EnvGuard home("HOME");
        EnvGuard xdg("XDG_DATA_HOME");
        QTemporaryDir root;
        // The temporary root is known only at run time, so the rows mark it with "@":
        // "@/xdg/bramvel" becomes the root's path followed by "/xdg/bramvel". The parameter is a
        // copy because replace changes the string in place.
        const auto at = [&](QString path) { return path.replace("@", root.path()); };
        WriteBytes(root.path() + "/plain-file", "x");
        QVERIFY(QDir().mkpath(root.path() + "/home"));
        QVERIFY(QDir().mkpath(root.path() + "/read-only"));
        // Without the write bit the folder can still be entered and listed, but no file can be
        // created in it.
        QFile::setPermissions(root.path() + "/read-only", QFile::ReadOwner | QFile::ExeOwner);
        // Keeps the fallback under the temporary root; otherwise the rows without a usable
        // XDG_DATA_HOME would create a folder in the real home.
        qputenv("HOME", QFile::encodeName(root.path() + "/home"));
        if (xdgDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", QFile::encodeName(at(xdgDataHome)));

        const QString chosen = ChooseProgramDir(root.path() + u'/' + executable);
        // Writing is allowed again before the first comparison, since a failing QCOMPARE returns
        // at once and the temporary root still has to be removed.
        QFile::setPermissions(root.path() + "/read-only", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(chosen, at(expected));
        // The test itself never makes this folder, so its presence shows that ChooseProgramDir
        // created it along with any missing parents.
        QVERIFY(QFileInfo(chosen).isDir());
    }

    void preparesAnEmptyFolder()
    {
        // Declared before the game that is built on it, so it is destroyed after it.
        FakeClock clock;
        Game game(clock);
        // A reference to the game's own state: the values set below are what Prepare finds, and
        // its results can be read here afterwards.
        GameState &s = game.State();
        QTemporaryDir root;
        const QString dir = root.path() + "/Брамвель и.всё";
        QVERIFY(QDir().mkpath(dir));
        // Whatever was there before, the preparing sets its defaults.
        s.tickPeriod = 120;
        s.score = 99;
        s.tour = 7;
        s.cubeColor = Qt::red;
        s.fieldWidth = 12;
        s.fieldHeight = 13;
        s.paddleLength = 2;
        s.nextFigure = 4;

        game.Prepare(dir);

        QCOMPARE(s.programDir, dir);
        QCOMPARE(s.counterFile, dir + "/" + CounterFileName);
        // Between two line breaks stand the seven bytes that the joinLines rows in
        // test_textfile.cpp give for "Файл №0", so the file begins with an empty line.
        QCOMPARE(ReadBytes(s.counterFile), QByteArray::fromHex("0d0ad4e0e9eb20b9300d0a"));
        QCOMPARE(s.logFile, dir + "/Брамвель-1.txt");
        QVERIFY(QFileInfo(s.logFile).isFile());
        // The log is created but gets no entry yet; the first line comes with the player's name.
        QCOMPARE(QFileInfo(s.logFile).size(), 0);
        for (int i = 0; i < 10; ++i) {
            const QString figure = dir + "/Стандарт - Кубик-" + QString::number(i + 1) + ".игра";
            QCOMPARE(s.figureList[i], figure);
            QVERIFY2(QFileInfo(figure).isFile(), qPrintable(figure));
        }
        // The list has room beyond the ten built-in figures, and the preparing must leave the next
        // slot free.
        QVERIFY(s.figureList[10].isEmpty());
        // Slot 0 is already in use as the current figure, so the rotation goes on with slot 1.
        QCOMPARE(s.nextFigure, 1);
        QCOMPARE(s.figureFile, s.figureList[0]);
        QCOMPARE(s.tickPeriod, 300u);
        QCOMPARE(s.score, 0);
        QCOMPARE(s.tour, 1);
        QCOMPARE(s.cubeColor, Qt::blue);
        QCOMPARE(s.fieldWidth, 40);
        QCOMPARE(s.fieldHeight, 40);
        QCOMPARE(s.paddleLength, 5);
        QCOMPARE(s.mode, Mode::NoName);
        // The first round is set up: ball and paddle in place.
        QCOMPARE(QPoint(s.ballX, s.ballY), QPoint(20, 38));
        // 18 + 5 + 17 = 40, the field's width. Counted from 0 the paddle covers columns 18 to 22,
        // which puts the ball's column 20 over its middle.
        QCOMPARE(FieldRows(s).last(), QString(18, u'0') + "11111" + QString(17, u'0'));
    }

    void preparingStopsAtTheFailingStep_data()
    {
        QTest::addColumn<QString>("blocked"); // a folder of this name stands where a file must go
        // Tells how far the preparing got: the log's path is still empty when the counter file
        // fails, but is already set when creating the log itself fails.
        QTest::addColumn<bool>("logFileSet");
        QTest::newRow("counter file") << "Unit1.dat" << false;
        QTest::newRow("event log") << "Брамвель-1.txt" << true;
    }
    void preparingStopsAtTheFailingStep()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, logFileSet);
        FakeClock clock;
        Game game(clock);
        const GameState &s = game.State();
        QTemporaryDir root;
        // A folder in the file's place makes the opening fail for root too, which taking away
        // permissions would not.
        QVERIFY(QDir().mkpath(root.path() + u'/' + blocked));

        QVERIFY_THROWS_EXCEPTION(PlatformError, game.Prepare(root.path()));

        QCOMPARE(s.programDir, root.path());
        QCOMPARE(s.logFile.isEmpty(), !logFileSet);
        // The figures come after both files, so neither row may leave a figure in the list or on
        // disk.
        QVERIFY(s.figureList[0].isEmpty());
        QVERIFY(!QFileInfo::exists(root.path() + "/Стандарт - Кубик-1.игра"));
        // No mode set: the keys act as in a stopped game (test_keyboard).
        QCOMPARE(s.mode, Mode::Unprepared);
    }

    // The answer is logged with the moment it is given, whatever the name
    // holds; only a name unlocks the game.
    void playerNameIsLoggedAndUnlocksTheGame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QByteArray>("logged"); // the line up to its time stamp
        // clang-format off
        QTest::newRow("a name") << "Вася" << true << Cp1251("Вася: ");
        // An empty answer gets its own log line, but EnterPlayerName returns false and the mode
        // stays NoName.
        QTest::newRow("no name") << "" << false << Cp1251("ДАННЫЕ НЕ ВВЕДЕНЫ! - ");
        // Players' names: what the log's code page lacks becomes '?', and
        // nothing in a name is read as a format or breaks the line.
        QTest::newRow("Latin letter") << "Jürgen" << true << QByteArray("J?rgen: ");
        QTest::newRow("Chinese") << "张伟" << true << QByteArray("??: ");
        QTest::newRow("a pair of surrogates is one character") << "Игрок😀" << true << Cp1251("Игрок?: ");
        // Half a surrogate pair counts as one unknown character and must not swallow the "x" that
        // follows.
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) + "x" << true << QByteArray("?x: ");
        // The accent is a character of its own after the letter Е, so the letter survives and only
        // the accent becomes '?'.
        QTest::newRow("combining accent") << "Е\u0301ва" << true << Cp1251("Е?ва: ");
        // The literal is split before the 5 because a hex escape takes in every hex digit that
        // follows it: "\xb95" would be read as a single escape.
        QTest::newRow("in the code page") << "Їжак Ґ №5" << true << QByteArray("\xaf\xe6\xe0\xea \xa5 \xb9" "5: ");
        QTest::newRow("format marks") << "%s%d%%" << true << QByteArray("%s%d%%: ");
        QTest::newRow("a line break") << "Вася\r\n   Вы выиграли!" << true << Cp1251("Вася??   Вы выиграли!: ");
        // Put together from parts, since a NUL inside one literal would end the text there.
        QTest::newRow("a NUL") << QString("ab") + QChar(0) + "cd" << true << QByteArray("ab?cd: ");
        // clang-format on
    }
    void playerNameIsLoggedAndUnlocksTheGame()
    {
        QFETCH(QString, name);
        QFETCH(bool, unlocked);
        QFETCH(QByteArray, logged);
        GameFixture fixture;
        GameState &s = fixture.state;
        s.mode = Mode::NoName;
        // An earlier line in the log shows that the entry is appended and does not replace what
        // was there.
        WriteBytes(s.logFile, "a\r\n");
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(fixture.game.EnterPlayerName(name), unlocked);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(s.playerName, name);
        QCOMPARE(s.mode, unlocked ? Mode::Stopped : Mode::NoName);

        const QByteArray log = ReadBytes(s.logFile);
        const QByteArray head = "a\r\n" + logged;
        QVERIFY2(log.startsWith(head) && log.endsWith("\r\n"), log.constData());
        // What remains after cutting off the expected beginning and the two bytes of the closing
        // line break is the time stamp alone.
        const QString stamp = QString::fromLatin1(log.mid(head.size(), log.size() - head.size() - 2));
        const QDateTime when = QDateTime::fromString(stamp, "dd.MM.yyyy HH:mm:ss");
        QVERIFY2(when.isValid(), qPrintable(stamp));
        // The stamp has whole seconds, so it may lie up to 999 ms before the first reading. secsTo
        // drops the fraction: from 10.7 s to 10.0 s it gives 0, which still passes.
        QVERIFY(before.secsTo(when) >= 0 && when <= after);
    }

    // A log that cannot be written leaves the name unset and the game locked.
    void aNameThatCannotBeLoggedIsNotTaken()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        s.mode = Mode::NoName;
        // The log is removed rather than made unwritable: the entry needs an existing file, and
        // the last check makes sure that none is created in its place.
        QVERIFY(QFile::remove(s.logFile));
        QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.game.EnterPlayerName("Вася"));
        QVERIFY(s.playerName.isEmpty());
        QCOMPARE(s.mode, Mode::NoName);
        QVERIFY(!QFileInfo::exists(s.logFile));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
