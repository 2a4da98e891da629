/*
 * Answers questions about paths by asking the system directly, and locks folders through an owned
 * descriptor.
 */
#include "platform/FileSystem.h"

#include "platform/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>

bool PlainFileExists(const QString &path)
{
    struct stat st{};
    // stat follows links, so a link to a plain file counts as one.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool NameTaken(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

FileDescriptor LockFolder(const QString &folder)
{
    // O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor and holding the
    // lock longer.
    FileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        fd.LockExclusive();
    return fd;
}

bool CanCreateFilesIn(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.bramvel-probe-XXXXXX"));
    return probe.open(); // removed again when probe goes
}
