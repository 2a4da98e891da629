#pragma once
// The default error handler: a failure inside an event handler ends that
// handler, its text is shown in a message box and the program goes on.
// No exception crosses the event loop.
#include <QChar>
#include <QString>
#include <exception>
#include <utility>

void ShowErrorText(const QString &text);

// Shows the exception being handled, whatever it is; never throws.
void ShowCurrentException();

// The text as the error box lays it out: a run of characters with no place
// to break it (a long folder name) gets invisible break points, so that it
// wraps inside the box instead of running past its edge.
QString WrappableText(const QString &text);
inline constexpr QChar BreakPoint = QChar(0x200B); // zero-width space

// Every handler's step: a failure ends it and is shown in the error box.
// Returns whether the step ran to its end.
template <typename Step>
bool Guarded(Step &&step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}
