#include "windows/PitchedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

PitchedLabel::PitchedLabel(int pitch, QWidget *parent) : QLabel(parent), pitch_(pitch)
{
    // The player's texts are never markup.
    setTextFormat(Qt::PlainText);
}

QSize PitchedLabel::sizeHint() const { return layOut(contentsRect().width()).grownBy(contentsMargins()); }

int PitchedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return layOut(width - margins.left() - margins.right()).height() + margins.top() + margins.bottom();
}

void PitchedLabel::paintEvent(QPaintEvent * /*event*/)
{
    // QLabel's own painting would lay the text out again; only its frame is kept.
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    layOut(contentsRect().width(), &painter);
}

QSize PitchedLabel::layOut(int width, QPainter *painter) const
{
    if (text().isEmpty())
        return {};
    // The first line stands where any label puts it, its ascent below the
    // top; each further line `pitch` pixels lower. Unwrapped, a line is as
    // long as its text, whatever the width.
    const QFontMetrics metrics(font());
    const QPointF origin = contentsRect().topLeft();
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    int lines = 0;
    qreal widest = 0;
    for (const QString &paragraph : text().split(u'\n')) {
        QTextLayout layout(paragraph, font(), const_cast<PitchedLabel *>(this));
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, metrics.ascent() + lines * pitch_ - line.ascent()));
            widest = std::max(widest, line.naturalTextWidth());
            ++lines;
        }
        layout.endLayout();
        if (painter)
            layout.draw(painter, origin);
    }
    return {int(std::ceil(widest)), metrics.ascent() + (lines - 1) * pitch_ + metrics.descent()};
}
