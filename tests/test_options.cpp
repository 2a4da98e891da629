// The options dialog's rules without the dialog: the thirteen tests in their
// order, the apply step with its log line, and the player's figure choices.
#include "files/EventLog.h"
#include "game/GameVariables.h"
#include "game/OptionsRules.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <QtTest>

using namespace core;

namespace {

OptionsInput Input(const QString &speed, const QString &width, const QString &height, const QString &paddle,
                   BgrColor colour = colors::Blue)
{
    return OptionsInput{speed, width, height, paddle, colour};
}

const QString kSpeed = "Ввод скорости";
const QString kWidth = "Ввод ширины поля";
const QString kHeight = "Ввод высоты поля";
const QString kPaddle = "Ввод длины нижнего ползунка";

} // namespace

class TestOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusals_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("paddle");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");

        const uint blue = colors::Blue;
        const QString speedChars = "Введенная Вами скорость неверна: она содержит другие символы";
        const QString speedRange = "Скорость должна быть в диапазоне от 1 до 30";
        // clang-format off
        QTest::newRow("1 speed empty") << "" << "40" << "40" << "5" << blue << kSpeed
                                       << "Пожалуйста, введите скорость в диапазоне от 1 до 30";
        QTest::newRow("2 speed leading space") << " 5" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed minus") << "-5" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed plus") << "+5" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed trailing letter") << "12k" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("2 speed arabic-indic digit") << "1\u0663" << "40" << "40" << "5" << blue << kSpeed << speedChars;
        QTest::newRow("3 speed 0") << "0" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("3 speed 31") << "31" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("3 speed 90") << "90" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("3 speed 000") << "000" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("3 speed at the 32-bit limit")
            << "2147483647" << "40" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("3 speed, many leading zeros")
            << "000000000000000000031" << "40" << "40" << "5" << blue << kSpeed << speedRange;

        QTest::newRow("4 width empty") << "1" << "" << "40" << "5" << blue << kWidth
                                       << "Пожалуйста, введите ширину поля в диапазоне от 10 до 50";
        QTest::newRow("5 width letters") << "1" << "4O" << "40" << "5" << blue << kWidth
                                         << "Введенная Вами ширина поля неверна: она содержит другие символы";
        QTest::newRow("6 width 9") << "1" << "9" << "40" << "5" << blue << kWidth
                                   << "Ширина поля должна быть в диапазоне от 10 до 50";
        QTest::newRow("6 width 51") << "1" << "51" << "40" << "5" << blue << kWidth
                                    << "Ширина поля должна быть в диапазоне от 10 до 50";

        QTest::newRow("7 height empty") << "30" << "50" << "" << "5" << blue << kHeight
                                        << "Пожалуйста, введите высоту поля в диапазоне от 10 до 50";
        QTest::newRow("8 height with a space") << "30" << "50" << "4 0" << "5" << blue << kHeight
                                               << "Введенная Вами высота поля неверна: она содержит другие символы";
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

        const QString sameColours = "Выбранные Вами цвет кубиков и цвет поля оказались одинаковыми.\n\r"
                                    "Вы должны выбрать разные цвета, т.к. Вы не увидите кубики!";
        QTest::newRow("13 white cubes with good numbers")
            << "12" << "40" << "40" << "5" << uint(colors::White) << "Выбор цветов" << sameColours;

        // Only the first failure in the order counts.
        QTest::newRow("speed range before width characters")
            << "0" << "abc" << "40" << "5" << blue << kSpeed << speedRange;
        QTest::newRow("width empty before paddle range")
            << "5" << "" << "40" << "9" << blue << kWidth << "Пожалуйста, введите ширину поля в диапазоне от 10 до 50";
        QTest::newRow("height range before the colour")
            << "5" << "20" << "51" << "3" << uint(colors::White) << kHeight << "Высота поля должна быть в диапазоне от 10 до 50";
        QTest::newRow("paddle characters before the colour")
            << "5" << "20" << "20" << "x" << uint(colors::White) << kPaddle
            << "Введенная Вами длина нижнего ползунка неверна: она содержит другие символы";
        // clang-format on
    }
    void refusals()
    {
        QFETCH(QString, speed);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, paddle);
        QFETCH(uint, colour);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        const std::optional<OptionsRefusal> refusal = CheckOptions(Input(speed, width, height, paddle, colour),
                                                                   colors::White);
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
        QTest::addColumn<uint>("colour");
        // clang-format off
        QTest::newRow("lowest") << "1" << "10" << "10" << "1" << uint(colors::Blue);
        QTest::newRow("highest") << "30" << "50" << "50" << "7" << uint(colors::Blue);
        QTest::newRow("leading zeros") << "007" << "010" << "0050" << "07" << uint(colors::Red);
        QTest::newRow("nearly white cubes") << "5" << "40" << "40" << "5" << uint(0xFEFFFF);
        QTest::newRow("black cubes") << "5" << "40" << "40" << "5" << uint(colors::Black);
        // clang-format on
    }
    void accepted()
    {
        QFETCH(QString, speed);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, paddle);
        QFETCH(uint, colour);
        QVERIFY(!CheckOptions(Input(speed, width, height, paddle, colour), colors::White).has_value());
    }

    // The field colour is the one compared against, not white as such.
    void colourComparedWithTheFieldColour()
    {
        QVERIFY(!CheckOptions(Input("5", "40", "40", "5", colors::White), colors::Black).has_value());
        const auto refusal = CheckOptions(Input("5", "40", "40", "5", colors::Black), colors::Black);
        QVERIFY(refusal.has_value());
        QCOMPARE(refusal->caption, QString("Выбор цветов"));
    }

    void numbersBeyond32Bits_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("number");
        // clang-format off
        QTest::newRow("speed 99999999999") << "99999999999" << "40" << "99999999999";
        QTest::newRow("speed one past the limit") << "2147483648" << "40" << "2147483648";
        QTest::newRow("width far beyond") << "5" << "123456789012345678901234567890" << "123456789012345678901234567890";
        // clang-format on
    }
    void numbersBeyond32Bits()
    {
        QFETCH(QString, speed);
        QFETCH(QString, width);
        QFETCH(QString, number);
        try {
            CheckOptions(Input(speed, width, "40", "5"), colors::White);
            QFAIL("no conversion error");
        } catch (const PlatformError &error) {
            QCOMPARE(error.text(), "\"" + number + "\" не является допустимым целым числом");
        }
    }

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
        Score = 1234;
        Tour = 6;
        Speed = 13;
        GameState = StateStop;
        ApplyOptions(Input(speed, "012", "50", "3", colors::Lime));
        QCOMPARE(Timer1Interval, interval);
        QCOMPARE(CubeColor, colors::Lime);
        QCOMPARE(FieldWidth, 12);
        QCOMPARE(FieldHeight, 50);
        QCOMPARE(PaddleLength, 3);
        QCOMPARE(Score, 0);
        QCOMPARE(Tour, 1);
        // The displayed speed follows the timer at the next tick, not here.
        QCOMPARE(Speed, 13);
        QCOMPARE(GameState, StateStop);
        QCOMPARE(ReadBytes(LogFile), Cp1251("   Изменение параметров: цвет кубиков: 65280; скорость кубика: " + speed
                                            + "; размер поля: 12*50; длина нижнего ползунка: 3\r\n"));
    }

    void applyAppendsToTheLog()
    {
        GameFixture fixture;
        WriteBytes(LogFile, Cp1251("Вася: 01.01.2026 10:00:00\r\n"));
        ApplyOptions(Input("5", "40", "40", "5", colors::Blue));
        QCOMPARE(ReadBytes(LogFile),
                 Cp1251("Вася: 01.01.2026 10:00:00\r\n"
                        "   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 5; размер поля: "
                        "40*40; длина нижнего ползунка: 5\r\n"));
    }

    void applyWithoutLogKeepsTheValues()
    {
        GameFixture fixture;
        QVERIFY(QFile::remove(LogFile));
        Score = 50;
        QVERIFY_THROWS_EXCEPTION(PlatformError, ApplyOptions(Input("10", "20", "30", "2", colors::Red)));
        QCOMPARE(Timer1Interval, 210u);
        QCOMPARE(CubeColor, colors::Red);
        QCOMPARE(FieldWidth, 20);
        QCOMPARE(FieldHeight, 30);
        QCOMPARE(PaddleLength, 2);
        QCOMPARE(Score, 0);
        QVERIFY(!QFile::exists(LogFile));
    }

    void elevenChoices()
    {
        GameFixture fixture;
        for (int slot = 1; slot <= 10; ++slot)
            FigureList[slot] = fixture.Path(QString("Стандарт - Кубик-%1.игра").arg(slot));
        const auto standard = FigureList;
        QStringList expectedLog;
        for (int n = 1; n <= 10; ++n) {
            const QString path = fixture.Path(QString("Мой Кубик %1.игра").arg(n));
            FigureIndex = 7;
            ChooseFigure(path);
            QCOMPARE(FigureFile, path);
            QCOMPARE(FigureList[10 + n], path);
            QCOMPARE(FigureIndex, 0);
            expectedLog << "   Выбран файл для игры: " + path;
        }
        for (int slot = 1; slot <= 10; ++slot)
            QCOMPARE(FigureList[slot], standard[slot]);

        // All ten slots taken: used for the next game and logged, not stored.
        const auto full = FigureList;
        FigureIndex = 3;
        const QString eleventh = "/нет/такого/Кубик 11.игра";
        ChooseFigure(eleventh);
        expectedLog << "   Выбран файл для игры: " + eleventh;
        QCOMPARE(FigureFile, eleventh);
        QCOMPARE(FigureIndex, 3);
        QVERIFY(FigureList == full);
        QCOMPARE(ReadBytes(LogFile), Cp1251(expectedLog.join("\r\n") + "\r\n"));
    }

    void sameFileTwiceTakesTwoSlots()
    {
        GameFixture fixture;
        const QString path = fixture.Path("Кубик %d%s.игра");
        ChooseFigure(path);
        ChooseFigure(path);
        QCOMPARE(FigureList[11], path);
        QCOMPARE(FigureList[12], path);
        QVERIFY(FigureList[13].isEmpty());
        const QString line = "   Выбран файл для игры: " + path + "\r\n";
        QCOMPARE(ReadBytes(LogFile), Cp1251(line + line));
    }

    // A freed slot in the middle is the first free one again.
    void firstFreeSlotIsTaken()
    {
        GameFixture fixture;
        for (int slot = 11; slot <= 20; ++slot)
            FigureList[slot] = QString("f%1").arg(slot);
        FigureList[14].clear();
        ChooseFigure("new");
        QCOMPARE(FigureList[14], QString("new"));
        QCOMPARE(FigureList[15], QString("f15"));
    }

    void choiceWithoutLogSetsOnlyTheFile()
    {
        GameFixture fixture;
        QVERIFY(QFile::remove(LogFile));
        QVERIFY_THROWS_EXCEPTION(PlatformError, ChooseFigure("chosen"));
        QCOMPARE(FigureFile, QString("chosen"));
        QVERIFY(FigureList[11].isEmpty());
        QCOMPARE(FigureIndex, 1);
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
