#pragma once
// The clock of the one place where the game blocks (the hold after a miss
// and at a game's end). The program hands the game a clock that sleeps;
// tests hand it one that only records.

class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual void Sleep(int milliseconds) = 0;
};

// The real wait: the thread sleeps, handling no events.
class SleepingClock : public WaitClock {
public:
    void Sleep(int milliseconds) override;
};
