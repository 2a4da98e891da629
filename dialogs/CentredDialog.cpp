#include "dialogs/CentredDialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

namespace {

QPoint CentredFrameOrigin(const QWidget *window, QSize frame)
{
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect rect(QPoint(), frame);
    if (screen)
        rect.moveCenter(screen->availableGeometry().center());
    return rect.topLeft();
}

// A window manager frames a window as it is shown, and only then does the
// toolkit learn how thick the frame is: a window centred before that is
// centred for its bare size, and its frame lies off the centre by half the
// frame. The window is centred once more, when it is painted, moved or
// activated, for each new frame that the window system tells of, until its
// frame is seen in the centre. The frames before the last one vary: on X,
// KWin shows a new window in a frame one pixel wide first (its margins come
// out negative) and grows it a moment later; mutter 48, whose frames are
// drawn by a process of its own, reports the window minimised for a moment
// while its frame is made, and until the frame's extents are published the
// toolkit measures the frame window, shadows and all.
class CentreWhenFramed : public QObject {
public:
    explicit CentreWhenFramed(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        const QEvent::Type type = event->type();
        // Hidden by the program: its next showing centres it anew. A hide
        // that the window system tells of (minimised) is no end.
        if (type == QEvent::Hide && !event->spontaneous()) {
            stop(window);
            return false;
        }
        if ((type != QEvent::Paint && type != QEvent::Move && type != QEvent::WindowActivate) || !window->isVisible())
            return false;
        // The window system's own word on the frame: the widget's copy of it
        // may have been taken before the window was framed.
        QWindow *handle = window->windowHandle();
        const QMargins frame = handle ? handle->frameMargins() : QMargins();
        if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
            return false;
        const QPoint centred = CentredFrameOrigin(window, window->size().grownBy(frame));
        if (handle->framePosition() == centred) {
            stop(window);
            return false;
        }
        // Asked once for each frame: a window manager that keeps the window
        // elsewhere is not asked again and again.
        if (frame != centredFor_) {
            centredFor_ = frame;
            handle->setFramePosition(centred);
        }
        return false;
    }

private:
    void stop(QWidget *window)
    {
        window->removeEventFilter(this);
        deleteLater();
    }

    QMargins centredFor_;
};

} // namespace

void CentreOnScreen(QWidget *window)
{
    window->move(CentredFrameOrigin(window, window->frameGeometry().size()));
    // A frame that is known already counts; on a display without a window
    // manager, or where the compositor places windows, none comes.
    if (window->frameGeometry().size() == window->size())
        new CentreWhenFramed(window);
}

CentredDialog::CentredDialog(QWidget *parent, Qt::WindowFlags frame) : QDialog(parent, frame) {}

void CentredDialog::showEvent(QShowEvent *event)
{
    // Not over the owner, where Qt would put it, and again at every opening.
    if (!event->spontaneous()) {
        // GNOME attaches a modal dialog that names its owner window to that
        // owner, over its middle, wherever the program puts it. On X the
        // dialog names only the program's window group instead, which keeps it
        // above the program's windows; the owner still waits for it. Wayland
        // compositors place windows themselves, and float a dialog with an owner.
        if (QWindow *handle = windowHandle(); handle && QGuiApplication::platformName() == u"xcb")
            handle->setTransientParent(nullptr);
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void CentredDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
