#pragma once
// The game: its state and every step that changes it. The main window owns
// the one Game, hands it the player's events and learns what changed only
// from its signals. The members are defined in the files of their areas:
// the start (Startup.cpp), the round (Round.cpp), the tick (BallStep.cpp),
// keys and clicks (Keyboard.cpp), a game's end and the archive
// (GameEnd.cpp), the options (OptionsRules.cpp); Game.cpp holds what they
// share.
#include "game/GameState.h"
#include "utils/MessageKind.h"

#include <QObject>
#include <QRect>
#include <QString>

class WaitClock;

namespace core {

struct OptionsInput;

// The keys the game tells apart; every other key is Other. F1 and F5 reach
// the game from their menu commands.
enum class Key { Left, Right, NewGame /* F2 */, Pause /* F3 */, Help /* F1 */, Options /* F5 */, Other };

class Game : public QObject {
    Q_OBJECT
public:
    // The clock is the one the holds wait on.
    explicit Game(WaitClock &clock, QObject *parent = nullptr);

    GameState &State() { return state_; }
    const GameState &State() const { return state_; }

    // The entry points, one for each event of the window. A failure throws
    // PlatformError and ends the step there; what was done stays done. Each
    // publishes what it changed at its end, also when it throws.

    // The start's preparing, in order: program directory, counter file, event
    // log, standard figures, figure 1, the run's defaults, mode NoName, the
    // first round.
    void Prepare(const QString &programDir);
    // The name prompt's answer, logged with the time stamp of this moment;
    // a name then unlocks the game (Stopped). Returns whether it did; a log
    // that cannot be written leaves the name unset.
    bool EnterPlayerName(const QString &name);
    // A tick of the window's timer: the welcome texts, the pause mark or the
    // ball's step, then the score panel.
    void Tick();
    void PressKey(Key key);
    // A click on the field: the cubes come back during a game or a pause.
    void ClickField();
    // The menu's options and help drop any game: Stopped.
    void StopForDialog();
    // What a repaint of the window does to the field: its bare colour again.
    void RepaintField();
    // Applies checked values (OptionsRules.h): tick period, colour, field,
    // paddle, score, tour, then the log line (the values stay applied when it
    // fails).
    void ApplyOptions(const OptionsInput &input);
    // A figure file the player chose: played next, logged, and kept in the
    // first free slot of 11 to 20 (figure index 0); all taken: not kept.
    void ChooseFigure(const QString &path);
    // The main window's closing: during a game the board's archive and the
    // long closing line, otherwise the short one.
    void WindowClosing();

    // Steps of the entry points, which tests and tools also call alone.

    // Empties the field, places ball and paddle and loads the figure file,
    // centred; a figure that does not fit ends the game.
    void NewRound();
    // A won tour or a lost game: texts, log line, the result drawn, the hold.
    void EndGame(const QString &reason, bool won);
    // Raises the counter and writes the board as the archive of that number.
    void SaveBoard();
    // The counter file with its two lines, written anew when it has fewer.
    void PrepareCounterFile();

    // Publishes what changed since the last time: a text or the tick period
    // when it really changed, and the field's changed rectangle.
    void Publish();

Q_SIGNALS:
    void scoreTextChanged(const QString &text);
    void statusTextChanged(const QString &text);
    // The period the window's timer runs at, never below the shortest.
    void tickPeriodChanged(int milliseconds);
    void fieldChanged(const QRect &area);
    // The game is about to block for a hold: the window shows what was drawn
    // now, since no event is handled until the hold is over.
    void holdStarting();
    // The main window is to close (which ends the program).
    void closeRequested();
    // The game's own message box, shown modally inside the emission; the
    // game ignores how it was left.
    void messageRequested(const QString &caption, const QString &text, MessageKind kind);

private:
    // Runs an entry point's step, then publishes, whether or not it threw.
    template <typename Step>
    void Publishing(Step &&step);
    // The one blocking wait of the game (after a miss and at a game's end).
    void Hold(int milliseconds);
    void ShowMessage(const QString &caption, const QString &text, MessageKind kind);

    void DrawWelcome();
    void DrawPauseMark();
    bool RunBallStep();
    void WinTour();
    void NewGame();

    GameState state_;
    WaitClock &clock_;
    // What the window was last told; it starts with empty texts and the
    // default period.
    QString publishedScoreText_;
    QString publishedStatusText_;
    int publishedTickPeriod_ = int(DefaultTickPeriod);
};

template <typename Step>
void Game::Publishing(Step &&step)
{
    try {
        step();
    } catch (...) {
        Publish();
        throw;
    }
    Publish();
}

} // namespace core
