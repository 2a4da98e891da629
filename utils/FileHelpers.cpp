#include "utils/FileHelpers.h"

#include "platform/Cp1251.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"

QString TimeStampText(const QDateTime &moment) { return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

QString NowText() { return TimeStampText(QDateTime::currentDateTime()); }

QString ExtractDir(const QString &path, bool wholeDirectory)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString dir = slash < 0 ? QString() : path.left(slash);
    if (wholeDirectory)
        return dir;
    return dir.mid(dir.lastIndexOf(u'/') + 1);
}

QString ExtractName(const QString &path, bool withExtension)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (withExtension)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

// ---------------------------------------------------------------------------
// The file search.

namespace {

bool AcceptedFile(unsigned a)
{
    return (a >= 0x01 && a <= 0x07) || (a >= 0x20 && a <= 0x27) || a == 0x80 || a == 0x120 || a == 0x800
           || (a >= 0x820 && a <= 0x827) || (a >= 0x2020 && a <= 0x2026) || (a >= 0x2820 && a <= 0x2822);
}

bool AcceptedDirectory(unsigned a)
{
    return (a >= 0x10 && a <= 0x16) || a == 0x30 || (a >= 0x810 && a <= 0x817) || (a >= 0x2010 && a <= 0x2016)
           || a == 0x2810;
}

bool HasWildcard(const QString &mask) { return mask.contains(u'*') || mask.contains(u'?'); }

struct Search {
    QString mask;
    SearchSwitches switches;
    bool stopAtFirst = false;
    bool found = false;
    QString listing;

    void Add(const QString &prefix, const DirEntry &e)
    {
        found = true;
        if (switches.name) {
            if (switches.directory)
                listing += prefix;
            listing += e.name;
            if (switches.shortName)
                listing += QStringLiteral(" () "); // no short names on this platform
            if (switches.size)
                listing += QStringLiteral(", ") + QString::number(e.size) + QStringLiteral(" байт");
            if (switches.date)
                listing += QStringLiteral(", изменен: ") + TimeStampText(e.modified);
        }
        listing += QStringLiteral("\n\r");
    }

    // Walks the current directory; returns true when the search is to stop.
    bool Walk(const QString &prefix)
    {
        if (HasWildcard(mask)) {
            ScanCurrentDirectory([&](const DirEntry &e) {
                if (AcceptedFile(e.attributes) && WildcardMatch(mask, e.name))
                    Add(prefix, e);
                return !(stopAtFirst && found);
            });
        } else if (DirEntry e; LookUpCurrentEntry(mask, e) && AcceptedFile(e.attributes)) {
            Add(prefix, e);
        }
        if (stopAtFirst && found)
            return true;

        // The subdirectories are listed first and walked afterwards, so no
        // scan stays open during the descent.
        const QStringList subdirectories = CurrentSubdirectories(AcceptedDirectory);
        for (const QString &name : subdirectories) {
            bool stop = false;
            if (!ThroughSubdirectory(name, [&] { return Walk(prefix + name + u'/'); }, stop))
                return false;
            if (stop)
                return true;
        }
        return false;
    }
};

// An empty mask or one with a separator matches no name in any folder, so
// the tree need not be walked to find that out.
bool CanMatch(const QString &mask) { return !mask.isEmpty() && !mask.contains(u'/'); }

QString WithSlash(const QString &directory) { return directory.endsWith(u'/') ? directory : directory + u'/'; }

} // namespace

QString SearchFiles(const QString &directory, const QString &mask, const SearchSwitches &switches)
{
    if (!SetCurrentDirectory(directory))
        return {};
    Search search;
    search.mask = mask;
    search.switches = switches;
    if (CanMatch(mask))
        search.Walk(WithSlash(directory));
    return search.listing;
}

bool FileFound(const QString &path)
{
    // The same answer and the same current directory as a full search with
    // the name switch alone, but it stops at the first file found.
    const QString directory = ExtractDir(path, true);
    if (!SetCurrentDirectory(directory))
        return false;
    Search search;
    search.mask = ExtractName(path, true);
    search.stopAtFirst = true;
    if (CanMatch(search.mask))
        search.Walk(WithSlash(directory));
    return search.found;
}

// ---------------------------------------------------------------------------
// Appending a line.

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
