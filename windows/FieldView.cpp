#include "windows/FieldView.h"

#include "platform/FieldCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

FieldView::FieldView(const FieldCanvas &canvas, QWidget *parent) : QWidget(parent), canvas_(canvas)
{
    setGeometry(0, 0, FieldCanvas::kSize, FieldCanvas::kSize);
    setFocusPolicy(Qt::NoFocus);
    // Every pixel comes from the canvas; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FieldView::showChanged(const QRect &area) { update(area); }

void FieldView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // One canvas pixel becomes whole device pixels, never a blend of its
    // neighbours, whatever the screen's scale.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect() & QRect(0, 0, FieldCanvas::kSize, FieldCanvas::kSize);
    canvas_.DrawTo(painter, area.topLeft(), area);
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
