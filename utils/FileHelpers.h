#pragma once
// Small file and time operations. They know nothing of the game.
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

// True when a plain file of the path's name (a wildcard pattern, letters
// compared as the file system does) lies in the path's folder or in any
// folder below it. Hidden files and folders count; links are neither taken
// nor followed. A relative path is never found.
bool FileFound(const QString &path);
