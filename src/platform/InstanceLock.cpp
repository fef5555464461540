// SPDX-License-Identifier: MIT
#include "platform/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Lumo {

InstanceLock::~InstanceLock() {
    if (mFd >= 0)
        ::close(mFd);
}

InstanceLock::Result InstanceLock::Acquire(const std::string& path) {
    if (mFd >= 0)
        return Result::Acquired;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0)
        return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
    }
    mFd = fd;
    return Result::Acquired;
}

} // namespace Lumo
