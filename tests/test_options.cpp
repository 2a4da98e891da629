// The options dialog's rules without the dialog: the thirteen tests in their
// order, the apply step with its log line, and the player's figure choices.
#include "files/EventLog.h"
#include "game/Game.h"
#include "game/OptionsRules.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <QtTest>

using namespace core;

namespace {

// Fills OptionsInput by position, so the arguments follow the struct's field order. The default
// blue differs from the white field colour used in most tests, so a call that leaves the colour
// out never stumbles over the colour rule.
OptionsInput Input(const QString &speed, const QString &width, const QString &height, const QString &paddle,
                   QColor colour = Qt::blue)
{
    return OptionsInput{speed, width, height, paddle, colour};
}

// Captions shared by the empty, character and range refusals of one field. They are compared
// whole, so a refusal that reports the right text under another field's caption still fails.
const QString kSpeed = "Ввод скорости";
const QString kWidth = "Ввод ширины поля";
const QString kHeight = "Ввод высоты поля";
const QString kPaddle = "Ввод длины нижнего ползунка";

} // namespace

// Qt Test runs the private slots in declaration order and calls a slot once per row of the slot
// with the same name plus _data. Tests that change game state build their own GameFixture, so no
// state passes from one test or row to the next.
class TestOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The number that opens a row name is the rule's place in the order: 1 to 3 speed, 4 to 6
    // width, 7 to 9 height, 10 to 12 paddle, 13 colour. Within a field, emptiness is tested first,
    // then characters, then range.
    void refusals_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("paddle");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");

        // The column type is QColor, and Qt Test requires the streamed type to match it exactly.
        // Streaming the bare Qt::blue would supply a Qt::GlobalColor instead.
        const QColor blue = Qt::blue;
        const QString speedChars = "Введенная Вами скорость неверна: она содержит другие символы";
        const QString speedRange = "Скорость должна быть в диапазоне от 1 до 30";
        // clang-format off
        QTest::newRow("1 speed empty") << "" << "40" << "40" << "5" << blue << kSpeed
                                       << "Пожалуйста, введите скорость в диапазоне от 1 до 30";
        // The input is not trimmed: a number with a space before it is refused for its characters,
        // although 5 itself is in range.
        QTest::newRow("2 speed leading space") << " 5" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        // A sign counts as a foreign character, so -5 gets the character message and never reaches
        // the range test.
        QTest::newRow("2 speed minus") << "-5" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed plus") << "+5" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed trailing letter") << "12k" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        // This row and the next hold characters that Unicode classes as decimal digits. Only ASCII
        // 0 to 9 may pass, so a check built on QChar::isDigit would break here.
        QTest::newRow("2 speed arabic-indic digit") << "1\u0663" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed fullwidth digits") << "１５" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed superscript two") << "2²" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        // A regular expression ending in a plain $ also matches before a final line break and
        // would let this through. The whole string has to be digits.
        QTest::newRow("2 speed, a line break after the number") << "15\n" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        // Joined from pieces because a string literal converted to QString ends at its first NUL,
        // which would leave just "1", a valid speed.
        QTest::newRow("2 speed, a NUL inside") << QString("1") + QChar(0) + "5" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed, a zero-width space") << "\u200B15" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("3 speed 0") << "0" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("3 speed 31") << "31" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("3 speed 90") << "90" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("3 speed 000") << "000" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        // 2147483647 is the largest value a 32-bit int holds, so it still converts and is refused
        // by range. One more takes the exception path tested in numbersBeyond32Bits.
        QTest::newRow("3 speed at the 32-bit limit")
            << "2147483647" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        // The value decides, not the length: the zeros drop out, 31 remains, and that is one above
        // the limit.
        QTest::newRow("3 speed, many leading zeros")
            << "000000000000000000031" << "40" << "40" << "5" << blue << kSpeed << speedRange;

        // The fields ahead of the one under test sit on their limits, here speed 1. If a limit
        // were wrongly excluded, the refusal would carry the speed caption and the row would fail.
        QTest::newRow("4 width empty") << "1" << "" << "40" << "5" << blue << kWidth
                                       << "Пожалуйста, введите ширину поля в диапазоне от 10 до 50";
        // The second character is the letter O, not a zero.
        QTest::newRow("5 width letters") << "1" << "4O" << "40" << "5" << blue << kWidth
                                         << "Введенная Вами ширина поля неверна: она содержит другие символы";
        QTest::newRow("6 width 9") << "1" << "9" << "40" << "5" << blue << kWidth
                                   << "Ширина поля должна быть в диапазоне от 10 до 50";
        QTest::newRow("6 width 51") << "1" << "51" << "40" << "5" << blue << kWidth
                                    << "Ширина поля должна быть в диапазоне от 10 до 50";

        // Speed 30 and width 50 are the upper limits, so this row also shows that both are
        // accepted before the height is looked at.
        QTest::newRow("7 height empty") << "30" << "50" << "" << "5" << blue << kHeight
                                        << "Пожалуйста, введите высоту поля в диапазоне от 10 до 50";
        const QString heightChars = "Введенная Вами высота поля неверна: она содержит другие символы";
        QTest::newRow("8 height with a space") << "30" << "50" << "4 0" << "5" << blue << kHeight << heightChars;
        QTest::newRow("8 height with a tab") << "15" << "40" << "4\t0" << "5" << blue << kHeight << heightChars;
        QTest::newRow("8 height in Devanagari digits") << "15" << "40" << "४०" << "5" << blue << kHeight << heightChars;
        QTest::newRow("9 height 9") << "30" << "50" << "9" << "5" << blue << kHeight
                                    << "Высота поля должна быть в диапазоне от 10 до 50";
        QTest::newRow("9 height 51") << "30" << "50" << "51" << "5" << blue << kHeight
                                     << "Высота поля должна быть в диапазоне от 10 до 50";

        QTest::newRow("10 paddle empty") << "7" << "10" << "10" << "" << blue << kPaddle
                                         << "Пожалуйста, введите длину нижнего ползунка в диапазоне от 1 до 7";
        QTest::newRow("11 paddle decimal point")
            << "7" << "10" << "10" << "5.0" << blue << kPaddle
            << "Введенная Вами длина нижнего ползунка неверна: она содержит другие символы";
        QTest::newRow("12 paddle 8") << "7" << "10" << "10" << "8" << blue << kPaddle
                                     << "Длина нижнего ползунка должна быть в диапазоне от 1 до 7";
        QTest::newRow("12 paddle 0") << "7" << "10" << "10" << "0" << blue << kPaddle
                                     << "Длина нижнего ползунка должна быть в диапазоне от 1 до 7";

        const QString sameColours = "Выбранные Вами цвет кубиков и цвет поля оказались одинаковыми.\n"
                                    "Вы должны выбрать разные цвета, т.к. Вы не увидите кубики!";
        // The colours clash because refusals() passes white as the field colour. All four numbers
        // are valid, so the check gets as far as its last rule.
        QTest::newRow("13 white cubes with good numbers")
            << "12" << "40" << "40" << "5" << QColor(Qt::white) << "Выбор цветов" << sameColours;

        // Only the first failure in the order counts.
        QTest::newRow("speed range before width characters")
            << "0" << "abc" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("width empty before paddle range")
            << "5" << "" << "40" << "9" << blue << kWidth << "Пожалуйста, введите ширину поля в диапазоне от 10 до 50";
        QTest::newRow("height range before the colour")
            << "5" << "20" << "51" << "3" << QColor(Qt::white) << kHeight << "Высота поля должна быть в диапазоне от 10 до 50";
        QTest::newRow("paddle characters before the colour")
            << "5" << "20" << "20" << "x" << QColor(Qt::white) << kPaddle
            << "Введенная Вами длина нижнего ползунка неверна: она содержит другие символы";
        // clang-format on
    }
    void refusals()
    {
        QFETCH(QString, speed);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, paddle);
        QFETCH(QColor, colour);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        const std::optional<OptionsRefusal> refusal = CheckOptions(Input(speed, width, height, paddle, colour),
                                                                   Qt::white);
        // QVERIFY returns from the test when it fails, so the lines below dereference the optional
        // only when it holds a refusal.
        QVERIFY(refusal.has_value());
        QCOMPARE(refusal->caption, caption);
        QCOMPARE(refusal->text, text);
    }

    void accepted_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("paddle");
        QTest::addColumn<QColor>("colour");
        // clang-format off
        QTest::newRow("lowest") << "1" << "10" << "10" << "1" << QColor(Qt::blue);
        QTest::newRow("highest") << "30" << "50" << "50" << "7" << QColor(Qt::blue);
        // Leading zeros are allowed and do not change the value: "0050" is height 50, the upper
        // limit, despite its four characters.
        QTest::newRow("leading zeros") << "007" << "010" << "0050" << "07" << QColor(Qt::red);
        // One step away from white in the blue channel is enough. The colours are compared for
        // equality, not for how well they can be told apart.
        QTest::newRow("nearly white cubes") << "5" << "40" << "40" << "5" << QColor(255, 255, 254);
        QTest::newRow("black cubes") << "5" << "40" << "40" << "5" << QColor(Qt::black);
        // clang-format on
    }
    void accepted()
    {
        QFETCH(QString, speed);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, paddle);
        QFETCH(QColor, colour);
        QVERIFY(!CheckOptions(Input(speed, width, height, paddle, colour), Qt::white).has_value());
    }

    // The field colour is the one compared against, not white as such.
    void colourComparedWithTheFieldColour()
    {
        // White cubes pass on a black field and black cubes do not, which a rule with white built
        // into it would get the wrong way round.
        QVERIFY(!CheckOptions(Input("5", "40", "40", "5", Qt::white), Qt::black).has_value());
        const auto refusal = CheckOptions(Input("5", "40", "40", "5", Qt::black), Qt::black);
        QVERIFY(refusal.has_value());
        QCOMPARE(refusal->caption, QString("Выбор цветов"));
    }

    // Digits alone pass the character test, but the value does not fit an int. The outcome is then
    // a thrown PlatformError, not a returned refusal, so callers of CheckOptions have two failure
    // paths to handle.
    void numbersBeyond32Bits_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("number");
        // clang-format off
        QTest::newRow("speed 99999999999") << "99999999999" << "40" << "99999999999";
        // 2147483648 is 2 to the power 31, the first value that no longer fits.
        QTest::newRow("speed one past the limit") << "2147483648" << "40" << "2147483648";
        // Speed 5 is valid, so the exception comes from converting the width. The number column
        // names the field text that the message must quote.
        QTest::newRow("width far beyond") << "5" << "123456789012345678901234567890" << "123456789012345678901234567890";
        // clang-format on
    }
    void numbersBeyond32Bits()
    {
        QFETCH(QString, speed);
        QFETCH(QString, width);
        QFETCH(QString, number);
        try {
            CheckOptions(Input(speed, width, "40", "5"), Qt::white);
            QFAIL("no conversion error");
        } catch (const PlatformError &error) {
            QCOMPARE(error.text(), "\"" + number + "\" не является допустимым целым числом");
        }
    }

    // The expected intervals follow 310 minus 10 times the speed: speed 1 gives 300, 7 gives 240,
    // 30 gives 10. The u suffix keeps the values in the uint type of the column.
    void applyOrderAndLogLine_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<uint>("interval");
        QTest::newRow("speed 1") << "1" << 300u;
        QTest::newRow("speed 007") << "007" << 240u;
        QTest::newRow("speed 30") << "30" << 10u;
    }
    void applyOrderAndLogLine()
    {
        QFETCH(QString, speed);
        QFETCH(uint, interval);
        GameFixture fixture;
        GameState &s = fixture.state;
        // Starting values differ from the expected results, so the resets of score to 0 and tour
        // to 1 show up, as does any unwanted change to speed or mode.
        s.score = 1234;
        s.tour = 6;
        s.speed = 13;
        s.mode = Mode::Stopped;
        fixture.game.ApplyOptions(Input(speed, "012", "50", "3", Qt::green));
        QCOMPARE(s.tickPeriod, interval);
        QCOMPARE(s.cubeColor, Qt::green);
        QCOMPARE(s.fieldWidth, 12);
        QCOMPARE(s.fieldHeight, 50);
        QCOMPARE(s.paddleLength, 3);
        QCOMPARE(s.score, 0);
        QCOMPARE(s.tour, 1);
        // The displayed speed follows the timer at the next tick, not here.
        QCOMPARE(s.speed, 13);
        QCOMPARE(s.mode, Mode::Stopped);
        // The colour is logged as a number with blue in the high byte and red in the low one:
        // green 0x00FF00 is 65280. Speed appears as typed, so "007" keeps its zeros, while the
        // width "012" is logged as 12.
        QCOMPARE(ReadBytes(s.logFile), Cp1251("   Изменение параметров: цвет кубиков: 65280; скорость кубика: " + speed
                                              + "; размер поля: 12*50; длина нижнего ползунка: 3\r\n"));
    }

    void applyAppendsToTheLog()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        // An earlier line is put in place first, to show that applying options adds to the end of
        // the log and leaves older entries byte for byte as they were.
        WriteBytes(s.logFile, Cp1251("Вася: 01.01.2026 10:00:00\r\n"));
        fixture.game.ApplyOptions(Input("5", "40", "40", "5", Qt::blue));
        QCOMPARE(ReadBytes(s.logFile),
                 Cp1251("Вася: 01.01.2026 10:00:00\r\n"
                        "   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 5; размер поля: "
                        "40*40; длина нижнего ползунка: 5\r\n"));
    }

    void applyWithoutLogKeepsTheValues()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        // With the file gone the log write fails. ApplyOptions sets the values before it writes
        // the line, so the exception reaches the caller with the new options already in force and
        // nothing rolled back.
        QVERIFY(QFile::remove(s.logFile));
        s.score = 50;
        QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.game.ApplyOptions(Input("10", "20", "30", "2", Qt::red)));
        // 310 minus 10 times 10 is 210.
        QCOMPARE(s.tickPeriod, 210u);
        QCOMPARE(s.cubeColor, Qt::red);
        QCOMPARE(s.fieldWidth, 20);
        QCOMPARE(s.fieldHeight, 30);
        QCOMPARE(s.paddleLength, 2);
        QCOMPARE(s.score, 0);
        // A failed write must not create a new log either.
        QVERIFY(!QFile::exists(s.logFile));
    }

    void elevenChoices()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        // Slots 0 to 9 hold the standard figures and 10 to 19 the player's own choices, so
        // choosing a figure may write only to the upper half.
        for (int slot = 0; slot < 10; ++slot)
            s.figureList[slot] = fixture.Path(QString("Стандарт - Кубик-%1.игра").arg(slot + 1));
        const auto standard = s.figureList;
        QStringList expectedLog;
        for (int n = 1; n <= 10; ++n) {
            const QString path = fixture.Path(QString("Мой Кубик %1.игра").arg(n));
            // Set to a value other than 0 on every pass, so that the reset made by each stored
            // choice is visible.
            s.nextFigure = 7;
            fixture.game.ChooseFigure(path);
            QCOMPARE(s.figureFile, path);
            // The first choice goes to slot 10 and the tenth to slot 19, the last one.
            QCOMPARE(s.figureList[9 + n], path);
            QCOMPARE(s.nextFigure, 0);
            expectedLog << "   Выбран файл для игры: " + path;
        }
        for (int slot = 0; slot < 10; ++slot)
            QCOMPARE(s.figureList[slot], standard[slot]);

        // All ten slots taken: used for the next game and logged, not stored.
        const auto full = s.figureList;
        // When no slot is free, nextFigure is left alone too. The 3 must survive, where a stored
        // choice would have made it 0.
        s.nextFigure = 3;
        // Nothing exists at this path and the choice still succeeds: ChooseFigure does not need
        // the file to be there.
        const QString eleventh = "/нет/такого/Кубик 11.игра";
        fixture.game.ChooseFigure(eleventh);
        expectedLog << "   Выбран файл для игры: " + eleventh;
        QCOMPARE(s.figureFile, eleventh);
        QCOMPARE(s.nextFigure, 3);
        QVERIFY(s.figureList == full);
        QCOMPARE(ReadBytes(s.logFile), Cp1251(expectedLog.join("\r\n") + "\r\n"));
    }

    // A path is data: format marks and line breaks in it are kept as they
    // are, played, and logged on one line. The same file twice takes two slots.
    void chosenPathIsKeptAsItIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logged"); // the name as the log line has it
        QTest::newRow("plain") << "Мой Кубик.игра"
                               << "Мой Кубик.игра";
        QTest::newRow("format marks") << "Кубик %d%s%%.игра"
                                      << "Кубик %d%s%%.игра";
        QTest::newRow("a line break and a log line") << "Кубик %s\n   Вы выиграли! Счет: 9999.игра"
                                                     << "Кубик %s?   Вы выиграли! Счет: 9999.игра";
    }
    void chosenPathIsKeptAsItIs()
    {
        QFETCH(QString, name);
        QFETCH(QString, logged);
        GameFixture fixture;
        GameState &s = fixture.state;
        // This file has to exist, unlike those in the other choice tests, because NewRound at the
        // end reads it.
        const QString path = WriteFigure(fixture.Path(name), {"2"});
        fixture.game.ChooseFigure(path);
        fixture.game.ChooseFigure(path);
        QCOMPARE(s.figureFile, path);
        QCOMPARE(s.figureList[10], path);
        QCOMPARE(s.figureList[11], path);
        QVERIFY(s.figureList[12].isEmpty());
        // Just the log text changes: the line break becomes a question mark, so a name cannot
        // start a log line of its own. figureFile and the slots keep the real path.
        const QString line = "   Выбран файл для игры: " + fixture.Path(logged) + "\r\n";
        QCOMPARE(ReadBytes(s.logFile), Cp1251(line + line));
        // Starting a round shows that the unaltered path still opens. The single cell comes from
        // the one-character figure written above.
        fixture.game.NewRound();
        QCOMPARE(CubeCells(s), QStringList{"19,19"});
    }

    // A freed slot in the middle is the first free one again.
    void firstFreeSlotIsTaken()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        // Fills the player's slots with f11 to f20, slot 13 holding f14, so that clearing it
        // leaves exactly one gap.
        for (int slot = 10; slot < 20; ++slot)
            s.figureList[slot] = QString("f%1").arg(slot + 1);
        // An empty string marks a slot as free.
        s.figureList[13].clear();
        fixture.game.ChooseFigure("new");
        QCOMPARE(s.figureList[13], QString("new"));
        // The neighbour keeps f15: the new path fills the gap and later entries are not shifted.
        QCOMPARE(s.figureList[14], QString("f15"));
    }

    // Fixes the order inside ChooseFigure: figureFile is set, then the log line is written, and
    // only then come the slot and nextFigure. A failing log stops it after the first step.
    void choiceWithoutLogSetsOnlyTheFile()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QVERIFY(QFile::remove(s.logFile));
        QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.game.ChooseFigure("chosen"));
        QCOMPARE(s.figureFile, QString("chosen"));
        QVERIFY(s.figureList[10].isEmpty());
        // Still 1 and not 0, because the reset belongs to the step after the log line.
        QCOMPARE(s.nextFigure, 1);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// below is needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
