/*
 * Builds the files and board states that tests start from, and turns what the game leaves behind
 * into values that are easy to compare. The fixture's constructor makes the folder before it
 * writes the log and the counter file into it. The file helpers work on raw bytes, so the encoding
 * and line ends stay visible to a test, while the board helpers translate between rows of digits
 * and cell codes.
 */
#include "testsupport/TestSupport.h"

#include "platform/Cp1251.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace core;

// root_ is declared before dir_, so its path is ready here.
GameFixture::GameFixture() : dir_(root_.path() + QStringLiteral("/Игры и.прочее"))
{
    QDir().mkpath(dir_);
    state.SetRunDefaults();
    state.nextFigure = 1;
    state.programDir = dir_;
    state.logFile = dir_ + QStringLiteral("/Брамвель-1.txt");
    state.counterFile = dir_ + QStringLiteral("/Unit1.dat");
    WriteBytes(state.logFile, {});
    WriteBytes(state.counterFile, QByteArray("\r\n") + Cp1251(QStringLiteral("Файл №0")) + "\r\n");
}

QString GameFixture::Path(const QString &name) const { return dir_ + u'/' + name; }

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure QVERIFY2 records it and returns from this function alone, so the caller goes on.
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray Cp1251(const QString &text) { return ToCp1251(text); }

QStringList LogLines(const GameState &state)
{
    return FromCp1251(ReadBytes(state.logFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString WriteFigure(const QString &path, const QStringList &rows)
{
    QByteArray bytes;
    for (const QString &row : rows)
        bytes += row.toLatin1() + "\r\n";
    WriteBytes(path, bytes);
    return path;
}

void SetBoard(GameState &state, int width, int height, const QStringList &rows)
{
    state.fieldWidth = width;
    state.fieldHeight = height;
    state.board = BoardGrid{};
    // The loops follow the sizes of the rows, not width and height. The grid is indexed column
    // first and shifted, so x = 0 sits at index -BoardMinX.
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            state.board[x - BoardMinX][y] = rows[y][x].digitValue();
}

QStringList FieldRows(const GameState &state)
{
    QStringList rows;
    for (int y = 0; y < state.fieldHeight; ++y) {
        QString row;
        for (int x = 0; x < state.fieldWidth; ++x)
            row += QString::number(state.Cell(x, y));
        rows << row;
    }
    return rows;
}

QStringList CubeCells(const GameState &state)
{
    QStringList cubes;
    for (int y = 0; y < state.fieldHeight; ++y)
        for (int x = 0; x < state.fieldWidth; ++x)
            if (state.Cell(x, y) == CellCube)
                cubes << QStringLiteral("%1,%2").arg(x).arg(y);
    return cubes;
}

void StartGameTowardsAMiss(GameFixture &fixture)
{
    GameState &s = fixture.state;
    s.figureFile = WriteFigure(fixture.Path(QStringLiteral("Мой Кубик.игра")), {QStringLiteral("2")});
    s.figureList[0] = s.figureFile;
    s.playerName = QStringLiteral("Игрок");
    s.mode = Mode::Stopped;
    fixture.game.PressKey(Key::NewGame);
    for (int i = 0; i < 18; ++i)
        fixture.game.PressKey(Key::Left);
}

// Each row is 40 digits plus CR LF, 42 bytes, so the whole is 1680 bytes.
QByteArray MissedBoard()
{
    QByteArray bytes;
    for (int y = 0; y < 40; ++y) {
        QByteArray row(40, '0');
        if (y == 19)
            row[19] = '2';
        if (y == 39)
            row.replace(0, 5, "11111");
        bytes += row + "\r\n";
    }
    return bytes;
}

// Exceptions of other types pass through to the caller.
QString ErrorText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const PlatformError &e) {
        return e.text();
    }
    return {};
}
