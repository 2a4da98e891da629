/*
 * Scans the text once, left to right; ParseInt reports failure as an empty optional, which
 * StrToInt turns into an exception.
 */
#include "platform/WholeNumber.h"
#include "platform/PlatformError.h"

#include <climits>

std::optional<int> ParseInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const qsizetype digitsStart = i;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            break;
        value = value * 10 + (text[i].unicode() - u'0');
        // Stopping here keeps value from overflowing on long input; 2147483648 itself must pass,
        // as "-2147483648" is valid.
        if (value > 2147483648LL)
            break;
    }
    // Rejects "-" for want of digits, and "12a" or "5 " for what follows them.
    if (digitsStart == i || i != text.size())
        return std::nullopt;
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return int(value);
}

int StrToInt(const QString &text)
{
    const std::optional<int> value = ParseInt(text);
    if (!value)
        throw PlatformError(QStringLiteral("\"%1\" не является допустимым целым числом").arg(text));
    return *value;
}
