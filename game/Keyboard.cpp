#include "game/Keyboard.h"

#include "files/EventLog.h"
#include "game/GameHost.h"
#include "game/GameVariables.h"
#include "game/Round.h"
#include "utils/FileHelpers.h"

namespace core {

namespace {

void NoNameClose()
{
    Host().ShowGameMessage(ProgramTitle,
                           QStringLiteral("Невозможно сыграть в игру \"Брамвель\", так как Вы не ввели свое имя. "
                                          "При нажатии любой кнопки программа закроется"),
                           MessageKind::Information);
    Host().CloseWindow();
}

void MovePaddleLeft()
{
    if (PaddleLeft <= 0)
        return;
    PaddleLeft -= 1;
    PaintCell(PaddleLeft, FieldHeight - 1, colors::Lime, CellPaddle);
    PaintCell(PaddleLeft + PaddleLength, FieldHeight - 1, Label1Color, CellEmpty);
}

void MovePaddleRight()
{
    if (PaddleLeft + PaddleLength >= FieldWidth)
        return;
    PaddleLeft += 1;
    PaintCell(PaddleLeft - 1, FieldHeight - 1, Label1Color, CellEmpty);
    PaintCell(PaddleLeft + PaddleLength - 1, FieldHeight - 1, colors::Lime, CellPaddle);
}

void NewGame()
{
    RepaintMainWindow();
    GameState = StatePlay;
    Score = 0;
    Tour = 1;
    AppendLine(NewGameLine(Speed, FieldWidth, FieldHeight), LogFile);
    NewRound();
}

void TogglePause()
{
    if (GameState == StatePlay) {
        GameState = StatePause;
        AppendLine(PauseLine(Score, Speed, Tour), LogFile);
    } else if (GameState == StatePause) {
        GameState = StatePlay;
        // Covers the pause mark in the font the mark left on the canvas.
        Label1Canvas.SetBrushColor(colors::White);
        Label1Canvas.TextOut(0, 0, QString(20, u' '));
    }
}

} // namespace

void FormKeyDown(int key)
{
    if (GameState == StateNone) {
        NoNameClose();
        return;
    }
    if (GameState == StatePlay && key == VK_LEFT)
        MovePaddleLeft();
    else if (GameState == StatePlay && key == VK_RIGHT)
        MovePaddleRight();
    else if (key == VK_F2)
        NewGame();
    else if (key == VK_F3)
        TogglePause();
}

void Label1Click()
{
    if (GameState != StatePlay && GameState != StatePause)
        return;
    for (int x = 0; x < FieldWidth; ++x)
        for (int y = 0; y < FieldHeight; ++y) {
            const int code = Cell(x, y);
            if (code != CellEmpty)
                PaintCell(x, y, CubeColor, code);
        }
}

void StopForDialog() { GameState = StateStop; }

} // namespace core
