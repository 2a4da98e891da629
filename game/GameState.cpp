#include "game/GameState.h"

namespace core {

int GameState::Cell(int x, int y) const
{
    if (x < 0 || x >= fieldWidth || y < 0 || y >= fieldHeight)
        return CellEmpty;
    return board[x - BoardMinX][y];
}

void GameState::PaintCell(int x, int y, const QColor &color, int value)
{
    if (x >= BoardMinX && x <= BoardMaxX && y >= 0 && y <= BoardMaxY)
        board[x - BoardMinX][y] = value;
    field.SetPenColor(color);
    field.DrawColumns(FieldCanvas::CellSquare(x, y));
}

void GameState::SetRunDefaults()
{
    tickPeriod = DefaultTickPeriod;
    score = 0;
    tour = 1;
    cubeColor = DefaultCubeColor;
    fieldWidth = DefaultFieldSize;
    fieldHeight = DefaultFieldSize;
    paddleLength = DefaultPaddleLength;
}

} // namespace core
