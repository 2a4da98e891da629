#pragma once
// The one driver of the widget tests for windows that run a loop of their
// own (dialogs, message boxes, the name prompt), with real key events.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The watches that OnWindow leaves running carry this name.
inline const QString ModalWatchName = QStringLiteral("modal-watch");

// Runs `drive` on the window that `find` gives, from inside the window's own
// loop, as soon as it is up (looked for every 10 ms, for 5 s at most).
// Whatever happens in `drive`, a window it left open is then closed, so a
// failed check ends the test instead of hanging it.
template <typename W>
void OnWindow(std::function<W *()> find, std::function<void(W *)> drive)
{
    auto *watch = new QTimer(qApp);
    watch->setObjectName(ModalWatchName);
    auto triesLeft = std::make_shared<int>(500);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, triesLeft, find, drive] {
        W *w = find();
        if (!w || !w->isVisible()) {
            if (--*triesLeft == 0)
                watch->deleteLater();
            return;
        }
        watch->stop();
        watch->deleteLater();
        QDialog *dialog = w; // done() is public on every dialog
        if (!QTest::qWaitForWindowActive(w)) {
            dialog->done(-1);
            QFAIL("the window never became active");
        }
        drive(w);
        if (dialog->isVisible())
            dialog->done(-1);
    });
    watch->start(10);
}

// The modal window of type W.
template <typename W>
void OnModal(std::function<void(W *)> drive)
{
    OnWindow<W>([] { return qobject_cast<W *>(QApplication::activeModalWidget()); }, std::move(drive));
}

// A shown window of type W, modal or not.
template <typename W>
void OnShown(std::function<void(W *)> drive)
{
    OnWindow<W>(
        [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<W *>(window); w && w->isVisible())
                    return w;
            return static_cast<W *>(nullptr);
        },
        std::move(drive));
}

// Ends the watches that saw no window, so that none acts in the next test
// (for a test's cleanup()).
inline void StopModalWatches()
{
    for (QTimer *watch : qApp->findChildren<QTimer *>(ModalWatchName, Qt::FindDirectChildrenOnly))
        delete watch;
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
