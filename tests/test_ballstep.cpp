// The tick: the ball's direction tests and moves, scoring, the miss, the won
// tour with the figure rotation, the frame, the welcome and pause screens.
#include "game/BallStep.h"
#include "game/Game.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QtTest>

using namespace core;

// Mode is a test data column below, and addColumn and QFETCH pass its values through Qt's
// meta-type system. The macro specialises a Qt template, so it has to stand at global scope and
// ahead of the first column of this type.
Q_DECLARE_METATYPE(core::Mode)

namespace {

// Looks for one pixel of exactly this colour, right and bottom edges included, and stops at the
// first hit. The screen test uses it for text, because where a glyph's pixels fall depends on the
// font.
bool BoxHasColour(const FieldCanvas &field, QRect box, QColor colour)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (field.Pixels().pixelColor(x, y) == colour)
                return true;
    return false;
}

// A running game on an empty field of the given size, the figure rotation
// filled with `slots` copies of a figure without cubes.
void StartEmptyGame(GameFixture &fixture, int slots = 2)
{
    // NewRound comes last because it starts from the figure file, name and mode set here. The
    // board is left without a cube, so the next Tick finds the tour won; a test that needs the
    // tour to go on has to set a figure with cubes and start a round again.
    GameState &s = fixture.state;
    const QString empty = WriteFigure(fixture.Path("пустая.игра"), {"0000"});
    for (int i = 0; i < slots; ++i)
        s.figureList[i] = empty;
    s.figureFile = empty;
    s.playerName = "Игрок";
    s.mode = Mode::Playing;
    fixture.game.NewRound();
}

} // namespace

// Drives the game one Tick at a time without an event loop. A test builds its own GameFixture,
// writes the state fields it cares about, calls Tick, then reads back state, field pixels and log.
// The fixture's clock records the waits the game asks for and its message list the messages shown,
// so both can be compared like other results. A slot named with _data fills the table for the slot
// of the same name, which then runs once per row.
class TestBallStep : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The exact halves are what matter: 150/300 is 0.5 and gives 0, 450/300 is 1.5 and gives 2,
    // 750/300 is 2.5 and gives 2 again. Rounding halves up would give 1, 2 and 3. The other rows
    // check that ordinary quotients go to the nearest number.
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("rounded");
        QTest::newRow("1600/300") << 1600 << 300 << 5;
        QTest::newRow("150/300") << 150 << 300 << 0;
        QTest::newRow("450/300") << 450 << 300 << 2;
        QTest::newRow("750/300") << 750 << 300 << 2;
        QTest::newRow("1600/50") << 1600 << 50 << 32;
        QTest::newRow("325/50") << 325 << 50 << 6;
        QTest::newRow("375/50") << 375 << 50 << 8;
        QTest::newRow("2500/300") << 2500 << 300 << 8;
    }
    void roundsHalvesToEven()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(int, rounded);
        QCOMPARE(RoundHalfEven(numerator, denominator), rounded);
    }

    // The ball on a 10 x 10 field; cubes given as "x,y"; one paddle cell.
    void turnsAndScoresInTheOrderOfTests_data()
    {
        // A paddle of -1 means no paddle. The scored column counts cubes that pay, not cubes
        // removed: the row with the cube under the ball loses one cube and scores 0.
        QTest::addColumn<QStringList>("cubes");
        QTest::addColumn<int>("paddle");
        QTest::addColumn<QPoint>("ball");
        QTest::addColumn<QPoint>("direction");
        QTest::addColumn<QPoint>("ballAfter");
        QTest::addColumn<QPoint>("directionAfter");
        QTest::addColumn<int>("scored");
        QTest::addColumn<QStringList>("cubesAfter");
        // The side wall turns DX from 1 to -1 and the top wall turns DY from -1 to 1, both before
        // the move, so the ball goes from 9,0 to 8,1.
        QTest::newRow("top-right corner: side wall, then top wall")
            << QStringList{} << -1 << QPoint(9, 0) << QPoint(1, -1) << QPoint(8, 1) << QPoint(-1, 1) << 0
            << QStringList{};
        // The paddle cell 4,9 is straight below the ball at 4,8, so only DY turns. In the next row
        // the cell below is empty and the paddle lies at 5,9, on the diagonal, which turns both
        // directions.
        QTest::newRow("paddle straight below keeps the horizontal way")
            << QStringList{} << 4 << QPoint(4, 8) << QPoint(1, 1) << QPoint(5, 7) << QPoint(1, -1) << 0
            << QStringList{};
        QTest::newRow("paddle diagonally ahead sends it back") << QStringList{} << 5 << QPoint(4, 8) << QPoint(1, 1)
                                                               << QPoint(3, 7) << QPoint(-1, -1) << 0 << QStringList{};
        // The cube at 6,5 turns DX to -1, then the one at 5,4 turns DY to 1. Had the diagonal or
        // the upper cube been looked at alone, one of the two would survive the tick.
        QTest::newRow("side cube goes before the cube above")
            << QStringList{"6,5", "5,4"} << -1 << QPoint(5, 5) << QPoint(1, -1) << QPoint(4, 6) << QPoint(-1, 1) << 2
            << QStringList{};
        // With a new look after each turn the order is 6,5, then 4,5, then 5,4, then 5,6 and last
        // the diagonal 6,4, which leaves the direction at -1,1. The way to 4,6 is free, so the
        // ball moves there. 4,4 and 6,6 are never straight ahead or on the diagonal then in force,
        // so they stay.
        QTest::newRow("closed in by seven cubes: five go in one tick")
            << QStringList{"4,4", "5,4", "6,4", "4,5", "6,5", "5,6", "6,6"} << -1 << QPoint(5, 5) << QPoint(1, -1)
            << QPoint(4, 6) << QPoint(-1, 1) << 5 << QStringList{"4,4", "6,6"};
        QTest::newRow("a cube under the ball goes without score")
            << QStringList{"5,5"} << -1 << QPoint(5, 5) << QPoint(1, -1) << QPoint(6, 4) << QPoint(1, -1) << 0
            << QStringList{};
        // The wall turns DX to -1, the cube at 8,5 turns it back to 1, and the wall turns it to -1
        // once more. Testing the wall only once would send the ball off the field.
        QTest::newRow("beyond the wall reads empty; the tests start again after each turn")
            << QStringList{"8,5"} << -1 << QPoint(9, 5) << QPoint(1, -1) << QPoint(8, 4) << QPoint(-1, -1) << 1
            << QStringList{};
        QTest::newRow("diagonal cube turns both ways") << QStringList{"6,4"} << -1 << QPoint(5, 5) << QPoint(1, -1)
                                                       << QPoint(4, 6) << QPoint(-1, 1) << 1 << QStringList{};
    }
    void turnsAndScoresInTheOrderOfTests()
    {
        QFETCH(QStringList, cubes);
        QFETCH(int, paddle);
        QFETCH(QPoint, ball);
        QFETCH(QPoint, direction);
        QFETCH(QPoint, ballAfter);
        QFETCH(QPoint, directionAfter);
        QFETCH(int, scored);
        QFETCH(QStringList, cubesAfter);
        GameFixture fixture;
        GameState &s = fixture.state;
        SetBoard(s, 10, 10, {});
        // The grid's first column stands for BoardMinX, not 0, so a field column has to be shifted
        // before it indexes the board. Rows need no shift.
        for (const QString &c : cubes)
            s.board[c.section(u',', 0, 0).toInt() - BoardMinX][c.section(u',', 1, 1).toInt()] = CellCube;
        s.board[9 - BoardMinX][3] = CellCube; // out of the way: the tour is not won
        if (paddle >= 0)
            s.board[paddle - BoardMinX][9] = CellPaddle;
        s.ballX = ball.x();
        s.ballY = ball.y();
        s.ballDX = direction.x();
        s.ballDY = direction.y();
        s.mode = Mode::Playing;
        s.speed = 3; // a cube is worth the speed + round(100 / 300) = 3 on this field
        s.score = 100;

        fixture.game.Tick();

        QCOMPARE(QPoint(s.ballX, s.ballY), ballAfter);
        QCOMPARE(QPoint(s.ballDX, s.ballDY), directionAfter);
        // The speed of 3 set above makes a cube worth 3, so five cubes turn 100 into 115. Starting
        // from 100 also shows that the tick adds to the score and does not replace it.
        QCOMPARE(s.score, 100 + 3 * scored);
        // The extra cube at 9,3 must survive in each row. Both lists are sorted because only the
        // set of cells counts, not the order in which CubeCells finds them.
        cubesAfter << "9,3";
        cubesAfter.sort();
        QStringList actual = CubeCells(s);
        actual.sort();
        QCOMPARE(actual, cubesAfter);
        // Cells are 10 pixels wide, so 10 * x + 5 is a pixel in the middle of one. The new cell
        // must show the ball and the old one must be wiped, since the ball moves in each row.
        QCOMPARE(s.field.Pixels().pixelColor(10 * s.ballX + 5, 10 * s.ballY + 5), Qt::darkRed);
        QCOMPARE(s.field.Pixels().pixelColor(10 * ball.x() + 5, 10 * ball.y() + 5), Qt::white);
        QCOMPARE(s.mode, Mode::Playing);
    }

    void firstTickDrawsBallFrameHatchAndTexts()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        StartEmptyGame(fixture);
        // StartEmptyGame has already begun a round with the empty figure; the second NewRound is
        // needed to put this one cube on the board.
        s.figureFile = WriteFigure(fixture.Path("одна.игра"), {"2"}); // keeps the tour running
        fixture.game.NewRound();
        fixture.game.Tick();
        QCOMPARE(QPoint(s.ballX, s.ballY), QPoint(21, 37));
        QCOMPARE(s.field.Pixels().pixelColor(215, 375), Qt::darkRed);
        QCOMPARE(s.statusText, QStringLiteral("Идет игра \"Брамвель\""));
        QCOMPARE(s.scoreText, QStringLiteral("Счет: 0\nСкорость: 1\nТур: 1\nРазмер поля: 40*40"));
        // The frame around the 40 x 40 field, the inside untouched.
        for (const QPoint p : {QPoint(0, 0), QPoint(400, 0), QPoint(400, 200), QPoint(200, 400), QPoint(0, 399)})
            QCOMPARE(s.field.Pixels().pixelColor(p.x(), p.y()), Qt::black);
        QCOMPARE(s.field.Pixels().pixelColor(5, 5), Qt::white);
        QCOMPARE(s.field.Pixels().pixelColor(395, 395), Qt::white);
        // Outside it, black diagonal lines both ways with white between them.
        QCOMPARE(s.field.Pixels().pixelColor(450, 10), Qt::black); // x - y on the hatch
        // Here x + y is 463 while x - y is 437; one line up, x - y was 440. The points were picked
        // so that one belongs to each direction of the hatch, and a fill with only one set of
        // lines fails on the other.
        QCOMPARE(s.field.Pixels().pixelColor(450, 13), Qt::black); // x + y on the hatch
        QCOMPARE(s.field.Pixels().pixelColor(451, 10), Qt::white);
        QCOMPARE(s.field.Pixels().pixelColor(10, 450), Qt::black);
        QCOMPARE(s.field.Pixels().pixelColor(8, 450), Qt::white);
    }

    void missShowsTheMarkHoldsAndArchivesTheGap()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        StartEmptyGame(fixture);
        s.figureFile = WriteFigure(fixture.Path("одна.игра"), {"2"});
        fixture.game.NewRound();
        // The paddle two columns right of a ball coming down to the right.
        for (int x = 0; x < 40; ++x)
            s.board[x - BoardMinX][39] = x >= 20 && x <= 24 ? CellPaddle : CellEmpty;
        // The ball's next cell is 19,39 in the bottom row, one column short of the paddle at 20 to
        // 24, and the cell below it is empty too. So neither the straight nor the diagonal test
        // can save it.
        s.ballX = 18;
        s.ballY = 38;
        s.ballDX = s.ballDY = 1;
        s.speed = 4;
        s.scoreText = "before";
        QStringList seen;
        // The mark is looked at during the one-second wait, as the pixels may change before Tick
        // returns. Pixel 195,395 belongs to cell 19,39 and pixel 205,385 to cell 20,38.
        fixture.clock.watch = [&](int ms) {
            if (ms == 1000)
                seen << s.field.Pixels().pixelColor(195, 395).name() << s.field.Pixels().pixelColor(205, 385).name();
        };

        fixture.game.Tick();

        QCOMPARE(fixture.clock.waits, (std::vector<int>{1000, 3000}));
        QCOMPARE(seen, (QStringList{QColor(Qt::magenta).name(), QColor(Qt::red).name()}));
        QCOMPARE(s.mode, Mode::Stopped);
        QCOMPARE(s.scoreText, QStringLiteral("Игрок, Вы проиграли!\nМимо ползунка!\nВаш счет: 0"));
        QCOMPARE(s.speed, 4); // no status update in the tick of a miss
        QByteArray archive = QByteArray("0000000000000000000000000000000000000000\r\n").repeated(39);
        // An archived row is 40 digits plus CR and LF, 42 bytes, so 19 * 42 + 19 is column 19 of
        // row 19, where the single cube stands. In the bottom row, added next, column 20 reads 0
        // although a paddle cell was placed there.
        archive.replace(19 * 42 + 19, 1, "2");
        archive += "0000000000000000000001111000000000000000\r\n";
        QCOMPARE(ReadBytes(fixture.Path("1.игра")), archive);
        QCOMPARE(ReadBytes(s.logFile),
                 Cp1251("   Мимо ползунка! Счет: 0; скорость: 4; тур: 1; размер поля: 40*40. Файл: 1.игра\r\n"));
    }

    void wonTourAddsBonusSpeedsUpAndLoadsTheNextFigure_data()
    {
        QTest::addColumn<uint>("interval");
        QTest::addColumn<uint>("intervalAfter");
        QTest::addColumn<int>("speedAfter");
        // The speed follows from the period as (310 - period) / 10: 290 gives 2 and 10 gives 30.
        // The second row is the lower limit, where a won tour no longer shortens the period.
        QTest::newRow("from 300 ms") << 300u << 290u << 2;
        QTest::newRow("at 10 ms it stays") << 10u << 10u << 30;
    }
    void wonTourAddsBonusSpeedsUpAndLoadsTheNextFigure()
    {
        QFETCH(uint, interval);
        QFETCH(uint, intervalAfter);
        QFETCH(int, speedAfter);
        GameFixture fixture;
        GameState &s = fixture.state;
        // A stored number 7 that must not turn up in the log line below, which names file 0.
        WriteBytes(s.counterFile, "\r\n" + Cp1251("Файл №7") + "\r\n");
        StartEmptyGame(fixture);
        s.figureList[1] = WriteFigure(fixture.Path("вторая.игра"), {"22"});
        s.tickPeriod = interval;
        // Deliberately not the speed that belongs to the period: the log line must show 5, while
        // the state ends with the value worked out from the new period.
        s.speed = 5;

        fixture.game.Tick();

        QCOMPARE(s.score, 32);
        QCOMPARE(s.tickPeriod, intervalAfter);
        QCOMPARE(s.speed, speedAfter);
        QCOMPARE(s.tour, 2);
        QCOMPARE(s.nextFigure, 2);
        QCOMPARE(s.figureFile, s.figureList[1]);
        QCOMPARE(CubeCells(s), (QStringList{"19,19", "20,19"}));
        QCOMPARE(s.mode, Mode::Playing);
        QCOMPARE(fixture.clock.waits, std::vector<int>{3000});
        // A won tour logs the last archive of this run: none yet.
        QCOMPARE(ReadBytes(s.logFile),
                 Cp1251("   Вы выиграли! Счет: 32; скорость: 5; тур: 1; размер поля: 40*40. Файл: 0.игра\r\n"));
        QCOMPARE(s.statusText, QStringLiteral("Идет игра \"Брамвель\""));
        QCOMPARE(s.field.Pixels().pixelColor(400, 10), Qt::black);
    }

    void rotationWrapsAtTheEndAndAtTheFirstEmptySlot_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("nextBefore");
        QTest::addColumn<int>("nextAfter");
        // nextFigure is the index of the slot to load and moves on by one afterwards. With 12
        // filled, 11 loads the last and leaves 12; slot 12 is empty, so the next win loads slot 0
        // and leaves 1.
        QTest::newRow("12 filled, the last one next") << 12 << 11 << 12;
        QTest::newRow("12 filled, past the last: the first") << 12 << 12 << 1;
        QTest::newRow("20 filled, past the end: the first") << 20 << 20 << 1;
        QTest::newRow("after a chosen figure: the first") << 12 << 0 << 1;
        QTest::newRow("10 filled, past the last: the first") << 10 << 10 << 1;
    }
    void rotationWrapsAtTheEndAndAtTheFirstEmptySlot()
    {
        QFETCH(int, filled);
        QFETCH(int, nextBefore);
        QFETCH(int, nextAfter);
        GameFixture fixture;
        GameState &s = fixture.state;
        StartEmptyGame(fixture, filled);
        s.nextFigure = nextBefore;
        fixture.game.Tick();
        QCOMPARE(s.nextFigure, nextAfter);
        QCOMPARE(s.tour, 2);
    }

    // The tick that cannot read the next figure skips its status step, so
    // the period it shortened is not lifted there; two won tours in a row at
    // 10 ms must still leave it at 10.
    void unreadableNextFigureEndsTheTickAndTheNextTickWinsAgain_data()
    {
        QTest::addColumn<uint>("interval");
        QTest::addColumn<uint>("afterFirst");
        QTest::addColumn<uint>("afterSecond");
        QTest::newRow("from 300 ms") << 300u << 290u << 280u;
        QTest::newRow("at 10 ms") << 10u << 10u << 10u;
    }
    void unreadableNextFigureEndsTheTickAndTheNextTickWinsAgain()
    {
        QFETCH(uint, interval);
        QFETCH(uint, afterFirst);
        QFETCH(uint, afterSecond);
        GameFixture fixture;
        GameState &s = fixture.state;
        StartEmptyGame(fixture, 3);
        // This path is only named, never written, so loading it fails and Tick throws. The slot
        // after it holds a good figure for the second tick.
        s.figureList[1] = fixture.Path("пропала.игра");
        s.figureList[2] = WriteFigure(fixture.Path("третья.игра"), {"22"});
        s.tickPeriod = interval;
        const int speed = (310 - int(interval)) / 10; // as the tick before left it
        s.speed = speed;

        QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.game.Tick());
        QCOMPARE(s.mode, Mode::Playing);
        // The index has moved past the bad slot although the load failed. Otherwise the next tick
        // would try the same file and throw again.
        QCOMPARE(s.nextFigure, 2);
        QCOMPARE(s.tickPeriod, afterFirst);
        QCOMPARE(s.speed, speed);                                       // no status step
        QVERIFY(s.statusText.startsWith("Игрок, хотите еще сыграть?")); // no frame, no state line
        QVERIFY(CubeCells(s).isEmpty());

        fixture.game.Tick();
        QCOMPARE(s.nextFigure, 3);
        QCOMPARE(s.tour, 3);
        QCOMPARE(s.tickPeriod, afterSecond);
        QCOMPARE(s.speed, (310 - int(afterSecond)) / 10);
        QCOMPARE(CubeCells(s), (QStringList{"19,19", "20,19"}));
        QCOMPARE(s.statusText, QStringLiteral("Идет игра \"Брамвель\""));
        // Both won tours are logged with the speed the game ran at.
        const QList<QByteArray> log = ReadBytes(s.logFile).split('\n');
        // Two lines, each ended by a line feed, split into three parts, the last one empty.
        QCOMPARE(log.size(), 3);
        for (int tour = 1; tour <= 2; ++tour) {
            const QString part = QStringLiteral("; скорость: %1; тур: %2;").arg(speed).arg(tour);
            QVERIFY2(log[tour - 1].contains(Cp1251(part)), log[tour - 1].constData());
        }
    }

    void nextFigureTooLargeStopsWithoutFrame()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        StartEmptyGame(fixture);
        // Forty rows of cubes do not fit a field 40 cells high. The tour still counts as won, so
        // its bonus of 32 shows in the score panel even though the game stops.
        s.figureList[1] = WriteFigure(fixture.Path("большая.игра"), QStringList(40, "2"));
        fixture.game.Tick();
        QCOMPARE(s.mode, Mode::Stopped);
        QCOMPARE(fixture.messages.size(), 1);
        QCOMPARE(s.field.Pixels().pixelColor(400, 200), Qt::white);
        QCOMPARE(s.statusText, QStringLiteral("Идет игра \"Брамвель\""));
        QVERIFY(s.scoreText.startsWith("Счет: 32\n"));
    }

    void modeScreens_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("stop: welcome") << Mode::Stopped << QStringLiteral("Игрок, нажмите клавишу \"F2\" для игры")
                                       << QRect(70, 200, 120, 40) << QColor(Qt::green) << QColor(Qt::red);
        QTest::newRow("pause: mark") << Mode::Paused << QStringLiteral("Пауза игры \"Брамвель\"") << QRect(0, 0, 40, 20)
                                     << QColor(Qt::blue) << QColor(Qt::yellow);
    }
    void modeScreens()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, statusText);
        QFETCH(QRect, box);
        QFETCH(QColor, background);
        QFETCH(QColor, ink);
        GameFixture fixture;
        GameState &s = fixture.state;
        s.playerName = "Игрок";
        s.mode = mode;
        fixture.game.Tick();
        QCOMPARE(s.statusText, statusText);
        // The box's top left corner is where the text's opaque background begins, so it has the
        // plain background colour whatever the font.
        QCOMPARE(s.field.Pixels().pixelColor(box.left(), box.top()), background);
        QVERIFY(BoxHasColour(s.field, box, ink));
        QCOMPARE(s.scoreText, QStringLiteral("Счет: 0\nСкорость: 1\nТур: 1\nРазмер поля: 40*40"));
        QCOMPARE(s.mode, mode);
    }

    // Without a name, and before the start's preparing set a mode.
    void tickWithoutAGameOnlyUpdatesTheScorePanel_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("no name") << Mode::NoName;
        QTest::newRow("unprepared") << Mode::Unprepared;
    }
    void tickWithoutAGameOnlyUpdatesTheScorePanel()
    {
        QFETCH(Mode, mode);
        GameFixture fixture;
        GameState &s = fixture.state;
        s.mode = mode;
        // A period of 270 means speed 4, which differs from the 1 of a fresh game and so proves
        // that the tick worked the speed out anew.
        s.tickPeriod = 270;
        const QImage before = s.field.Pixels();
        fixture.game.Tick();
        QCOMPARE(s.field.Pixels(), before);
        QCOMPARE(s.speed, 4);
        QVERIFY(s.statusText.isEmpty());
        QCOMPARE(s.scoreText, QStringLiteral("Счет: 0\nСкорость: 4\nТур: 1\nРазмер поля: 40*40"));
    }
};

// Supplies main with the Qt application object the drawing needs. The moc file is included below
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestBallStep)
#include "test_ballstep.moc"
