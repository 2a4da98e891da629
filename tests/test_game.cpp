// A whole game played headless from a figure file to a miss, through the
// real keys, ticks, log and archive.
#include "game/BallStep.h"
#include "game/GameVariables.h"
#include "game/Keyboard.h"
#include "game/Round.h"
#include "testsupport/TestSupport.h"

#include <QtTest>

using namespace core;

class TestGame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playsFromAFigureFileToAMiss()
    {
        GameFixture fixture;
        StartGameTowardsAMiss(fixture); // one cube at (19, 19), the paddle out of the ball's way
        QCOMPARE(PaddleLeft, 0);

        // Up to the top (38 ticks), back down to the bottom row (39 more): the
        // ball misses at its 77th step, never near the cube.
        int ticks = 0;
        while (GameState == StatePlay && ticks < 1000) {
            Timer1Timer();
            ++ticks;
        }
        QCOMPARE(ticks, 77);
        QCOMPARE(GameState, StateStop);
        QCOMPARE(QPoint(BallX, BallY), QPoint(19, 39));
        QCOMPARE(fixture.clock.waits, (std::vector<int>{1000, 3000}));
        QCOMPARE(fixture.host.presents, 2); // each hold shows its picture first
        QCOMPARE(Label3Caption, QStringLiteral("Игрок, Вы проиграли!\n\rМимо ползунка!\n\rВаш счет: 0"));

        QCOMPARE(ReadBytes(LogFile),
                 Cp1251("   Новая игра. Скорость: 0; размер поля: 40*40\r\n"
                        "   Мимо ползунка! Счет: 0; скорость: 1; тур: 1; размер поля: 40*40. Файл: 1.игра\r\n"));

        QCOMPARE(ReadBytes(fixture.Path("1.игра")), MissedBoard());
        QCOMPARE(ReadBytes(CounterFile), "\r\n" + Cp1251("Файл №1") + "\r\n");

        // The next tick is back at the welcome screen; F2 starts again.
        Timer1Timer();
        QCOMPARE(Label4Caption, QStringLiteral("Игрок, нажмите клавишу \"F2\" для игры"));
        FormKeyDown(VK_F2);
        QCOMPARE(GameState, StatePlay);
        QCOMPARE(Cell(19, 19), CellCube);
    }
};

QTEST_MAIN(TestGame)
#include "test_game.moc"
