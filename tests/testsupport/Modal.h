#pragma once
// Driving a dialog from inside its own loop with real key events (widget
// tests only).
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

// Runs `drive` on the window that `find` gives as soon as it is up. Whatever
// happens in `drive`, a window it left open is then closed, so a failed check
// ends the test instead of hanging it.
template <typename W>
void OnWindow(std::function<W *()> find, std::function<void(W *)> drive, int tries = 500)
{
    QTimer::singleShot(tries == 500 ? 0 : 10, qApp, [find, drive, tries] {
        W *w = find();
        if (!w || !w->isVisible()) {
            if (tries > 0)
                OnWindow<W>(find, drive, tries - 1);
            return;
        }
        QDialog *dialog = w; // done() is public on every dialog
        if (!QTest::qWaitForWindowActive(w)) {
            dialog->done(-1);
            QFAIL("the window never became active");
        }
        drive(w);
        if (dialog->isVisible())
            dialog->done(-1);
    });
}

// The modal window of type W.
template <typename W>
void OnModal(std::function<void(W *)> drive, int tries = 500)
{
    OnWindow<W>([] { return qobject_cast<W *>(QApplication::activeModalWidget()); }, std::move(drive), tries);
}

// A shown window of type W, modal or not.
template <typename W>
void OnShown(std::function<void(W *)> drive, int tries = 500)
{
    OnWindow<W>(
        [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<W *>(window); w && w->isVisible())
                    return w;
            return static_cast<W *>(nullptr);
        },
        std::move(drive), tries);
}

// A real key press and release, delivered where the keyboard focus is.
inline void Press(Qt::Key key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, text, modifiers);
}

// Types text as key presses with the characters as their text (Cyrillic
// included, which QTest::keyClicks cannot send).
inline void Type(const QString &text)
{
    for (const QChar c : text) {
        Qt::Key key = Qt::Key_unknown;
        if (c == u' ')
            key = Qt::Key_Space;
        else if (c.unicode() < 128 && c.isLetterOrNumber())
            key = Qt::Key(c.toUpper().unicode());
        Press(key, QString(c));
    }
}
