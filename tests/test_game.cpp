// The Game object: a whole game played headless from a figure file to a
// miss, through the real keys, ticks, log and archive; and what it tells the
// window, when.
#include "game/Game.h"
#include "game/OptionsRules.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <QtTest>

#include <utility>

using namespace core;

class TestGame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playsFromAFigureFileToAMiss()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        StartGameTowardsAMiss(fixture); // one cube at (19, 19), the paddle out of the ball's way
        QCOMPARE(s.paddleLeft, 0);

        // Up to the top (38 ticks), back down to the bottom row (39 more): the
        // ball misses at its 77th step, never near the cube.
        int ticks = 0;
        while (s.mode == Mode::Playing && ticks < 1000) {
            fixture.game.Tick();
            ++ticks;
        }
        QCOMPARE(ticks, 77);
        QCOMPARE(s.mode, Mode::Stopped);
        QCOMPARE(QPoint(s.ballX, s.ballY), QPoint(19, 39));
        QCOMPARE(fixture.clock.waits, (std::vector<int>{1000, 3000}));
        QCOMPARE(fixture.holds.size(), 2); // each hold tells its end
        QCOMPARE(s.scoreText, QStringLiteral("Игрок, Вы проиграли!\nМимо ползунка!\nВаш счет: 0"));

        QCOMPARE(ReadBytes(s.logFile),
                 Cp1251("   Новая игра. Скорость: 0; размер поля: 40*40\r\n"
                        "   Мимо ползунка! Счет: 0; скорость: 1; тур: 1; размер поля: 40*40. Файл: 1.игра\r\n"));

        QCOMPARE(ReadBytes(fixture.Path("1.игра")), MissedBoard());
        QCOMPARE(ReadBytes(s.counterFile), "\r\n" + Cp1251("Файл №1") + "\r\n");

        // The next tick is back at the welcome screen; F2 starts again.
        fixture.game.Tick();
        QCOMPARE(s.statusText, QStringLiteral("Игрок, нажмите клавишу \"F2\" для игры"));
        fixture.game.PressKey(Key::NewGame);
        QCOMPARE(s.mode, Mode::Playing);
        QCOMPARE(s.Cell(19, 19), CellCube);
    }

    // A text or the period is told only when it really changed.
    void textsAndPeriodOnlyWhenTheyChange()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        s.playerName = "Игрок";
        s.mode = Mode::Stopped;
        QSignalSpy scoreText(&fixture.game, &Game::scoreTextChanged);
        QSignalSpy statusText(&fixture.game, &Game::statusTextChanged);
        QSignalSpy period(&fixture.game, &Game::tickPeriodChanged);
        for (int i = 0; i < 3; ++i)
            fixture.game.Tick();
        QCOMPARE(scoreText.size(), 1);
        QCOMPARE(scoreText.first().first().toString(), s.scoreText);
        QCOMPARE(statusText.size(), 1);
        QCOMPARE(statusText.first().first().toString(), "Игрок, нажмите клавишу \"F2\" для игры");
        QCOMPARE(period.size(), 0); // still the default the window starts with

        fixture.game.ApplyOptions(OptionsInput{"12", "40", "40", "5", Qt::blue});
        fixture.game.ApplyOptions(OptionsInput{"12", "40", "40", "5", Qt::blue});
        QCOMPARE(period.size(), 1);
        QCOMPARE(period.first().first().toInt(), 190);
        // Whatever the state holds, the period told is never below the shortest.
        s.tickPeriod = 0;
        fixture.game.Publish();
        s.tickPeriod = 9;
        fixture.game.Publish();
        QCOMPARE(period.size(), 2);
        QCOMPARE(period.last().first().toInt(), 10);
    }

    // The field's changes reach the window at the end of every step, also
    // when the step fails, and before the game holds still or shows a box;
    // so do the texts, which the loop paints while the game holds.
    void theFieldIsToldAtTheEndAndBeforeHoldsAndBoxes()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QSignalSpy fieldChanged(&fixture.game, &Game::fieldChanged);
        QSignalSpy scoreText(&fixture.game, &Game::scoreTextChanged);
        QSignalSpy statusText(&fixture.game, &Game::statusTextChanged);
        s.field.TakeDirtyRect(); // the fixture's start is not the test's
        StartGameTowardsAMiss(fixture);
        QCOMPARE(s.field.TakeDirtyRect(), QRect());
        // The last key moved the paddle to the wall: its two cells.
        QCOMPARE(fieldChanged.last().first().toRect(), FieldCanvas::CellSquare(0, 39) | FieldCanvas::CellSquare(5, 39));

        // The ball's miss: before each hold everything drawn has been told.
        QStringList untold;
        fixture.clock.watch = [&](int ms) {
            if (!s.field.TakeDirtyRect().isEmpty())
                untold << QString::number(ms) + " field";
            if (scoreText.isEmpty() || scoreText.last().first().toString() != s.scoreText)
                untold << QString::number(ms) + " score";
            if (statusText.isEmpty() || statusText.last().first().toString() != s.statusText)
                untold << QString::number(ms) + " status";
        };
        while (s.mode == Mode::Playing)
            fixture.game.Tick();
        QCOMPARE(fixture.clock.waits, (std::vector<int>{1000, 3000}));
        QVERIFY2(untold.isEmpty(), qPrintable(untold.join(", ")));

        // A figure too large for the field: its box comes after the telling.
        fieldChanged.clear();
        s.figureFile = WriteFigure(fixture.Path("большая.игра"), QStringList(40, "2"));
        bool toldBeforeTheBox = false;
        connect(&fixture.game, &Game::messageRequested, this,
                [&] { toldBeforeTheBox = s.field.TakeDirtyRect().isEmpty() && !fieldChanged.isEmpty(); });
        fixture.game.PressKey(Key::NewGame);
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY(toldBeforeTheBox);

        // A step that fails after drawing: the paddle of a round whose figure
        // cannot be read is told all the same.
        s.figureFile = fixture.Path("нет такой.игра");
        fieldChanged.clear();
        QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.game.PressKey(Key::NewGame));
        QCOMPARE(fieldChanged.last().first().toRect(),
                 FieldCanvas::CellSquare(18, 39) | FieldCanvas::CellSquare(22, 39));
        QCOMPARE(s.field.TakeDirtyRect(), QRect());
    }

    // While the game holds, it says so, and a tick that falls due does
    // nothing: the step that holds goes on from where it stopped, and the
    // picture of the hold stays. Each hold tells its end.
    void aTickDueDuringAHoldDoesNothing()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        StartGameTowardsAMiss(fixture);
        s.ballX = 30; // the ball comes down beside the paddle at once
        s.ballY = s.fieldHeight - 2;
        s.ballDX = s.ballDY = 1;
        QSignalSpy told(&fixture.game, &Game::statusTextChanged);
        QStringList changed;
        int endsTold = -1;
        bool watching = false;
        fixture.clock.watch = [&](int ms) {
            if (std::exchange(watching, true)) {
                changed << QString::number(ms) + " held again inside the hold";
                return;
            }
            if (!fixture.game.Holding())
                changed << QString::number(ms) + " not holding";
            endsTold = int(fixture.holds.size());
            const QImage field = s.field.Pixels();
            const QPoint ball(s.ballX, s.ballY);
            const QString score = s.scoreText;
            const QString status = s.statusText;
            const qsizetype toldBefore = told.size();
            fixture.game.Tick();
            if (s.field.Pixels() != field || QPoint(s.ballX, s.ballY) != ball || s.scoreText != score
                || s.statusText != status || told.size() != toldBefore)
                changed << QString::number(ms) + " ticked";
            watching = false;
        };
        fixture.game.Tick();
        QCOMPARE(fixture.clock.waits, (std::vector<int>{1000, 3000}));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        QVERIFY(!fixture.game.Holding());
        QCOMPARE(endsTold, 1); // the miss's hold had ended before the game's end held
        QCOMPARE(fixture.holds.size(), 2);
        QCOMPARE(s.mode, Mode::Stopped);
        QCOMPARE(LogLines(s).size(), 2); // the new game and the miss, once

        // After the hold the ticks run again.
        fixture.game.Tick();
        QCOMPARE(s.statusText, QStringLiteral("Игрок, нажмите клавишу \"F2\" для игры"));
    }
};

QTEST_MAIN(TestGame)
#include "test_game.moc"
