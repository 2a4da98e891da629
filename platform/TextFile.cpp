#include "platform/TextFile.h"

#include "platform/Cp1251.h"
#include "platform/PlatformError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PlatformError CannotOpenFile(const QString &path)
{
    return PlatformError(QStringLiteral("Cannot open file ") + path);
}

PlatformError CannotCreateFile(const QString &path)
{
    return PlatformError(QStringLiteral("Cannot create file ") + path);
}

PlatformError CannotWriteFile(const QString &path)
{
    return PlatformError(QStringLiteral("Cannot write file ") + path);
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
        throw CannotOpenFile(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw CannotOpenFile(path);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            throw CannotOpenFile(path);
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
        throw CannotCreateFile(path);
    const bool ok = WriteAll(fd, bytes.constData(), bytes.size());
    if (::close(fd) != 0 || !ok)
        throw CannotWriteFile(path);
}

void WriteFileAtomic(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : name.left(slash + 1);
    QByteArray temp = dir + "." + name.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw CannotCreateFile(path);
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, bytes.constData(), bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.constData());
        throw CannotWriteFile(path);
    }
    if (::rename(temp.constData(), name.constData()) != 0) {
        ::unlink(temp.constData());
        throw CannotCreateFile(path);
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
