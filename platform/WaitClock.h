#pragma once
// The one place where the game blocks: the hold after a miss and at a game's
// end. Tests install a clock that only records; the real program shows what
// was drawn (the present hook) and then sleeps, handling no events.
#include <functional>

class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual void Sleep(int milliseconds) = 0;
};

// The clock in use; by default a real sleep.
WaitClock &CurrentWaitClock();
void SetWaitClock(WaitClock *clock); // nullptr restores the real one

// Called before every blocking wait so the screen shows the latest picture.
void SetPresentHook(std::function<void()> hook);

// Present, then sleep through the current clock.
void BlockingWait(int milliseconds);
