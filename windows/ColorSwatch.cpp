#include "windows/ColorSwatch.h"

#include "dialogs/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

class ColorSwatchInterface : public QAccessibleWidget {
public:
    explicit ColorSwatchInterface(ColorSwatch *swatch) : QAccessibleWidget(swatch, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        const ColorSwatch *swatch = this->swatch();
        switch (t) {
        case QAccessible::Name: return swatch->accessibleName().isEmpty() ? swatch->text() : swatch->accessibleName();
        case QAccessible::Description: return swatch->colorText() + QStringLiteral(". ") + swatch->toolTip();
        default: return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        // The chooser is modal: it opens once the caller has had its answer.
        if (actionName == pressAction()) {
            ColorSwatch *swatch = this->swatch();
            QMetaObject::invokeMethod(swatch, [swatch] { Q_EMIT swatch->activated(); }, Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    ColorSwatch *swatch() const { return static_cast<ColorSwatch *>(widget()); }
};

} // namespace

ColorSwatch::ColorSwatch(const QString &caption, QWidget *parent) : QLabel(parent)
{
    InstallAccessibleInterface<ColorSwatch, ColorSwatchInterface>();
    setText(caption);
    setAutoFillBackground(true);
    // Tab reaches it; a click opens the chooser without taking the focus.
    setFocusPolicy(Qt::TabFocus);
}

void ColorSwatch::setColor(const QColor &color)
{
    if (color == color_)
        return;
    color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QString ColorSwatch::colorText() const
{
    return QStringLiteral("Красный %1, зелёный %2, синий %3").arg(color_.red()).arg(color_.green()).arg(color_.blue());
}

void ColorSwatch::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Q_EMIT activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT activated();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ColorSwatch::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The caption as a plain label draws it: a label that takes the focus
    // would lay it out as a document instead, a pixel apart.
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextForceLeftToRight, palette(), isEnabled(),
                          text(), foregroundRole());
    if (!hasFocus())
        return;
    // A dotted frame just inside the edge, in black or white, whichever
    // stands out on the colour as the eye sees it.
    painter.setPen(QPen(qGray(color_.rgb()) < 128 ? Qt::white : Qt::black, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
