// Game end and the board archive: the counter file, the archive bytes, the
// end texts and the hold, the failures that must leave the files intact, and
// the closing's archive and last log line.
#include "game/Game.h"
#include "game/GameEnd.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace core;

// QTest::addColumn refuses a type the meta-type system does not know, so the mode must be declared
// before a data table can hold it.
Q_DECLARE_METATYPE(core::Mode)

namespace {

// Only the second line goes through Cp1251; the first line and the rest are passed on as raw
// bytes. An empty first line and "Файл №1" give 2 + 7 + 2 = 11 bytes, the size of a fresh counter
// file.
QByteArray CounterBytes(const QByteArray &first, const QString &second, const QByteArray &rest = {})
{
    return first + "\r\n" + Cp1251(second) + "\r\n" + rest;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake. Each test builds its own GameFixture, so no state or file passes from one to the next.
class TestGameEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void counterFileIsCreatedAsElevenBytes()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QFile::remove(s.counterFile);
        core::PrepareCounterFile(fixture.state);
        // The bytes are spelled out instead of built with Cp1251, so a mistake in that helper
        // cannot hide one in the counter file.
        QCOMPARE(ReadBytes(s.counterFile), QByteArray::fromHex("0d0ad4e0e9eb20b9300d0a"));
    }

    // Preparation goes by the number of lines alone: fewer than two and the file is replaced,
    // otherwise no byte changes, not even a bare line feed. Whether the second line holds a usable
    // number is left to SaveBoard.
    void counterPreparation_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray fresh = QByteArray::fromHex("0d0ad4e0e9eb20b9300d0a");
        QTest::newRow("one line is rewritten") << QByteArray("x\r\n") << fresh;
        QTest::newRow("empty file is rewritten") << QByteArray() << fresh;
        QTest::newRow("two lines stay, whatever they hold") << QByteArray("a\nbad") << QByteArray("a\nbad");
        QTest::newRow("extra lines stay")
            << CounterBytes("x", "Файл №9", "z\r\n") << CounterBytes("x", "Файл №9", "z\r\n");
    }
    void counterPreparation()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        GameFixture fixture;
        GameState &s = fixture.state;
        WriteBytes(s.counterFile, before);
        core::PrepareCounterFile(fixture.state);
        QCOMPARE(ReadBytes(s.counterFile), after);
    }

    // The counter is looked for at its own path only: a file in a subfolder neither stops a new
    // one from being made nor gets touched.
    void counterInASubfolderDoesNotCount()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QFile::remove(s.counterFile);
        QDir().mkpath(fixture.Path("архив"));
        WriteBytes(fixture.Path("архив/Unit1.dat"), "old\r\n");
        core::PrepareCounterFile(fixture.state);
        QCOMPARE(ReadBytes(s.counterFile).size(), 11);
        QCOMPARE(ReadBytes(fixture.Path("архив/Unit1.dat")), QByteArray("old\r\n"));
    }

    // The number is taken from the second line, raised by one, and used both for the archive's
    // name and for the rewritten line. The other lines must come back byte for byte.
    void saveBoardRaisesTheCounterAndWritesTheBoard_data()
    {
        QTest::addColumn<QByteArray>("counter");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("counterAfter");
        QTest::newRow("fresh") << CounterBytes("", "Файл №0") << 1 << CounterBytes("", "Файл №1");
        // The zeros are read as padding of a decimal number and are not written back: 00041
        // becomes 42.
        QTest::newRow("leading zeros") << CounterBytes("", "Файл №00041") << 42 << CounterBytes("", "Файл №42");
        QTest::newRow("first line and extra lines kept") << CounterBytes("заметка", "Файл №5", "ещё\r\n\r\n") << 6
                                                         << CounterBytes("заметка", "Файл №6", "ещё\r\n\r\n");
        // What follows the six skipped characters is "  +9": leading spaces and a plus sign are
        // accepted, so 9 becomes 10. The line written back has the usual prefix again.
        QTest::newRow("the first six characters are not read")
            << CounterBytes("", "abcdef  +9") << 10 << CounterBytes("", "Файл №10");
        // The ten characters from the seventh on are 0000000012, so the number is 12; xyz starts
        // at the seventeenth and is dropped.
        QTest::newRow("only characters 7 to 16 count")
            << CounterBytes("", "Файл №0000000012xyz") << 13 << CounterBytes("", "Файл №13");
    }
    void saveBoardRaisesTheCounterAndWritesTheBoard()
    {
        QFETCH(QByteArray, counter);
        QFETCH(int, number);
        QFETCH(QByteArray, counterAfter);
        GameFixture fixture;
        GameState &s = fixture.state;
        WriteBytes(s.counterFile, counter);
        // Different first and last rows, neither of them symmetrical, show a board written upside
        // down or mirrored.
        SetBoard(s, 10, 10, {"0000000002", "", "", "", "", "", "", "", "", "0011111000"});
        core::SaveBoard(fixture.state);
        QCOMPARE(s.archiveNumber, number);
        QCOMPARE(ReadBytes(s.counterFile), counterAfter);
        // Each cell is written as the digit of its code, and every row ends in CR LF, the last one
        // too.
        const QByteArray board = "0000000002\r\n" + QByteArray("0000000000\r\n").repeated(8) + "0011111000\r\n";
        QCOMPARE(ReadBytes(fixture.Path(QString::number(number) + ".игра")), board);
        // The process's current directory plays no part.
        QVERIFY(!QFile::exists(QDir::current().filePath(QString::number(number) + ".игра")));
    }

    void archiveHasOneLinePerRowOfTheField_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("10 x 10") << 10 << 10;
        QTest::newRow("50 x 50") << 50 << 50;
        // Unequal sides reveal width and height being swapped, which the square fields cannot.
        QTest::newRow("13 x 37") << 13 << 37;
    }
    void archiveHasOneLinePerRowOfTheField()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        GameFixture fixture;
        GameState &s = fixture.state;
        SetBoard(s, width, height, {});
        // The first index is shifted by BoardMinX, so this is column `width` of row 0, one past
        // the last column of the field. Archiving it would make the first line one character too
        // long.
        s.board[width - BoardMinX][0] = CellCube; // beyond the field: not archived
        core::SaveBoard(fixture.state);
        QCOMPARE(ReadBytes(fixture.Path("1.игра")), (QByteArray(width, '0') + "\r\n").repeated(height));
    }

    // Each row breaks the number in another way. "12 x" fails because the x lies within characters
    // 7 to 16, unlike the xyz further out that saving ignores. 2147483648 does not fit a signed
    // 32-bit integer; 2147483647 does, but cannot be raised by one.
    void badCounterFailsBeforeWritingAnything_data()
    {
        QTest::addColumn<QByteArray>("counter");
        QTest::newRow("one line") << QByteArray("\r\n");
        QTest::newRow("no number") << CounterBytes("", "Файл №");
        QTest::newRow("letters") << CounterBytes("", "Файл №abc");
        QTest::newRow("trailing garbage") << CounterBytes("", "Файл №12 x");
        QTest::newRow("hexadecimal") << CounterBytes("", "Файл №$1F");
        QTest::newRow("beyond 32 bits") << CounterBytes("", "Файл №2147483648");
        QTest::newRow("last number used up") << CounterBytes("", "Файл №2147483647");
    }
    // The number must be read and raised before the first write. Otherwise a failure could leave a
    // changed counter with no archive to match, or an archive the counter knows nothing of.
    void badCounterFailsBeforeWritingAnything()
    {
        QFETCH(QByteArray, counter);
        GameFixture fixture;
        GameState &s = fixture.state;
        WriteBytes(s.counterFile, counter);
        // A value other than the initial 0 shows that the failing save leaves the last archive's
        // number alone.
        s.archiveNumber = 3;
        QVERIFY_THROWS_EXCEPTION(PlatformError, core::SaveBoard(fixture.state));
        QCOMPARE(ReadBytes(s.counterFile), counter);
        QCOMPARE(s.archiveNumber, 3);
        const QStringList archives = QDir(fixture.Path("")).entryList({"*.игра"});
        QVERIFY2(archives.isEmpty(), qPrintable(archives.join(',')));
    }

    // Saving does not create the counter; that is the work of PrepareCounterFile, which has to run
    // first.
    void missingCounterIsAnOpenError()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QFile::remove(s.counterFile);
        // The exception is caught by hand because its text is checked too, not only its type.
        try {
            core::SaveBoard(fixture.state);
            QFAIL("no error");
        } catch (const PlatformError &e) {
            QCOMPARE(e.text(), "Не удается открыть файл \"" + s.counterFile + "\": файл не существует");
        }
    }

    // A won tour keeps the game playing and archives nothing, so its log line names file 0, the
    // number of a fresh state. A lost game stops and archives first, so its line already names
    // file 1.
    void endGameTextsLogAndHold_data()
    {
        QTest::addColumn<bool>("won");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("scoreText");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QByteArray>("logLine");
        QTest::addColumn<QPoint>("scoreAt");
        QTest::addColumn<QColor>("scoreBackground");
        // clang-format off
        QTest::newRow("won tour") << true << "Вы выиграли!" << "Аня, Вы выиграли!\nВаш счет: 77" << Mode::Playing
                                  << Cp1251("   Вы выиграли! Счет: 77; скорость: 6; тур: 3; размер поля: 20*30. Файл: 0.игра\r\n")
                                  << QPoint(190, 0) << QColor(Qt::green);
        QTest::newRow("lost game") << false << "Мимо ползунка!" << "Аня, Вы проиграли!\nМимо ползунка!\nВаш счет: 77"
                                   << Mode::Stopped
                                   << Cp1251("   Мимо ползунка! Счет: 77; скорость: 6; тур: 3; размер поля: 20*30. Файл: 1.игра\r\n")
                                   << QPoint(0, 0) << QColor(Qt::red);
        // clang-format on
    }
    void endGameTextsLogAndHold()
    {
        QFETCH(bool, won);
        QFETCH(QString, reason);
        QFETCH(QString, scoreText);
        QFETCH(Mode, mode);
        QFETCH(QByteArray, logLine);
        QFETCH(QPoint, scoreAt);
        QFETCH(QColor, scoreBackground);
        GameFixture fixture;
        GameState &s = fixture.state;
        SetBoard(s, 20, 30, {});
        s.playerName = "Аня";
        s.mode = Mode::Playing;
        s.score = 77;
        s.speed = 6;
        s.tour = 3;
        // Cells are ten pixels wide, so a field of 20 columns ends at x = 200. The line at x = 300
        // to 310 lies outside it, and painting cells cannot remove it; only a repaint of the whole
        // canvas can.
        s.field.SetPenColor(Qt::black);
        s.field.MoveTo(300, 300);
        s.field.LineTo(310, 300);

        WindowStandIn window(s);
        core::EndGame(s, window, reason, won);

        QCOMPARE(s.scoreText, scoreText);
        QCOMPARE(s.statusText, QStringLiteral("Аня, хотите еще сыграть? Нажмите клавишу \"F2\" для новой игры"));
        QCOMPARE(s.mode, mode);
        QCOMPARE(ReadBytes(s.logFile), logLine);
        QCOMPARE(window.holds, std::vector<int>{3000});
        QCOMPARE(s.field.Pixels().pixelColor(305, 300), Qt::white); // the repaint blanked the field
        QCOMPARE(s.field.Pixels().pixelColor(scoreAt.x(), scoreAt.y()), scoreBackground);
        QCOMPARE(QFile::exists(fixture.Path("1.игра")), !won);
        if (won) // the reason in large letters below the score
            QCOMPARE(s.field.Pixels().pixelColor(110, 50), Qt::green);
        else
            QCOMPARE(s.field.Pixels().pixelColor(110, 50), Qt::white);
    }

    // The order of the steps shows in what is left behind: the mode and the archive come before
    // the log line, the repaint and the hold after it. Moving a step across the log line changes
    // what a failure leaves.
    void endGameStopsWhereTheLogFails()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QFile::remove(s.logFile);
        s.mode = Mode::Playing;
        s.field.SetPenColor(Qt::black);
        s.field.MoveTo(300, 300);
        s.field.LineTo(310, 300);
        QVERIFY_THROWS_EXCEPTION(PlatformError, WindowStandIn window(s);
                                 core::EndGame(s, window, "Мимо ползунка!", false));
        QCOMPARE(s.mode, Mode::Stopped);
        QVERIFY(QFile::exists(fixture.Path("1.игра"))); // archived before the log line
        QVERIFY(fixture.clock.waits.empty());
        QCOMPARE(s.field.Pixels().pixelColor(305, 300), Qt::black); // no repaint, nothing drawn
        // Writing a log line does not create a missing log; it fails instead.
        QVERIFY(!QFile::exists(s.logFile));
    }

    // Only a game under way, playing or paused, is archived on closing. The other modes get the
    // plain log line.
    void closingLogsAndArchivesDuringAGame_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("archives");
        QTest::newRow("unprepared") << Mode::Unprepared << false;
        QTest::newRow("no name") << Mode::NoName << false;
        QTest::newRow("stopped") << Mode::Stopped << false;
        QTest::newRow("playing") << Mode::Playing << true;
        QTest::newRow("paused") << Mode::Paused << true;
    }
    void closingLogsAndArchivesDuringAGame()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, archives);
        GameFixture fixture;
        GameState &s = fixture.state;
        // The line already there must stay first: closing appends to the log and does not start it
        // afresh.
        WriteBytes(s.logFile, "Vasya: 01.02.2003 04:05:06\r\n");
        WriteBytes(s.counterFile, "\r\n" + Cp1251("Файл №41") + "\r\n");
        SetBoard(s, 12, 11, {"002200000000", "000020000000"});
        s.mode = mode;
        s.score = 17;
        s.speed = 3;
        s.tour = 2;

        fixture.game.WindowClosing();

        const QStringList lines = LogLines(s);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], "Vasya: 01.02.2003 04:05:06");
        if (archives) {
            // The time of closing varies, so the stamp is matched by a pattern, while score,
            // speed, tour, size and file number are fixed. File 42 follows from the counter's 41.
            QVERIFY2(QRegularExpression("^   Закрытие окна: " + StampPattern
                                        + "\\. Счет: 17; скорость: 3; тур: 2; размер поля: 12\\*11\\. Файл: 42\\.игра$")
                         .match(lines[1])
                         .hasMatch(),
                     qPrintable(lines[1]));
            QCOMPARE(s.archiveNumber, 42);
            QCOMPARE(ReadBytes(s.counterFile), "\r\n" + Cp1251("Файл №42") + "\r\n");
            QByteArray board = "002200000000\r\n000020000000\r\n";
            // The field has 11 rows: two with cubes above, and rows 2 to 10 empty.
            for (int y = 2; y < 11; ++y)
                board += "000000000000\r\n";
            QCOMPARE(ReadBytes(fixture.Path("42.игра")), board);
        } else {
            // The end anchor right after the stamp proves that no score or file name follows.
            QVERIFY2(QRegularExpression("^   Закрытие окна: " + StampPattern + "$").match(lines[1]).hasMatch(),
                     qPrintable(lines[1]));
            QCOMPARE(s.archiveNumber, 0);
            // The counter must still say 41, as no number may be used up without an archive.
            QCOMPARE(ReadBytes(s.counterFile), "\r\n" + Cp1251("Файл №41") + "\r\n");
            QVERIFY(!QFileInfo::exists(fixture.Path("42.игра")));
        }
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestGameEnd)
#include "test_gameend.moc"
