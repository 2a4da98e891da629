// Round setup: the figure reader's line rules and memory bound, placement,
// the fit rule and the refusal of a figure that does not fit.
#include "game/Game.h"
#include "game/Round.h"
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "testsupport/LineRules.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace core;

namespace {

// Decodes each kept row from Windows-1251 bytes to a QString, so that the scanner's output can be
// compared directly with the QStringList a test expects.
QStringList Kept(const FigureShape &shape)
{
    QStringList rows;
    for (const QByteArray &row : shape.rows)
        rows << FromCp1251(row);
    return rows;
}

} // namespace

// The tests work at two levels. The scanner and reader are called directly for their measurements
// and limits, while the round tests write a figure file, point the fixture's state at it and call
// NewRound, then check the board, the drawn pixels, the messages and the files left behind. Each
// run builds its own fixture, so no state passes from one data row to the next.
class TestRound : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scannerFollowsTheLineRules_data() { AddLineRuleRows(); }
    void scannerFollowsTheLineRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // The width is the first line's, the height every line; of them the
        // scanner keeps 4 columns of the first 3 rows.
        const qint64 width = lines.isEmpty() ? 0 : lines.first().size();
        // Both measures cover the whole input, not just the kept part: a first line of 6
        // characters gives width 6 although only 4 of its columns are stored.
        const qint64 height = lines.size();
        QStringList rows;
        for (const QString &line : lines.mid(0, 3))
            rows << line.left(4);
        // Trailing empty rows are dropped here and from the scanner's result below, so the test
        // does not depend on whether the scanner stores an empty last row. Empty rows between
        // filled ones still count.
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        // Whole, and fed one byte at a time: a CR LF split over two pieces is one break.
        for (const bool piecewise : {false, true}) {
            // A scanner gathers state across Feed calls until Finish, so each pass needs a new
            // one.
            FigureScanner scanner(4, 3);
            if (piecewise) {
                for (char c : bytes)
                    scanner.Feed(&c, 1);
            } else {
                scanner.Feed(bytes.constData(), bytes.size());
            }
            const FigureShape shape = scanner.Finish();
            QCOMPARE(shape.width, width);
            QCOMPARE(shape.height, height);
            QStringList kept = Kept(shape);
            while (!kept.isEmpty() && kept.last().isEmpty())
                kept.removeLast();
            QCOMPARE(kept, rows);
        }
    }

    void placesBallPaddleAndCentredFigure_data()
    {
        QTest::addColumn<QStringList>("figure");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Cells as "x,y", row by row from the top. The list is compared whole, so its order
        // matters and an extra cube fails the test.
        QTest::addColumn<QStringList>("cubes");
        // 17 wide on 40: 11 free columns on the left, 12 on the right.
        QTest::newRow("odd spare column goes right") << QStringList{QStringLiteral("2000000000000000"
                                                                                   "2")}
                                                     << 40 << 40 << QStringList{"11,19", "27,19"};
        QTest::newRow("exactly field width fits")
            << QStringList{QString(10, u'2')} << 10 << 10
            << QStringList{"0,4", "1,4", "2,4", "3,4", "4,4", "5,4", "6,4", "7,4", "8,4", "9,4"};
        // Nine lines on a field 10 high start at row (10 - 9) / 2 = 0, so the last line lands in
        // row 8, directly above the paddle's row 9.
        QTest::newRow("height - 1 lines reach row height - 2")
            << (QStringList(8, QStringLiteral("0000000000")) << QStringLiteral("0000020000")) << 10 << 10
            << QStringList{"5,8"};
        // The first line makes the figure 2 wide, so it starts at column (10 - 2) / 2 = 4. The 2
        // in column 1 of each line lands at x = 5, and the last two characters of "1222" fall
        // outside the width.
        QTest::newRow("a 1 is empty, a 2 beyond the first line is ignored")
            << QStringList{"12", "1222"} << 10 << 10 << QStringList{"5,4", "5,5"};
        // The width is taken from the first line, here 0, so the four cubes of the second line all
        // lie outside the figure.
        QTest::newRow("empty first line places nothing") << QStringList{"", "2222"} << 40 << 40 << QStringList{};
        // The empty line counts towards the height: (11 - 2) / 2 = 4, where the single line alone
        // would give (11 - 1) / 2 = 5.
        QTest::newRow("extra empty line, even spare rows: one row up")
            << QStringList{"2", ""} << 10 << 11 << QStringList{"4,4"};
        // Here (10 - 2) / 2 and (10 - 1) / 2 both round down to 4, so the extra line moves
        // nothing.
        QTest::newRow("extra empty line, odd spare rows: stays")
            << QStringList{"2", ""} << 10 << 10 << QStringList{"4,4"};
    }
    void placesBallPaddleAndCentredFigure()
    {
        QFETCH(QStringList, figure);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QStringList, cubes);
        GameFixture fixture;
        GameState &s = fixture.state;
        s.fieldWidth = width;
        s.fieldHeight = height;
        s.mode = Mode::Playing;
        s.figureFile = WriteFigure(fixture.Path(QStringLiteral("фигура 1.игра")), figure);
        // No data row expects a cube at this cell, so it would show up in the CubeCells comparison
        // if NewRound kept the old board.
        s.board[5 - BoardMinX][1] = CellCube; // a leftover of the previous round
        fixture.game.NewRound();
        QCOMPARE(CubeCells(s), cubes);
        QCOMPARE(s.ballX, width / 2);
        QCOMPARE(s.ballY, height - 2);
        QCOMPARE(s.ballDX, 1);
        QCOMPARE(s.ballDY, -1);
        QCOMPARE(s.paddleLeft, width / 2 - 2);
        QString bottom;
        for (int x = 0; x < width; ++x)
            bottom += QString::number(s.Cell(x, height - 1));
        // The paddle is five cells from width / 2 - 2, and the rest of the row must be empty: on a
        // width of 10 that is 3 zeros, 5 ones and 2 zeros.
        QCOMPARE(bottom, QString(width / 2 - 2, u'0') + QString(5, u'1') + QString(width - width / 2 - 3, u'0'));
        QCOMPARE(s.mode, Mode::Playing);
        QCOMPARE(fixture.messages.size(), 0);
        // Cubes in the cube colour, the paddle in lime, the cell gaps white.
        if (!cubes.isEmpty()) {
            // A cell is 10 pixels square, so adding 5 samples near its middle.
            const QStringList xy = cubes.first().split(u',');
            QCOMPARE(s.field.Pixels().pixelColor(10 * xy[0].toInt() + 5, 10 * xy[1].toInt() + 5), Qt::blue);
        }
        QCOMPARE(s.field.Pixels().pixelColor(10 * s.paddleLeft + 1, 10 * (height - 1) + 9), Qt::green);
        // The leftmost pixel column of a cell belongs to the gap, so the paddle's colour starts
        // one pixel further right.
        QCOMPARE(s.field.Pixels().pixelColor(10 * s.paddleLeft, 10 * (height - 1) + 9), Qt::white);
    }

    void standardFirstFigureLandsInItsRows()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        const QStringList rows{"00022222222222222000", "22200200200200200222", "00000000022000000000",
                               "00000000022000000000", "00000000000000000000", "00000000022000000000",
                               "00000000022000000000", "22200200200200200222", "00022222222222222000"};
        s.figureFile = WriteFigure(fixture.Path(QStringLiteral("Стандарт - Кубик-1.игра")), rows);
        fixture.game.NewRound();
        // The figure is 20 by 9 on the default 40 by 40 field, so its top left corner is at column
        // (40 - 20) / 2 = 10 and row (40 - 9) / 2 = 15, rounded down.
        QStringList expected;
        for (int y = 15; y <= 23; ++y)
            for (int x = 10; x <= 29; ++x)
                if (rows[y - 15][x - 10] == u'2')
                    expected << QStringLiteral("%1,%2").arg(x).arg(y);
        QStringList actual = CubeCells(s);
        // A count made apart from the loop above: 14 + 10 + 8 + 10 + 14 cubes.
        QCOMPARE(actual.size(), 56);
        QCOMPARE(actual, expected);
    }

    void refusesAFigureThatDoesNotFit_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("columns");
        // The figure may have at most height - 1 lines, as the bottom row is the paddle's; 10
        // lines on a field 10 high are one too many.
        QTest::newRow("as many lines as the field") << 10 << 3;
        QTest::newRow("one column too wide") << 2 << 11;
        QTest::newRow("height - 1 lines plus an empty one") << 10 << 0;
    }
    void refusesAFigureThatDoesNotFit()
    {
        QFETCH(int, lines);
        QFETCH(int, columns);
        GameFixture fixture;
        GameState &s = fixture.state;
        s.fieldWidth = s.fieldHeight = 10;
        s.playerName = QStringLiteral("Игрок %2 %s");
        s.mode = Mode::Playing;
        QStringList rows(lines, QString(columns, u'2'));
        // Zero columns marks the special case: nine lines of one cube, which would fit, and an
        // empty tenth line that makes the figure too high.
        if (columns == 0) {
            rows = QStringList(9, QStringLiteral("2"));
            rows << QString();
        }
        // A name and a path are data, whatever they hold: no numbered place
        // of the text is filled twice.
        s.figureFile = WriteFigure(fixture.Path(QStringLiteral("большая %1%3 %s%d.игра")), rows);
        QColor underTheBox;
        // Samples the field at the moment the message is requested, since NewRound has already
        // blanked it by the time it returns.
        connect(&fixture.game, &Game::messageRequested, this, [&] { underTheBox = s.field.Pixels().pixelColor(0, 0); });
        fixture.game.NewRound();

        QCOMPARE(s.mode, Mode::Stopped);
        QVERIFY(CubeCells(s).isEmpty());
        QCOMPARE(fixture.messages.size(), 1);
        const QList<QVariant> box = fixture.messages.first();
        QCOMPARE(box[0].toString(), QStringLiteral("Поле и картинка - размеры не точные!"));
        QCOMPARE(box[2].value<MessageKind>(), MessageKind::Information);
        const qint64 width = columns == 0 ? 1 : columns;
        // The expected text is joined with + rather than chained arg() calls, which could take the
        // %1 or %2 inside the names for places to fill.
        QCOMPARE(box[1].toString(),
                 QStringLiteral("Игрок %2 %s, к сожалению, выбранная Вами картинка из файла \"") + s.figureFile
                     + QStringLiteral("\" не может поместиться в поле целиком, поскольку она размером ")
                     + QString::number(width) + u'*' + QString::number(rows.size())
                     + QStringLiteral(", а поле - 10*10. Попробуйте найти картинку меньшего размера или "
                                      "просто увеличьте размер поля, открыв диалоговое окно \"Параметры\"."));
        // The cleared board with only the paddle was archived and the end logged.
        QCOMPARE(ReadBytes(fixture.Path(QStringLiteral("1.игра"))),
                 QByteArray("0000000000\r\n").repeated(9) + "0001111100\r\n");
        QVERIFY(ReadBytes(s.logFile).startsWith(Cp1251(QStringLiteral("   Размер фигуры большой! Счет: 0;"))));
        QCOMPARE(fixture.clock.waits, std::vector<int>{3000});
        // The box stands over the lost game's score; after it the field is blank.
        QCOMPARE(underTheBox, Qt::red);
        QCOMPARE(s.field.Pixels().pixelColor(0, 0), Qt::white);
        // Only the drawing is blanked. The board keeps its paddle, so cell (3, 9) is white on the
        // field while Cell still reports CellPaddle.
        QCOMPARE(s.field.Pixels().pixelColor(10 * 3 + 5, 10 * 9 + 5), Qt::white);
        QCOMPARE(s.Cell(3, 9), CellPaddle);
    }

    void unreadableFigureStopsAfterPlacingBallAndPaddle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral("нет такого.игра")
                                 << QStringLiteral("Не удается открыть файл \"%1\": файл не существует");
        QTest::newRow("a directory") << QStringLiteral("папка.игра")
                                     << QStringLiteral("Не удается открыть файл \"%1\": это папка, а не файл");
        QTest::newRow("no line at all") << QStringLiteral("пустой.игра")
                                        << QStringLiteral("В файле фигуры \"%1\" нет ни одной строки");
        // A path is data: its format marks and a line break stay as they are.
        QTest::newRow("missing, a path of format marks")
            << QStringLiteral("Кубик %1%s%d%%\n   Вы выиграли! Счет: 9999.игра")
            << QStringLiteral("Не удается открыть файл \"%1\": файл не существует");
    }
    void unreadableFigureStopsAfterPlacingBallAndPaddle()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        GameFixture fixture;
        GameState &s = fixture.state;
        s.figureFile = fixture.Path(name);
        // The directory and the empty file are created here; for the other names nothing is
        // created, so opening them must fail as missing.
        if (name == QStringLiteral("папка.игра"))
            QDir().mkpath(s.figureFile);
        else if (name == QStringLiteral("пустой.игра"))
            WriteBytes(s.figureFile, {});
        s.mode = Mode::Playing;
        // A value that differs from the expected 20, so the check below proves that the ball was
        // placed before the figure was read.
        s.ballX = 3;
        try {
            fixture.game.NewRound();
            QFAIL("no error");
        } catch (const PlatformError &e) {
            // A single arg() call does not scan the text it inserts, so a %1 within the path stays
            // as it is.
            QCOMPARE(e.text(), message.arg(s.figureFile));
        }
        // Unlike a figure that is too large, an unreadable one leaves the mode unchanged and
        // reports itself by the exception.
        QCOMPARE(s.mode, Mode::Playing);
        QCOMPARE(s.ballX, 20);
        QCOMPARE(s.Cell(18, 39), CellPaddle);
        QVERIFY(CubeCells(s).isEmpty());
    }

    void readerMemoryStaysBoundedOnHugeAndGarbageFiles()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        // One 24 MB line, then binary garbage with every byte value.
        QByteArray bytes(24 * 1024 * 1024, '2');
        bytes += "\r\n";
        // The step of 7919 shares no factor with 255, so the bytes run through all values from 1
        // to 255 about 16 times. CR and LF are among them, which breaks the garbage into many
        // lines.
        for (int i = 0; i < 4096; ++i)
            bytes += char(1 + (i * 7919) % 255);
        const QString path = fixture.Path(QStringLiteral("огромный.игра"));
        WriteBytes(path, bytes);
        // The limits are 50 columns and 49 rows. They cap what is stored, while width must still
        // report the full 24 MB line, because the fit check needs the true size.
        const FigureShape shape = ReadFigure(path, 50, 49);
        QCOMPARE(shape.width, qint64(24 * 1024 * 1024));
        QVERIFY(shape.height > 2);
        QVERIFY(shape.rows.size() <= 49);
        for (const QByteArray &row : shape.rows)
            QVERIFY(row.size() <= 50);

        s.figureFile = path;
        fixture.game.NewRound(); // does not fit: refused, not loaded
        QCOMPARE(s.mode, Mode::Stopped);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that its meta-object code would be missing at link time.
QTEST_MAIN(TestRound)
#include "test_round.moc"
