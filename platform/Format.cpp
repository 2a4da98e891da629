#include "platform/Format.h"
#include "platform/PlatformError.h"

#include <QtGlobal>

QString Format(const QString &format, std::initializer_list<FormatArg> args)
{
    QString out;
    out.reserve(format.size() + 32);
    auto arg = args.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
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
