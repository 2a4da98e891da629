#include "platform/TextFile.h"

#include "platform/Cp1251.h"
#include "platform/PlatformError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's own text, from either form of strerror_r: the GNU one returns
// the text, the POSIX one fills the buffer.
[[maybe_unused]] QString SystemText(const char *text, const char *) { return QString::fromLocal8Bit(text); }
[[maybe_unused]] QString SystemText(int result, const char *buffer)
{
    return result == 0 ? QString::fromLocal8Bit(buffer) : QStringLiteral("причина неизвестна");
}

PlatformError FileError(const QString &what, const QString &path, const QString &reason)
{
    return PlatformError(what + QStringLiteral(" \"") + path + QStringLiteral("\": ") + reason);
}

} // namespace

QString FileErrorReason(int error, bool creating)
{
    switch (error) {
    case ENOENT: return creating ? QStringLiteral("папка не существует") : QStringLiteral("файл не существует");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("диск заполнен");
    case EROFS: return QStringLiteral("файловая система только для чтения");
    case NotAPlainFile: return QStringLiteral("это не обычный файл");
    case 0: return QStringLiteral("причина неизвестна");
    default: {
        char buffer[256] = {};
        return SystemText(::strerror_r(error, buffer, sizeof buffer), buffer);
    }
    }
}

PlatformError CannotOpenFile(const QString &path, int error)
{
    return FileError(QStringLiteral("Не удается открыть файл"), path, FileErrorReason(error));
}

PlatformError CannotCreateFile(const QString &path, int error)
{
    return FileError(QStringLiteral("Не удается открыть для записи файл"), path, FileErrorReason(error, true));
}

PlatformError CannotWriteFile(const QString &path, int error)
{
    return FileError(QStringLiteral("Не удается записать файл"), path, FileErrorReason(error));
}

bool WriteAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool WriteAllAt(int fd, const char *data, qsizetype size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

QStringList SplitLines(const QByteArray &bytes)
{
    QStringList lines;
    const char *p = bytes.constData();
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char c = p[i];
        if (c == '\r' || c == '\n') {
            lines.append(FromCp1251(p + start, i - start));
            if (c == '\r' && i + 1 < end && p[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < end)
        lines.append(FromCp1251(p + start, end - start));
    return lines;
}

QByteArray JoinLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out.append(ToCp1251(line));
        out.append("\r\n", 2);
    }
    return out;
}

void ReadFileInPieces(const QString &path, const std::function<bool(const char *, qsizetype)> &piece)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw CannotOpenFile(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw CannotOpenFile(path, error);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw CannotOpenFile(path, error);
        }
        if (n == 0 || !piece(buffer, n))
            break;
    }
    ::close(fd);
}

QByteArray ReadWholeFile(const QString &path)
{
    QByteArray data;
    ReadFileInPieces(path, [&data](const char *bytes, qsizetype size) {
        data.append(bytes, size);
        return true;
    });
    return data;
}

QStringList LoadLines(const QString &path) { return SplitLines(ReadWholeFile(path)); }

void SaveLines(const QString &path, const QStringList &lines)
{
    const QByteArray bytes = JoinLines(lines);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw CannotCreateFile(path, errno);
    const bool ok = WriteAll(fd, bytes.constData(), bytes.size());
    const int error = errno;
    if (::close(fd) != 0 || !ok)
        throw CannotWriteFile(path, ok ? errno : error);
}

namespace {

// The file that a replacement would take the place of, opened for writing
// as a direct write would open it: false when there is none. A file that
// could not be written in place is not replaced either.
bool ExistingFile(const QString &path, const QByteArray &name, struct stat &existing)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throw CannotCreateFile(path, errno == ENXIO ? NotAPlainFile : errno); // ENXIO: a pipe nobody reads
    }
    const bool known = ::fstat(fd, &existing) == 0;
    const int error = errno;
    ::close(fd);
    if (!known)
        throw CannotCreateFile(path, error);
    if (!S_ISREG(existing.st_mode))
        throw CannotCreateFile(path, NotAPlainFile);
    return true;
}

// A new file of a name of its own in `dir`, made the way open(…, 0666) makes
// a file, so that it gets the ordinary mode under the umask.
int CreateTemporary(const QByteArray &dir, const QByteArray &base, QByteArray &temp)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir + '.' + base + '.';
        for (int i = 0; i < 6; ++i)
            temp += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

void KeepOwnerAndMode(int fd, const struct stat &original)
{
    // Only root can give the file back to another owner; for anybody else
    // the file is theirs already or the call changes nothing. The owner goes
    // first, as a change of owner clears the set-id bits.
    [[maybe_unused]] const int owned = ::fchown(fd, original.st_uid, original.st_gid);
    ::fchmod(fd, original.st_mode & 07777);
}

void WriteFileAtomic(const QString &path, const QByteArray &bytes, bool flushNew)
{
    const QByteArray name = QFile::encodeName(path);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray() : name.left(slash + 1);
    struct stat existing {};
    const bool replacing = ExistingFile(path, name, existing);
    QByteArray temp;
    const int fd = CreateTemporary(dir, name.mid(slash + 1), temp);
    if (fd < 0)
        throw CannotCreateFile(path, errno);
    if (replacing)
        KeepOwnerAndMode(fd, existing);
    // Each flush waits for the disk; a fresh folder gets a dozen files
    // before the first window.
    const bool flush = replacing || flushNew;
    bool ok = WriteAll(fd, bytes.constData(), bytes.size());
    ok = ok && (!flush || ::fsync(fd) == 0);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        throw CannotWriteFile(path, error);
    }
    if (::rename(temp.constData(), name.constData()) != 0) {
        error = errno;
        ::unlink(temp.constData());
        throw CannotCreateFile(path, error);
    }
    if (!flush)
        return;
    // The rename itself must reach the disk before anything relies on it.
    const int dfd = ::open(dir.isEmpty() ? "." : dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void SaveLinesAtomic(const QString &path, const QStringList &lines, bool flushNew)
{
    WriteFileAtomic(path, JoinLines(lines), flushNew);
}
