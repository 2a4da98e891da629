// The field's drawing surface, checked pixel by pixel: lines, cells, text
// boxes, flood fills (solid and hatched), the repaint and the changed area.
#include "game/GameState.h"
#include "platform/FieldCanvas.h"

#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace core;

using Op = std::function<void(FieldCanvas &)>;
// The drawing steps themselves are test data, alone and in a QList, and both kinds of column need
// Op known to Qt's meta-type system. The macro belongs at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Op)

namespace {

// Side of the square surface in pixels; valid coordinates run from 0 to N - 1.
constexpr int N = FieldCanvas::kSize;

// The pixels of the colour in the area, as far as it lies on the surface.
int CountColor(const FieldCanvas &c, QColor color, const QRect &area = QRect(0, 0, N, N))
{
    // Cutting the area to the picture first keeps pixelColor from being asked for a pixel that
    // does not exist. An area wholly outside gives an empty rectangle and a count of 0.
    const QRect on = area & c.Pixels().rect();
    int n = 0;
    for (int y = on.top(); y <= on.bottom(); ++y)
        for (int x = on.left(); x <= on.right(); ++x)
            n += c.Pixels().pixelColor(x, y) == color;
    return n;
}

// The bounding box of every pixel that differs between two pictures.
QRect Changed(const QImage &before, const QImage &after)
{
    // Starts as a null rectangle, which leaves no trace when united with the first pixel. If the
    // pictures are equal it is returned as it is, so callers can test it with isEmpty. Both
    // pictures must be at least N by N.
    QRect r;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Draws a closed outline with the pen, corners included. A line leaves out its last pixel, but the
// next one starts there, and the fourth ends on the corner that the first one drew. Changing the
// order or lifting the pen between sides would open a corner.
void Frame(FieldCanvas &c, int left, int top, int right, int bottom)
{
    c.MoveTo(left, top);
    c.LineTo(right, top);
    c.LineTo(right, bottom);
    c.LineTo(left, bottom);
    c.LineTo(left, top);
}

} // namespace

// Tests the canvas through its public calls and compares the picture from Pixels with what was
// expected. TakeDirtyRect returns the changed area and empties it, so tests call it once to drop
// the setup's changes and again to get those of the step under test. Pen place, colours, font and
// brush stay set between calls, so the order of calls within a test is part of what it checks.
// Some tests go through GameState, whose PaintCell stores a board code and draws on its own
// canvas.
class TestCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both ways along each axis and the diagonal are listed, because a line that drops the wrong
    // end would still have the right length in a single direction.
    void lineLeavesOutItsEndPixel_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("down") << QPoint(31, 41) << QPoint(31, 50);
        QTest::newRow("up") << QPoint(31, 50) << QPoint(31, 41);
        QTest::newRow("right") << QPoint(0, 0) << QPoint(400, 0);
        QTest::newRow("left") << QPoint(400, 400) << QPoint(0, 400);
        QTest::newRow("diagonal") << QPoint(10, 10) << QPoint(60, 60);
        QTest::newRow("diagonal up-left") << QPoint(60, 60) << QPoint(10, 10);
        QTest::newRow("shallow") << QPoint(5, 100) << QPoint(105, 130);
        QTest::newRow("steep") << QPoint(200, 5) << QPoint(190, 90);
    }
    void lineLeavesOutItsEndPixel()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        FieldCanvas c;
        c.SetPenColor(Qt::red);
        c.MoveTo(from.x(), from.y());
        c.LineTo(to.x(), to.y());
        QCOMPARE(c.Pixels().pixelColor(from.x(), from.y()), Qt::red);
        QCOMPARE(c.Pixels().pixelColor(to.x(), to.y()), Qt::white);
        // One pixel wide: one pixel for every step along the longer axis, all
        // within the line's box.
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        // The shallow row goes 100 across and 30 down, so it must have exactly 100 pixels; the
        // steep one goes 10 across and 85 down and must have 85. A doubled pixel at a step or a
        // gap would change the count.
        QCOMPARE(CountColor(c, Qt::red), steps);
        const QRect box(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                        QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
        QCOMPARE(CountColor(c, Qt::red, box), steps);
        // The total alone could hide a gap made up for by a double pixel elsewhere. So the line is
        // cut into slices across its longer axis, each one pixel thick, and each must hold one red
        // pixel, except the slice of the end point, which must hold none.
        const bool alongX = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
        for (int i = 0; i <= steps; ++i) {
            const int at = alongX ? std::min(from.x(), to.x()) + i : std::min(from.y(), to.y()) + i;
            const QRect slice = alongX ? QRect(at, box.top(), 1, box.height()) : QRect(box.left(), at, box.width(), 1);
            const int expected = (alongX ? at == to.x() : at == to.y()) ? 0 : 1;
            QCOMPARE(CountColor(c, Qt::red, slice & box), expected);
        }
        // The pen waits where the line ended, in its colour: the next line
        // starts with the pixel this one left out.
        c.LineTo(to.x() + 2, to.y());
        // There was no MoveTo before this second line, so a red pixel here shows that LineTo moved
        // the pen to its end point even though it did not draw it.
        QCOMPARE(c.Pixels().pixelColor(to.x(), to.y()), Qt::red);
    }

    void consecutiveLinesCloseAFrame()
    {
        FieldCanvas c;
        c.SetPenColor(Qt::black);
        Frame(c, 0, 0, 400, 300);
        for (int x = 0; x <= 400; ++x) {
            QCOMPARE(c.Pixels().pixelColor(x, 0), Qt::black);
            QCOMPARE(c.Pixels().pixelColor(x, 300), Qt::black);
        }
        for (int y = 0; y <= 300; ++y) {
            QCOMPARE(c.Pixels().pixelColor(0, y), Qt::black);
            QCOMPARE(c.Pixels().pixelColor(400, y), Qt::black);
        }
        // Top and bottom have 401 pixels each. The sides add 299 each, rows 1 to 299, since their
        // corners are already counted. More than 1400 would mean stray pixels beside the frame.
        QCOMPARE(CountColor(c, Qt::black), 2 * 401 + 2 * 299);
    }

    void linesAreClipped()
    {
        FieldCanvas c;
        c.SetPenColor(Qt::blue);
        c.MoveTo(-20, 10);
        c.LineTo(N + 20, 10);
        c.MoveTo(-30, -30);
        c.LineTo(N + 30, N + 30);
        // This line lies wholly to the right of the surface and must add nothing, which the total
        // at the end confirms.
        c.MoveTo(N + 5, 0);
        c.LineTo(N + 5, N);
        for (int x = 0; x < N; ++x) {
            QCOMPARE(c.Pixels().pixelColor(x, 10), Qt::blue);
            QCOMPARE(c.Pixels().pixelColor(x, x), Qt::blue);
        }
        // The row and the diagonal have N pixels each and share the one at 10,10, hence one less
        // than 2 * N.
        QCOMPARE(CountColor(c, Qt::blue), 2 * N - 1);
    }

    // An area's columns drawn at once come out as the pen draws them one line
    // after another: the same pixels, the same changed area and the pen left
    // in the same place, whatever part of the area lies off the surface or has
    // the colour already.
    void columnsDrawLikeTheirLines_data()
    {
        // The area is 9 by 9 in the cell rows, the size PaintCell fills. Starting at -4 leaves
        // columns 0 to 4 visible, starting at row -6 leaves rows 0 to 2, and the area at -12 ends
        // at column -4, so nothing of it shows.
        QTest::addColumn<QRect>("area");
        QTest::newRow("a cell") << QRect(71, 81, 9, 9);
        QTest::newRow("over the left edge") << QRect(-4, 30, 9, 9);
        QTest::newRow("over the top edge") << QRect(200, -6, 9, 9);
        QTest::newRow("over the bottom right corner") << QRect(500, 499, 9, 9);
        QTest::newRow("off the surface") << QRect(-12, 40, 9, 9);
        QTest::newRow("wide and flat") << QRect(100, 250, 60, 3);
    }
    void columnsDrawLikeTheirLines()
    {
        QFETCH(QRect, area);
        // Does the same work on either canvas and returns the changed area of the first pass. The
        // two runs differ only in how the columns are drawn, so a difference in the picture or the
        // area must come from DrawColumns.
        const auto draw = [&area](FieldCanvas &c, bool byLines) {
            // Part of the area has the colour already, part of it another.
            c.SetPenColor(Qt::darkRed);
            c.MoveTo(area.left() - 3, area.center().y());
            c.LineTo(area.right() + 3, area.center().y());
            c.SetPenColor(Qt::black);
            c.MoveTo(area.center().x(), area.top() - 2);
            c.LineTo(area.center().x(), area.bottom());
            // Drops the area changed by the two preparing lines, which would otherwise hide what
            // the columns alone report.
            c.TakeDirtyRect();
            c.SetPenColor(Qt::darkRed);
            const auto columns = [&] {
                if (byLines) {
                    for (int x = area.left(); x <= area.right(); ++x) {
                        // The end point is one row below the area because LineTo leaves its last
                        // pixel out. It also fixes where the pen ends: at the right column, one
                        // row under the area.
                        c.MoveTo(x, area.top());
                        c.LineTo(x, area.bottom() + 1);
                    }
                } else {
                    c.DrawColumns(area);
                }
            };
            columns();
            const QRect dirty = c.TakeDirtyRect();
            // Drawn again, nothing changes.
            columns();
            // QCOMPARE leaves its function with a plain return on failure, which would not compile
            // in a lambda that returns a QRect. The inner lambda returns nothing, so the checks
            // can stand there.
            [&c, &area] {
                QCOMPARE(c.TakeDirtyRect(), QRect());
                const QRect shown = area & QRect(0, 0, N, N);
                QCOMPARE(CountColor(c, Qt::darkRed, area), shown.width() * shown.height());
            }();
            // The next line starts where the pen was left.
            c.SetPenColor(Qt::blue);
            // With no MoveTo before it, this line starts wherever the columns left the pen. A
            // wrong pen place gives a different blue line, which the comparison of the two
            // pictures catches.
            c.LineTo(250, 250);
            return dirty;
        };
        FieldCanvas lines, columns;
        const QRect linesDirty = draw(lines, true);
        const QRect columnsDirty = draw(columns, false);
        QCOMPARE(columns.Pixels(), lines.Pixels());
        QCOMPARE(columnsDirty, linesDirty);
    }

    void paintCellFillsItsSquare_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("top left") << 0 << 0;
        QTest::newRow("inside") << 3 << 4;
        QTest::newRow("bottom right of the largest field") << 49 << 49;
        QTest::newRow("odd place") << 45 << 31;
    }
    void paintCellFillsItsSquare()
    {
        GameState s;
        QFETCH(int, x);
        QFETCH(int, y);
        // The largest field is needed for the row with cell 49,49; on a smaller one that cell
        // would lie outside the field.
        s.fieldWidth = s.fieldHeight = 50;
        s.PaintCell(x, y, Qt::red, CellCube);
        QCOMPARE(s.board[x - BoardMinX][y], CellCube);
        // A cell's block is 10 by 10 pixels and the colour fills 9 by 9 of it, from 10 * x + 1 to
        // 10 * x + 9. The first count takes in the whole surface, the second only that square;
        // equal counts mean that nothing was drawn elsewhere.
        QCOMPARE(CountColor(s.field, Qt::red), 81);
        QCOMPARE(CountColor(s.field, Qt::red, QRect(10 * x + 1, 10 * y + 1, 9, 9)), 81);
        // The block's own top row and left column, and the next block's, stay white.
        for (int i = 0; i <= 10; ++i) {
            QCOMPARE(s.field.Pixels().pixelColor(10 * x, 10 * y + i), Qt::white);
            QCOMPARE(s.field.Pixels().pixelColor(10 * x + i, 10 * y), Qt::white);
            QCOMPARE(s.field.Pixels().pixelColor(10 * x + 10, 10 * y + i), Qt::white);
            QCOMPARE(s.field.Pixels().pixelColor(10 * x + i, 10 * y + 10), Qt::white);
        }
        // The cell's colour stays the pen's.
        s.field.MoveTo(0, 0);
        // No colour is set here, so the pen draws in what PaintCell left. The line goes down the
        // first column and covers rows 0 to 2, its end pixel left out.
        s.field.LineTo(0, 3);
        QCOMPARE(CountColor(s.field, Qt::red, QRect(0, 0, 1, 3)), 3);
    }

    void neighbouringCellsKeepTheirSeparators()
    {
        GameState s;
        s.fieldWidth = s.fieldHeight = 40;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                s.PaintCell(x, y, Qt::green, CellPaddle);
        // Three cells a side reach pixel 29, and the lines at 0, 10, 20 and 30 must stay white
        // along their whole length, also where they cross. A cell one pixel too large would paint
        // over one of them.
        for (int i = 0; i <= 30; ++i)
            for (int line : {0, 10, 20, 30}) {
                QCOMPARE(s.field.Pixels().pixelColor(line, i), Qt::white);
                QCOMPARE(s.field.Pixels().pixelColor(i, line), Qt::white);
            }
        QCOMPARE(CountColor(s.field, Qt::green), 9 * 81);
    }

    void paintCellOutsideTheFieldStoresButReadsEmpty_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("drawn"); // pixels that land on the surface
        // Column -1 covers pixels -9 to -1, all off the surface. Column 40 is just as far outside
        // the field but covers 401 to 409, which the surface has, so its 81 pixels do appear.
        QTest::newRow("column -1") << -1 << 5 << 0;
        QTest::newRow("column -3") << -3 << 0 << 0;
        QTest::newRow("the column right of the field") << 40 << 5 << 81;
        QTest::newRow("the row below the field") << 7 << 40 << 81;
    }
    void paintCellOutsideTheFieldStoresButReadsEmpty()
    {
        GameState s;
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, drawn);
        s.fieldWidth = s.fieldHeight = 40;
        s.PaintCell(x, y, Qt::red, 7);
        // The board keeps the code because its grid reaches beyond the field on both sides. Cell
        // checks against the field's present size and reads empty, so what is stored out there
        // does not count as part of the game.
        QCOMPARE(s.board[x - BoardMinX][y], 7);
        QCOMPARE(s.Cell(x, y), CellEmpty);
        QCOMPARE(CountColor(s.field, Qt::red), drawn);
    }

    void cellReadsEmptyOutsideTheField_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("code");
        QTest::newRow("inside, top left") << 0 << 0 << CellCube;
        QTest::newRow("inside, bottom right") << 11 << 14 << CellCube;
        QTest::newRow("row -1") << 3 << -1 << CellEmpty;
        QTest::newRow("column -1") << -1 << 3 << CellEmpty;
        QTest::newRow("the column right of the field") << 12 << 3 << CellEmpty;
        QTest::newRow("the row below the field") << 3 << 15 << CellEmpty;
        QTest::newRow("far corner of the grid") << BoardMaxX << BoardMaxY << CellEmpty;
        QTest::newRow("far left of the grid") << BoardMinX << 0 << CellEmpty;
    }
    void cellReadsEmptyOutsideTheField()
    {
        // With the whole grid filled with cubes, an empty answer can only come from Cell's test of
        // the field's bounds. The field is 12 by 15, so 11,14 is the last cell inside, and column
        // 12 and row 15 are the first ones out.
        GameState s;
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, code);
        for (auto &column : s.board)
            column.fill(CellCube);
        s.fieldWidth = 12;
        s.fieldHeight = 15;
        QCOMPARE(s.Cell(x, y), code);
    }

    void textOutDrawsOnAnOpaqueBox_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("font");
        QTest::addColumn<QColor>("brush");
        QTest::newRow("title") << 48 << "Брамвель" << QPoint(70, 200) << QColor(Qt::red) << QColor(Qt::green);
        QTest::newRow("welcome") << 22 << "Добро пожаловать в игру" << QPoint(80, 120) << QColor(Qt::red)
                                 << QColor(Qt::white);
        QTest::newRow("pause") << 18 << "Пауза" << QPoint(0, 0) << QColor(Qt::yellow) << QColor(Qt::blue);
    }
    void textOutDrawsOnAnOpaqueBox()
    {
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        QFETCH(QColor, font);
        QFETCH(QColor, brush);
        FieldCanvas c;
        // A colour underneath that neither the text nor its box uses.
        c.Clear(Qt::darkRed);
        // QImage shares its data until one side is written to, so this copy keeps the old picture
        // while the canvas goes on drawing.
        const QImage before = c.Pixels();
        c.SetFontSize(size);
        c.SetFontColor(font);
        c.SetBrushColor(brush);
        c.DrawText(at.x(), at.y(), text);
        const QRect box = Changed(before, c.Pixels());
        QVERIFY(!box.isEmpty());
        QCOMPARE(box.topLeft(), at);
        // Only a rough range, because the line height depends on the font found and the screen's
        // resolution.
        QVERIFY2(box.height() >= size && box.height() <= 3 * size, qPrintable(QString::number(box.height())));
        // Opaque: nothing underneath shows through inside the box.
        QCOMPARE(CountColor(c, Qt::darkRed, box), 0);
        QCOMPARE(c.Pixels().pixelColor(at.x(), at.y()), brush);
        // The background must fill more than a third of the box, and the letters must leave more
        // than ten pixels of their pure colour. Pixels blended at the letter edges count for
        // neither.
        QVERIFY(CountColor(c, brush, box) > box.width() * box.height() / 3);
        QVERIFY(CountColor(c, font, box) > 10);
    }

    void solidFloodFillFillsExactlyTheRegion()
    {
        FieldCanvas c;
        c.SetPenColor(Qt::black);
        Frame(c, 20, 20, 120, 90);
        // A cell of another colour inside is part of the region too.
        c.SetPenColor(Qt::green);
        // The fill stops only at the border colour passed to it, so these green pixels do not hold
        // it up and must turn red as well.
        c.MoveTo(50, 40);
        c.LineTo(50, 60);
        // A second closed shape inside, with its own black border, stays as it is.
        c.SetPenColor(Qt::black);
        Frame(c, 70, 30, 100, 60);
        c.SetBrushColor(Qt::red);
        c.SetBrushStyle(Qt::SolidPattern);
        // The start lies outside the inner frame, whose black outline keeps the fill from getting
        // in, so its inside must stay white.
        c.FloodFill(30, 30, Qt::black);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // The expected picture is worked out from coordinates alone, and the order of the
                // cases matters: border first, then region, then the rest. The region leaves out
                // the inner shape as well as both outlines.
                const bool border = ((x == 20 || x == 120) && y >= 20 && y <= 90)
                                    || ((y == 20 || y == 90) && x >= 20 && x <= 120)
                                    || ((x == 70 || x == 100) && y >= 30 && y <= 60)
                                    || ((y == 30 || y == 60) && x >= 70 && x <= 100);
                const bool innerShape = x > 70 && x < 100 && y > 30 && y < 60;
                const bool region = x > 20 && x < 120 && y > 20 && y < 90 && !border && !innerShape;
                const QColor want = border ? Qt::black : region ? Qt::red : Qt::white;
                if (c.Pixels().pixelColor(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
    }

    // The start, 20,50, lies on the frame's left side and so already has the border colour.
    // Nothing may be filled on either side of it.
    void floodFillFromABorderPixelDoesNothing()
    {
        FieldCanvas c;
        c.SetPenColor(Qt::black);
        Frame(c, 20, 20, 120, 90);
        const QImage before = c.Pixels();
        c.SetBrushColor(Qt::red);
        c.FloodFill(20, 50, Qt::black);
        QCOMPARE(c.Pixels(), before);
    }

    // No pixel has the border colour, so only the edge of the surface stops the fill. Its size
    // also makes this the largest region a fill can meet.
    void floodFillWithoutABorderFillsEverything()
    {
        FieldCanvas c;
        c.SetBrushColor(Qt::darkGreen);
        c.FloodFill(250, 250, Qt::black);
        QCOMPARE(CountColor(c, Qt::darkGreen), N * N);
    }

    void hatchedFillDrawsDiagonalsAndKeepsTheRest()
    {
        GameState s;
        // The frame of a 40 x 40 field, with something drawn outside it.
        s.fieldWidth = s.fieldHeight = 40;
        s.field.SetPenColor(Qt::black);
        Frame(s.field, 0, 0, 400, 400);
        for (int y = 0; y < 50; ++y)
            s.PaintCell(45, y, Qt::green, CellEmpty);
        s.PaintCell(5, 5, Qt::blue, CellCube);
        const QImage before = s.field.Pixels();
        s.field.SetBrushColor(Qt::black);
        s.field.SetBrushStyle(Qt::DiagCrossPattern);
        // Starts near the top right corner, outside the frame. The area to the right and the one
        // below meet at the bottom right, so one fill reaches both and the black frame keeps it
        // off the field.
        s.field.FloodFill(FieldCanvas::kSize - 1, 1, Qt::black);

        int hatch = 0, kept = 0;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const QColor now = s.field.Pixels().pixelColor(x, y);
                const QColor old = before.pixelColor(x, y);
                // The frame runs along pixel 400, so this part holds the outline, the white field
                // and the blue cell, and none of it may change. Outside, a pixel may either turn
                // black or keep its colour; a hatch with an opaque background would fail here.
                if (x <= 400 && y <= 400) { // the frame and the field are untouched
                    if (now != old)
                        QFAIL(qPrintable(QStringLiteral("field pixel %1,%2 changed").arg(x).arg(y)));
                    continue;
                }
                if (now == old) {
                    ++kept;
                } else if (now == Qt::black) {
                    ++hatch;
                } else {
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 neither hatched nor kept").arg(x).arg(y)));
                }
            }
        QVERIFY(hatch > 0);
        QVERIFY2(kept > 2 * hatch, "the hatch must leave most pixels as they were");
        // Lines run both ways: eight black pixels in a row down-right and down-left.
        auto diagonal = [&s](int dx) {
            // The range keeps the search below the frame and on the surface: with seven steps
            // added or taken away, x stays between 3 and 496 and y stays below 497.
            for (int y = 410; y < 490; ++y)
                for (int x = 10; x < 490; ++x) {
                    bool all = true;
                    for (int i = 0; i < 8 && all; ++i)
                        all = s.field.Pixels().pixelColor(x + dx * i, y + i) == Qt::black;
                    if (all)
                        return true;
                }
            return false;
        };
        QVERIFY(diagonal(+1));
        // The same search leaning the other way; a pattern with lines in one direction only would
        // pass the first check and fail this one.
        QVERIFY(diagonal(-1));
        // The lime cells outside the frame show between the lines.
        QVERIFY(CountColor(s.field, Qt::green, QRect(451, 401, 9, 99)) > 0);
        QVERIFY(CountColor(s.field, Qt::black, QRect(451, 401, 9, 99)) > 0);
    }

    // Every canvas starts white and keeps its pixels to itself: two fresh
    // ones, and a copy that outlives the canvas it was taken from.
    void freshCanvasesAreWhiteAndTheirOwn()
    {
        // Held by pointer so that it can be destroyed before the copy is looked at. Clearing it
        // first in blue would show up in the copy if the two shared pixels.
        auto first = std::make_unique<FieldCanvas>();
        FieldCanvas second;
        QCOMPARE(CountColor(*first, Qt::white), N * N);
        QCOMPARE(CountColor(second, Qt::white), N * N);
        first->SetPenColor(Qt::red);
        Frame(*first, 0, 0, N - 1, N - 1);
        const FieldCanvas copy(*first);
        first->Clear(Qt::blue);
        first.reset();
        QCOMPARE(CountColor(second, Qt::white), N * N);
        // An outline along the very edge has 4 * (N - 1) pixels and leaves (N - 2) * (N - 2)
        // inside. Together that is N * N, so no pixel of the copy can have a third colour.
        QCOMPARE(CountColor(copy, Qt::red), 4 * (N - 1));
        QCOMPARE(CountColor(copy, Qt::white), (N - 2) * (N - 2));
    }

    void clearShowsTheBareFieldColour()
    {
        FieldCanvas c;
        c.SetPenColor(Qt::darkRed);
        Frame(c, 0, 0, 504, 504);
        // Brush, font size, font colour and hatch are set to values unlike those Clear must leave,
        // so that the checks below can tell a reset from a value that was never touched.
        c.SetBrushColor(Qt::blue);
        c.SetFontSize(30);
        c.SetFontColor(Qt::yellow);
        c.DrawText(10, 10, "Пауза");
        c.SetBrushStyle(Qt::DiagCrossPattern);
        c.Clear(Qt::white);
        QCOMPARE(CountColor(c, Qt::white), N * N);
        // As a label that painted itself leaves it: the pen keeps its colour,
        // the brush is solid in the field colour, the font is 8 points, black.
        c.DrawColumns(QRect(100, 100, 20, 20));
        QCOMPARE(CountColor(c, Qt::darkRed), 400);
        // An all-white surface shows two things at once: the brush is white again and no longer
        // blue, and it is solid, as a hatch would have left some of the dark red square.
        c.FloodFill(110, 110, Qt::black);
        QCOMPARE(CountColor(c, Qt::white), N * N);
        c.DrawText(0, 0, "Пауза");
        const QRect box = Changed(FieldCanvas().Pixels(), c.Pixels());
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor pixel = c.Pixels().pixelColor(x, y);
                // Blending black letters into white gives greys, whose three channels are equal.
                // The yellow set before would leave blue lower than the other two.
                QVERIFY(pixel.red() == pixel.green() && pixel.green() == pixel.blue()); // black on white
                ink += pixel.red() < 128;
            }
        QVERIFY(ink > 10);
        // The 30 points set earlier would give a far taller box than this, so the range tells
        // whether the font size went back.
        QVERIFY2(box.height() <= 13 && box.height() >= 9, qPrintable(QString::number(box.height())));
    }

    void dirtyRectCoversEveryChange_data()
    {
        QTest::addColumn<Op>("setup");
        QTest::addColumn<Op>("op");
        // Leaves something on the surface, so the row that clears has a change to make. It also
        // leaves the pen black, which the vertical, diagonal and clipped lines below draw with, as
        // they set no colour of their own.
        const Op line = [](FieldCanvas &c) {
            c.SetPenColor(Qt::black);
            c.MoveTo(0, 250);
            c.LineTo(505, 250);
        };
        const Op frame = [](FieldCanvas &c) {
            c.SetPenColor(Qt::black);
            Frame(c, 100, 100, 150, 180);
        };
        QTest::newRow("vertical line") << line << Op([](FieldCanvas &c) {
            c.MoveTo(33, 40);
            c.LineTo(33, 10);
        });
        QTest::newRow("diagonal line") << line << Op([](FieldCanvas &c) {
            c.MoveTo(300, 10);
            c.LineTo(200, 90);
        });
        QTest::newRow("clipped line") << line << Op([](FieldCanvas &c) {
            c.MoveTo(-40, 500);
            c.LineTo(600, 480);
        });
        QTest::newRow("cell") << line << Op([](FieldCanvas &c) {
            c.SetPenColor(Qt::darkRed);
            for (int i = 1; i <= 9; ++i) {
                c.MoveTo(70 + i, 81);
                c.LineTo(70 + i, 90);
            }
        });
        QTest::newRow("big text") << line << Op([](FieldCanvas &c) {
            c.SetFontSize(48);
            c.SetFontColor(Qt::red);
            c.SetBrushColor(Qt::green);
            c.DrawText(70, 200, "Брамвель");
        });
        // Letters chosen for strokes that may reach beyond their own width or the usual height, so
        // a changed area taken too tightly from the text's measure would miss pixels.
        QTest::newRow("slanted letters") << line << Op([](FieldCanvas &c) {
            c.SetFontSize(36);
            c.SetFontColor(Qt::blue);
            c.SetBrushColor(Qt::yellow);
            c.DrawText(10, 300, "fjyÄЙ/\\_|");
        });
        QTest::newRow("text at the edge") << line << Op([](FieldCanvas &c) {
            c.SetFontSize(22);
            c.SetBrushColor(Qt::red);
            c.DrawText(440, 480, "Добро пожаловать");
        });
        QTest::newRow("flood fill") << frame << Op([](FieldCanvas &c) {
            c.SetBrushColor(Qt::blue);
            c.FloodFill(120, 120, Qt::black);
        });
        QTest::newRow("hatched fill") << frame << Op([](FieldCanvas &c) {
            // Starts outside the frame, unlike the solid fill in the row before, which starts
            // inside. The changed area then has to take in nearly the whole surface and not just
            // the frame's inside.
            c.SetBrushStyle(Qt::DiagCrossPattern);
            c.SetBrushColor(Qt::black);
            c.FloodFill(504, 1, Qt::black);
        });
        QTest::newRow("clear") << line << Op([](FieldCanvas &c) { c.Clear(Qt::white); });
    }
    void dirtyRectCoversEveryChange()
    {
        QFETCH(Op, setup);
        QFETCH(Op, op);
        FieldCanvas c;
        setup(c);
        c.TakeDirtyRect();
        // The first call emptied the area, so a second one with no drawing between must return a
        // null rectangle.
        QCOMPARE(c.TakeDirtyRect(), QRect());
        const QImage before = c.Pixels();
        op(c);
        const QRect dirty = c.TakeDirtyRect();
        const QRect changed = Changed(before, c.Pixels());
        QVERIFY(!changed.isEmpty());
        // Only containment is asked for: an area larger than needed costs some repainting, while
        // one too small would leave old pixels on the screen.
        QVERIFY2(dirty.contains(changed), qPrintable(QStringLiteral("dirty %1,%2 %3x%4, changed %5,%6 %7x%8")
                                                         .arg(dirty.x())
                                                         .arg(dirty.y())
                                                         .arg(dirty.width())
                                                         .arg(dirty.height())
                                                         .arg(changed.x())
                                                         .arg(changed.y())
                                                         .arg(changed.width())
                                                         .arg(changed.height())));
        QCOMPARE(c.TakeDirtyRect(), QRect());
    }

    // The game draws its welcome and pause texts on every tick. However the
    // ticks and other drawing interleave, the picture must be the one that
    // drawing every text afresh gives (a copy of the canvas draws afresh),
    // and a text that shows no change must leave nothing to repaint.
    void repeatedTextsDrawLikeFreshOnes_data()
    {
        QTest::addColumn<QList<Op>>("ops");
        // Draws two texts as one step, with different sizes and backgrounds. The font colour is
        // set once and carries over to the second text, so both are red.
        const Op welcome = [](FieldCanvas &c) {
            c.SetFontSize(22);
            c.SetFontColor(Qt::red);
            c.SetBrushColor(Qt::white);
            c.DrawText(80, 120, "Добро пожаловать в игру");
            c.SetFontSize(48);
            c.SetBrushColor(Qt::green);
            c.DrawText(70, 200, "Брамвель");
        };
        const Op pause = [](FieldCanvas &c) {
            c.SetFontSize(18);
            c.SetFontColor(Qt::yellow);
            c.SetBrushColor(Qt::blue);
            c.DrawText(0, 0, "Пауза");
        };
        // Runs from 60,110 to 300,260 and so crosses the places of both welcome texts. The next
        // welcome must draw over it instead of taking its texts to be still intact.
        const Op lineThroughTexts = [](FieldCanvas &c) {
            c.SetPenColor(Qt::blue);
            c.MoveTo(60, 110);
            c.LineTo(300, 260);
        };
        // Paints pixels 101 to 109 by 211 to 219, which lie inside the title's box at 70,200. A
        // small change of this kind must be noticed like a large one.
        const Op cellOnWelcome = [](FieldCanvas &c) {
            c.SetPenColor(Qt::darkRed);
            for (int i = 1; i <= 9; ++i) {
                c.MoveTo(100 + i, 211);
                c.LineTo(100 + i, 220);
            }
        };
        const Op hatchOverAll = [](FieldCanvas &c) {
            c.SetBrushStyle(Qt::DiagCrossPattern);
            c.SetBrushColor(Qt::black);
            c.FloodFill(3, 3, Qt::black);
            // The brush style stays set on the canvas, so it is put back to solid for the steps
            // that follow.
            c.SetBrushStyle(Qt::SolidPattern);
        };
        const Op clear = [](FieldCanvas &c) { c.Clear(Qt::white); };
        const Op otherColour = [](FieldCanvas &c) {
            c.SetFontSize(22);
            c.SetFontColor(Qt::blue);
            c.SetBrushColor(Qt::white);
            c.DrawText(80, 120, "Добро пожаловать в игру");
        };
        QTest::newRow("ticks of the welcome") << QList<Op>{welcome, welcome, welcome, welcome, welcome};
        QTest::newRow("a line across, then ticks")
            << QList<Op>{welcome, welcome, welcome, lineThroughTexts, welcome, welcome};
        QTest::newRow("a cell inside a text") << QList<Op>{welcome, welcome, welcome, cellOnWelcome, welcome};
        QTest::newRow("a fill over everything") << QList<Op>{welcome, welcome, welcome, hatchOverAll, welcome, welcome};
        QTest::newRow("the repaint between") << QList<Op>{welcome, welcome, welcome, clear, welcome, welcome};
        // Place, size and words are the same and only the font colour differs, so a text
        // recognised by its words alone would keep the wrong colour here.
        QTest::newRow("the same text in another colour")
            << QList<Op>{welcome, welcome, welcome, otherColour, welcome, otherColour, welcome};
        QTest::newRow("pause over the welcome") << QList<Op>{welcome, welcome, pause, pause, pause, welcome, pause};
    }
    void repeatedTextsDrawLikeFreshOnes()
    {
        QFETCH(QList<Op>, ops);
        FieldCanvas c;
        FieldCanvas fresh;
        for (const Op &op : ops) {
            // Replacing the canvas with a copy of itself before each step keeps the picture and
            // settings but makes the step draw afresh. The other canvas, c, lives through the
            // whole row, so whatever it remembers about earlier texts is put to the test.
            fresh = FieldCanvas(fresh);
            op(fresh);
            const QImage before = c.Pixels();
            // Empties the area before the step, so that what is taken after it belongs to this
            // step alone.
            c.TakeDirtyRect();
            op(c);
            QCOMPARE(c.Pixels(), fresh.Pixels());
            const QRect changed = Changed(before, c.Pixels());
            const QRect dirty = c.TakeDirtyRect();
            // A drawing that changes nothing leaves nothing to repaint.
            if (changed.isEmpty())
                QCOMPARE(dirty, QRect());
            else
                QVERIFY(dirty.contains(changed));
        }
        // Drawn often enough, the texts settle and ask for no repaint.
        for (int i = 0; i < 20; ++i)
            ops.back()(c);
        // Drops what the repeats may have reported, so that only the single drawing after it is
        // judged. The rows end with the welcome or the pause, so it is a text that gets repeated
        // here.
        c.TakeDirtyRect();
        ops.back()(c);
        QCOMPARE(c.TakeDirtyRect(), QRect());
    }
};

// Text drawing needs Qt's application object for its fonts, which this main creates before the
// tests run.
QTEST_MAIN(TestCanvas)
#include "test_canvas.moc"
