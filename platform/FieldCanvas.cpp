#include "platform/FieldCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>
#include <vector>

namespace {

QRgb ToRgb(TColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// The hatch of the diagonal-cross brush, 8 x 8, aligned to the surface's origin.
bool OnDiagCross(int x, int y) { return ((x - y) & 7) == 0 || ((x + y) & 7) == 7; }

QFont CanvasFont(int points)
{
    // The field's face; where it is missing, the system's sans face.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Points at 96 dots per inch, as the layout of the field assumes.
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    return font;
}

} // namespace

FieldCanvas::FieldCanvas()
    : image_(kSize, kSize, QImage::Format_RGB32)
{
    image_.fill(ToRgb(clWhite));
    dirty_ = image_.rect();
}

void FieldCanvas::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return;
    reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = ToRgb(color);
}

TColor FieldCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return clWhite;
    const QRgb p = reinterpret_cast<const QRgb *>(image_.constScanLine(y))[x];
    return ColorFromRgb(qRed(p), qGreen(p), qBlue(p));
}

void FieldCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void FieldCanvas::LineTo(int x, int y)
{
    const int x0 = penX_, y0 = penY_;
    penX_ = x;
    penY_ = y;
    const int dx = std::abs(x - x0), dy = std::abs(y - y0);
    if (dx == 0 && dy == 0)
        return;
    const QRgb rgb = ToRgb(penColor_);
    if (dx == 0) { // the common case: the columns of a cell
        const int step = y > y0 ? 1 : -1;
        if (x0 < 0 || x0 >= kSize)
            return;
        for (int yy = y0; yy != y; yy += step)
            if (yy >= 0 && yy < kSize)
                reinterpret_cast<QRgb *>(image_.scanLine(yy))[x0] = rgb;
        MarkDirty(QRect(QPoint(x0, std::min(y0, y)), QPoint(x0, std::max(y0, y))));
        return;
    }
    // Bresenham, end pixel left out.
    const int sx = x > x0 ? 1 : -1, sy = y > y0 ? 1 : -1;
    int err = dx - dy, cx = x0, cy = y0;
    while (cx != x || cy != y) {
        SetPixel(cx, cy, penColor_);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            cx += sx;
        }
        if (e2 < dx) {
            err += dx;
            cy += sy;
        }
    }
    MarkDirty(QRect(QPoint(std::min(x0, x), std::min(y0, y)), QPoint(std::max(x0, x), std::max(y0, y))));
}

void FieldCanvas::TextOut(int x, int y, const QString &text)
{
    const QFont font = CanvasFont(fontSize_);
    const QFontMetrics metrics(font);
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    QPainter painter(&image_);
    painter.fillRect(box, ToQColor(brushColor_));
    painter.setFont(font);
    painter.setPen(ToQColor(fontColor_));
    painter.drawText(x, y + metrics.ascent(), text);
    MarkDirty(box & image_.rect());
}

void FieldCanvas::FloodFill(int x, int y, TColor border)
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize || Pixel(x, y) == border)
        return;
    const QRgb borderRgb = ToRgb(border);
    const QRgb brushRgb = ToRgb(brushColor_);
    const bool hatch = brushStyle_ == BrushStyle::DiagCross;
    std::vector<unsigned char> seen(size_t(kSize) * kSize, 0);
    std::vector<int> stack{y * kSize + x};
    seen[size_t(y) * kSize + x] = 1;
    // The region is found first and painted afterwards, so a solid fill in a
    // colour of the region cannot leak or stop early.
    std::vector<int> region;
    auto pixel = [this](int px, int py) { return reinterpret_cast<const QRgb *>(image_.constScanLine(py))[px]; };
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        region.push_back(at);
        const int px = at % kSize, py = at / kSize;
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto &n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= kSize || n[1] >= kSize)
                continue;
            const size_t i = size_t(n[1]) * kSize + n[0];
            if (seen[i] || (pixel(n[0], n[1]) & 0xFFFFFF) == (borderRgb & 0xFFFFFF))
                continue;
            seen[i] = 1;
            stack.push_back(int(i));
        }
    }
    QRect bounds;
    for (const int at : region) {
        const int px = at % kSize, py = at / kSize;
        if (!hatch || OnDiagCross(px, py))
            reinterpret_cast<QRgb *>(image_.scanLine(py))[px] = brushRgb;
        bounds |= QRect(px, py, 1, 1);
    }
    MarkDirty(bounds);
}

void FieldCanvas::Clear(TColor fieldColor)
{
    image_.fill(ToRgb(fieldColor));
    fontSize_ = 8;
    fontColor_ = clBlack;
    brushColor_ = fieldColor;
    brushStyle_ = BrushStyle::Solid;
    dirty_ = image_.rect();
}

QRect FieldCanvas::TakeDirtyRect()
{
    const QRect r = dirty_;
    dirty_ = QRect();
    return r;
}
