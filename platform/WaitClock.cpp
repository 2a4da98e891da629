#include "platform/WaitClock.h"

#include <chrono>
#include <thread>

void SleepingClock::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
