/*
 * Waits for file locks and closes descriptors.
 */
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

bool FileDescriptor::LockExclusive() const
{
    for (;;) {
        if (::flock(fd_, LOCK_EX) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool FileDescriptor::Close()
{
    if (fd_ < 0)
        return true;
    // fd_ becomes -1 before the close, so a repeated call does nothing.
    return ::close(std::exchange(fd_, -1)) == 0;
}
