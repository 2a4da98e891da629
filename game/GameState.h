#pragma once
// The game's state: the board and everything a game reads and writes, held
// by the one Game object (game/Game.h), and the rules of its values.
#include "platform/FieldCanvas.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace core {

// Cell codes. The ball is not a cell code: its cell is empty.
constexpr int CellEmpty = 0;
constexpr int CellPaddle = 1;
constexpr int CellCube = 2;

// Where the game stands; what a tick, a key and the closing do depends on it.
enum class Mode {
    Unprepared, // the start's preparing has not run, or failed before it set a mode
    NoName,     // no player's name: a key shows the no-name message and closes
    Stopped,    // no game running: the welcome texts
    Playing,    // the ball moves
    Paused,     // the pause mark
};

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
constexpr Qt::GlobalColor DefaultCubeColor = Qt::blue;
constexpr std::uint32_t DefaultTickPeriod = 300; // milliseconds
// The shortest tick period; a period found below it is raised to it.
constexpr std::uint32_t MinTickPeriod = 10;

// The speed that a tick period shows, and the period of a speed chosen in
// the options: 300 ms is speed 1, every 10 ms less one more.
constexpr int SpeedOfPeriod(std::uint32_t period) { return (310 - int(period)) / 10; }
constexpr std::uint32_t PeriodOfSpeed(int speed) { return std::uint32_t(310 - 10 * speed); }
constexpr int FigureSlots = 20;

// The field's colour: an emptied cell is painted in it, and a repaint of the
// window shows the field in it alone.
constexpr Qt::GlobalColor FieldColor = Qt::white;

struct GameState {
    BoardGrid board{};
    int fieldWidth = 0;
    int fieldHeight = 0;
    int ballX = 0, ballY = 0;
    int ballDX = 0, ballDY = 0;
    int paddleLeft = 0;
    int paddleLength = 0;
    int cubesLeft = 0;
    int speed = 0;
    int score = 0;
    int tour = 0;
    // The figure rotation: the ten standard figures, then the player's own;
    // an empty slot ends it. A won tour plays the slot nextFigure.
    std::array<QString, FigureSlots> figureList;
    int nextFigure = 0;
    QString figureFile; // what the next round loads
    QColor cubeColor;
    Mode mode = Mode::Unprepared;
    QString playerName;
    QString programDir;
    QString logFile;
    QString counterFile;
    int archiveNumber = 0; // the last board archived in this run

    // The tick period in milliseconds; the window's timer follows it.
    std::uint32_t tickPeriod = DefaultTickPeriod;
    // The window's two texts: the score panel (score, speed, tour, field size,
    // or a game's result) and the status line (the invitation to play, the
    // pause or the running game).
    QString scoreText;
    QString statusText;
    // The field as drawn: cells, ball, frame and texts.
    FieldCanvas field;

    // The cell code at (x, y); 0 for every cell outside the field.
    int Cell(int x, int y) const;
    // Stores value in the cell and paints its 9 x 9 square in color.
    void PaintCell(int x, int y, const QColor &color, int value);

    // The defaults of a run: tick period, score and tour, cube colour, field
    // size and paddle length. The start's preparing sets them.
    void SetRunDefaults();
};

} // namespace core
