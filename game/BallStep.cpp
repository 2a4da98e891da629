/*
 * Advances the game by one timer tick. Tick looks at the mode: a stopped or paused game gets its
 * texts drawn again, a running one goes through RunBallStep, which erases the ball, lets
 * ChooseDirection turn it, moves it and then decides between a miss, a won tour and plain play.
 * All of this works on one GameState, whose board says what lies in a cell while the canvas shows
 * it. The ball is never entered on the board: its cell reads empty.
 */
#include "game/BallStep.h"

#include "game/GameActions.h"
#include "game/GameEnd.h"
#include "game/GameState.h"
#include "game/Round.h"

#include <algorithm>

namespace core {

// 450 / 300 has quotient 1 and remainder 150; twice that equals 300, a tie, and 1 is odd, so the
// result is 2. 750 / 300 also ties, but its quotient 2 is even and stays.
int RoundHalfEven(long long numerator, long long denominator)
{
    const long long quotient = numerator / denominator;
    const long long twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        return int(quotient + 1);
    return int(quotient);
}

// A 30 by 15 field at speed 5 gives 5 + 2 = 7 for a cube. The 1LL makes the product a long long
// before it can overflow an int.
int CubeScore(const GameState &s) { return s.speed + RoundHalfEven(1LL * s.fieldWidth * s.fieldHeight, 300); }

int TourBonus(const GameState &s) { return RoundHalfEven(1LL * s.fieldWidth * s.fieldHeight, 50); }

namespace {

void EraseCell(GameState &s, int x, int y) { s.PaintCell(x, y, FieldColor, CellEmpty); }

// Turns the ball off cubes, walls and paddle, in this order of tests,
// starting again after every turn. Cube tests come first, so they may look
// one cell beyond the field, where every cell reads empty.
void ChooseDirection(GameState &s)
{
    // A turn may point the ball at another cube or wall, so the tests run again until the way is
    // free. One tick can therefore clear and score several cubes. The bottom edge has no test:
    // passing the paddle there is the miss.
    for (;;) {
        if (s.Cell(s.ballX + s.ballDX, s.ballY) == CellCube) {
            EraseCell(s, s.ballX + s.ballDX, s.ballY);
            s.score += CubeScore(s);
            s.ballDX = -s.ballDX;
        } else if (s.Cell(s.ballX, s.ballY + s.ballDY) == CellCube) {
            EraseCell(s, s.ballX, s.ballY + s.ballDY);
            s.score += CubeScore(s);
            s.ballDY = -s.ballDY;
        } else if (s.Cell(s.ballX + s.ballDX, s.ballY + s.ballDY) == CellCube) {
            EraseCell(s, s.ballX + s.ballDX, s.ballY + s.ballDY);
            s.score += CubeScore(s);
            s.ballDX = -s.ballDX;
            s.ballDY = -s.ballDY;
        } else if (s.ballX + s.ballDX >= s.fieldWidth) {
            s.ballDX = -1;
        } else if (s.ballX + s.ballDX < 0) {
            s.ballDX = +1;
        } else if (s.ballY + s.ballDY < 0) {
            s.ballDY = +1;
        } else if (s.Cell(s.ballX, s.ballY + s.ballDY) == CellPaddle) {
            s.ballDY = -s.ballDY;
        } else if (s.Cell(s.ballX + s.ballDX, s.ballY + s.ballDY) == CellPaddle) {
            s.ballDX = -s.ballDX;
            s.ballDY = -s.ballDY;
        } else {
            return;
        }
    }
}

void RepaintBottomRow(GameState &s)
{
    // Cells other than the paddle become empty, so a cube in this row is gone before the cubes are
    // counted.
    const int y = s.fieldHeight - 1;
    for (int x = 0; x < s.fieldWidth; ++x) {
        if (s.Cell(x, y) == CellPaddle)
            s.PaintCell(x, y, Qt::green, CellPaddle);
        else
            EraseCell(s, x, y);
    }
}

int CountCubes(const GameState &s)
{
    int count = 0;
    for (int x = 0; x < s.fieldWidth; ++x) {
        const auto &column = s.board[x - BoardMinX];
        for (int y = 0; y < s.fieldHeight; ++y)
            count += column[y] == CellCube;
    }
    return count;
}

void DrawFrame(FieldCanvas &field, int fieldWidth, int fieldHeight)
{
    const int right = FieldCanvas::kCellPitch * fieldWidth;
    const int bottom = FieldCanvas::kCellPitch * fieldHeight;
    field.SetPenColor(Qt::black);
    field.MoveTo(0, 0);
    field.LineTo(right, 0);
    field.LineTo(right, bottom);
    field.LineTo(0, bottom);
    field.LineTo(0, 0);
    field.SetBrushColor(Qt::black);
    field.SetBrushStyle(Qt::DiagCrossPattern);
    field.FloodFill(FieldCanvas::kSize - 1, 1, Qt::black);
}

void DrawWelcome(GameState &s)
{
    FieldCanvas &field = s.field;
    s.statusText = s.playerName + QStringLiteral(", нажмите клавишу \"F2\" для игры");
    field.SetFontSize(22);
    field.SetFontColor(Qt::red);
    field.SetBrushColor(Qt::white);
    field.DrawText(80, 120, QStringLiteral("Добро пожаловать в игру"));
    field.SetFontSize(48);
    field.SetFontColor(Qt::red);
    field.SetBrushColor(Qt::green);
    field.DrawText(70, 200, ProgramTitle);
}

void DrawPauseMark(GameState &s)
{
    FieldCanvas &field = s.field;
    s.statusText = QStringLiteral("Пауза игры \"Брамвель\"");
    field.SetFontSize(18);
    field.SetFontColor(Qt::yellow);
    field.SetBrushColor(Qt::blue);
    field.DrawText(0, 0, QStringLiteral("Пауза"));
}

// The score panel's text: score, speed, tour and field size.
void SetScoreText(GameState &s)
{
    s.scoreText = QStringLiteral("Счет: %1\nСкорость: %2\nТур: %3\nРазмер поля: %4*%5")
                      .arg(s.score)
                      .arg(s.speed)
                      .arg(s.tour)
                      .arg(s.fieldWidth)
                      .arg(s.fieldHeight);
}

void WinTour(GameState &s, GameActions &actions)
{
    // The bonus comes before EndGame and the new tour number after it, so EndGame sees the full
    // score and the tour just won.
    s.score += TourBonus(s);
    // Never below the shortest period here: when the next figure cannot be
    // read, the status step that would lift it is skipped, and the next won
    // tour would take 10 from 0 of an unsigned period.
    s.tickPeriod = std::max(s.tickPeriod, MinTickPeriod + 10) - 10;
    EndGame(s, actions, QStringLiteral("Вы выиграли!"), true);
    s.tour += 1;
    actions.RepaintField();
    if (s.nextFigure >= FigureSlots || s.figureList[s.nextFigure].isEmpty())
        s.nextFigure = 0;
    // With ten filled slots and an empty one after them, nextFigure 10 falls back to slot 0 and
    // then becomes 1.
    s.figureFile = s.figureList[s.nextFigure];
    s.nextFigure += 1;
    NewRound(s, actions);
}

// One step of a running game; false when the ball was missed, which ends
// the tick without the score panel's update.
bool RunBallStep(GameState &s, GameActions &actions)
{
    // Erased before the move, or the ball would leave a trail.
    EraseCell(s, s.ballX, s.ballY);
    ChooseDirection(s);

    s.ballX += s.ballDX;
    s.ballY += s.ballDY;
    s.PaintCell(s.ballX, s.ballY, Qt::darkRed, CellEmpty);
    RepaintBottomRow(s);

    if (s.ballY >= s.fieldHeight - 1) {
        for (int x = s.ballX - 1; x <= s.ballX + 1; ++x)
            for (int y = s.ballY - 1; y <= s.ballY + 1; ++y)
                s.PaintCell(x, y, Qt::red, CellEmpty);
        s.PaintCell(s.ballX, s.ballY, Qt::magenta, CellEmpty);
        // The hold publishes first, so the red block and its magenta centre are on show while it
        // lasts.
        actions.Hold(1000);
        EndGame(s, actions, QStringLiteral("Мимо ползунка!"), false);
        return false;
    }

    s.cubesLeft = CountCubes(s);
    if (s.cubesLeft == 0)
        WinTour(s, actions);

    // The mode is asked again because WinTour has ended one round and set up another.
    if (s.mode == Mode::Playing)
        DrawFrame(s.field, s.fieldWidth, s.fieldHeight);
    s.statusText = QStringLiteral("Идет игра \"Брамвель\"");
    return true;
}

} // namespace

void Tick(GameState &s, GameActions &actions)
{
    if (s.mode == Mode::Stopped)
        DrawWelcome(s);
    if (s.mode == Mode::Paused)
        DrawPauseMark(s);
    if (s.mode == Mode::Playing && !RunBallStep(s, actions))
        return;

    // The period is lifted before the speed is derived from it, so the panel matches the period in
    // use.
    s.tickPeriod = std::max(s.tickPeriod, MinTickPeriod);
    s.speed = SpeedOfPeriod(s.tickPeriod);
    SetScoreText(s);
}

} // namespace core
