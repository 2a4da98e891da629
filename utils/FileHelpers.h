#pragma once
// Small path, search, append and time operations. They know nothing of the
// game. Paths use the platform's separator, '/'.
#include <QDateTime>
#include <QString>

// "dd.mm.yyyy hh:nn:ss", 24-hour clock.
QString NowText();
QString TimeStampText(const QDateTime &moment);

// Appends one line to an existing text file (each line ends with CR LF); a
// CR, LF or NUL inside the line is written as '?'.
// Throws CannotOpenFile when the file is missing or unreadable (nothing is
// created) and CannotCreateFile when it can be read but not written. Safe
// against a second copy of the program appending to the same file at the
// same time.
void AppendLine(const QString &line, const QString &fileName);

// The directory part of a path (everything before the last '/'), or with
// wholeDirectory false the name of that directory's last component.
QString ExtractDir(const QString &path, bool wholeDirectory);
// The name part (after the last '/'), or with withExtension false that name
// without its last ".ext" (empty when it has no '.').
QString ExtractName(const QString &path, bool withExtension);

struct SearchSwitches {
    bool directory = false;
    bool name = true;
    bool shortName = false;
    bool size = false;
    bool date = false;
};

// Recursive search below `directory` for files matching `mask` ('*' and '?').
// Makes `directory` the current directory and leaves it so; returns the
// listing, one entry per file, each ended by LF CR.
QString SearchFiles(const QString &directory, const QString &mask, const SearchSwitches &switches);

// True when a file of the path's name lies in the path's directory or below
// it; leaves the path's directory current when it exists.
bool FileFound(const QString &path);
