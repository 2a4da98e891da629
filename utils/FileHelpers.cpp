#include "utils/FileHelpers.h"

#include "platform/Cp1251.h"
#include "platform/FileSystem.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The entries of the current directory that the directory pass walks, in
// scan order. Only a plain directory (16, hidden 18) can carry an accepted
// value, and the scan's entry type tells it without a status call per file.
QStringList Subdirectories()
{
    QStringList names;
    DIR *dir = ::opendir(".");
    if (!dir)
        return names;
    const int dfd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isDir = ::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        const unsigned attributes = FileAttr::Directory | (n[0] == '.' ? FileAttr::Hidden : 0);
        if (isDir && AcceptedDirectory(attributes))
            names << QFile::decodeName(n);
    }
    ::closedir(dir);
    return names;
}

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
        const QStringList subdirectories = Subdirectories();
        for (const QString &name : subdirectories) {
            // Coming back through a handle of this directory rather than ".."
            // returns here even when the subdirectory was moved meanwhile.
            const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (here < 0)
                return false;
            bool stop = false;
            if (SetCurrentDirectory(name)) {
                stop = Walk(prefix + name + u'/');
                if (::fchdir(here) != 0)
                    stop = true; // the directory we came from is gone
            }
            ::close(here);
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

bool ReadAllAt(int fd, QByteArray &out, off_t size)
{
    out.resize(qsizetype(size));
    off_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size_t(size - done), done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    out.resize(qsizetype(done));
    return true;
}

// Opens the file for reading and writing; the error says which of the two
// the file refused. Only a plain file is appended to.
int OpenForAppend(const QString &path, const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int writeError = errno;
        const int readOnly = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (readOnly < 0)
            throw CannotOpenFile(path, errno);
        struct stat st {};
        const bool known = ::fstat(readOnly, &st) == 0;
        ::close(readOnly);
        if (known && S_ISDIR(st.st_mode))
            throw CannotOpenFile(path, EISDIR);
        if (known && !S_ISREG(st.st_mode))
            throw CannotOpenFile(path, NotAPlainFile);
        throw CannotCreateFile(path, writeError);
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int error = !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : NotAPlainFile;
        ::close(fd);
        throw CannotOpenFile(path, error);
    }
    return fd;
}

// The whole file rewritten: a temporary file beside the real one (a link
// is followed to its target) renamed over it, so a crash never leaves a
// shortened log. Where no file can be made beside it, the content is
// rewritten in place.
void Rewrite(const QString &path, int fd, const struct stat &st, const QByteArray &bytes)
{
    char resolved[PATH_MAX];
    const QByteArray name = QFile::encodeName(path);
    const QByteArray target = ::realpath(name.constData(), resolved) ? QByteArray(resolved) : name;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : target.left(slash + 1);
    QByteArray temp = dir + ".append-XXXXXX";
    const int tfd = ::mkstemp(temp.data());
    if (tfd >= 0) {
        // The log was opened for writing, so the player let it be written;
        // the new one is theirs as the old one was.
        KeepOwnerAndMode(tfd, st);
        bool ok = WriteAll(tfd, bytes.constData(), bytes.size());
        ok = ok && ::fsync(tfd) == 0;
        int error = errno;
        if (::close(tfd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && ::rename(temp.constData(), target.constData()) == 0) {
            const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dfd >= 0) {
                ::fsync(dfd);
                ::close(dfd);
            }
            return;
        }
        ::unlink(temp.constData());
        if (!ok)
            throw CannotWriteFile(path, error);
    }
    // In place: pwrite ignores the offset on a descriptor opened for appending.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_APPEND) != 0)
        throw CannotWriteFile(path, errno);
    // The room for the longer content is taken before a byte of the old one
    // is overwritten, so a full disk leaves the file as it was.
    if (bytes.size() > st.st_size && ::fallocate(fd, 0, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP)
        throw CannotWriteFile(path, errno);
    if (!WriteAllAt(fd, bytes.constData(), bytes.size(), 0) || ::ftruncate(fd, off_t(bytes.size())) != 0)
        throw CannotWriteFile(path, errno);
}

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { ::close(fd_); }
    FdCloser(const FdCloser &) = delete;
    FdCloser &operator=(const FdCloser &) = delete;

private:
    int fd_;
};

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

void AppendLine(const QString &rawLine, const QString &fileName)
{
    const QString line = OneLine(rawLine);
    const QByteArray name = QFile::encodeName(fileName);
    for (;;) {
        const int fd = OpenForAppend(fileName, name);
        FdCloser closer(fd);
        // A file system without locks still gets its line, unguarded.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
        // Another copy may have replaced the file while we waited for the
        // lock; then the lock is on the old one and we start again.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) != 0)
            throw CannotOpenFile(fileName, errno);
        if (::stat(name.constData(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
            continue;

        const off_t size = held.st_size;
        char tail[2] = {0, 0};
        const bool endsWithBreak = size >= 2 && ::pread(fd, tail, 2, size - 2) == 2 && tail[0] == '\r'
                                   && tail[1] == '\n';
        if (size == 0 || endsWithBreak) {
            // The line breaks are already in order at the end, so only the
            // new line is written and the cost does not grow with the file.
            const QByteArray bytes = ToCp1251(line) + "\r\n";
            const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
            if (n == bytes.size())
                return;
            const bool ok = n >= 0 && WriteAll(fd, bytes.constData() + n, bytes.size() - n);
            if (ok)
                return;
            const int error = errno;
            [[maybe_unused]] const int undone = ::ftruncate(fd, size); // no half line stays
            throw CannotWriteFile(fileName, error);
        }

        QByteArray old;
        if (!ReadAllAt(fd, old, size))
            throw CannotOpenFile(fileName, errno);
        QStringList lines = SplitLines(old);
        lines << line;
        Rewrite(fileName, fd, held, JoinLines(lines));
        return;
    }
}
