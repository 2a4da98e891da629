#include "game/GameVariables.h"

namespace core {

BoardGrid Board{};
int FieldWidth = 0;
int FieldHeight = 0;
int BallX = 0, BallY = 0;
int BallDX = 0, BallDY = 0;
int PaddleLeft = 0;
int PaddleLength = 0;
int CubesLeft = 0;
int Speed = 0;
int Score = 0;
int Tour = 0;
int FigureIndex = 0;
std::array<QString, FigureSlots + 1> FigureList;
QString FigureFile;
BgrColor CubeColor = 0;
QString GameState;
QString PlayerName;
QString ProgramDir;
QString LogFile;
QString CounterFile;
int ArchiveNumber = 0;
std::uint32_t Timer1Interval = DefaultTimer1Interval;
QString Label3Caption;
QString Label4Caption;
FieldCanvas Label1Canvas;

int Cell(int x, int y)
{
    if (x < 0 || x >= FieldWidth || y < 0 || y >= FieldHeight)
        return CellEmpty;
    return Board[x - BoardMinX][y];
}

void PaintCell(int x, int y, BgrColor color, int value)
{
    if (x >= BoardMinX && x <= BoardMaxX && y >= 0 && y <= BoardMaxY)
        Board[x - BoardMinX][y] = value;
    // The square is drawn as the pen draws it, one column after another.
    const QRect square = FieldCanvas::CellSquare(x, y);
    Label1Canvas.SetPenColor(color);
    for (int column = square.left(); column <= square.right(); ++column) {
        Label1Canvas.MoveTo(column, square.top());
        Label1Canvas.LineTo(column, square.bottom() + 1);
    }
}

void SetGameDefaults()
{
    Timer1Interval = DefaultTimer1Interval;
    Score = 0;
    Tour = 1;
    CubeColor = DefaultCubeColor;
    FieldWidth = DefaultFieldSize;
    FieldHeight = DefaultFieldSize;
    PaddleLength = DefaultPaddleLength;
}

void ResetGameVariables()
{
    SetGameDefaults();
    Board = BoardGrid{};
    BallX = BallY = 0;
    BallDX = BallDY = 0;
    PaddleLeft = 0;
    CubesLeft = 0;
    Speed = 0;
    FigureIndex = 1;
    FigureList = {};
    FigureFile.clear();
    GameState.clear();
    PlayerName.clear();
    ProgramDir.clear();
    LogFile.clear();
    CounterFile.clear();
    ArchiveNumber = 0;
    Label3Caption.clear();
    Label4Caption.clear();
    Label1Canvas = FieldCanvas();
}

} // namespace core
