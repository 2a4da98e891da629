#pragma once
// The one owner of an open file descriptor: closed when the owner goes, so no
// path through the code can leak one. A lock taken on it lasts as long.
#include <utility>

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // Waits for an exclusive lock on the file (interrupted waits go on);
    // false where the file system has no locks, and the caller goes on unguarded.
    bool LockExclusive() const;

    // Closes now; false (with errno set) when the close reported an error,
    // which for a written file may be the first sign of a full disk.
    bool Close();

private:
    int fd_ = -1;
};
