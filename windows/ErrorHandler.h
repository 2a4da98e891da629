#pragma once
// The default error handler: a failure inside an event handler ends that
// handler, its text is shown in a message box and the program goes on.
// No exception crosses the event loop.
#include <QString>
#include <exception>
#include <utility>

void ShowErrorText(const QString &text);

template <typename Handler>
void Guarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        extern void ShowCurrentException();
        ShowCurrentException();
    }
}

void ShowCurrentException();
