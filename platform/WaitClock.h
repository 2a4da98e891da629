#pragma once
// The clock of the game's holds, the waits after a miss and at a game's end.
// The program hands the game one whose waits keep the event loop running;
// tests hand it one that only records.

class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual void Wait(int milliseconds) = 0;
};

// Waits in an event loop of its own: the window is painted, the window
// system, the accessibility bus and timers are served meanwhile, while the
// player's keys, clicks and close requests stay in Qt's queues, in order,
// until the wait is over.
class EventLoopClock : public WaitClock {
public:
    void Wait(int milliseconds) override;
};
