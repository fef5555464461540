// SPDX-License-Identifier: MIT
#include "platform/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace Lumo {

namespace {

/// Longest content HolderPid reads: a pid and a line break, with room to spare.
constexpr size_t kMaxPidText = 15;
/// Above the kernel's highest pid (4194304): a larger number is not a pid.
constexpr long kMaxPid = 99999999;

/// Replaces the file's content with our pid. A failure only costs the bring-forward request.
void WritePid(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
}

} // namespace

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
    WritePid(fd);
    return Result::Acquired;
}

int InstanceLock::HolderPid(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    char text[kMaxPidText + 1];
    const ssize_t size = ::read(fd, text, sizeof text);
    ::close(fd);
    if (size <= 0 || size_t(size) > kMaxPidText)
        return 0;
    long pid = 0;
    ssize_t i = 0;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i) {
        pid = pid * 10 + (text[i] - '0');
        if (pid > kMaxPid)
            return 0;
    }
    if (i == 0 || (i < size && !(text[i] == '\n' && i + 1 == size)))
        return 0;
    return int(pid);
}

} // namespace Lumo
