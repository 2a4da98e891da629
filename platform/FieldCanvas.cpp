#include "platform/FieldCanvas.h"

#include "platform/WindowFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/mman.h>

namespace {

// The hatch of the diagonal-cross brush, 8 x 8, aligned to the surface's origin.
bool OnDiagCross(int x, int y) { return ((x - y) & 7) == 0 || ((x + y) & 7) == 7; }

// The windows' face, its points taken at the 96 dots per inch that the
// layout of the field assumes.
QFont CanvasFont(int points) { return WindowFont(std::max(1, (points * 96 + 36) / 72)); }

constexpr size_t HugePage = size_t(2) << 20;
constexpr int BytesPerLine = FieldCanvas::kSize * int(sizeof(QRgb));
static_assert(size_t(BytesPerLine) * FieldCanvas::kSize <= HugePage);

// A fresh surface's megabyte is written whole before the name prompt, and
// every page of fresh memory costs a fault when it is first written (in a
// virtual machine, several milliseconds for the 256 of them). The pixels lie
// on one huge page where the system hands one out, which costs one fault
// (the name prompt maps some 3 % sooner in a desktop session).
QImage NewSurface()
{
    // Twice the page, so that an aligned page lies inside; the rest is given back.
    void *area = ::mmap(nullptr, 2 * HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return QImage(FieldCanvas::kSize, FieldCanvas::kSize, QImage::Format_RGB32);
    const auto start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
    if (aligned > start)
        ::munmap(area, aligned - start);
    ::munmap(reinterpret_cast<void *>(aligned + HugePage), start + 2 * HugePage - aligned - HugePage);
    auto *pixels = reinterpret_cast<uchar *>(aligned);
    ::madvise(pixels, HugePage, MADV_HUGEPAGE); // a hint: ordinary pages serve as well
    return QImage(
        pixels, FieldCanvas::kSize, FieldCanvas::kSize, BytesPerLine, QImage::Format_RGB32,
        [](void *bits) { ::munmap(bits, HugePage); }, pixels);
}

// Whether every pixel of `height` rows of `width` pixels, kSize apart, is
// rgb. The game has thousands of pixels checked so on every tick, most of
// them in cells, whose rows are read two pixels at a time without a loop.
template <int Width>
bool RowsOfColor(const QRgb *rows, int width, int height, QRgb rgb)
{
    const int w = Width > 0 ? Width : width;
    const std::uint64_t two = std::uint64_t(rgb) << 32 | rgb;
    std::uint64_t differs = 0;
    for (int y = 0; y < height; ++y, rows += FieldCanvas::kSize) {
        int x = 0;
        for (; x + 2 <= w; x += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, rows + x, sizeof pair);
            differs |= pair ^ two;
        }
        if (x < w)
            differs |= rows[x] ^ rgb;
    }
    return differs == 0;
}

bool AllOfColor(const QRgb *rows, int width, int height, QRgb rgb)
{
    if (width == FieldCanvas::kCellSquare)
        return RowsOfColor<FieldCanvas::kCellSquare>(rows, width, height, rgb);
    if (width == 1) { // a column, one pixel a row
        QRgb differs = 0;
        for (int y = 0; y < height; ++y)
            differs |= rows[y * FieldCanvas::kSize] ^ rgb;
        return differs == 0;
    }
    return RowsOfColor<0>(rows, width, height, rgb);
}

} // namespace

FieldCanvas::FieldCanvas() : image_(NewSurface())
{
    image_.fill(Qt::white);
    MarkDirty(0, 0, kSize - 1, kSize - 1);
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
    const QRgb rgb = penColor_;
    // Only pixels that change count as changed: the game redraws its frame
    // and bottom row on every tick, mostly with the pixels they already have,
    // and repainting them all would take 2.4 times the CPU in play.
    if (dx == 0) { // the common case: the columns of a cell
        if (x0 < 0 || x0 >= kSize)
            return;
        // Rows y0 up to y, end row left out, clipped to the surface.
        const int first = std::max(0, y > y0 ? y0 : y + 1);
        const int last = std::min(kSize - 1, y > y0 ? y - 1 : y0);
        QRgb *column = Bits() + x0;
        if (first > last || AllOfColor(column + first * kSize, 1, last - first + 1, rgb))
            return;
        int top = kSize, bottom = -1;
        for (int yy = first; yy <= last; ++yy)
            if (column[yy * kSize] != rgb) {
                column[yy * kSize] = rgb;
                top = std::min(top, yy);
                bottom = yy;
            }
        MarkDirty(x0, top, x0, bottom);
        return;
    }
    if (dy == 0) { // the frame's top and bottom
        if (y0 < 0 || y0 >= kSize)
            return;
        const int first = std::max(0, x > x0 ? x0 : x + 1);
        const int last = std::min(kSize - 1, x > x0 ? x - 1 : x0);
        QRgb *row = Bits() + y0 * kSize;
        if (first > last || AllOfColor(row + first, last - first + 1, 1, rgb))
            return;
        int left = kSize, right = -1;
        for (int xx = first; xx <= last; ++xx)
            if (row[xx] != rgb) {
                row[xx] = rgb;
                left = std::min(left, xx);
                right = xx;
            }
        MarkDirty(left, y0, right, y0);
        return;
    }
    MarkDirty(std::min(x0, x), std::min(y0, y), std::max(x0, x), std::max(y0, y));
    // Bresenham, end pixel left out.
    QRgb *bits = Bits();
    const int sx = x > x0 ? 1 : -1, sy = y > y0 ? 1 : -1;
    int err = dx - dy, cx = x0, cy = y0;
    while (cx != x || cy != y) {
        if (cx >= 0 && cy >= 0 && cx < kSize && cy < kSize)
            bits[cy * kSize + cx] = rgb;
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
}

void FieldCanvas::DrawColumns(const QRect &area)
{
    if (area.isEmpty())
        return;
    penX_ = area.right();
    penY_ = area.bottom() + 1;
    const int left = std::max(area.left(), 0), right = std::min(area.right(), kSize - 1);
    const int first = std::max(area.top(), 0), last = std::min(area.bottom(), kSize - 1);
    if (left > right || first > last)
        return;
    const QRgb rgb = penColor_;
    // Mostly every pixel has the colour already: the game paints its bottom
    // row again on every tick. Read row by row, that is soon known.
    if (AllOfColor(ConstBits() + first * kSize + left, right - left + 1, last - first + 1, rgb))
        return;
    for (int x = left; x <= right; ++x) {
        QRgb *column = Bits() + x;
        int top = kSize, bottom = -1;
        for (int y = first; y <= last; ++y)
            if (column[y * kSize] != rgb) {
                column[y * kSize] = rgb;
                top = std::min(top, y);
                bottom = y;
            }
        // Column by column, as the lines would mark them.
        if (bottom >= 0)
            MarkDirty(x, top, x, bottom);
    }
}

void FieldCanvas::DrawText(int x, int y, const QString &text)
{
    const QFont font = CanvasFont(fontSize_);
    const QFontMetrics metrics(font);
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    // Glyphs may reach past the box (accents above, slanted letters); the
    // area looked at covers them too.
    const QRect ink = metrics.boundingRect(text).translated(x, y + metrics.ascent()).adjusted(-1, -1, 1, 1);
    const QRect shown = (box | ink) & image_.rect();
    const QImage before = image_.copy(shown);
    QPainter painter(&image_);
    painter.fillRect(box, QColor(brushColor_));
    painter.setFont(font);
    painter.setPen(QColor(fontColor_));
    painter.drawText(x, y + metrics.ascent(), text);
    painter.end();

    // Only the pixels that changed count as changed: the glyphs' soft edges
    // outside the box darken a little more with each drawing until they stay.
    int left = kSize, top = kSize, right = -1, bottom = -1;
    for (int row = 0; row < before.height(); ++row) {
        const auto *old = reinterpret_cast<const QRgb *>(before.constScanLine(row));
        const QRgb *now = ConstBits() + (shown.top() + row) * kSize + shown.left();
        for (int col = 0; col < before.width(); ++col)
            if (old[col] != now[col]) {
                left = std::min(left, shown.left() + col);
                right = std::max(right, shown.left() + col);
                top = std::min(top, shown.top() + row);
                bottom = shown.top() + row;
            }
    }
    if (right >= 0)
        MarkDirty(left, top, right, bottom);
}

void FieldCanvas::FloodFill(int x, int y, const QColor &border)
{
    const QRgb borderRgb = border.rgb() & RGB_MASK;
    if (x < 0 || y < 0 || x >= kSize || y >= kSize || (ConstBits()[y * kSize + x] & RGB_MASK) == borderRgb)
        return;
    const QRgb brushRgb = brushColor_;
    const bool hatch = brushStyle_ == Qt::DiagCrossPattern;
    std::vector<bool> visited(size_t(kSize) * kSize);
    std::vector<int> stack;
    std::vector<int> region;
    stack.push_back(y * kSize + x);
    visited[size_t(y) * kSize + x] = true;
    const QRgb *bits = ConstBits();
    // The region is found first and painted afterwards, so a solid fill in a
    // colour of the region cannot leak or stop early.
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        region.push_back(at);
        const int px = at % kSize, py = at / kSize;
        const auto visit = [&](int nx, int ny) {
            const int i = ny * kSize + nx;
            if (visited[size_t(i)] || (bits[i] & RGB_MASK) == borderRgb)
                return;
            visited[size_t(i)] = true;
            stack.push_back(i);
        };
        if (px + 1 < kSize)
            visit(px + 1, py);
        if (px > 0)
            visit(px - 1, py);
        if (py + 1 < kSize)
            visit(px, py + 1);
        if (py > 0)
            visit(px, py - 1);
    }
    QRgb *out = Bits();
    int left = kSize, top = kSize, right = -1, bottom = -1;
    for (const int at : region) {
        const int px = at % kSize, py = at / kSize;
        if ((!hatch || OnDiagCross(px, py)) && out[at] != brushRgb) {
            out[at] = brushRgb;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    }
    if (right >= 0)
        MarkDirty(left, top, right, bottom);
}

void FieldCanvas::Clear(const QColor &fieldColor)
{
    image_.fill(fieldColor);
    fontSize_ = 8;
    fontColor_ = qRgb(0, 0, 0);
    brushColor_ = fieldColor.rgb();
    brushStyle_ = Qt::SolidPattern;
    MarkDirty(0, 0, kSize - 1, kSize - 1);
}

QRect FieldCanvas::TakeDirtyRect()
{
    QRect r;
    if (dirtyLeft_ <= dirtyRight_ && dirtyTop_ <= dirtyBottom_)
        r = QRect(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_));
    dirtyLeft_ = dirtyTop_ = kSize;
    dirtyRight_ = dirtyBottom_ = -1;
    return r;
}
