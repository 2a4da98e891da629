#pragma once
// Shared fixtures of the tests: a throw-away program folder, a host that
// records what the core asked of the windows, and a clock that never sleeps.
#include "game/GameHost.h"
#include "platform/WaitClock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

struct RecordedBox {
    QString caption;
    QString text;
    MessageKind kind;
};

class RecordingHost : public core::GameHost {
public:
    void RepaintWindow() override { ++repaints; }
    void PresentBeforeHold() override { ++presents; }
    void CloseWindow() override { ++closes; }
    MessageResult ShowGameMessage(const QString &caption, const QString &text, MessageKind kind) override
    {
        boxes.push_back({caption, text, kind});
        return answer;
    }
    int repaints = 0;
    int presents = 0;
    int closes = 0;
    MessageResult answer = MessageResult::Cancel;
    std::vector<RecordedBox> boxes;
};

class FakeClock : public WaitClock {
public:
    void Sleep(int milliseconds) override { waits.push_back(milliseconds); }
    std::vector<int> waits;
};

// A fresh program folder (its path has a space, Cyrillic letters and a dot),
// the game variables at their start-up values with ProgramDir, LogFile and
// CounterFile pointing into it, an empty log and counter file, and the
// recording host and fake clock installed. Restores everything on destruction.
class GameFixture {
public:
    GameFixture();
    ~GameFixture();
    GameFixture(const GameFixture &) = delete;
    GameFixture &operator=(const GameFixture &) = delete;

    QString Path(const QString &name) const; // a file in the program folder
    RecordingHost host;
    FakeClock clock;

private:
    QTemporaryDir root_;
    QString dir_;
    QString previousDir_;
};

// The text of the PlatformError the call raised, or "" when it raised none.
QString ErrorText(const std::function<void()> &call);

QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);
QByteArray Cp1251(const QString &text); // shorthand for expected file bytes

// The lines of the event log (LogFile), as the player reads them.
QStringList LogLines();
// A time stamp of the log, "dd.mm.yyyy hh:nn:ss", as a regular expression.
inline const QString StampPattern = QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d");

// Writes a figure file from rows ("0020...") with CR LF line ends.
QString WriteFigure(const QString &path, const QStringList &rows);

// Sets the field size and puts the rows into Board (row j, column i) as cell
// codes, without drawing; other cells become empty.
void SetBoard(int width, int height, const QStringList &rows);
// The cubes of the field as "x,y", row by row from the top.
QStringList CubeCells();
// The field as rows of digits, top row first.
QStringList FieldRows();

// A game of "Игрок" under way on the default field, from a figure of one
// cube far from the ball's path, the paddle at the left wall: the ball
// misses at its 77th step.
void StartGameTowardsAMiss(const GameFixture &fixture);
// The board that game archives after the miss: the cube and the paddle.
QByteArray MissedBoard();
