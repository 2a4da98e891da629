#include "utils/FileHelpers.h"

#include "platform/TextFile.h"

#include <QDirIterator>
#include <QFileInfo>

QString TimeStampText(const QDateTime &moment) { return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

QString NowText() { return TimeStampText(QDateTime::currentDateTime()); }

bool FileFound(const QString &path)
{
    // Nothing here depends on the current directory.
    const QFileInfo file(path);
    if (file.isRelative())
        return false;
    QDirIterator found(file.path(), {file.fileName()},
                       QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive,
                       QDirIterator::Subdirectories);
    return found.hasNext();
}

namespace {

// One call adds exactly one line: a line break or a NUL inside the text (a
// file name may hold them) would split the line or, at the next load, cut
// off everything after it. They are written as '?', like any character the
// code page lacks.
QString OneLine(const QString &line)
{
    QString text = line;
    for (QChar &c : text)
        if (c == u'\r' || c == u'\n' || c.isNull())
            c = u'?';
    return text;
}

} // namespace

void AppendLine(const QString &line, const QString &fileName) { AppendTextLine(fileName, OneLine(line)); }
