#pragma once
// The round setup, with its figure file reader.
#include "platform/TextFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace core {

struct GameState;
class GameActions;

// Empties the field, places ball and paddle and loads the figure file,
// centred; a figure that does not fit ends the game.
void NewRound(GameState &state, GameActions &actions);

// What the round setup needs of a figure file, read with bounded memory
// whatever the file holds: the first line's length, the number of lines, and
// the first `keepColumns` characters of the first `keepRows` lines.
struct FigureShape {
    qint64 width = 0;  // characters of the first line
    qint64 height = 0; // lines, empty ones included
    std::vector<QByteArray> rows;

    bool IsCube(qint64 column, qint64 row) const;
};

// Incremental reader: the line rules of every text file of the game, fed
// in pieces, keeping only the columns and rows asked for.
class FigureScanner {
public:
    FigureScanner(int keepColumns, int keepRows);
    FigureScanner(const FigureScanner &) = delete; // the splitter calls back into this one
    FigureScanner &operator=(const FigureScanner &) = delete;
    // Returns false once a NUL byte ended the text; later bytes are ignored.
    bool Feed(const char *data, qsizetype size) { return lines_.Take(data, size); }
    FigureShape Finish();

private:
    void Text(const char *data, qsizetype size);
    void LineEnd();

    FigureShape shape_;
    int keepColumns_;
    int keepRows_;
    qint64 column_ = 0;
    LineSplitter lines_;
};

// Scans a file; throws CannotOpenFile when it cannot be read.
FigureShape ScanFigureFile(const QString &path, int keepColumns, int keepRows);
// As the round setup reads it: also throws when the file has no line at all.
FigureShape ReadFigure(const QString &path, int keepColumns, int keepRows);

} // namespace core
