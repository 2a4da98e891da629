#include "platform/TextFile.h"

#include "platform/Cp1251.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/PlatformError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

FileDescriptor OpenFile(const QByteArray &name, int flags, mode_t mode = 0)
{
    return FileDescriptor(::open(name.constData(), flags | O_CLOEXEC, mode));
}

// Writes all bytes, at the descriptor's position or, when `offset` is not
// negative, at that offset, going on after interrupted and short writes;
// false on a real failure.
bool WriteAll(int fd, const char *data, qsizetype size, qint64 offset = -1)
{
    while (size > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, data, size_t(size))
                                     : ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
        if (offset >= 0)
            offset += n;
    }
    return true;
}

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

// Gives the file open at fd the owner and mode of `original`, as far as the
// process may. Only root can give the file back to another owner; for
// anybody else the file is theirs already or the call changes nothing. The
// owner goes first, as a change of owner clears the set-id bits.
void KeepOwnerAndMode(int fd, const struct stat &original)
{
    [[maybe_unused]] const int owned = ::fchown(fd, original.st_uid, original.st_gid);
    ::fchmod(fd, original.st_mode & 07777);
}

// A new file of a name of its own in `dir`, made the way open(…, 0666) makes
// a file, so that it gets the ordinary mode under the umask.
FileDescriptor CreateTemporary(const QByteArray &dir, const QByteArray &base, QByteArray &temp)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir + '.' + base + '.';
        for (int i = 0; i < 6; ++i)
            temp += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        FileDescriptor fd = OpenFile(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd.IsOpen() || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return FileDescriptor();
}

// Which step of a replacement failed.
enum class ReplaceStep { Done, Create, Write, Rename };
struct Replacement {
    ReplaceStep failed = ReplaceStep::Done;
    int error = 0;
};

// The one atomic replacement: the bytes go to a new file beside `target`,
// which reaches the disk and is renamed over the target, so a crash leaves
// either the old or the new file, never a shortened one. `keep` is the file
// being replaced, whose owner and mode the new one takes; without it the new
// file gets the ordinary mode under the umask. What failed leaves no
// temporary file behind.
// With flush false the file is not forced to the disk: each flush waits for
// it, and a fresh folder gets a dozen files before the first window.
Replacement ReplaceThroughTemporary(const QByteArray &target, const QByteArray &bytes, const struct stat *keep,
                                    bool flush = true)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray() : target.left(slash + 1);
    QByteArray temp;
    FileDescriptor fd = CreateTemporary(dir, target.mid(slash + 1), temp);
    if (!fd.IsOpen())
        return {ReplaceStep::Create, errno};
    if (keep)
        KeepOwnerAndMode(fd.Get(), *keep);
    bool ok = WriteAll(fd.Get(), bytes.constData(), bytes.size());
    ok = ok && (!flush || ::fsync(fd.Get()) == 0);
    int error = errno;
    if (!fd.Close() && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return {ReplaceStep::Write, error};
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(temp.constData());
        return {ReplaceStep::Rename, error};
    }
    if (!flush)
        return {};
    // The rename itself must reach the disk before anything relies on it.
    const FileDescriptor folder = OpenFile(dir.isEmpty() ? QByteArray(".") : dir, O_RDONLY | O_DIRECTORY);
    if (folder.IsOpen())
        ::fsync(folder.Get());
    return {};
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

bool LineSplitter::Take(const char *data, qsizetype size)
{
    if (ended_)
        return false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\0' && c != '\r' && c != '\n') {
            if (pendingCr_)
                pendingCr_ = false;
            continue;
        }
        if (i > start) {
            text_(data + start, i - start);
            lineOpen_ = true;
        }
        start = i + 1;
        if (c == '\0') {
            ended_ = true;
            return false;
        }
        const bool secondHalf = pendingCr_ && c == '\n'; // the LF of a CR LF pair
        pendingCr_ = c == '\r';
        if (secondHalf)
            continue;
        lineOpen_ = false;
        lineEnd_();
    }
    if (size > start) {
        text_(data + start, size - start);
        lineOpen_ = true;
    }
    return true;
}

void LineSplitter::TakeEnd()
{
    if (lineOpen_)
        lineEnd_();
    lineOpen_ = false;
    ended_ = true;
}

QStringList SplitLines(const QByteArray &bytes)
{
    QStringList lines;
    QByteArray line;
    LineSplitter splitter([&line](const char *data, qsizetype size) { line.append(data, size); },
                          [&] {
                              lines.append(FromCp1251(line));
                              line.clear();
                          });
    splitter.Take(bytes.constData(), bytes.size());
    splitter.TakeEnd();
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
    const FileDescriptor fd = OpenFile(QFile::encodeName(path), O_RDONLY);
    if (!fd.IsOpen())
        throw CannotOpenFile(path, errno);
    struct stat st{};
    if (::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw CannotOpenFile(path, S_ISDIR(st.st_mode) ? EISDIR : errno);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw CannotOpenFile(path, errno);
        if (n == 0 || !piece(buffer, n))
            break;
    }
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

qint64 CountLines(const QString &path)
{
    qint64 count = 0;
    LineSplitter splitter([](const char *, qsizetype) {}, [&count] { ++count; });
    ReadFileInPieces(path, [&splitter](const char *bytes, qsizetype size) { return splitter.Take(bytes, size); });
    splitter.TakeEnd();
    return count;
}

namespace {

// The file that a replacement would take the place of, opened for writing
// as a direct write would open it: false when there is none. A file that
// could not be written in place is not replaced either.
bool ExistingFile(const QString &path, const QByteArray &name, struct stat &existing)
{
    const FileDescriptor fd = OpenFile(name, O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (!fd.IsOpen()) {
        if (errno == ENOENT)
            return false;
        throw CannotCreateFile(path, errno == ENXIO ? NotAPlainFile : errno); // ENXIO: a pipe nobody reads
    }
    if (::fstat(fd.Get(), &existing) != 0)
        throw CannotCreateFile(path, errno);
    if (!S_ISREG(existing.st_mode))
        throw CannotCreateFile(path, NotAPlainFile);
    return true;
}

} // namespace

void WriteFileAtomic(const QString &path, const QByteArray &bytes, bool flushNew)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat existing{};
    const bool replacing = ExistingFile(path, name, existing);
    const Replacement done = ReplaceThroughTemporary(name, bytes, replacing ? &existing : nullptr,
                                                     replacing || flushNew);
    if (done.failed == ReplaceStep::Write)
        throw CannotWriteFile(path, done.error);
    if (done.failed != ReplaceStep::Done)
        throw CannotCreateFile(path, done.error);
}

void SaveLinesAtomic(const QString &path, const QStringList &lines, bool flushNew)
{
    WriteFileAtomic(path, JoinLines(lines), flushNew);
}

void CreateFileIfMissing(const QString &path)
{
    // Only a file at exactly this path counts; one of the same name in a
    // subfolder is another file.
    if (PlainFileExists(path))
        return;
    // Created only if still missing, so a file that another copy of the
    // program has just begun is never emptied.
    const QByteArray name = QFile::encodeName(path);
    if (OpenFile(name, O_WRONLY | O_CREAT | O_EXCL, 0666).IsOpen())
        return;
    int error = errno;
    if (error == EEXIST) {
        if (PlainFileExists(path))
            return;
        // Something else of that name is there.
        struct stat st{};
        error = ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : NotAPlainFile;
    }
    throw CannotCreateFile(path, error);
}

// ---------------------------------------------------------------------------
// Appending a line.

namespace {

// Opens the file for reading and writing; the error says which of the two
// the file refused. Only a plain file is appended to.
FileDescriptor OpenForAppend(const QString &path, const QByteArray &name)
{
    FileDescriptor fd = OpenFile(name, O_RDWR | O_APPEND | O_NONBLOCK);
    if (!fd.IsOpen()) {
        const int writeError = errno;
        const FileDescriptor readOnly = OpenFile(name, O_RDONLY | O_NONBLOCK);
        if (!readOnly.IsOpen())
            throw CannotOpenFile(path, errno);
        struct stat st{};
        const bool known = ::fstat(readOnly.Get(), &st) == 0;
        if (known && S_ISDIR(st.st_mode))
            throw CannotOpenFile(path, EISDIR);
        if (known && !S_ISREG(st.st_mode))
            throw CannotOpenFile(path, NotAPlainFile);
        throw CannotCreateFile(path, writeError);
    }
    struct stat st{};
    const bool known = ::fstat(fd.Get(), &st) == 0;
    if (!known || !S_ISREG(st.st_mode))
        throw CannotOpenFile(path, !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : NotAPlainFile);
    return fd;
}

// The whole file rewritten: through the atomic replacement of its target (a
// link is followed), so a crash never leaves a shortened file. Where no file
// can be made or renamed beside it, the content is rewritten in place.
void Rewrite(const QString &path, const FileDescriptor &fd, const struct stat &st, const QByteArray &bytes)
{
    char resolved[PATH_MAX];
    const QByteArray name = QFile::encodeName(path);
    const QByteArray target = ::realpath(name.constData(), resolved) ? QByteArray(resolved) : name;
    // The file was opened for writing, so the player let it be written; the
    // new one is theirs as the old one was.
    const Replacement done = ReplaceThroughTemporary(target, bytes, &st);
    if (done.failed == ReplaceStep::Done)
        return;
    if (done.failed == ReplaceStep::Write)
        throw CannotWriteFile(path, done.error);
    // In place: pwrite ignores the offset on a descriptor opened for appending.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_APPEND) != 0)
        throw CannotWriteFile(path, errno);
    // The room for the longer content is taken before a byte of the old one
    // is overwritten, so a full disk leaves the file as it was.
    if (bytes.size() > st.st_size && ::fallocate(fd.Get(), 0, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP)
        throw CannotWriteFile(path, errno);
    if (!WriteAll(fd.Get(), bytes.constData(), bytes.size(), 0) || ::ftruncate(fd.Get(), off_t(bytes.size())) != 0)
        throw CannotWriteFile(path, errno);
}

} // namespace

void AppendTextLine(const QString &path, const QString &line)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        const FileDescriptor fd = OpenForAppend(path, name);
        // A file system without locks still gets its line, unguarded.
        fd.LockExclusive();
        // Another copy may have replaced the file while we waited for the
        // lock; then the lock is on the old one and we start again.
        struct stat held{}, named{};
        if (::fstat(fd.Get(), &held) != 0)
            throw CannotOpenFile(path, errno);
        if (::stat(name.constData(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
            continue;

        const off_t size = held.st_size;
        char tail[2] = {0, 0};
        const bool endsWithBreak = size >= 2 && ::pread(fd.Get(), tail, 2, size - 2) == 2 && tail[0] == '\r'
                                   && tail[1] == '\n';
        if (size == 0 || endsWithBreak) {
            // The line breaks are already in order at the end, so only the
            // new line is written and the cost does not grow with the file.
            const QByteArray bytes = ToCp1251(line) + "\r\n";
            const ssize_t n = ::write(fd.Get(), bytes.constData(), size_t(bytes.size()));
            if (n == bytes.size())
                return;
            const bool ok = n >= 0 && WriteAll(fd.Get(), bytes.constData() + n, bytes.size() - n);
            if (ok)
                return;
            const int error = errno;
            [[maybe_unused]] const int undone = ::ftruncate(fd.Get(), size); // no half line stays
            throw CannotWriteFile(path, error);
        }

        QByteArray old;
        if (!ReadAllAt(fd.Get(), old, size))
            throw CannotOpenFile(path, errno);
        QStringList lines = SplitLines(old);
        lines << line;
        Rewrite(path, fd, held, JoinLines(lines));
        return;
    }
}
