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
std::function<void()> presentHook;

} // namespace

WaitClock &CurrentWaitClock() { return *currentClock; }

void SetWaitClock(WaitClock *c) { currentClock = c ? c : &realClock; }

void SetPresentHook(std::function<void()> hook) { presentHook = std::move(hook); }

void BlockingWait(int milliseconds)
{
    if (presentHook)
        presentHook();
    currentClock->Sleep(milliseconds);
}
