/*
 * Checks the texts and colours chosen as options, takes them over into the game's variables, and
 * records the choice of a figure file. CheckOptions changes nothing and returns the first refusal
 * it finds, or no value when the input can be used. ApplyOptions does no range checks of its own,
 * so it needs input that CheckOptions has accepted.
 */
#include "windows/logic/OptionsRules.h"

#include "files/EventLog.h"
#include "game/GameVariables.h"
#include "platform/Format.h"
#include "utils/FileHelpers.h"

#include <QtGlobal>
#include <limits>

namespace core {

namespace {

// Only these ten characters count, so digits of other scripts are refused, as are signs and
// spaces.
const QString kDigits = QStringLiteral("0123456789");

// One row per numeric option: the text points into the caller's input, the bounds are inclusive,
// and each of the three messages answers one kind of mistake.
struct ValueRule {
    const QString *text;
    int min;
    int max;
    QString caption;
    QString emptyText;
    QString charactersText;
    QString rangeText;
};

// An empty text passes here, which is why CheckOptions tests for emptiness first.
bool OnlyDigits(const QString &text)
{
    for (const QChar c : text)
        if (!kDigits.contains(c))
            return false;
    return true;
}

} // namespace

std::optional<OptionsRefusal> CheckOptions(const OptionsInput &input, TColor fieldColor)
{
    const QString maxSize = QString::number(MaxFieldSize);
    const ValueRule rules[] = {
        {&input.speed, 1, 30, QStringLiteral("Ввод скорости"),
         QStringLiteral("Пожалуйста, введите скорость в диапазоне от 1 до 30"),
         QStringLiteral("Введенная Вами скорость неверна: она содержит другие символы"),
         QStringLiteral("Скорость должна быть в диапазоне от 1 до 30")},
        {&input.width, MinFieldSize, MaxFieldSize, QStringLiteral("Ввод ширины поля"),
         QStringLiteral("Пожалуйста, введите ширину поля в диапазоне от 10 до ") + maxSize,
         QStringLiteral("Введенная Вами ширина поля неверна: она содержит другие символы"),
         QStringLiteral("Ширина поля должна быть в диапазоне от 10 до ") + maxSize},
        {&input.height, MinFieldSize, MaxFieldSize, QStringLiteral("Ввод высоты поля"),
         QStringLiteral("Пожалуйста, введите высоту поля в диапазоне от 10 до ") + maxSize,
         QStringLiteral("Введенная Вами высота поля неверна: она содержит другие символы"),
         QStringLiteral("Высота поля должна быть в диапазоне от 10 до ") + maxSize},
        {&input.paddle, 1, 7, QStringLiteral("Ввод длины нижнего ползунка"),
         QStringLiteral("Пожалуйста, введите длину нижнего ползунка в диапазоне от 1 до 7"),
         QStringLiteral("Введенная Вами длина нижнего ползунка неверна: она содержит другие символы"),
         QStringLiteral("Длина нижнего ползунка должна быть в диапазоне от 1 до 7")},
    };
    // For the paddle, "-3" gets the characters message because of the minus, and "8" the range
    // message.
    for (const ValueRule &rule : rules) {
        const QString &text = *rule.text;
        if (text.isEmpty())
            return OptionsRefusal{rule.caption, rule.emptyText};
        if (!OnlyDigits(text))
            return OptionsRefusal{rule.caption, rule.charactersText};
        const int value = StrToInt(text);
        if (value < rule.min || value > rule.max)
            return OptionsRefusal{rule.caption, rule.rangeText};
    }
    // Compared only once all four numbers are valid.
    if (input.cubeColor == fieldColor)
        return OptionsRefusal{QStringLiteral("Выбор цветов"),
                              QStringLiteral("Выбранные Вами цвет кубиков и цвет поля оказались одинаковыми.")
                                  + LineBreak
                                  + QStringLiteral("Вы должны выбрать разные цвета, т.к. Вы не увидите кубики!")};
    return std::nullopt;
}

void ApplyOptions(const OptionsInput &input)
{
    // Every text is converted before any value changes.
    const int speed = StrToInt(input.speed);
    const int width = StrToInt(input.width);
    const int height = StrToInt(input.height);
    const int paddle = StrToInt(input.paddle);
    Timer1Interval = PeriodOfSpeed(speed);
    CubeColor = input.cubeColor;
    FieldWidth = width;
    FieldHeight = height;
    PaddleLength = paddle;
    Score = 0;
    Tour = 1;
    // Logged after the assignments, since all but the speed are read back from the game's
    // variables; the speed goes in as typed.
    AppendLine(OptionsChangedLine(CubeColor, input.speed, FieldWidth, FieldHeight, PaddleLength), LogFile);
}

void ChooseFigure(const QString &path)
{
    FigureFile = path;
    AppendLine(FigureChosenLine(path), LogFile);
    // With slot 11 filled and 12 empty, the path goes to 12. When none is empty, the list and
    // FigureIndex stay as they are, though FigureFile has changed.
    for (int slot = 11; slot <= FigureSlots; ++slot) {
        if (FigureList[slot].isEmpty()) {
            FigureList[slot] = path;
            FigureIndex = 0;
            return;
        }
    }
}

} // namespace core
