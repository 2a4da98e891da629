/*
 * Steps the whole number in an edit box by one, from the two arrow buttons or the Up and Down
 * keys, and lets assistive technology read and set it. All these changes go through setValue(),
 * which clamps the number, stores it, rewrites the box and announces it. Typing does not touch the
 * stored position: value() reads the text afresh whenever it is asked. The box learns of its
 * arrows in the SpinArrows constructor, and until then it offers no value interface.
 */
#include "windows/SpinArrows.h"

#include "dialogs/AccessibleFactory.h"
#include "dialogs/AccessibleLineEdit.h"
#include "platform/WholeNumber.h"

#include <QAccessible>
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
    // Nine digits reach at most 999999999, which fits a 32-bit int. The minus is not counted, so
    // "-123456789" still goes on to ParseInt.
    const qsizetype digits = text.size() - (text.startsWith(u'-') ? 1 : 0);
    if (digits > 9 || text.startsWith(u' ') || text.startsWith(u'+'))
        return std::nullopt;
    return ParseInt(text);
}

// The box as a spin box: its value, bounds and step are the arrows'.
class NumberBoxInterface : public AccessibleLineEdit, public QAccessibleValueInterface {
public:
    explicit NumberBoxInterface(NumberBox *box) : AccessibleLineEdit(box, QAccessible::SpinBox) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The value and bound methods below use arrows() unchecked, so the interface is offered
        // only once the box is linked.
        if (type == QAccessible::ValueInterface && arrows())
            return static_cast<QAccessibleValueInterface *>(this);
        return AccessibleLineEdit::interface_cast(type);
    }

    QVariant currentValue() const override { return arrows()->value(); }
    void setCurrentValue(const QVariant &value) override { arrows()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return arrows()->maximum(); }
    QVariant minimumValue() const override { return arrows()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    SpinArrows *arrows() const { return static_cast<NumberBox *>(lineEdit())->arrows(); }
};

QToolButton *ArrowButton(Qt::ArrowType arrow, const QString &name, const QString &box, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAccessibleName(name);
    button->setAccessibleDescription(box);
    button->setArrowType(arrow);
    // A click leaves the focus in the box, and Tab passes the arrows by.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    return button;
}

} // namespace

NumberBox::NumberBox(const QString &text, QWidget *parent) : QLineEdit(parent)
{
    // Before the first text, whose change Qt reports.
    InstallAccessibleInterface<NumberBox, NumberBoxInterface>();
    setText(text);
}

SpinArrows::SpinArrows(NumberBox *box, int min, int max, int position, QWidget *parent)
    : QWidget(parent), box_(box), min_(min), max_(max), position_(std::clamp(position, min, max))
{
    setFixedSize(kWidth, kHeight);
    const QString boxName = box_ ? box_->accessibleName() : QString();
    up_ = ArrowButton(Qt::UpArrow, QStringLiteral("Больше"), boxName, this);
    down_ = ArrowButton(Qt::DownArrow, QStringLiteral("Меньше"), boxName, this);
    // Of the 21 pixels the upper button gets 10 and the lower one the remaining 11.
    const int half = kHeight / 2;
    up_->setGeometry(0, 0, kWidth, half);
    down_->setGeometry(0, half, kWidth, kHeight - half);
    connect(up_, &QToolButton::clicked, this, &SpinArrows::stepUp);
    connect(down_, &QToolButton::clicked, this, &SpinArrows::stepDown);
    if (box_) {
        box_->arrows_ = this;
        box_->installEventFilter(this);
    }
}

void SpinArrows::stepUp() { step(+1); }
void SpinArrows::stepDown() { step(-1); }

int SpinArrows::value() const
{
    if (box_) {
        const std::optional<int> typed = BoxNumber(box_->text());
        // With bounds 1 to 20 and position 7, a typed 12 steps up to 13, but a typed 50 is passed
        // over and the step gives 8.
        if (typed && *typed >= min_ && *typed <= max_)
            return *typed;
    }
    return position_;
}

void SpinArrows::step(int delta) { setValue(value() + delta); }

void SpinArrows::setValue(int value)
{
    position_ = std::clamp(value, min_, max_);
    if (!box_)
        return;
    box_->setText(QString::number(position_));
    // Sent after the box has its new text, since currentValue() reads the number back from there.
    QAccessibleValueChangeEvent valueChanged(box_, position_);
    QAccessible::updateAccessibility(&valueChanged);
}

bool SpinArrows::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // The key is used up here, so the box does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
