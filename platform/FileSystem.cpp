#include "platform/FileSystem.h"

#include "platform/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString CurrentDirectory()
{
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer))
        return {};
    return QFile::decodeName(buffer);
}

bool SetCurrentDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    return ::chdir(QFile::encodeName(path).constData()) == 0;
}

namespace {

// The attribute value and size of one entry of the directory `dirFd`; false
// for kinds the search never reports (sockets, devices, pipes) or a vanished entry.
bool DescribeEntry(int dirFd, const char *name, DirEntry &entry)
{
    struct stat st{};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    entry = DirEntry();
    entry.name = QFile::decodeName(name);
    if (S_ISLNK(st.st_mode)) {
        // Links are reported by what they point at, plus the reparse bit,
        // which keeps them out of the search.
        struct stat target{};
        const bool dirLink = ::fstatat(dirFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        entry.attributes = (dirLink ? FileAttr::Directory : FileAttr::Archive) | FileAttr::ReparsePoint;
    } else if (S_ISDIR(st.st_mode)) {
        entry.attributes = FileAttr::Directory;
    } else if (S_ISREG(st.st_mode)) {
        entry.attributes = FileAttr::Archive;
        entry.size = st.st_size;
    } else {
        return false;
    }
    if (name[0] == '.' && entry.name != QLatin1String(".") && entry.name != QLatin1String(".."))
        entry.attributes |= FileAttr::Hidden;
    entry.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    return true;
}

} // namespace

namespace {

// The one directory scan: every name of the current directory, as the
// platform lists them, until visit returns false. False when the directory
// cannot be read.
template <typename Visit>
bool ForEachName(Visit &&visit)
{
    DIR *dir = ::opendir(".");
    if (!dir)
        return false;
    const int dfd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (!visit(dfd, *e))
            break;
    }
    ::closedir(dir);
    return true;
}

} // namespace

bool ScanCurrentDirectory(const std::function<bool(const DirEntry &)> &visit)
{
    DirEntry entry;
    return ForEachName([&](int dfd, const dirent &e) { return !DescribeEntry(dfd, e.d_name, entry) || visit(entry); });
}

QStringList CurrentSubdirectories(const std::function<bool(unsigned attributes)> &accept)
{
    // The entry type of the scan tells a directory without a status call per file.
    QStringList names;
    ForEachName([&](int dfd, const dirent &e) {
        const char *n = e.d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            return true;
        bool isDir = e.d_type == DT_DIR;
        if (e.d_type == DT_UNKNOWN) {
            struct stat st{};
            isDir = ::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        const unsigned attributes = FileAttr::Directory | (n[0] == '.' ? FileAttr::Hidden : 0);
        if (isDir && accept(attributes))
            names << QFile::decodeName(n);
        return true;
    });
    return names;
}

bool ThroughSubdirectory(const QString &name, const std::function<bool()> &inside, bool &stop)
{
    // Coming back through a handle of this directory rather than ".."
    // returns here even when the subdirectory was moved meanwhile.
    const FileDescriptor here(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!here.IsOpen())
        return false;
    stop = false;
    if (SetCurrentDirectory(name)) {
        stop = inside();
        if (::fchdir(here.Get()) != 0)
            stop = true; // the directory we came from is gone
    }
    return true;
}

bool LookUpCurrentEntry(const QString &name, DirEntry &entry)
{
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    return DescribeEntry(AT_FDCWD, QFile::encodeName(name).constData(), entry);
}

bool WildcardMatch(const QString &mask, const QString &name)
{
    // Iterative match with one backtrack point per '*'.
    qsizetype m = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == u'*') {
            star = m++;
            resume = n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

bool PlainFileExists(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool NameTaken(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

FileDescriptor LockFolder(const QString &folder)
{
    FileDescriptor fd(
        ::open(folder.isEmpty() ? "." : QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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

QString UserDataHome()
{
    const QString named = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(named))
        return named;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

bool MakeFolders(const QString &path) { return QDir().mkpath(path); }
