#include "testsupport/TestSupport.h"

#include "platform/PlatformError.h"

#include "game/GameVariables.h"
#include "game/Keyboard.h"
#include "platform/Cp1251.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace core;

GameFixture::GameFixture() : previousDir_(CurrentDirectory())
{
    dir_ = root_.path() + QStringLiteral("/Игры и.прочее");
    QDir().mkpath(dir_);
    ResetGameVariables();
    ProgramDir = dir_;
    LogFile = dir_ + QStringLiteral("/Брамвель-1.txt");
    CounterFile = dir_ + QStringLiteral("/Unit1.dat");
    WriteBytes(LogFile, {});
    WriteBytes(CounterFile, QByteArray("\r\n") + Cp1251(QStringLiteral("Файл №0")) + "\r\n");
    SetCurrentDirectory(dir_);
    SetGameHost(&host);
    SetWaitClock(&clock);
}

GameFixture::~GameFixture()
{
    SetGameHost(nullptr);
    SetWaitClock(nullptr);
    SetCurrentDirectory(previousDir_);
}

QString GameFixture::Path(const QString &name) const { return dir_ + u'/' + name; }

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
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray Cp1251(const QString &text) { return ToCp1251(text); }

QStringList LogLines() { return FromCp1251(ReadBytes(LogFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

QString WriteFigure(const QString &path, const QStringList &rows)
{
    QByteArray bytes;
    for (const QString &row : rows)
        bytes += row.toLatin1() + "\r\n";
    WriteBytes(path, bytes);
    return path;
}

void SetBoard(int width, int height, const QStringList &rows)
{
    FieldWidth = width;
    FieldHeight = height;
    Board = BoardGrid{};
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            Board[x - BoardMinX][y] = rows[y][x].digitValue();
}

QStringList FieldRows()
{
    QStringList rows;
    for (int y = 0; y < FieldHeight; ++y) {
        QString row;
        for (int x = 0; x < FieldWidth; ++x)
            row += QString::number(Cell(x, y));
        rows << row;
    }
    return rows;
}

QStringList CubeCells()
{
    QStringList cubes;
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x)
            if (Cell(x, y) == CellCube)
                cubes << QStringLiteral("%1,%2").arg(x).arg(y);
    return cubes;
}

void StartGameTowardsAMiss(const GameFixture &fixture)
{
    FigureFile = WriteFigure(fixture.Path(QStringLiteral("Мой Кубик.игра")), {QStringLiteral("2")});
    FigureList[1] = FigureFile;
    PlayerName = QStringLiteral("Игрок");
    GameState = StateStop;
    FormKeyDown(VK_F2);
    for (int i = 0; i < 18; ++i)
        FormKeyDown(VK_LEFT);
}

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

QString ErrorText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const PlatformError &e) {
        return e.text();
    }
    return {};
}
