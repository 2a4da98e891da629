#pragma once
// The game: the one object that holds the state and the clock the holds wait
// on. The main window owns it, hands it the player's events and learns what
// changed only from its signals. Each entry point calls into the area that
// decides (Startup, Round, BallStep, Keyboard, GameEnd, OptionsRules), which
// asks the game for what only the window can do through GameActions.
#include "game/GameActions.h"
#include "game/GameState.h"
#include "game/Keyboard.h"
#include "utils/MessageKind.h"

#include <QObject>
#include <QRect>
#include <QString>

class WaitClock;

namespace core {

struct OptionsInput;

class Game : public QObject, private GameActions {
    Q_OBJECT
public:
    // The clock is the one the holds wait on.
    explicit Game(WaitClock &clock, QObject *parent = nullptr);

    GameState &State() { return state_; }
    const GameState &State() const { return state_; }
    // Whether the game holds still inside a step (after a miss, at a game's
    // end). The event loop runs on meanwhile; the step resumes when the hold
    // is over.
    bool Holding() const { return holding_; }

    // The entry points, one for each event of the window. A failure throws
    // PlatformError and ends the step there; what was done stays done. Each
    // publishes what it changed at its end, also when it throws.

    // The start's preparing (Startup.h), then the name prompt's answer, which
    // returns whether a name unlocked the game.
    void Prepare(const QString &programDir);
    bool EnterPlayerName(const QString &name);
    // A tick of the window's timer (BallStep.h). One that falls due during
    // a hold does nothing.
    void Tick();
    // Keys, clicks on the field, and the menu's stop before its dialogs
    // (Keyboard.h).
    void PressKey(Key key);
    void ClickField();
    void StopForDialog();
    // What a repaint of the window does to the field: its bare colour again.
    void RepaintField() override;
    // The options dialog's checked values, and the figure file the player
    // chose (OptionsRules.h).
    void ApplyOptions(const OptionsInput &input);
    void ChooseFigure(const QString &path);
    // The main window's closing (GameEnd.h).
    void WindowClosing();

    // A round set up anew, as a won tour or F2 does it; it publishes nothing
    // itself (Round.h). The game's benchmark times it.
    void NewRound();

    // Publishes what changed since the last time: a text or the tick period
    // when it really changed, and the field's changed rectangle.
    void Publish();

Q_SIGNALS:
    void scoreTextChanged(const QString &text);
    void statusTextChanged(const QString &text);
    // The period the window's timer runs at, never below the shortest.
    void tickPeriodChanged(int milliseconds);
    void fieldChanged(const QRect &area);
    // A hold is over; the step that held goes on from here.
    void holdFinished();
    // The main window is to close (which ends the program).
    void closeRequested();
    // The game's own message box, shown modally inside the emission; the
    // game ignores how it was left.
    void messageRequested(const QString &caption, const QString &text, MessageKind kind);

private:
    // What the areas ask of the window, told through the signals.
    void Hold(int milliseconds) override;
    void ShowMessage(const QString &caption, const QString &text, MessageKind kind) override;
    void RequestClose() override;

    // Runs an entry point's step, then publishes, whether or not it threw.
    template <typename Step>
    void Publishing(Step &&step);

    GameState state_;
    WaitClock &clock_;
    // What the window was last told; it starts with empty texts and the
    // default period.
    QString publishedScoreText_;
    QString publishedStatusText_;
    int publishedTickPeriod_ = int(DefaultTickPeriod);
    bool holding_ = false;
};

} // namespace core
