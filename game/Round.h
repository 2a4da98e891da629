#pragma once
// Round setup and the figure file reader.
#include <QByteArray>
#include <QString>
#include <vector>

// What the round setup needs of a figure file, read with bounded memory:
// the first line's length, the number of lines, and the first `keepColumns`
// characters of the first `keepRows` lines.
struct FigureShape {
    qint64 width = 0;  // characters of the first line
    qint64 height = 0; // lines, empty ones included
    std::vector<QByteArray> rows;
};

// Throws PlatformError when the file cannot be opened or read, or has no line.
FigureShape ReadFigure(const QString &path, int keepColumns, int keepRows);
// The same rules over bytes already in memory.
FigureShape ParseFigure(const QByteArray &bytes, int keepColumns, int keepRows);

// Empties the field, places ball and paddle and loads FigureFile, centred.
void NewRound();
