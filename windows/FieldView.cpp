#include "windows/FieldView.h"

#include "dialogs/AccessibleFactory.h"
#include "platform/FieldCanvas.h"
#include "utils/DialogLayout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace {

class FieldInterface : public QAccessibleWidget {
public:
    explicit FieldInterface(FieldView *field) : QAccessibleWidget(field, QAccessible::Canvas) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return QStringLiteral("Игровое поле");
        case QAccessible::Description: return field()->spokenDescription();
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.focused = field()->spokenFocus();
        return state;
    }

private:
    FieldView *field() const { return static_cast<FieldView *>(widget()); }
};

} // namespace

FieldView::FieldView(const FieldCanvas &canvas, QWidget *parent) : QWidget(parent), canvas_(canvas)
{
    InstallAccessibleInterface<FieldView, FieldInterface>();
    setGeometry(0, 0, FieldCanvas::kSize, FieldCanvas::kSize);
    setFocusPolicy(Qt::NoFocus);
    // Every pixel comes from the canvas; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString FieldView::spokenDescription() const
{
    QStringList parts;
    for (const QString &text : {statusText_, scoreText_})
        if (!text.isEmpty())
            parts << text;
    return parts.join(u'\n');
}

bool FieldView::spokenFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    return isVisible() && isActiveWindow() && (!focus || focus == window());
}

void FieldView::showChanged(const QRect &area)
{
    // Painted at once, with whatever else of the window waits to be painted:
    // the game tells a change at the end of its step, and a repaint left to
    // the event loop would cost a round of its own on every tick (some 19 %
    // of the CPU in play).
    repaint(area);
}

void FieldView::setStatusText(const QString &text)
{
    if (text == statusText_)
        return;
    statusText_ = text;
    tellDescription();
}

void FieldView::setScoreText(const QString &text)
{
    if (text == scoreText_)
        return;
    scoreText_ = text;
    tellDescription();
}

void FieldView::tellDescription()
{
    // A screen reader says the new description of the field it has in focus,
    // and reads the field anew with it.
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The game tells its texts one by one at the end of a step; a change of
    // the game's state is announced once the step is over, as one message.
    if (!std::exchange(announcing_, true))
        QMetaObject::invokeMethod(this, &FieldView::announceChanges, Qt::QueuedConnection);
#endif
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
namespace {

// The lines of `now` that differ from those of `before`, or all of them when
// the number of lines changed: a new score alone, a result whole.
QString ChangedLines(const QString &before, const QString &now)
{
    const QStringList old = before.split(u'\n');
    const QStringList lines = now.split(u'\n');
    if (old.size() != lines.size())
        return lines.join(u'\n');
    QStringList changed;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i] != old[i])
            changed << lines[i];
    return changed.join(u'\n');
}

} // namespace

void FieldView::announceChanges()
{
    announcing_ = false;
    // The status line changes with the game's state: a new game, the pause,
    // a loss or a won tour, each the answer to a key or the end of play. That
    // is said at once, cutting off the description's reading, with the
    // score's lines that changed (a result whole). A score alone, which
    // changes with every cube, is left to the description's reading.
    const bool stateChanged = statusText_ != announcedStatus_;
    QStringList parts;
    if (stateChanged)
        parts << ChangedLines(announcedScore_, scoreText_) << statusText_;
    announcedScore_ = scoreText_;
    announcedStatus_ = statusText_;
    parts.removeAll(QString());
    // Only the window the player is in speaks: not before it is shown, nor
    // behind a dialog, whose own reading it would cut off.
    if (parts.isEmpty() || !isVisible() || !isActiveWindow())
        return;
    QAccessibleAnnouncementEvent event(this, parts.join(u'\n'));
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
}
#endif

bool FieldView::event(QEvent *event)
{
    // The window is announced as it becomes active; the field is told as the
    // focus once that is done.
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (spokenFocus()) {
                    QAccessibleEvent focus(this, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
    return QWidget::event(event);
}

void FieldView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // One canvas pixel becomes whole device pixels, never a blend of its
    // neighbours, whatever the screen's scale.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect() & QRect(0, 0, FieldCanvas::kSize, FieldCanvas::kSize);
    painter.drawImage(area.topLeft(), canvas_.Pixels(), area);
}

void FieldView::mousePressEvent(QMouseEvent *event)
{
    // Taking the press makes the release come here as well.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void FieldView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
