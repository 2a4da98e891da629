#pragma once
// The whole state of the game: program-wide variables read and written
// directly by the game routines and the windows. No object wraps them.
#include "platform/Color.h"
#include "platform/FieldCanvas.h"

#include <QString>
#include <array>
#include <cstdint>

namespace core {

// Cell codes. The ball is not a cell code: its cell is empty.
constexpr int CellEmpty = 0;
constexpr int CellPaddle = 1;
constexpr int CellCube = 2;

// The texts of GameState; every test compares the whole text.
inline const QString StateNone = QStringLiteral("Нет");
inline const QString StateStop = QStringLiteral("Стоп");
inline const QString StatePlay = QStringLiteral("Игра");
inline const QString StatePause = QStringLiteral("Пауза");

// The grid: columns -3 to 53, rows 0 to 53, a column's cells together.
constexpr int BoardMinX = -3;
constexpr int BoardMaxX = 53;
constexpr int BoardMaxY = 53;
constexpr int BoardColumns = BoardMaxX - BoardMinX + 1;
constexpr int BoardRows = BoardMaxY + 1;
using BoardGrid = std::array<std::array<std::int32_t, BoardRows>, BoardColumns>;

// The game's name: the main window's caption, and the caption of every
// window and box that has none of its own.
inline const QString ProgramTitle = QStringLiteral("Брамвель");

// What the options dialog takes, both ends included.
constexpr int MinSpeed = 1;
constexpr int MaxSpeed = 30;
constexpr int MinFieldSize = 10; // columns and rows
constexpr int MaxFieldSize = 50;
constexpr int MinPaddleLength = 1;
constexpr int MaxPaddleLength = 7;

// The defaults of a run, which the options dialog changes for that run only.
constexpr int DefaultFieldSize = 40; // columns and rows
constexpr int DefaultPaddleLength = 5;
constexpr BgrColor DefaultCubeColor = colors::Blue;
constexpr std::uint32_t DefaultTimer1Interval = 300; // milliseconds
// The shortest tick period; a period found below it is raised to it.
constexpr std::uint32_t MinTimer1Interval = 10;

// The speed that a tick period shows, and the period of a speed chosen in
// the options: 300 ms is speed 1, every 10 ms less one more.
constexpr int SpeedOfPeriod(std::uint32_t period) { return (310 - int(period)) / 10; }
constexpr std::uint32_t PeriodOfSpeed(int speed) { return std::uint32_t(310 - 10 * speed); }
constexpr int FigureSlots = 20;

extern BoardGrid Board;
extern int FieldWidth;
extern int FieldHeight;
extern int BallX, BallY;
extern int BallDX, BallDY;
extern int PaddleLeft;
extern int PaddleLength;
extern int CubesLeft;
extern int Speed;
extern int Score;
extern int Tour;
extern int FigureIndex;
extern std::array<QString, FigureSlots + 1> FigureList; // slots 1 to 20; [0] unused
extern QString FigureFile;
extern BgrColor CubeColor;
extern QString GameState;
extern QString PlayerName;
extern QString ProgramDir;
extern QString LogFile;
extern QString CounterFile;
extern int ArchiveNumber;

// The main window's timer period in milliseconds; the window follows it.
extern std::uint32_t Timer1Interval;
// The status and state texts of the main window (Label3, Label4).
extern QString Label3Caption;
extern QString Label4Caption;

// The field: Label1's canvas, its colour and width.
extern FieldCanvas Label1Canvas;
constexpr BgrColor Label1Color = colors::White;
constexpr int Label1Width = FieldCanvas::kSize;

// The cell code at (x, y); 0 for every cell outside the field.
int Cell(int x, int y);

// Stores value in the cell and paints its 9 x 9 square in color.
void PaintCell(int x, int y, BgrColor color, int value);

// The defaults of a run: timer period, score and tour, cube colour, field
// size and paddle length. The main window's creation sets them.
void SetGameDefaults();

// Every variable back to where the main window's creation starts from, with
// the defaults of a run set (for tests and tools; the program itself starts
// from the variables' initial values).
void ResetGameVariables();

} // namespace core
