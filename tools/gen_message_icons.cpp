// Draws the four 32 x 32 message icons and writes them as BgrColor tables,
// column by column, to resources/MessageIconTables.inc. Run by hand after a
// change of the drawing:  gen_message_icons <source dir>/resources/MessageIconTables.inc
//
// Shapes are drawn antialiased on a transparent image; a pixel the shapes do
// not reach becomes pure white (the transparent colour of the box), edge
// pixels are mixed with the dialog's grey so they blend into it, and every
// pure white inside a shape is moved to a near-white so it stays visible.
#include "platform/Color.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <array>
#include <cstdio>

namespace {

constexpr int N = 32;
constexpr BgrColor Surround = 0xFFFFFF;
// One unit away from Surround: the eye sees white, but a comparison with the transparent colour
// fails, so the pixel is drawn.
constexpr BgrColor NearWhite = 0xFFFFFE;
const QColor EdgeMatte(240, 240, 240);
// Alpha 23 still becomes surround, 24 is already mixed with the grey.
constexpr int CoverageThreshold = 24; // below this alpha a pixel is surround

// Takes red from the high byte: 0xF23A26 gives 242, 58, 38.
QColor Rgb(int hex) { return QColor((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF); }

// Painted from back to front: disc, gloss, cross. The gloss has to come before the cross, or it
// would lie over the strokes.
void DrawError(QPainter &p)
{
    const QPointF c(16.0, 16.0);
    const double r = 14.5;
    // The focal point lies up and left of the gradient's centre, which puts the brightest spot
    // there and the darkest red at the lower right.
    QRadialGradient body(QPointF(13.0, 12.0), 20.0, QPointF(10.0, 8.5));
    body.setColorAt(0.0, Rgb(0xFFA090));
    body.setColorAt(0.30, Rgb(0xF23A26));
    body.setColorAt(0.70, Rgb(0xC80A05));
    body.setColorAt(1.0, Rgb(0x6E0000));
    p.setPen(QPen(Rgb(0x7A0000), 1.0));
    p.setBrush(body);
    // Radius 14.5 and half of the 1.0 pen reach 15 from the centre at 16, so the disc spans 1 to
    // 31 and is not cut off by the image.
    p.drawEllipse(c, r, r);

    // The gloss: a soft white cap over the upper half.
    QLinearGradient gloss(QPointF(0, 2.5), QPointF(0, 15.0));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 170));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(6.0, 3.0, 20.0, 12.5));

    QPen cross(Rgb(0xFFFFFE), 3.6, Qt::SolidLine, Qt::FlatCap);
    p.setPen(cross);
    p.drawLine(QPointF(10.2, 10.2), QPointF(21.8, 21.8));
    p.drawLine(QPointF(21.8, 10.2), QPointF(10.2, 21.8));
}

// The offset moves the whole outline, so the shadow and the body keep the same shape: with 2.2 and
// 2.0 the tip goes from (16, 2) to (18.2, 4).
QPainterPath Triangle(double dx, double dy)
{
    QPainterPath t;
    t.moveTo(16.0 + dx, 2.0 + dy);
    t.lineTo(29.5 + dx, 27.0 + dy);
    t.lineTo(2.5 + dx, 27.0 + dy);
    t.closeSubpath();
    return t;
}

void DrawWarning(QPainter &p)
{
    // The shadow first: the same triangle, shifted right and down.
    p.setPen(QPen(Rgb(0x1E2A78), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Rgb(0x1E2A78));
    p.drawPath(Triangle(2.2, 2.0));

    QLinearGradient body(QPointF(0, 2.0), QPointF(0, 27.0));
    body.setColorAt(0.0, Rgb(0xFFF7A0));
    body.setColorAt(0.45, Rgb(0xFFE030));
    body.setColorAt(1.0, Rgb(0xF2B800));
    p.setPen(QPen(Rgb(0x9C6C00), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(body);
    p.drawPath(Triangle(0, 0));

    // The exclamation mark: a tapering bar and a dot.
    QPainterPath bar;
    // The bar narrows from 3.6 wide at the top to 1.4 at the foot.
    bar.moveTo(14.2, 9.0);
    bar.lineTo(17.8, 9.0);
    bar.lineTo(16.7, 19.5);
    bar.lineTo(15.3, 19.5);
    bar.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(bar);
    p.drawEllipse(QPointF(16.0, 23.0), 1.8, 1.8);
}

QPainterPath Bubble()
{
    QPainterPath circle;
    circle.addEllipse(QPointF(16.0, 14.0), 13.0, 12.5);
    QPainterPath tail;
    // The tail begins at height 24, inside the ellipse, which reaches down to 26.5. The overlap
    // lets the union become one outline, with no pen line across the joint.
    tail.moveTo(12.5, 24.0);
    tail.lineTo(19.0, 24.0);
    tail.lineTo(14.5, 30.5);
    tail.closeSubpath();
    return circle.united(tail).simplified();
}

void DrawBubble(QPainter &p)
{
    // Pure white at the focal point is allowed here: Render moves it to NearWhite, except in the
    // question's highlight.
    QRadialGradient body(QPointF(12.0, 9.0), 21.0, QPointF(10.0, 6.0));
    body.setColorAt(0.0, Rgb(0xFFFFFF));
    body.setColorAt(0.40, Rgb(0xEEF3FC));
    body.setColorAt(1.0, Rgb(0xAFC6EA));
    p.setPen(QPen(Rgb(0x566E92), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(body);
    p.drawPath(Bubble());
}

const QColor InkBlue = Rgb(0x15358C);

void DrawInformation(QPainter &p)
{
    // The bubble is opaque, so it has to be painted before the letter. It leaves its own pen and
    // brush set, hence the new ones.
    DrawBubble(p);
    p.setPen(Qt::NoPen);
    p.setBrush(InkBlue);
    p.drawEllipse(QPointF(16.0, 7.6), 2.1, 2.1);
    QPainterPath stem;
    stem.moveTo(13.0, 11.2); // top serif, to the left
    stem.lineTo(17.6, 11.2);
    stem.lineTo(17.6, 19.6);
    stem.lineTo(19.0, 19.6); // foot
    stem.lineTo(19.0, 21.4);
    stem.lineTo(13.0, 21.4);
    stem.lineTo(13.0, 19.6);
    stem.lineTo(14.4, 19.6);
    stem.lineTo(14.4, 12.8);
    stem.lineTo(13.0, 12.8);
    stem.closeSubpath();
    p.drawPath(stem);
}

void DrawQuestion(QPainter &p)
{
    DrawBubble(p);
    QPainterPath hook;
    const QRectF arc(11.6, 5.2, 8.8, 8.4);
    // Moves to the start of the arc first; otherwise arcTo would draw a line to it from the path's
    // origin.
    hook.arcMoveTo(arc, 165);
    // Angles run counterclockwise from three o'clock, so a sweep of -245 from 165 goes clockwise
    // from the left over the top and ends at -80, just right of the bottom. From there the curve
    // bends into the stem.
    hook.arcTo(arc, 165, -245);
    hook.quadTo(QPointF(16.0, 15.0), QPointF(16.0, 17.6));
    hook.lineTo(16.0, 18.6);
    p.setPen(QPen(InkBlue, 2.9, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    // The hook is a stroke alone; a brush would fill the area the open curve encloses.
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(InkBlue);
    // The dot's top is at 20.6 and the stem ends at 18.6, which leaves a gap of two pixels.
    p.drawEllipse(QPointF(16.0, 22.4), 1.8, 1.8);
}

// The pure white highlight of the question bubble, near its top.
bool IsHighlight(int kind, int x, int y)
{
    return kind == 3 && ((y == 4 && x >= 9 && x <= 11) || (y == 5 && x >= 8 && x <= 10));
}

std::array<BgrColor, N * N> Render(int kind)
{
    QImage img(N, N, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        switch (kind) {
        case 0: DrawError(p); break;
        case 1: DrawWarning(p); break;
        case 2: DrawInformation(p); break;
        default: DrawQuestion(p); break;
        }
    }
    std::array<BgrColor, N * N> table{};
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            const QColor c = QColor::fromRgba(img.pixel(i, j));
            BgrColor v;
            // Tested first, so these six pixels keep pure white and skip the move to NearWhite
            // below.
            if (IsHighlight(kind, i, j)) {
                v = colors::White;
            } else if (c.alpha() < CoverageThreshold) {
                v = Surround;
            } else {
                const double a = c.alphaF();
                // Adding 0.5 rounds to the nearest whole number. Black at alpha 128 over 240 gives
                // 119.53 + 0.5, cut to 120; a fully opaque pixel keeps its own value.
                auto mix = [a](int fg, int bg) { return int(fg * a + bg * (1.0 - a) + 0.5); };
                v = ColorFromRgb(mix(c.red(), EdgeMatte.red()), mix(c.green(), EdgeMatte.green()),
                                 mix(c.blue(), EdgeMatte.blue()));
                // Without this, an opaque white inside a shape would equal the transparent colour
                // and leave a hole in the icon.
                if (v == colors::White)
                    v = NearWhite;
            }
            // The outer index is the column: column 2, row 5 lands at 2 * 32 + 5 = 69. Readers of
            // the table rely on this order.
            table[size_t(i * N + j)] = v;
        }
    }
    return table;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_message_icons <output .inc>\n");
        return 2;
    }
    QString out;
    QTextStream s(&out);
    s << "// Generated by tools/gen_message_icons; change the drawing there, not here.\n"
         "// One IconTable per kind (error, warning, information, question), column by\n"
         "// column: value i * 32 + j is the pixel in column i, row j.\n";
    // The order must match the cases in Render, since the loop uses one number for both the name
    // and the drawing.
    const char *names[] = {"error", "warning", "information", "question"};
    for (int kind = 0; kind < 4; ++kind) {
        const auto table = Render(kind);
        s << "// " << names[kind] << "\nIconTable{\n";
        for (int i = 0; i < N * N; ++i) {
            if (i % 8 == 0)
                s << "    ";
            // Pads to eight digits, so 0xF0F0F0 becomes 0x00f0f0f0. Raising the digits to capitals
            // also raises the x, which the last call puts back.
            s << QStringLiteral("0x%1,")
                     .arg(table[size_t(i)], 8, 16, QLatin1Char('0'))
                     .toUpper()
                     .replace(QLatin1String("0X"), QLatin1String("0x"));
            // Eight values a line, so a column of 32 pixels takes four lines.
            s << (i % 8 == 7 ? "\n" : " ");
        }
        s << "},\n";
    }
    s.flush();
    QFile f(QString::fromLocal8Bit(argv[1]));
    // Opened only after all four tables are drawn, since opening empties the old file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    f.write(out.toUtf8());
    return 0;
}
