// The ten built-in figures: their exact files, the rewrite thresholds and the
// figure rotation's first ten slots.
#include "files/StandardFigures.h"
#include "game/Round.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace core;

// Follows the built-in figures from their rows in memory, through the files written from them, to
// a round set up with each. The rows are first checked against a table of sizes and cube counts,
// and then serve as the expected content of the files. The tests on disk work in the fixture's
// program folder, where PrepareStandardFigures writes a figure that is missing or has too few
// lines and leaves other content alone.
class TestStandardFigures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableHasTheListedSizesAndCubes_data()
    {
        QTest::addColumn<int>("figure");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("cubes");
        QTest::addColumn<int>("threshold");
        // Each entry holds lines, columns, cubes and threshold. The threshold equals the number of
        // lines except for figure 8, which has 11 lines and is rewritten only below 9.
        const int table[10][4] = {{9, 20, 56, 9},    {10, 10, 24, 10}, {20, 17, 94, 20}, {20, 20, 76, 20},
                                  {15, 32, 101, 15}, {15, 18, 82, 15}, {10, 19, 58, 10}, {11, 25, 115, 9},
                                  {16, 19, 124, 16}, {12, 13, 49, 12}};
        for (int i = 0; i < 10; ++i)
            QTest::addRow("figure %d", i + 1) << i + 1 << table[i][0] << table[i][1] << table[i][2] << table[i][3];
    }
    void tableHasTheListedSizesAndCubes()
    {
        QFETCH(int, figure);
        QFETCH(int, lines);
        QFETCH(int, columns);
        QFETCH(int, cubes);
        QFETCH(int, threshold);
        // Figures are numbered from 1, as in their file names, while the array starts at 0.
        const StandardFigure &f = StandardFigures()[size_t(figure - 1)];
        QCOMPARE(f.rows.size(), lines);
        QCOMPARE(f.rewriteBelow, threshold);
        int count = 0;
        for (const QString &row : f.rows) {
            // All rows of a figure must be equally long; together with the line count this makes
            // it a full rectangle.
            QCOMPARE(row.size(), columns);
            QVERIFY(QRegularExpression("^[02]+$").match(row).hasMatch());
            count += int(row.count(u'2'));
        }
        QCOMPARE(count, cubes);
    }

    void firstStartWritesTheTenFiles()
    {
        GameFixture fixture;
        const std::array<QString, 10> paths = PrepareStandardFigures(fixture.state.programDir);
        for (int i = 1; i <= 10; ++i) {
            const QString path = fixture.Path(QStringLiteral("Стандарт - Кубик-%1.игра").arg(i));
            QCOMPARE(paths[size_t(i - 1)], path);
            QCOMPARE(StandardFigurePath(fixture.state.programDir, i), path);
            const QStringList &rows = StandardFigures()[size_t(i - 1)].rows;
            // join puts a line break only between rows, so the last one is added by hand. Latin-1
            // is enough because the rows hold nothing but the digits 0 and 2.
            QCOMPARE(ReadBytes(path), (rows.join("\r\n") + "\r\n").toLatin1());
        }
        // 9 lines of 20 characters, each with a two-byte line break: 9 * 22 = 198.
        QCOMPARE(QFileInfo(paths[0]).size(), 198);
        QCOMPARE(ReadBytes(paths[0]).left(22), QByteArray("00022222222222222000\r\n"));
    }

    void rewritesOnlyFilesWithTooFewLines_data()
    {
        QTest::addColumn<int>("figure");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("rewritten");
        // Nine and ten lines are fewer than the figure's own 11 but not below its threshold of 9,
        // so the file is kept.
        QTest::newRow("figure 8 with 9 lines stays") << 8 << 9 << false;
        QTest::newRow("figure 8 with 10 lines stays") << 8 << 10 << false;
        QTest::newRow("figure 8 with 8 lines is written anew") << 8 << 8 << true;
        QTest::newRow("figure 1 with 8 lines is written anew") << 1 << 8 << true;
        QTest::newRow("figure 1 with 9 lines of another pattern stays") << 1 << 9 << false;
        QTest::newRow("an empty file is written anew") << 3 << 0 << true;
    }
    void rewritesOnlyFilesWithTooFewLines()
    {
        QFETCH(int, figure);
        QFETCH(int, lines);
        QFETCH(bool, rewritten);
        GameFixture fixture;
        const QString path = StandardFigurePath(fixture.state.programDir, figure);
        // "x1" is no valid figure row, so a file that survives shows that the number of lines
        // decides and not their content. Zero repeats give the empty file.
        const QByteArray edited = QByteArray("x1\r\n").repeated(lines);
        WriteBytes(path, edited);
        PrepareStandardFigures(fixture.state.programDir);
        const QStringList &rows = StandardFigures()[size_t(figure - 1)].rows;
        QCOMPARE(ReadBytes(path), rewritten ? (rows.join("\r\n") + "\r\n").toLatin1() : edited);
    }

    void aFileOfTheNameInASubfolderDoesNotCount()
    {
        GameFixture fixture;
        QDir().mkpath(fixture.Path("старое"));
        const QString stray = fixture.Path("старое/Стандарт - Кубик-1.игра");
        // One line is below every threshold, so the stray file would be overwritten if it were
        // taken for figure 1.
        WriteBytes(stray, "2\r\n");
        const std::array<QString, 10> paths = PrepareStandardFigures(fixture.state.programDir);
        QCOMPARE(QFileInfo(paths[0]).size(), 198);
        QCOMPARE(ReadBytes(stray), QByteArray("2\r\n"));
    }

    void allTenFitTheDefaultField()
    {
        GameFixture fixture;
        const std::array<QString, 10> paths = PrepareStandardFigures(fixture.state.programDir);
        // Set once before the loop and compared after each round, so a figure that throws the game
        // out of this mode is caught at its own number.
        fixture.state.mode = Mode::Playing;
        for (int i = 1; i <= 10; ++i) {
            fixture.state.figureFile = paths[size_t(i - 1)];
            fixture.game.NewRound();
            QCOMPARE(fixture.state.mode, Mode::Playing);
        }
        QCOMPARE(fixture.messages.size(), 0);
    }
};

QTEST_MAIN(TestStandardFigures)
#include "test_standardfigures.moc"
