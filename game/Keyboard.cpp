#include "game/Keyboard.h"

#include "files/EventLog.h"
#include "game/GameActions.h"
#include "game/GameState.h"
#include "game/Round.h"
#include "utils/FileHelpers.h"

namespace core {

namespace {

void MovePaddleLeft(GameState &s)
{
    if (s.paddleLeft <= 0)
        return;
    s.paddleLeft -= 1;
    s.PaintCell(s.paddleLeft, s.fieldHeight - 1, Qt::green, CellPaddle);
    s.PaintCell(s.paddleLeft + s.paddleLength, s.fieldHeight - 1, FieldColor, CellEmpty);
}

void MovePaddleRight(GameState &s)
{
    if (s.paddleLeft + s.paddleLength >= s.fieldWidth)
        return;
    s.paddleLeft += 1;
    s.PaintCell(s.paddleLeft - 1, s.fieldHeight - 1, FieldColor, CellEmpty);
    s.PaintCell(s.paddleLeft + s.paddleLength - 1, s.fieldHeight - 1, Qt::green, CellPaddle);
}

void TogglePause(GameState &s)
{
    if (s.mode == Mode::Playing) {
        s.mode = Mode::Paused;
        AppendLine(PauseLine(s.score, s.speed, s.tour), s.logFile);
    } else if (s.mode == Mode::Paused) {
        s.mode = Mode::Playing;
        // Covers the pause mark in the font the mark left on the canvas.
        s.field.SetBrushColor(Qt::white);
        s.field.DrawText(0, 0, QString(20, u' '));
    }
}

void NewGame(GameState &s, GameActions &actions)
{
    actions.RepaintField();
    s.mode = Mode::Playing;
    s.score = 0;
    s.tour = 1;
    AppendLine(NewGameLine(s.speed, s.fieldWidth, s.fieldHeight), s.logFile);
    NewRound(s, actions);
}

} // namespace

void PressKey(GameState &s, GameActions &actions, Key key)
{
    if (s.mode == Mode::NoName) {
        actions.ShowMessage(ProgramTitle,
                            QStringLiteral("Невозможно сыграть в игру \"Брамвель\", так как Вы не ввели свое имя. "
                                           "При нажатии любой кнопки программа закроется"),
                            MessageKind::Information);
        actions.RequestClose();
        return;
    }
    if (s.mode == Mode::Playing && key == Key::Left)
        MovePaddleLeft(s);
    else if (s.mode == Mode::Playing && key == Key::Right)
        MovePaddleRight(s);
    else if (key == Key::NewGame)
        NewGame(s, actions);
    else if (key == Key::Pause)
        TogglePause(s);
}

void ClickField(GameState &s)
{
    if (s.mode != Mode::Playing && s.mode != Mode::Paused)
        return;
    for (int x = 0; x < s.fieldWidth; ++x)
        for (int y = 0; y < s.fieldHeight; ++y) {
            const int code = s.Cell(x, y);
            if (code != CellEmpty)
                s.PaintCell(x, y, s.cubeColor, code);
        }
}

void StopForDialog(GameState &s) { s.mode = Mode::Stopped; }

} // namespace core
