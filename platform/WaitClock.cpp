#include "platform/WaitClock.h"

#include <QEventLoop>
#include <QTimer>

void EventLoopClock::Wait(int milliseconds)
{
    QEventLoop loop;
    // Qt would time a wait of two seconds or more coarsely, to within 5 %.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
