#pragma once
// A failed platform operation (a file that cannot be opened, a text that is
// not a number, ...). It ends the running event handler; the window layer's
// error handler shows its text and the program goes on.
#include <QByteArray>
#include <QString>
#include <exception>

class PlatformError : public std::exception {
public:
    explicit PlatformError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}
    const QString &text() const noexcept { return text_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString text_;
    QByteArray utf8_;
};

// Why the system refused a file, in words the player can read: the common
// reasons in Russian, any other in the system's own text. `error` is an errno
// value or NotAPlainFile; `creating` says that the file was being made, when
// a missing name means a missing folder.
constexpr int NotAPlainFile = -1;
QString FileErrorReason(int error, bool creating = false);

// The file errors, each with the path and the reason.
// Reading: the file cannot be opened or read.
PlatformError CannotOpenFile(const QString &path, int error);
// Writing: the file cannot be opened for writing, made or replaced.
PlatformError CannotCreateFile(const QString &path, int error);
// The file was opened for writing but refused the bytes (a full disk).
PlatformError CannotWriteFile(const QString &path, int error);
