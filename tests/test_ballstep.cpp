// The tick: the ball's direction tests and moves, scoring, the miss, the won
// tour with the figure rotation, the frame, the welcome and pause screens.
#include "game/BallStep.h"
#include "game/GameVariables.h"
#include "game/Round.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QtTest>
#include <functional>

using namespace core;

namespace {

// A clock that looks at the field while the game holds still.
class WatchingClock : public WaitClock {
public:
    void Sleep(int milliseconds) override
    {
        waits.push_back(milliseconds);
        if (watch)
            watch(milliseconds);
    }
    std::vector<int> waits;
    std::function<void(int)> watch;
};

bool BoxHasColour(QRect box, BgrColor colour)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Label1Canvas.Pixel(x, y) == colour)
                return true;
    return false;
}

// A running game on an empty field of the given size, the figure rotation
// filled with `slots` copies of a figure without cubes.
void StartEmptyGame(GameFixture &fixture, int slots = 2)
{
    const QString empty = WriteFigure(fixture.Path("пустая.игра"), {"0000"});
    for (int i = 1; i <= slots; ++i)
        FigureList[i] = empty;
    FigureFile = empty;
    PlayerName = "Игрок";
    GameState = StatePlay;
    NewRound();
}

} // namespace

class TestBallStep : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        QTest::addColumn<QStringList>("cubes");
        QTest::addColumn<int>("paddle");
        QTest::addColumn<QPoint>("ball");
        QTest::addColumn<QPoint>("direction");
        QTest::addColumn<QPoint>("ballAfter");
        QTest::addColumn<QPoint>("directionAfter");
        QTest::addColumn<int>("scored");
        QTest::addColumn<QStringList>("cubesAfter");
        QTest::newRow("top-right corner: side wall, then top wall")
            << QStringList{} << -1 << QPoint(9, 0) << QPoint(1, -1) << QPoint(8, 1) << QPoint(-1, 1) << 0
            << QStringList{};
        QTest::newRow("paddle straight below keeps the horizontal way")
            << QStringList{} << 4 << QPoint(4, 8) << QPoint(1, 1) << QPoint(5, 7) << QPoint(1, -1) << 0
            << QStringList{};
        QTest::newRow("paddle diagonally ahead sends it back") << QStringList{} << 5 << QPoint(4, 8) << QPoint(1, 1)
                                                               << QPoint(3, 7) << QPoint(-1, -1) << 0 << QStringList{};
        QTest::newRow("side cube goes before the cube above")
            << QStringList{"6,5", "5,4"} << -1 << QPoint(5, 5) << QPoint(1, -1) << QPoint(4, 6) << QPoint(-1, 1) << 2
            << QStringList{};
        QTest::newRow("closed in by seven cubes: five go in one tick")
            << QStringList{"4,4", "5,4", "6,4", "4,5", "6,5", "5,6", "6,6"} << -1 << QPoint(5, 5) << QPoint(1, -1)
            << QPoint(4, 6) << QPoint(-1, 1) << 5 << QStringList{"4,4", "6,6"};
        QTest::newRow("a cube under the ball goes without score")
            << QStringList{"5,5"} << -1 << QPoint(5, 5) << QPoint(1, -1) << QPoint(6, 4) << QPoint(1, -1) << 0
            << QStringList{};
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
        SetBoard(10, 10, {});
        for (const QString &c : cubes)
            Board[c.section(u',', 0, 0).toInt() - BoardMinX][c.section(u',', 1, 1).toInt()] = CellCube;
        Board[9 - BoardMinX][3] = CellCube; // out of the way: the tour is not won
        if (paddle >= 0)
            Board[paddle - BoardMinX][9] = CellPaddle;
        BallX = ball.x();
        BallY = ball.y();
        BallDX = direction.x();
        BallDY = direction.y();
        GameState = StatePlay;
        Speed = 3; // a cube is worth Speed + round(100 / 300) = 3 on this field
        Score = 100;

        Timer1Timer();

        QCOMPARE(QPoint(BallX, BallY), ballAfter);
        QCOMPARE(QPoint(BallDX, BallDY), directionAfter);
        QCOMPARE(Score, 100 + 3 * scored);
        cubesAfter << "9,3";
        cubesAfter.sort();
        QStringList actual = CubeCells();
        actual.sort();
        QCOMPARE(actual, cubesAfter);
        QCOMPARE(Label1Canvas.Pixel(10 * BallX + 5, 10 * BallY + 5), colors::Maroon);
        QCOMPARE(Label1Canvas.Pixel(10 * ball.x() + 5, 10 * ball.y() + 5), colors::White);
        QCOMPARE(GameState, StatePlay);
    }

    void firstTickDrawsBallFrameHatchAndTexts()
    {
        GameFixture fixture;
        StartEmptyGame(fixture);
        FigureFile = WriteFigure(fixture.Path("одна.игра"), {"2"}); // keeps the tour running
        NewRound();
        Timer1Timer();
        QCOMPARE(QPoint(BallX, BallY), QPoint(21, 37));
        QCOMPARE(Label1Canvas.Pixel(215, 375), colors::Maroon);
        QCOMPARE(Label4Caption, QStringLiteral("Идет игра \"Брамвель\""));
        QCOMPARE(Label3Caption, QStringLiteral("Счет: 0\n\rСкорость: 1\n\rТур: 1\n\rРазмер поля: 40*40"));
        // The frame around the 40 x 40 field, the inside untouched.
        for (const QPoint p : {QPoint(0, 0), QPoint(400, 0), QPoint(400, 200), QPoint(200, 400), QPoint(0, 399)})
            QCOMPARE(Label1Canvas.Pixel(p.x(), p.y()), colors::Black);
        QCOMPARE(Label1Canvas.Pixel(5, 5), colors::White);
        QCOMPARE(Label1Canvas.Pixel(395, 395), colors::White);
        // Outside it, black diagonal lines both ways with white between them.
        QCOMPARE(Label1Canvas.Pixel(450, 10), colors::Black); // x - y on the hatch
        QCOMPARE(Label1Canvas.Pixel(450, 13), colors::Black); // x + y on the hatch
        QCOMPARE(Label1Canvas.Pixel(451, 10), colors::White);
        QCOMPARE(Label1Canvas.Pixel(10, 450), colors::Black);
        QCOMPARE(Label1Canvas.Pixel(8, 450), colors::White);
    }

    void missShowsTheMarkHoldsAndArchivesTheGap()
    {
        GameFixture fixture;
        WatchingClock clock;
        SetWaitClock(&clock);
        StartEmptyGame(fixture);
        FigureFile = WriteFigure(fixture.Path("одна.игра"), {"2"});
        NewRound();
        // The paddle two columns right of a ball coming down to the right.
        for (int x = 0; x < 40; ++x)
            Board[x - BoardMinX][39] = x >= 20 && x <= 24 ? CellPaddle : CellEmpty;
        BallX = 18;
        BallY = 38;
        BallDX = BallDY = 1;
        Speed = 4;
        Label3Caption = "before";
        QStringList seen;
        clock.watch = [&](int ms) {
            if (ms == 1000)
                seen << QString::number(Label1Canvas.Pixel(195, 395), 16)
                     << QString::number(Label1Canvas.Pixel(205, 385), 16);
        };

        Timer1Timer();

        QCOMPARE(clock.waits, (std::vector<int>{1000, 3000}));
        QCOMPARE(seen, (QStringList{QString::number(colors::Fuchsia, 16), QString::number(colors::Red, 16)}));
        QCOMPARE(GameState, StateStop);
        QCOMPARE(Label3Caption, QStringLiteral("Игрок, Вы проиграли!\n\rМимо ползунка!\n\rВаш счет: 0"));
        QCOMPARE(Speed, 4); // no status update in the tick of a miss
        QByteArray archive = QByteArray("0000000000000000000000000000000000000000\r\n").repeated(39);
        archive.replace(19 * 42 + 19, 1, "2");
        archive += "0000000000000000000001111000000000000000\r\n";
        QCOMPARE(ReadBytes(fixture.Path("1.игра")), archive);
        QCOMPARE(ReadBytes(LogFile),
                 Cp1251("   Мимо ползунка! Счет: 0; скорость: 4; тур: 1; размер поля: 40*40. Файл: 1.игра\r\n"));
    }

    void wonTourAddsBonusSpeedsUpAndLoadsTheNextFigure_data()
    {
        QTest::addColumn<uint>("interval");
        QTest::addColumn<uint>("intervalAfter");
        QTest::addColumn<int>("speedAfter");
        QTest::newRow("from 300 ms") << 300u << 290u << 2;
        QTest::newRow("at 10 ms it stays") << 10u << 10u << 30;
    }
    void wonTourAddsBonusSpeedsUpAndLoadsTheNextFigure()
    {
        QFETCH(uint, interval);
        QFETCH(uint, intervalAfter);
        QFETCH(int, speedAfter);
        GameFixture fixture;
        WriteBytes(CounterFile, "\r\n" + Cp1251("Файл №7") + "\r\n");
        StartEmptyGame(fixture);
        FigureList[2] = WriteFigure(fixture.Path("вторая.игра"), {"22"});
        Timer1Interval = interval;
        Speed = 5;

        Timer1Timer();

        QCOMPARE(Score, 32);
        QCOMPARE(Timer1Interval, intervalAfter);
        QCOMPARE(Speed, speedAfter);
        QCOMPARE(Tour, 2);
        QCOMPARE(FigureIndex, 2);
        QCOMPARE(FigureFile, FigureList[2]);
        QCOMPARE(CubeCells(), (QStringList{"19,19", "20,19"}));
        QCOMPARE(GameState, StatePlay);
        QCOMPARE(fixture.clock.waits, std::vector<int>{3000});
        // A won tour logs the last archive of this run: none yet.
        QCOMPARE(ReadBytes(LogFile),
                 Cp1251("   Вы выиграли! Счет: 32; скорость: 5; тур: 1; размер поля: 40*40. Файл: 0.игра\r\n"));
        QCOMPARE(Label4Caption, QStringLiteral("Идет игра \"Брамвель\""));
        QCOMPARE(Label1Canvas.Pixel(400, 10), colors::Black);
    }

    void rotationWrapsAtTheEndAndAtTheFirstEmptySlot_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("next");
        QTest::newRow("12 filled, 11 -> 12") << 12 << 11 << 12;
        QTest::newRow("12 filled, 12 -> 1") << 12 << 12 << 1;
        QTest::newRow("slot 20 -> 1") << 20 << 20 << 1;
        QTest::newRow("after a chosen figure -> 1") << 12 << 0 << 1;
        QTest::newRow("10 filled, 10 -> 1") << 10 << 10 << 1;
    }
    void rotationWrapsAtTheEndAndAtTheFirstEmptySlot()
    {
        QFETCH(int, filled);
        QFETCH(int, index);
        QFETCH(int, next);
        GameFixture fixture;
        StartEmptyGame(fixture, filled);
        FigureIndex = index;
        Timer1Timer();
        QCOMPARE(FigureIndex, next);
        QCOMPARE(Tour, 2);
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
        StartEmptyGame(fixture, 3);
        FigureList[2] = fixture.Path("пропала.игра");
        FigureList[3] = WriteFigure(fixture.Path("третья.игра"), {"22"});
        Timer1Interval = interval;
        const int speed = (310 - int(interval)) / 10; // as the tick before left it
        Speed = speed;

        QVERIFY_THROWS_EXCEPTION(PlatformError, Timer1Timer());
        QCOMPARE(GameState, StatePlay);
        QCOMPARE(FigureIndex, 2);
        QCOMPARE(Timer1Interval, afterFirst);
        QCOMPARE(Speed, speed);                                          // no status step
        QVERIFY(Label4Caption.startsWith("Игрок, хотите еще сыграть?")); // no frame, no state line
        QVERIFY(CubeCells().isEmpty());

        Timer1Timer();
        QCOMPARE(FigureIndex, 3);
        QCOMPARE(Tour, 3);
        QCOMPARE(Timer1Interval, afterSecond);
        QCOMPARE(Speed, (310 - int(afterSecond)) / 10);
        QCOMPARE(CubeCells(), (QStringList{"19,19", "20,19"}));
        QCOMPARE(Label4Caption, QStringLiteral("Идет игра \"Брамвель\""));
        // Both won tours are logged with the speed the game ran at.
        const QList<QByteArray> log = ReadBytes(LogFile).split('\n');
        QCOMPARE(log.size(), 3);
        for (int tour = 1; tour <= 2; ++tour) {
            const QString part = QStringLiteral("; скорость: %1; тур: %2;").arg(speed).arg(tour);
            QVERIFY2(log[tour - 1].contains(Cp1251(part)), log[tour - 1].constData());
        }
    }

    void nextFigureTooLargeStopsWithoutFrame()
    {
        GameFixture fixture;
        StartEmptyGame(fixture);
        FigureList[2] = WriteFigure(fixture.Path("большая.игра"), QStringList(40, "2"));
        Timer1Timer();
        QCOMPARE(GameState, StateStop);
        QCOMPARE(fixture.host.boxes.size(), size_t(1));
        QCOMPARE(Label1Canvas.Pixel(400, 200), colors::White);
        QCOMPARE(Label4Caption, QStringLiteral("Идет игра \"Брамвель\""));
        QVERIFY(Label3Caption.startsWith("Счет: 32\n\r"));
    }

    void stateScreens_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("label4");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<uint>("background");
        QTest::addColumn<uint>("ink");
        QTest::newRow("stop: welcome") << StateStop << QStringLiteral("Игрок, нажмите клавишу \"F2\" для игры")
                                       << QRect(70, 200, 120, 40) << uint(colors::Lime) << uint(colors::Red);
        QTest::newRow("pause: mark") << StatePause << QStringLiteral("Пауза игры \"Брамвель\"") << QRect(0, 0, 40, 20)
                                     << uint(colors::Blue) << uint(colors::Yellow);
    }
    void stateScreens()
    {
        QFETCH(QString, state);
        QFETCH(QString, label4);
        QFETCH(QRect, box);
        QFETCH(uint, background);
        QFETCH(uint, ink);
        GameFixture fixture;
        PlayerName = "Игрок";
        GameState = state;
        Timer1Timer();
        QCOMPARE(Label4Caption, label4);
        QCOMPARE(Label1Canvas.Pixel(box.left(), box.top()), BgrColor(background));
        QVERIFY(BoxHasColour(box, BgrColor(ink)));
        QCOMPARE(Label3Caption, QStringLiteral("Счет: 0\n\rСкорость: 1\n\rТур: 1\n\rРазмер поля: 40*40"));
        QCOMPARE(GameState, state);
    }

    void noNameTickOnlyUpdatesTheStatus()
    {
        GameFixture fixture;
        GameState = StateNone;
        Timer1Interval = 270;
        const QImage before = Label1Canvas.Image();
        Timer1Timer();
        QCOMPARE(Label1Canvas.Image(), before);
        QCOMPARE(Speed, 4);
        QVERIFY(Label4Caption.isEmpty());
        QCOMPARE(Label3Caption, QStringLiteral("Счет: 0\n\rСкорость: 4\n\rТур: 1\n\rРазмер поля: 40*40"));
    }
};

QTEST_MAIN(TestBallStep)
#include "test_ballstep.moc"
