/*
 * Wraps the game's rules in an object that reports to the window by signals. Most entry points run
 * a core function on the shared state through Publishing, and Publish then compares that state
 * with what was last sent and emits the differences. The rules call back through Hold, ShowMessage
 * and RequestClose, so signals can also go out in the middle of a step.
 */
#include "game/Game.h"

#include "game/BallStep.h"
#include "game/GameEnd.h"
#include "game/OptionsRules.h"
#include "game/Round.h"
#include "game/Startup.h"
#include "platform/WaitClock.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <climits>

namespace core {

Game::Game(WaitClock &clock, QObject *parent) : QObject(parent), clock_(clock) {}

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

void Game::Prepare(const QString &programDir)
{
    Publishing([this, &programDir] { core::Prepare(state_, *this, programDir); });
}

bool Game::EnterPlayerName(const QString &name)
{
    bool unlocked = false;
    Publishing([this, &name, &unlocked] { unlocked = core::EnterPlayerName(state_, name); });
    return unlocked;
}

void Game::Tick()
{
    // A hold that a key's step began leaves the tick timer running; the
    // ticks due meanwhile are not made up.
    if (holding_)
        return;
    Publishing([this] { core::Tick(state_, *this); });
}

// Unlike Tick, this does not look at holding_, so a key pressed during a hold runs its step inside
// the one that waits.
void Game::PressKey(Key key)
{
    Publishing([this, key] { core::PressKey(state_, *this, key); });
}

void Game::ClickField()
{
    Publishing([this] { core::ClickField(state_); });
}

void Game::StopForDialog()
{
    Publishing([this] { core::StopForDialog(state_); });
}

void Game::RepaintField()
{
    state_.field.Clear(FieldColor);
    Publish();
}

void Game::ApplyOptions(const OptionsInput &input)
{
    Publishing([this, &input] { core::ApplyOptions(state_, input); });
}

void Game::ChooseFigure(const QString &path)
{
    Publishing([this, &path] { core::ChooseFigure(state_, path); });
}

void Game::WindowClosing()
{
    Publishing([this] { core::WindowClosing(state_); });
}

void Game::NewRound() { core::NewRound(state_, *this); }

void Game::Publish()
{
    // The copy is updated before the signal, so a slot that leads back into Publish does not send
    // the same text again.
    if (state_.scoreText != publishedScoreText_) {
        publishedScoreText_ = state_.scoreText;
        Q_EMIT scoreTextChanged(publishedScoreText_);
    }
    if (state_.statusText != publishedStatusText_) {
        publishedStatusText_ = state_.statusText;
        Q_EMIT statusTextChanged(publishedStatusText_);
    }
    // Whatever the state holds, the timer never runs faster than its shortest period.
    const int period = int(std::clamp<std::uint32_t>(state_.tickPeriod, MinTickPeriod, INT_MAX));
    if (period != publishedTickPeriod_) {
        publishedTickPeriod_ = period;
        Q_EMIT tickPeriodChanged(period);
    }
    const QRect changed = state_.field.TakeDirtyRect();
    if (!changed.isEmpty())
        Q_EMIT fieldChanged(changed);
}

void Game::Hold(int milliseconds)
{
    Publish(); // what the hold is to show
    {
        // Restores the earlier value, also when the wait throws, so an inner hold does not clear
        // the flag of an outer one.
        const QScopedValueRollback holding(holding_, true);
        clock_.Wait(milliseconds);
    }
    Q_EMIT holdFinished();
}

void Game::ShowMessage(const QString &caption, const QString &text, MessageKind kind)
{
    Publish();
    Q_EMIT messageRequested(caption, text, kind);
}

void Game::RequestClose() { Q_EMIT closeRequested(); }

} // namespace core
