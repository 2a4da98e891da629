/*
 * A pair of arrow buttons that steps a number held in a line edit. Arrow clicks and the Up and
 * Down keys caught by the event filter all end in Step, which moves by one inside the range and
 * writes the result back. The stored position changes only in a step, so text typed since then
 * does not show in Position().
 */
#include "windows/UpDown.h"

#include "platform/Format.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <optional>

namespace {

// The edit box's text as a number: an optional minus and at most nine
// decimal digits, nothing before them.
std::optional<int> BuddyNumber(const QString &text)
{
    // The minus is not counted: "-123456789" passes, and nine digits always fit an int.
    const qsizetype digits = text.size() - (text.startsWith(u'-') ? 1 : 0);
    if (digits > 9 || text.startsWith(u' ') || text.startsWith(u'+'))
        return std::nullopt;
    return ParseInt(text);
}

QToolButton *ArrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    return button;
}

} // namespace

UpDown::UpDown(QLineEdit *buddy, int min, int max, int position, QWidget *parent)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max), position_(std::clamp(position, min, max))
{
    setFixedSize(kWidth, kHeight);
    up_ = ArrowButton(Qt::UpArrow, this);
    down_ = ArrowButton(Qt::DownArrow, this);
    const int half = kHeight / 2;
    up_->setGeometry(0, 0, kWidth, half);
    // With a height of 21 the upper arrow gets 10 pixels and the lower one 11.
    down_->setGeometry(0, half, kWidth, kHeight - half);
    connect(up_, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::StepDown);
    if (buddy_)
        buddy_->installEventFilter(this);
}

void UpDown::StepUp() { Step(+1); }
void UpDown::StepDown() { Step(-1); }

void UpDown::Step(int delta)
{
    // A number typed in range is where the step starts; otherwise the last
    // position the arrows reached.
    if (buddy_) {
        const std::optional<int> typed = BuddyNumber(buddy_->text());
        // In a range of 1 to 30 with position 5, a typed "12" steps up to 13, while "99" is
        // ignored and gives 6.
        if (typed && *typed >= min_ && *typed <= max_)
            position_ = *typed;
    }
    position_ = std::clamp(position_ + delta, min_, max_);
    if (buddy_)
        buddy_->setText(QString::number(position_));
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // True keeps the key from the edit box itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
