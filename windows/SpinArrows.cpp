#include "windows/SpinArrows.h"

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
std::optional<int> BoxNumber(const QString &text)
{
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

SpinArrows::SpinArrows(QLineEdit *box, int min, int max, int position, QWidget *parent)
    : QWidget(parent), box_(box), min_(min), max_(max), position_(std::clamp(position, min, max))
{
    setFixedSize(kWidth, kHeight);
    up_ = ArrowButton(Qt::UpArrow, this);
    down_ = ArrowButton(Qt::DownArrow, this);
    const int half = kHeight / 2;
    up_->setGeometry(0, 0, kWidth, half);
    down_->setGeometry(0, half, kWidth, kHeight - half);
    connect(up_, &QToolButton::clicked, this, &SpinArrows::stepUp);
    connect(down_, &QToolButton::clicked, this, &SpinArrows::stepDown);
    if (box_)
        box_->installEventFilter(this);
}

void SpinArrows::stepUp() { step(+1); }
void SpinArrows::stepDown() { step(-1); }

void SpinArrows::step(int delta)
{
    // A number typed in range is where the step starts; otherwise the last
    // position the arrows reached.
    if (box_) {
        const std::optional<int> typed = BoxNumber(box_->text());
        if (typed && *typed >= min_ && *typed <= max_)
            position_ = *typed;
    }
    position_ = std::clamp(position_ + delta, min_, max_);
    if (box_)
        box_->setText(QString::number(position_));
}

bool SpinArrows::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
