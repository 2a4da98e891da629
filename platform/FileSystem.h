#pragma once
// The tests of single paths, the folder lock, and whether files can be made
// in a folder.
#include "platform/FileDescriptor.h"

#include <QString>

// Whether exactly this path is an existing plain file (no search below it).
bool PlainFileExists(const QString &path);

// Whether anything at all bears this name, a dangling link included.
bool NameTaken(const QString &path);

// Holds an exclusive lock on the folder itself for as long as the descriptor
// lives, so it leaves no lock file. A folder that cannot be opened gives a
// closed descriptor and holds nothing.
FileDescriptor LockFolder(const QString &folder);

// Whether files can be made in the folder. Permission bits alone do not tell
// (root passes every access test, a read-only mount fails them all), so a
// file is really made and removed again.
bool CanCreateFilesIn(const QString &folder);
