#include "game/BallStep.h"

#include "game/GameEnd.h"
#include "game/GameHost.h"
#include "game/GameVariables.h"
#include "game/Round.h"
#include "platform/Format.h"

#include <algorithm>

namespace core {

namespace {

void EraseCell(int x, int y) { PaintCell(x, y, Label1Color, CellEmpty); }

void DrawWelcome()
{
    Label4Caption = PlayerName + QStringLiteral(", нажмите клавишу \"F2\" для игры");
    Label1Canvas.SetFontSize(22);
    Label1Canvas.SetFontColor(colors::Red);
    Label1Canvas.SetBrushColor(colors::White);
    Label1Canvas.TextOut(80, 120, QStringLiteral("Добро пожаловать в игру"));
    Label1Canvas.SetFontSize(48);
    Label1Canvas.SetFontColor(colors::Red);
    Label1Canvas.SetBrushColor(colors::Lime);
    Label1Canvas.TextOut(70, 200, ProgramTitle);
}

void DrawPauseMark()
{
    Label4Caption = QStringLiteral("Пауза игры \"Брамвель\"");
    Label1Canvas.SetFontSize(18);
    Label1Canvas.SetFontColor(colors::Yellow);
    Label1Canvas.SetBrushColor(colors::Blue);
    Label1Canvas.TextOut(0, 0, QStringLiteral("Пауза"));
}

// Turns the ball off cubes, walls and paddle, in this order of tests,
// starting again after every turn. Cube tests come first, so they may look
// one cell beyond the field, where every cell reads empty.
void ChooseDirection()
{
    for (;;) {
        if (Cell(BallX + BallDX, BallY) == CellCube) {
            EraseCell(BallX + BallDX, BallY);
            Score += CubeScore();
            BallDX = -BallDX;
        } else if (Cell(BallX, BallY + BallDY) == CellCube) {
            EraseCell(BallX, BallY + BallDY);
            Score += CubeScore();
            BallDY = -BallDY;
        } else if (Cell(BallX + BallDX, BallY + BallDY) == CellCube) {
            EraseCell(BallX + BallDX, BallY + BallDY);
            Score += CubeScore();
            BallDX = -BallDX;
            BallDY = -BallDY;
        } else if (BallX + BallDX >= FieldWidth) {
            BallDX = -1;
        } else if (BallX + BallDX < 0) {
            BallDX = +1;
        } else if (BallY + BallDY < 0) {
            BallDY = +1;
        } else if (Cell(BallX, BallY + BallDY) == CellPaddle) {
            BallDY = -BallDY;
        } else if (Cell(BallX + BallDX, BallY + BallDY) == CellPaddle) {
            BallDX = -BallDX;
            BallDY = -BallDY;
        } else {
            return;
        }
    }
}

void RepaintBottomRow()
{
    const int y = FieldHeight - 1;
    for (int x = 0; x < FieldWidth; ++x) {
        if (Cell(x, y) == CellPaddle)
            PaintCell(x, y, colors::Lime, CellPaddle);
        else
            EraseCell(x, y);
    }
}

int CountCubes()
{
    int count = 0;
    for (int x = 0; x < FieldWidth; ++x) {
        const auto &column = Board[x - BoardMinX];
        for (int y = 0; y < FieldHeight; ++y)
            count += column[y] == CellCube;
    }
    return count;
}

void WinTour()
{
    Score += TourBonus();
    // Never below the shortest period here: when the next figure cannot be
    // read, the status step that would lift it is skipped, and the next won
    // tour would take 10 from 0 of an unsigned period.
    Timer1Interval = std::max(Timer1Interval, MinTimer1Interval + 10) - 10;
    EndGame(QStringLiteral("Вы выиграли!"), true);
    Tour += 1;
    RepaintMainWindow();
    FigureIndex += 1;
    if (FigureIndex > FigureSlots || FigureList[FigureIndex].isEmpty())
        FigureIndex = 1;
    FigureFile = FigureList[FigureIndex];
    NewRound();
}

void DrawFrame()
{
    const int right = FieldCanvas::kCellPitch * FieldWidth;
    const int bottom = FieldCanvas::kCellPitch * FieldHeight;
    Label1Canvas.SetPenColor(colors::Black);
    Label1Canvas.MoveTo(0, 0);
    Label1Canvas.LineTo(right, 0);
    Label1Canvas.LineTo(right, bottom);
    Label1Canvas.LineTo(0, bottom);
    Label1Canvas.LineTo(0, 0);
    Label1Canvas.SetBrushColor(colors::Black);
    Label1Canvas.SetBrushStyle(FieldCanvas::BrushStyle::DiagCross);
    Label1Canvas.FloodFill(Label1Width - 1, 1, colors::Black);
}

// One step of a running game; false when the ball was missed, which ends
// the tick without the status update.
bool RunBallStep()
{
    EraseCell(BallX, BallY);
    ChooseDirection();

    BallX += BallDX;
    BallY += BallDY;
    PaintCell(BallX, BallY, colors::Maroon, CellEmpty);
    RepaintBottomRow();

    if (BallY >= FieldHeight - 1) {
        for (int x = BallX - 1; x <= BallX + 1; ++x)
            for (int y = BallY - 1; y <= BallY + 1; ++y)
                PaintCell(x, y, colors::Red, CellEmpty);
        PaintCell(BallX, BallY, colors::Fuchsia, CellEmpty);
        Hold(1000);
        EndGame(QStringLiteral("Мимо ползунка!"), false);
        return false;
    }

    CubesLeft = CountCubes();
    if (CubesLeft == 0)
        WinTour();

    if (GameState == StatePlay)
        DrawFrame();
    Label4Caption = QStringLiteral("Идет игра \"Брамвель\"");
    return true;
}

} // namespace

int RoundHalfEven(long long numerator, long long denominator)
{
    const long long quotient = numerator / denominator;
    const long long twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        return int(quotient + 1);
    return int(quotient);
}

int CubeScore() { return Speed + RoundHalfEven(1LL * FieldWidth * FieldHeight, 300); }

int TourBonus() { return RoundHalfEven(1LL * FieldWidth * FieldHeight, 50); }

void Timer1Timer()
{
    if (GameState == StateStop)
        DrawWelcome();
    if (GameState == StatePause)
        DrawPauseMark();
    if (GameState == StatePlay && !RunBallStep())
        return;

    Timer1Interval = std::max(Timer1Interval, MinTimer1Interval);
    Speed = SpeedOfPeriod(Timer1Interval);
    Label3Caption = QStringLiteral("Счет: ") + QString::number(Score) + LineBreak + QStringLiteral("Скорость: ")
                    + QString::number(Speed) + LineBreak + QStringLiteral("Тур: ") + QString::number(Tour) + LineBreak
                    + QStringLiteral("Размер поля: ") + QString::number(FieldWidth) + u'*'
                    + QString::number(FieldHeight);
}

} // namespace core
