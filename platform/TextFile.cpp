#include "platform/TextFile.h"

#include "platform/Cp1251.h"
#include "platform/PlatformError.h"

#include <QFile>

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

QStringList LoadLines(const QString &path)
{
    return SplitLines(ReadWholeFile(path));
}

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

void WriteFileAtomic(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : name.left(slash + 1);
    QByteArray temp = dir + "." + name.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw CannotCreateFile(path, errno);
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, bytes.constData(), bytes.size());
    ok = ok && ::fsync(fd) == 0;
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
    // The rename itself must reach the disk before anything relies on it.
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void SaveLinesAtomic(const QString &path, const QStringList &lines)
{
    WriteFileAtomic(path, JoinLines(lines));
}
