/*
 * Fills a QtTest data table that pairs raw bytes with the lines expected from them. CR LF, a lone
 * CR and a lone LF each end a line, a final break begins no further line, and a NUL ends the text
 * wherever it stands. The rows named "figure:" put the same rules to digits. The rows land in the
 * table of the running data function, so the tests of different readers can share the cases.
 */
#pragma once
// The one table of the line rules, for every reader that splits a file into
// lines (the whole-file load and the figure reader): the bytes, and the lines
// they hold.
#include <QByteArray>
#include <QStringList>
#include <QtTest>

// Call it from a test's _data function; the test then fetches "bytes" and "lines" by these names
// and types.
inline void AddLineRuleRows()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QStringList{"ab", "cd"};
    QTest::newRow("lone CR") << QByteArray("ab\rcd") << QStringList{"ab", "cd"};
    QTest::newRow("lone LF") << QByteArray("ab\ncd") << QStringList{"ab", "cd"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("no final break") << QByteArray("a\r\nlast") << QStringList{"a", "last"};
    QTest::newRow("final break begins no line") << QByteArray("a\n") << QStringList{"a"};
    // The first break ends "a", the second ends an empty line, and nothing is left to begin a
    // third.
    QTest::newRow("CR LF CR LF: empty last line") << QByteArray("a\r\n\r\n") << QStringList{"a", ""};
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // The first CR stands alone and ends "a"; the second pairs with the LF, so one empty line lies
    // between, not two.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
    // The length is passed because QByteArray would otherwise stop at the NUL, and the row would
    // hold no more than "ab".
    QTest::newRow("NUL ends the text") << QByteArray("ab\0cd\r\nef", 9) << QStringList{"ab"};
    QTest::newRow("NUL first") << QByteArray("\0ab\r\n", 5) << QStringList{};
    QTest::newRow("NUL after a break") << QByteArray("ab\r\n\0\r\n", 7) << QStringList{"ab"};
    QTest::newRow("empty input: no line") << QByteArray() << QStringList{};
    // The literal is split because a hex escape takes in every hex digit after it: \xb95 would be
    // one escape.
    QTest::newRow("Windows-1251 letters") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2 \xb9"
                                                        "5\r\n")
                                          << QStringList{"Привет №5"};
    // Figure rows: digits only, wider and longer than a reader may keep.
    QTest::newRow("figure: NUL first") << QByteArray("\0"
                                                     "22\r\n",
                                                     5)
                                       << QStringList{};
    QTest::newRow("figure: no final break") << QByteArray("202") << QStringList{"202"};
    QTest::newRow("figure: CR LF") << QByteArray("20\r\n02\r\n") << QStringList{"20", "02"};
    QTest::newRow("figure: CR only") << QByteArray("20\r02\r") << QStringList{"20", "02"};
    QTest::newRow("figure: LF only") << QByteArray("20\n02\n") << QStringList{"20", "02"};
    QTest::newRow("figure: mixed") << QByteArray("2\r\n0\r2\n0") << QStringList{"2", "0", "2", "0"};
    QTest::newRow("figure: LF CR is two breaks") << QByteArray("2\n\r2") << QStringList{"2", "", "2"};
    QTest::newRow("figure: CR LF CR LF ends with an empty line") << QByteArray("22\r\n\r\n") << QStringList{"22", ""};
    QTest::newRow("figure: empty first line") << QByteArray("\r\n222\r\n") << QStringList{"", "222"};
    QTest::newRow("figure: NUL ends the text") << QByteArray("22\r\n20\0"
                                                             "2\r\n2\r\n",
                                                             11)
                                               << QStringList{"22", "20"};
    QTest::newRow("figure: wider than the kept columns")
        << QByteArray("2222222\r\n0000000\r\n") << QStringList{"2222222", "0000000"};
    QTest::newRow("figure: longer than the kept rows")
        << QByteArray("2\r\n2\r\n2\r\n2\r\n") << QStringList{"2", "2", "2", "2"};
}
