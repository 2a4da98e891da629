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

// The platform's own wordings for the two file failures.
PlatformError CannotOpenFile(const QString &path);
PlatformError CannotCreateFile(const QString &path);
// Ours, where a file opened for writing refuses the bytes (a full disk).
PlatformError CannotWriteFile(const QString &path);
