#include "resources/Pictures.h"

#include "platform/FieldCanvas.h"
#include "platform/WindowFont.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <initializer_list>

namespace {

const QColor kWhite(255, 255, 255);

// A picture of one colour, without transparency.
QImage Opaque(int width, int height, const QColor &background)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// A letter of a small bitmap font: '#' is a set dot.
struct Glyph {
    int top; // rows below the line's top where the bitmap starts
    std::initializer_list<const char *> rows;
};

int GlyphWidth(const Glyph &glyph)
{
    int width = 0;
    for (const char *row : glyph.rows)
        width = std::max(width, int(qstrlen(row)));
    return width;
}

// Calls dot(column, row) for every set dot of the glyphs written side by
// side with one empty column between them.
template <typename Dot>
void WriteGlyphs(std::initializer_list<Glyph> glyphs, Dot &&dot)
{
    int left = 0;
    for (const Glyph &glyph : glyphs) {
        int row = glyph.top;
        for (const char *line : glyph.rows) {
            for (int col = 0; line[col]; ++col)
                if (line[col] == '#')
                    dot(left + col, row);
            ++row;
        }
        left += GlyphWidth(glyph) + 1;
    }
}

int GlyphsWidth(std::initializer_list<Glyph> glyphs)
{
    int width = -1;
    for (const Glyph &glyph : glyphs)
        width += GlyphWidth(glyph) + 1;
    return width;
}

// A field cell in the game's style, as the field draws it.
void Square(QPainter &p, int col, int row, const QColor &color)
{
    p.fillRect(FieldCanvas::CellSquare(col, row), color);
}

void Squares(QPainter &p, int left, int top, std::initializer_list<const char *> rows, const QColor &color)
{
    int row = top;
    for (const char *line : rows) {
        for (int col = 0; line[col]; ++col)
            if (line[col] == '#')
                Square(p, left + col, row, color);
        ++row;
    }
}

// Arrow of 15 x 15: a head of eight rows widening by two pixels a row from
// its tip, on a shaft nine pixels wide and seven rows high.
QImage Arrow(const QColor &color, bool up)
{
    QImage image = Opaque(15, 15, kWhite);
    for (int i = 0; i < 15; ++i) {
        const int halfWidth = i < 8 ? i : 4;
        const int y = up ? i : 14 - i;
        for (int x = 7 - halfWidth; x <= 7 + halfWidth; ++x)
            image.setPixelColor(x, y, color);
    }
    return image;
}

} // namespace

QImage ProgramIconImage()
{
    QImage image = Opaque(48, 48, QColor(255, 255, 128));
    QPainter p(&image);
    p.fillRect(QRect(QPoint(4, 9), QPoint(42, 47)), QColor(Qt::red));
    p.fillRect(QRect(QPoint(19, 0), QPoint(46, 27)), QColor(Qt::blue));
    p.fillRect(QRect(QPoint(0, 20), QPoint(24, 44)), QColor(Qt::magenta));
    p.end();
    // "Бр" in the free corner above the red, one dot per pixel.
    WriteGlyphs(
        {{0, {"####", "#...", "###.", "#..#", "#..#", "###."}}, {2, {"##.", "#.#", "#.#", "##.", "#..", "#.."}}},
        [&](int col, int row) { image.setPixelColor(1 + col, 1 + row, QColor(Qt::blue)); });
    return image;
}

QImage SplashPicture()
{
    QImage image = Opaque(400, 300, QColor(128, 255, 255));
    QPainter p(&image);

    // The title, 36 cells wide on the 40-cell grid: capitals seven rows
    // high, small letters five, the tail of "р" two rows below the line.
    const std::initializer_list<Glyph> title = {
        {0, {"#####", "#....", "#....", "####.", "#...#", "#...#", "####."}}, // Б
        {2, {"###", "#.#", "#.#", "#.#", "###", "#..", "#.."}},               // р
        {2, {"###", "..#", "###", "#.#", "###"}},                             // а
        {2, {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},                   // м
        {2, {"##.", "#.#", "##.", "#.#", "##."}},                             // в
        {2, {"###", "#.#", "###", "#..", "###"}},                             // е
        {2, {".###", ".#.#", ".#.#", ".#.#", "##.#"}},                        // л
        {2, {"#..", "#..", "###", "#.#", "###"}},                             // ь
    };
    const int titleLeft = (40 - GlyphsWidth(title)) / 2;
    WriteGlyphs(title, [&](int col, int row) { Square(p, titleLeft + col, 12 + row, QColor(255, 128, 64)); });

    const std::initializer_list<Glyph> word = {
        {0, {"#..#", "#..#", "#.##", "##.#", "#..#"}}, // И
        {1, {"###", "#..", "#..", "#.."}},             // г
        {1, {"###", "#.#", "###", "#..", "#.."}},      // р
        {1, {"##.", ".##", "#.#", "###"}},             // а
    };
    const int wordLeft = (40 - GlyphsWidth(word)) / 2;
    WriteGlyphs(word, [&](int col, int row) { Square(p, wordLeft + col, 5 + row, QColor(0, 128, 255)); });

    const QColor lime = QColor(Qt::green);
    Squares(p, 17, 1, {"#####"}, lime);
    Squares(p, 2, 25, {"#####"}, lime);
    Squares(p, 33, 25, {"#####"}, lime);

    const QColor blue = QColor(Qt::blue);
    Squares(p, 1, 1, {"##..", ".###", "..##"}, blue);
    Squares(p, 35, 1, {"..##", "###.", ".#.."}, blue);

    const QColor maroon = QColor(Qt::darkRed);
    Square(p, 7, 8, maroon);
    Square(p, 31, 10, maroon);
    Square(p, 11, 23, maroon);
    Square(p, 26, 24, maroon);

    p.setFont(WindowFont(11));
    p.setPen(QColor(Qt::red));
    p.drawText(QRect(0, 270, 396, 27), Qt::AlignRight | Qt::AlignBottom, SplashAuthorLine());
    return image;
}

QString SplashAuthorLine() { return QStringLiteral("Автор: Команда разработчиков игры «Брамвель»"); }

QImage HelpPicture()
{
    QImage image = Opaque(63, 63, kWhite);
    QPainter p(&image);
    // The field's cells, a pixel further from the picture's edge.
    const auto cell = [&](int col, int row, const QColor &color) {
        p.fillRect(FieldCanvas::CellSquare(col, row).translated(1, 1), color);
    };
    cell(3, 0, Qt::blue);
    cell(4, 0, Qt::blue);
    for (int col : {0, 1, 2, 4})
        cell(col, 1, Qt::blue);
    cell(4, 2, Qt::blue);
    cell(5, 3, Qt::blue);
    cell(3, 4, Qt::darkRed);
    for (int col = 1; col <= 5; ++col)
        cell(col, 5, Qt::green);
    return image;
}

QImage ChooseFigureGlyph()
{
    QImage image = Opaque(21, 21, kWhite);
    QPainter p(&image);
    Square(p, 1, 0, QColor(Qt::blue));
    Square(p, 0, 1, QColor(Qt::blue));
    return image;
}

QImage CloseGlyph()
{
    QImage image = Opaque(11, 11, kWhite);
    QPainter p(&image);
    Square(p, 0, 0, QColor(Qt::darkRed));
    return image;
}

QImage BackGlyph() { return Arrow(QColor(Qt::darkGreen), true); }

QImage NextGlyph() { return Arrow(QColor(Qt::blue), false); }

QImage WithTransparentWhite(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF)
                line[x] = 0;
    }
    return out;
}
