#include "game/Game.h"

#include "platform/WaitClock.h"

#include <algorithm>
#include <climits>

namespace core {

Game::Game(WaitClock &clock, QObject *parent) : QObject(parent), clock_(clock) {}

void Game::Publish()
{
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

void Game::RepaintField()
{
    state_.field.Clear(FieldColor);
    Publish();
}

void Game::Hold(int milliseconds)
{
    Publish();
    Q_EMIT holdStarting();
    clock_.Sleep(milliseconds);
}

void Game::ShowMessage(const QString &caption, const QString &text, MessageKind kind)
{
    Publish();
    Q_EMIT messageRequested(caption, text, kind);
}

} // namespace core
