#pragma once
// The drawing surface of the field: 505 x 505 pixels over a QImage, with the
// few operations the game draws with, each with the pixel rules the game's
// pictures depend on. Drawing is immediate; Clear() is the repaint that shows
// the bare field colour again. Everything drawn outside the surface is
// clipped.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>

class FieldCanvas {
public:
    static constexpr int kSize = 505;

    // The field's cells: a square of kCellSquare pixels in each block of
    // kCellPitch, the block's top row and left column left free.
    static constexpr int kCellPitch = 10;
    static constexpr int kCellSquare = 9;
    static constexpr QRect CellSquare(int column, int row)
    {
        return QRect(kCellPitch * column + 1, kCellPitch * row + 1, kCellSquare, kCellSquare);
    }

    FieldCanvas();
    // A copy shares the pixels until one of the two draws (QImage's implicit
    // sharing), so each keeps its own picture.

    // The pen: a cosmetic one-pixel pen with flat caps, so a line's start
    // pixel is drawn and its end pixel is not; it moves to where a line ends,
    // as in a QPainterPath.
    void SetPenColor(const QColor &color) { penColor_ = color.rgb(); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // The area drawn as the pen draws it one column after another, each from
    // its top down past its bottom row: every pixel in the pen colour, the pen
    // left below the last column. The game paints every cell so, many times a
    // tick, which this does without a line's setup per column (by line, the
    // drawing took 3 % more of the CPU in play).
    void DrawColumns(const QRect &area);

    // The brush: Qt::SolidPattern or Qt::DiagCrossPattern.
    void SetBrushColor(const QColor &color) { brushColor_ = color.rgb(); }
    void SetBrushStyle(Qt::BrushStyle style) { brushStyle_ = style; }

    // Font size in points, at the 96 dots per inch the game was laid out for.
    void SetFontSize(int points) { fontSize_ = points; }
    void SetFontColor(const QColor &color) { fontColor_ = color.rgb(); }

    // The text with its top-left corner at (x, y), on an opaque background of
    // the brush colour (Qt::OpaqueMode). Only the pixels that change count as
    // changed: the game draws the same text on every tick.
    void DrawText(int x, int y, const QString &text);

    // Fills the 4-connected region around (x, y) bounded by pixels of the
    // border colour (Qt has no flood fill). The diagonal-cross brush draws
    // only its hatch lines and leaves the pixels between them as they were,
    // as with Qt::TransparentMode.
    void FloodFill(int x, int y, const QColor &border);

    // The repaint: the whole surface in the field colour. Like a label that
    // paints itself, it leaves the brush solid in the field colour and the
    // font at the label's own (8 points, black); the pen keeps its colour.
    void Clear(const QColor &fieldColor);

    // The pixels as drawn. A copy is Qt's shallow one: it keeps the picture
    // of its moment, since the canvas detaches before it draws again.
    const QImage &Pixels() const { return image_; }

    // The area changed since the last TakeDirtyRect(), for partial screen updates.
    QRect TakeDirtyRect();

private:
    void MarkDirty(int left, int top, int right, int bottom)
    {
        dirtyLeft_ = std::min(dirtyLeft_, std::max(left, 0));
        dirtyTop_ = std::min(dirtyTop_, std::max(top, 0));
        dirtyRight_ = std::max(dirtyRight_, std::min(right, kSize - 1));
        dirtyBottom_ = std::max(dirtyBottom_, std::min(bottom, kSize - 1));
    }

    QImage image_;
    // The pixels, rows of kSize without padding; Bits() detaches first.
    QRgb *Bits() { return reinterpret_cast<QRgb *>(image_.bits()); }
    const QRgb *ConstBits() const { return reinterpret_cast<const QRgb *>(image_.constBits()); }
    QRgb penColor_ = qRgb(0, 0, 0);
    QRgb brushColor_ = qRgb(255, 255, 255);
    Qt::BrushStyle brushStyle_ = Qt::SolidPattern;
    int fontSize_ = 8;
    QRgb fontColor_ = qRgb(0, 0, 0);
    int penX_ = 0;
    int penY_ = 0;
    // The changed area, inclusive; empty while left > right.
    int dirtyLeft_ = kSize, dirtyTop_ = kSize, dirtyRight_ = -1, dirtyBottom_ = -1;
};
