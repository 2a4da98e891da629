#pragma once
// The process's current directory and a plain directory scan, in the terms the
// file search works with: an attribute value per entry in the Windows sense;
// the tests of single paths, the folder lock, and the folders of the start.
#include "platform/FileDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

QString CurrentDirectory();
// False (and nothing changed) when the directory cannot be entered.
bool SetCurrentDirectory(const QString &path);

// Attribute values given to the entries of a directory: a plain file is an
// archive (32), a plain directory 16, a name starting with '.' adds hidden
// (2), a symbolic link counts as a reparse point (1024). Other kinds (sockets,
// devices, pipes) are not reported at all.
namespace FileAttr {
constexpr unsigned Hidden = 2;
constexpr unsigned Directory = 16;
constexpr unsigned Archive = 32;
constexpr unsigned ReparsePoint = 1024;
} // namespace FileAttr

struct DirEntry {
    QString name;
    unsigned attributes = 0;
    qint64 size = 0;
    QDateTime modified; // local time
};

// Calls visit for every entry of the current directory (".", ".." included,
// as the platform lists them) until visit returns false. Returns false when
// the directory could not be read.
bool ScanCurrentDirectory(const std::function<bool(const DirEntry &)> &visit);

// The names of the current directory's subdirectories, in scan order, that
// `accept` takes by their attribute value (16, or 18 when hidden); links and
// ".", ".." are none of them.
QStringList CurrentSubdirectories(const std::function<bool(unsigned attributes)> &accept);

// Makes the subdirectory `name` current, runs `inside` there (its result is
// `stop`) and comes back. False, with nothing run, when the way back could
// not be held open; a subdirectory that cannot be entered runs nothing. When
// the directory it came from is gone, `stop` is set.
bool ThroughSubdirectory(const QString &name, const std::function<bool()> &inside, bool &stop);

// One entry of the current directory, described as the scan would; false
// when it does not exist or is of a kind the scan passes over.
bool LookUpCurrentEntry(const QString &name, DirEntry &entry);

// '*' matches any run of characters, '?' any one character; nothing else is special.
bool WildcardMatch(const QString &mask, const QString &name);

// Whether exactly this path is an existing plain file (no search, no chdir).
bool PlainFileExists(const QString &path);

// Whether anything at all bears this name, a dangling link included.
bool NameTaken(const QString &path);

// Holds an exclusive lock on the folder itself ("" is the current one) for as
// long as the descriptor lives, so it leaves no lock file. A folder that
// cannot be opened gives a closed descriptor and holds nothing.
FileDescriptor LockFolder(const QString &folder);

// Whether files can be made in the folder. Permission bits alone do not tell
// (root passes every access test, a read-only mount fails them all), so a
// file is really made and removed again.
bool CanCreateFilesIn(const QString &folder);

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share.
QString UserDataHome();

// Makes the folder and the missing folders above it; false when it cannot.
bool MakeFolders(const QString &path);
