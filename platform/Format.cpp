/*
 * Builds texts from a format and its values, and reads whole numbers back from text. ParseInt
 * reports unusable text as an empty result, which StrToInt turns into an exception whose message
 * is made by Format.
 */
#include "platform/Format.h"
#include "platform/PlatformError.h"

#include <QtGlobal>
#include <climits>

QString Format(const QString &format, std::initializer_list<FormatArg> args)
{
    QString out;
    out.reserve(format.size() + 32);
    auto arg = args.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A '%' that ends the format has no conversion after it and is copied as it is.
        if (c != u'%' || i + 1 >= format.size()) {
            out.append(c);
            continue;
        }
        const QChar conversion = format.at(++i);
        if (conversion == u'%') {
            out.append(u'%');
        } else if (conversion == u'd' || conversion == u's') {
            Q_ASSERT(arg != args.end());
            if (arg == args.end())
                break;
            if (const auto *n = std::get_if<qint64>(&*arg))
                out.append(QString::number(*n));
            else
                out.append(std::get<QString>(*arg));
            ++arg;
        } else {
            out.append(u'%').append(conversion);
        }
    }
    Q_ASSERT(arg == args.end());
    return out;
}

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
        // The limit is one above INT_MAX so that "-2147483648" still gets through. Stopping here
        // leaves i on the current digit, so the check after the loop refuses the text even when
        // that digit was the last, and value stays far from overflowing.
        if (value > 2147483648LL)
            break;
    }
    // Refuses empty text, a lone sign and anything after the digits, so "12 " fails while " 12"
    // gives 12.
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
        throw PlatformError(Format(QStringLiteral("\"%s\" не является допустимым целым числом"), {text}));
    return *value;
}
