#pragma once
// Whole-file text as a list of lines, the way every file of the game is read
// and written: a load splits at CR LF, at a lone CR and at a lone LF, a line
// break at the very end begins no further line, and a NUL byte ends the text;
// a save writes each line followed by CR LF. Bytes on disk are Windows-1251,
// file names UTF-8.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct stat;

QStringList SplitLines(const QByteArray &bytes);
QByteArray JoinLines(const QStringList &lines);

// Throws CannotOpenFile when the file cannot be read.
// ReadFileInPieces hands the bytes over in pieces until `piece` returns false,
// so a reader that needs only part of a huge file keeps little of it.
void ReadFileInPieces(const QString &path, const std::function<bool(const char *, qsizetype)> &piece);
QByteArray ReadWholeFile(const QString &path);
QStringList LoadLines(const QString &path);

// Replaces the file in place. Throws CannotCreateFile when it cannot be
// opened for writing, and CannotWriteFile when the disk refuses the bytes.
void SaveLines(const QString &path, const QStringList &lines);

// Writes a temporary file beside the target and renames it over the target,
// so a crash leaves either the old or the new file, never a truncated one.
// With flushNew false, a file that did not exist yet is not forced to the
// disk: for files that the next start writes again when a crash has left
// them missing or short.
void SaveLinesAtomic(const QString &path, const QStringList &lines, bool flushNew = true);

// Writes all bytes to a descriptor, at its position or at `offset`, going on
// after interrupted and short writes; false on a real failure.
bool WriteAll(int fd, const char *data, qsizetype size);
bool WriteAllAt(int fd, const char *data, qsizetype size, qint64 offset);
// Replaces the file through a temporary file renamed over it. A file that
// is there keeps its owner (where the process may give it) and its mode,
// and is replaced only when it could have been written in place; a new file
// gets the ordinary mode under the umask. flushNew as for SaveLinesAtomic.
void WriteFileAtomic(const QString &path, const QByteArray &bytes, bool flushNew = true);
// Gives the file open at fd the owner and mode of `original`, as far as the
// process may.
void KeepOwnerAndMode(int fd, const struct stat &original);
