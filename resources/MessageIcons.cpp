/*
 * Turns a kind into the path of a PNG in Qt's resources, checking the range before indexing names.
 */
#include "resources/MessageIcons.h"

#include <QString>

#include <iterator>

QImage MessageIconImage(int kind)
{
    static const char *const names[] = {"error", "warning", "information", "question"};
    if (kind < 0 || kind >= int(std::size(names)))
        return {};
    return QImage(QStringLiteral(":/message-icons/%1.png").arg(QLatin1String(names[kind])));
}
