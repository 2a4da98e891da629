#pragma once
// The clock of the one place where the game blocks (the hold after a miss
// and at a game's end). Tests install a clock that only records; the real
// one sleeps, handling no events.

class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual void Sleep(int milliseconds) = 0;
};

// The clock in use is by default a real sleep.
void SetWaitClock(WaitClock *clock); // nullptr restores the real one

// Sleeps through the current clock.
void BlockingWait(int milliseconds);
