#pragma once
// Whole-file text as a list of lines, the way every file of the game is read
// and written: a load splits at CR LF, at a lone CR and at a lone LF, a line
// break at the very end begins no further line, and a NUL byte ends the text;
// a save writes each line followed by CR LF. Bytes on disk are Windows-1251,
// file names UTF-8.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The line rules, fed in pieces, so a reader of a huge file keeps only what
// it wants of it: the characters of each line go to `text` (a line may come
// in several runs; a CR LF split over two pieces is one break), and its end
// to `lineEnd`.
class LineSplitter {
public:
    using TextSink = std::function<void(const char *data, qsizetype size)>;
    using LineEndSink = std::function<void()>;
    LineSplitter(TextSink text, LineEndSink lineEnd) : text_(std::move(text)), lineEnd_(std::move(lineEnd)) {}

    // False once a NUL byte has ended the text; later bytes are ignored.
    bool Take(const char *data, qsizetype size);
    // The end of the input: a last line without a break is ended too.
    void TakeEnd();

private:
    TextSink text_;
    LineEndSink lineEnd_;
    bool pendingCr_ = false;
    bool lineOpen_ = false;
    bool ended_ = false;
};

QStringList SplitLines(const QByteArray &bytes);
QByteArray JoinLines(const QStringList &lines);

// Throws CannotOpenFile when the file cannot be read.
// ReadFileInPieces hands the bytes over in pieces until `piece` returns false,
// so a reader that needs only part of a huge file keeps little of it.
void ReadFileInPieces(const QString &path, const std::function<bool(const char *, qsizetype)> &piece);
QByteArray ReadWholeFile(const QString &path);
QStringList LoadLines(const QString &path);
// The number of lines a load would give, read in pieces.
qint64 CountLines(const QString &path);

// Writes a temporary file beside the target and renames it over the target,
// so a crash leaves either the old or the new file, never a truncated one.
// A file that is there keeps its owner (where the process may give it) and
// its mode, and is replaced only when it could have been written in place; a
// new file gets the ordinary mode under the umask. Throws CannotCreateFile
// when the file cannot be made or replaced, CannotWriteFile when the disk
// refuses the bytes.
// With flushNew false, a file that did not exist yet is not forced to the
// disk: for files that the next start writes again when a crash has left
// them missing or short.
void WriteFileAtomic(const QString &path, const QByteArray &bytes, bool flushNew = true);
void SaveLinesAtomic(const QString &path, const QStringList &lines, bool flushNew = true);

// Makes an empty file where nothing of the name is; a file that is there,
// even one that another process has only just begun, is left as it is.
// Throws CannotCreateFile when it cannot be made or something else bears the name.
void CreateFileIfMissing(const QString &path);

// Appends one line to the existing plain file, under an exclusive lock, so a
// second copy of the program appending at the same time loses no line. When
// the file does not end in CR LF, it is rewritten whole by the line rules
// (through the atomic replacement, or in place where no file can be made
// beside it). Throws CannotOpenFile when the file is missing or unreadable
// (nothing is created), CannotCreateFile when it can be read but not
// written, CannotWriteFile when the disk refuses the bytes.
void AppendTextLine(const QString &path, const QString &line);
