#include "platform/FileSystem.h"

#include <QFile>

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
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    entry = DirEntry();
    entry.name = QFile::decodeName(name);
    if (S_ISLNK(st.st_mode)) {
        // Links are reported by what they point at, plus the reparse bit,
        // which keeps them out of the search.
        struct stat target {};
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

bool ScanCurrentDirectory(const std::function<bool(const DirEntry &)> &visit)
{
    DIR *dir = ::opendir(".");
    if (!dir)
        return false;
    const int dfd = ::dirfd(dir);
    DirEntry entry;
    while (const dirent *e = ::readdir(dir)) {
        if (DescribeEntry(dfd, e->d_name, entry) && !visit(entry))
            break;
    }
    ::closedir(dir);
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
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}
