#pragma once
// Shared fixtures of the tests: a clock that does not wait, a throw-away
// program folder with a fresh game in it, and the files' and board's helpers.
#include "game/Game.h"
#include "platform/WaitClock.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

// A clock that does not wait: it records the waits, and `watch` may look at
// the game while it holds (and run the real clock's loop for a moment, where
// a test needs the loop to go on in the hold).
class FakeClock : public WaitClock {
public:
    void Wait(int milliseconds) override
    {
        waits.push_back(milliseconds);
        if (watch)
            watch(milliseconds);
    }
    std::vector<int> waits;
    std::function<void(int)> watch;
};

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char *name) : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray value_;
};

// A fresh program folder (its path has a space, Cyrillic letters and a dot)
// and a fresh game over it: the run's defaults set, figure slot 1 in play,
// the folder, log and counter paths pointing into the folder, an empty log
// and a fresh counter file. The game waits on a fake clock, and spies record
// the messages and closing requests it asks of the window and the ends of its
// holds.
class GameFixture {
public:
    GameFixture();
    GameFixture(const GameFixture &) = delete;
    GameFixture &operator=(const GameFixture &) = delete;

    QString Path(const QString &name) const; // a file in the program folder

private:
    QTemporaryDir root_;
    QString dir_;

public:
    FakeClock clock;
    core::Game game{clock};
    core::GameState &state = game.State();
    QSignalSpy messages{&game, &core::Game::messageRequested}; // caption, text, kind
    QSignalSpy closes{&game, &core::Game::closeRequested};
    QSignalSpy holds{&game, &core::Game::holdFinished};
};

// What the window does when a test calls one of the game's areas alone: a
// hold passes at once and is recorded, a repaint blanks the field, a message
// or a closing request is counted.
class WindowStandIn : public core::GameActions {
public:
    explicit WindowStandIn(core::GameState &state) : state_(state) {}
    void Hold(int milliseconds) override { holds.push_back(milliseconds); }
    void ShowMessage(const QString &, const QString &, MessageKind) override { ++messages; }
    void RepaintField() override { state_.field.Clear(core::FieldColor); }
    void RequestClose() override { ++closes; }

    std::vector<int> holds;
    int messages = 0;
    int closes = 0;

private:
    core::GameState &state_;
};

// The text of the PlatformError the call raised, or "" when it raised none.
QString ErrorText(const std::function<void()> &call);

QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);
QByteArray Cp1251(const QString &text); // shorthand for expected file bytes

// The lines of the game's event log, as the player reads them.
QStringList LogLines(const core::GameState &state);
// A time stamp of the log, "dd.mm.yyyy hh:nn:ss", as a regular expression.
inline const QString StampPattern = QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d");

// Writes a figure file from rows ("0020...") with CR LF line ends.
QString WriteFigure(const QString &path, const QStringList &rows);

// Sets the field size and puts the rows into the board (row j, column i) as
// cell codes, without drawing; other cells become empty.
void SetBoard(core::GameState &state, int width, int height, const QStringList &rows);
// The cubes of the field as "x,y", row by row from the top.
QStringList CubeCells(const core::GameState &state);
// The field as rows of digits, top row first.
QStringList FieldRows(const core::GameState &state);

// A game of "Игрок" under way on the default field, from a figure of one
// cube far from the ball's path, the paddle at the left wall: the ball
// misses at its 77th step.
void StartGameTowardsAMiss(GameFixture &fixture);
// The board that game archives after the miss: the cube and the paddle.
QByteArray MissedBoard();
