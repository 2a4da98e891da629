#include "platform/WaitClock.h"

#include <chrono>
#include <thread>

namespace {

class RealClock : public WaitClock {
public:
    void Sleep(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

RealClock realClock;
WaitClock *currentClock = &realClock;

} // namespace

void SetWaitClock(WaitClock *c) { currentClock = c ? c : &realClock; }

void BlockingWait(int milliseconds) { currentClock->Sleep(milliseconds); }
