// Keys and clicks in every game state.
#include "game/BallStep.h"
#include "game/GameVariables.h"
#include "game/Keyboard.h"
#include "game/Round.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <QtTest>

using namespace core;

namespace {

QString BottomRow()
{
    QString row;
    for (int x = 0; x < FieldWidth; ++x)
        row += QString::number(Cell(x, FieldHeight - 1));
    return row;
}

// A 10 x 10 game with the figure "2" and the paddle at `left`.
void SetUpGame(GameFixture &fixture, const QString &state, int left = 3, int length = 5)
{
    FieldWidth = FieldHeight = 10;
    PaddleLength = length;
    PlayerName = "Игрок";
    FigureFile = WriteFigure(fixture.Path("одна.игра"), {"2"});
    GameState = StatePlay;
    NewRound();
    GameState = state;
    for (int x = 0; x < 10; ++x)
        Board[x - BoardMinX][9] = x >= left && x < left + length ? CellPaddle : CellEmpty;
    PaddleLeft = left;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysInEveryState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("paddleLeft"); // the paddle starts at 3
        QTest::addColumn<QString>("stateAfter");
        QTest::addColumn<QByteArray>("log");
        QTest::newRow("play: left") << StatePlay << VK_LEFT << 2 << StatePlay << QByteArray();
        QTest::newRow("play: right") << StatePlay << VK_RIGHT << 4 << StatePlay << QByteArray();
        QTest::newRow("play: F3 pauses") << StatePlay << VK_F3 << 3 << StatePause
                                         << Cp1251("   Пауза. Счет: 9; скорость 2; тур: 4\r\n");
        QTest::newRow("play: F1 nothing") << StatePlay << VK_F1 << 3 << StatePlay << QByteArray();
        QTest::newRow("pause: left nothing") << StatePause << VK_LEFT << 3 << StatePause << QByteArray();
        QTest::newRow("pause: right nothing") << StatePause << VK_RIGHT << 3 << StatePause << QByteArray();
        QTest::newRow("pause: F3 resumes, no line") << StatePause << VK_F3 << 3 << StatePlay << QByteArray();
        QTest::newRow("stop: left nothing") << StateStop << VK_LEFT << 3 << StateStop << QByteArray();
        QTest::newRow("stop: F3 nothing") << StateStop << VK_F3 << 3 << StateStop << QByteArray();
        QTest::newRow("stop: F5 nothing") << StateStop << VK_F5 << 3 << StateStop << QByteArray();
        for (const QString &state : {StateStop, StatePlay, StatePause})
            QTest::addRow("%s: F2 new game", qPrintable(state))
                << state << VK_F2 << 3 << StatePlay << Cp1251("   Новая игра. Скорость: 2; размер поля: 10*10\r\n");
    }
    void keysInEveryState()
    {
        QFETCH(QString, state);
        QFETCH(int, key);
        QFETCH(int, paddleLeft);
        QFETCH(QString, stateAfter);
        QFETCH(QByteArray, log);
        GameFixture fixture;
        SetUpGame(fixture, state);
        Score = 9;
        Speed = 2;
        Tour = 4;
        FormKeyDown(key);
        QCOMPARE(GameState, stateAfter);
        QCOMPARE(ReadBytes(LogFile), log);
        QVERIFY(fixture.host.boxes.empty());
        QCOMPARE(fixture.host.closes, 0);
        if (key == VK_F2) {
            QCOMPARE(Score, 0);
            QCOMPARE(Tour, 1);
            QCOMPARE(fixture.host.repaints, 1);
            QCOMPARE(BottomRow(), QStringLiteral("0001111100"));
            QCOMPARE(Cell(4, 4), CellCube);
        } else {
            QCOMPARE(PaddleLeft, paddleLeft);
            QCOMPARE(BottomRow(), QString(paddleLeft, u'0') + QString(5, u'1') + QString(5 - paddleLeft, u'0'));
            QCOMPARE(Score, 9);
        }
    }

    void paddleMovePaintsTwoCells_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("row");
        QTest::newRow("left at the wall: nothing") << 0 << 5 << VK_LEFT << "1111100000";
        QTest::newRow("right at the wall: nothing") << 5 << 5 << VK_RIGHT << "0000011111";
        QTest::newRow("length 1 left") << 4 << 1 << VK_LEFT << "0001000000";
        QTest::newRow("length 1 right") << 4 << 1 << VK_RIGHT << "0000010000";
        QTest::newRow("length 7 right to the wall") << 2 << 7 << VK_RIGHT << "0001111111";
    }
    void paddleMovePaintsTwoCells()
    {
        QFETCH(int, left);
        QFETCH(int, length);
        QFETCH(int, key);
        QFETCH(QString, row);
        GameFixture fixture;
        SetUpGame(fixture, StatePlay, left, length);
        for (int x = 0; x < 10; ++x) // the screen as the board says
            PaintCell(x, 9, Cell(x, 9) == CellPaddle ? colors::Lime : colors::White, Cell(x, 9));
        const FieldCanvas before = Label1Canvas;
        FormKeyDown(key);
        QCOMPARE(BottomRow(), row);
        QCOMPARE(PaddleLeft, int(row.indexOf(u'1')));
        int changedCells = 0;
        for (int x = 0; x < 10; ++x) {
            const BgrColor now = Label1Canvas.Pixel(10 * x + 5, 95);
            QCOMPARE(now, row[x] == u'1' ? colors::Lime : colors::White);
            changedCells += now != before.Pixel(10 * x + 5, 95) ? 1 : 0;
        }
        QVERIFY(changedCells == 0 || changedCells == 2);
        if (row == QStringLiteral("1111100000") || row == QStringLiteral("0000011111"))
            QCOMPARE(Label1Canvas.Image(), before.Image());
    }

    void anyKeyWithoutANameShowsTheMessageAndCloses_data()
    {
        QTest::addColumn<int>("key");
        for (int key : {VK_LEFT, VK_F2, VK_F3, VK_F1, VK_F5, 16 /* Shift */, 18 /* Alt */, 65})
            QTest::addRow("key %d", key) << key;
    }
    void anyKeyWithoutANameShowsTheMessageAndCloses()
    {
        QFETCH(int, key);
        GameFixture fixture;
        GameState = StateNone;
        FormKeyDown(key);
        QCOMPARE(fixture.host.boxes.size(), size_t(1));
        QCOMPARE(fixture.host.boxes[0].kind, MessageKind::Information);
        QCOMPARE(fixture.host.boxes[0].caption, QStringLiteral("Брамвель"));
        QCOMPARE(fixture.host.boxes[0].text,
                 QStringLiteral("Невозможно сыграть в игру \"Брамвель\", так как Вы не ввели свое имя. При нажатии "
                                "любой кнопки программа закроется"));
        QCOMPARE(fixture.host.closes, 1);
        QCOMPARE(GameState, StateNone);
        QVERIFY(ReadBytes(LogFile).isEmpty());
    }

    void pauseTwiceWritesOneLineAndCoversTheMark()
    {
        GameFixture fixture;
        SetUpGame(fixture, StatePlay);
        FormKeyDown(VK_F3);
        Timer1Timer(); // draws the pause mark
        QCOMPARE(Label1Canvas.Pixel(0, 0), colors::Blue);
        FormKeyDown(VK_F3);
        QCOMPARE(GameState, StatePlay);
        QCOMPARE(Label1Canvas.Pixel(0, 0), colors::White);
        QCOMPARE(Label1Canvas.Pixel(60, 10), colors::White); // twenty spaces cover the whole mark
        QCOMPARE(ReadBytes(LogFile).count('\n'), 1);
    }

    void newGameKeepsTheSpeedTheLastGameReached()
    {
        GameFixture fixture;
        SetUpGame(fixture, StateStop);
        Timer1Interval = 270; // three won tours
        Timer1Timer();
        FormKeyDown(VK_F2);
        QCOMPARE(ReadBytes(LogFile), Cp1251("   Новая игра. Скорость: 4; размер поля: 10*10\r\n"));
        QCOMPARE(Timer1Interval, 270u);
    }

    void newGameWithoutLogStopsBeforeTheRound()
    {
        GameFixture fixture;
        SetUpGame(fixture, StateStop);
        Board[1 - BoardMinX][1] = CellCube;
        Score = 5;
        QFile::remove(LogFile);
        QVERIFY_THROWS_EXCEPTION(PlatformError, FormKeyDown(VK_F2));
        QCOMPARE(GameState, StatePlay);
        QCOMPARE(Score, 0);
        QCOMPARE(Tour, 1);
        QCOMPARE(Cell(1, 1), CellCube); // the board as it was
    }

    void clickRepaintsEveryNonEmptyCellInTheCubeColour_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("play") << StatePlay << true;
        QTest::newRow("pause") << StatePause << true;
        QTest::newRow("stop") << StateStop << false;
        QTest::newRow("no name") << StateNone << false;
    }
    void clickRepaintsEveryNonEmptyCellInTheCubeColour()
    {
        QFETCH(QString, state);
        QFETCH(bool, repaints);
        GameFixture fixture;
        SetUpGame(fixture, state);
        CubeColor = colors::Fuchsia;
        Label1Canvas.Clear(Label1Color);
        Label1Click();
        const BgrColor expected = repaints ? colors::Fuchsia : colors::White;
        QCOMPARE(Label1Canvas.Pixel(45, 45), expected);      // the cube
        QCOMPARE(Label1Canvas.Pixel(35, 95), expected);      // a paddle cell
        QCOMPARE(Label1Canvas.Pixel(15, 15), colors::White); // an empty cell
        QCOMPARE(Cell(3, 9), CellPaddle);                    // codes unchanged
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
