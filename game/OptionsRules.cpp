#include "game/OptionsRules.h"

#include "files/EventLog.h"
#include "files/StandardFigures.h"
#include "game/GameState.h"
#include "platform/WholeNumber.h"
#include "utils/FileHelpers.h"

namespace core {

namespace {

const QString kDigits = QStringLiteral("0123456789");

// A value's box, its range, and the texts of its three refusals, where %1 and
// %2 stand for the range's ends.
struct ValueRule {
    const QString *text;
    int min;
    int max;
    QString caption;
    QString emptyText;
    QString charactersText;
    QString rangeText;
};

bool OnlyDigits(const QString &text)
{
    for (const QChar c : text)
        if (!kDigits.contains(c))
            return false;
    return true;
}

} // namespace

std::optional<OptionsRefusal> CheckOptions(const OptionsInput &input, const QColor &fieldColor)
{
    const ValueRule rules[] = {
        {&input.speed, MinSpeed, MaxSpeed, QStringLiteral("Ввод скорости"),
         QStringLiteral("Пожалуйста, введите скорость в диапазоне от %1 до %2"),
         QStringLiteral("Введенная Вами скорость неверна: она содержит другие символы"),
         QStringLiteral("Скорость должна быть в диапазоне от %1 до %2")},
        {&input.width, MinFieldSize, MaxFieldSize, QStringLiteral("Ввод ширины поля"),
         QStringLiteral("Пожалуйста, введите ширину поля в диапазоне от %1 до %2"),
         QStringLiteral("Введенная Вами ширина поля неверна: она содержит другие символы"),
         QStringLiteral("Ширина поля должна быть в диапазоне от %1 до %2")},
        {&input.height, MinFieldSize, MaxFieldSize, QStringLiteral("Ввод высоты поля"),
         QStringLiteral("Пожалуйста, введите высоту поля в диапазоне от %1 до %2"),
         QStringLiteral("Введенная Вами высота поля неверна: она содержит другие символы"),
         QStringLiteral("Высота поля должна быть в диапазоне от %1 до %2")},
        {&input.paddle, MinPaddleLength, MaxPaddleLength, QStringLiteral("Ввод длины нижнего ползунка"),
         QStringLiteral("Пожалуйста, введите длину нижнего ползунка в диапазоне от %1 до %2"),
         QStringLiteral("Введенная Вами длина нижнего ползунка неверна: она содержит другие символы"),
         QStringLiteral("Длина нижнего ползунка должна быть в диапазоне от %1 до %2")},
    };
    for (const ValueRule &rule : rules) {
        const QString &text = *rule.text;
        const auto withRange = [&rule](const QString &format) {
            return format.arg(QString::number(rule.min), QString::number(rule.max));
        };
        if (text.isEmpty())
            return OptionsRefusal{rule.caption, withRange(rule.emptyText)};
        if (!OnlyDigits(text))
            return OptionsRefusal{rule.caption, rule.charactersText};
        const int value = StrToInt(text);
        if (value < rule.min || value > rule.max)
            return OptionsRefusal{rule.caption, withRange(rule.rangeText)};
    }
    if (input.cubeColor.rgb() == fieldColor.rgb())
        return OptionsRefusal{QStringLiteral("Выбор цветов"),
                              QStringLiteral("Выбранные Вами цвет кубиков и цвет поля оказались одинаковыми.\n"
                                             "Вы должны выбрать разные цвета, т.к. Вы не увидите кубики!")};
    return std::nullopt;
}

void ApplyOptions(GameState &s, const OptionsInput &input)
{
    // Every text is converted before any value changes.
    const int speed = StrToInt(input.speed);
    const int width = StrToInt(input.width);
    const int height = StrToInt(input.height);
    const int paddle = StrToInt(input.paddle);
    s.tickPeriod = PeriodOfSpeed(speed);
    s.cubeColor = input.cubeColor;
    s.fieldWidth = width;
    s.fieldHeight = height;
    s.paddleLength = paddle;
    s.score = 0;
    s.tour = 1;
    AppendLine(OptionsChangedLine(s.cubeColor, input.speed, s.fieldWidth, s.fieldHeight, s.paddleLength), s.logFile);
}

void ChooseFigure(GameState &s, const QString &path)
{
    s.figureFile = path;
    AppendLine(FigureChosenLine(path), s.logFile);
    for (int slot = StandardFigureCount; slot < FigureSlots; ++slot) {
        if (s.figureList[slot].isEmpty()) {
            s.figureList[slot] = path;
            s.nextFigure = 0;
            return;
        }
    }
}

} // namespace core
