// SPDX-License-Identifier: MIT
#include "platform/FolderFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Lumo {

namespace {

// Only ASCII letters, digits, '.', '_' and '-' pass. The '~' used in temporary names is therefore
// never part of a plain name.
bool IsPlainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// Empty parts are kept: "a//b" gives "a", "", "b", and "a/" gives "a", "". IsPlainRelativeName
// relies on this to reject doubled, leading and trailing slashes.
std::vector<std::string> SplitParts(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

/// An open descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd() {
        if (mFd >= 0)
            close(mFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // The descriptor held so far is closed first; Reset(-1) just closes it.
    void Reset(int fd) {
        if (mFd >= 0)
            close(mFd);
        mFd = fd;
    }
    int Get() const { return mFd; }
    // Ownership passes to the caller, so the destructor closes nothing afterwards.
    int Release() {
        int fd = mFd;
        mFd = -1;
        return fd;
    }

private:
    int mFd;
};

/// Opens the folder of the last part of name (making the folders when create is set), never following a
/// link below folder itself; -1 on failure.
int OpenParentFolder(const std::string& folder, const std::vector<std::string>& parts, bool create) {
    // The base folder itself is opened following links; only the parts below it use O_NOFOLLOW.
    // EEXIST is accepted, and the O_DIRECTORY open then checks that what exists is a folder.
    if (create && mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return -1;
    Fd current(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0)
        return -1;
    // Every part but the last is a folder to walk. For "a/b/c.txt", a and then b are opened, and
    // c.txt is left to the caller. A link or non-folder part makes openat fail.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (create && mkdirat(current.Get(), parts[i].c_str(), 0755) != 0 && errno != EEXIST)
            return -1;
        int next = openat(current.Get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return -1;
        current.Reset(next);
    }
    return current.Release();
}

} // namespace

bool IsPlainRelativeName(const std::string& name) {
    // The length is checked before splitting, so an overlong reply costs no splitting work.
    if (name.empty() || name.size() > kMaxPlainNameLength)
        return false;
    for (char c : name)
        if (c != '/' && !IsPlainChar(c))
            return false;
    std::vector<std::string> parts = SplitParts(name);
    if (parts.size() > kMaxPlainNameParts)
        return false;
    for (const std::string& part : parts)
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

bool WriteFileInFolder(const std::string& folder, const std::string& name, const void* data, size_t size) {
    if (!IsPlainRelativeName(name))
        return false;
    const std::vector<std::string> parts = SplitParts(name);
    Fd parent(OpenParentFolder(folder, parts, true));
    if (parent.Get() < 0)
        return false;
    const std::string& leaf = parts.back();
    // The temporary name holds a character that no plain name has, so it never meets a downloaded file.
    const std::string temporary = leaf + "~" + std::to_string(getpid());
    // A leftover file of this temporary name would make the O_EXCL open fail, so it is removed
    // first.
    unlinkat(parent.Get(), temporary.c_str(), 0);
    Fd file(openat(parent.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    // Short writes continue from where they stopped and EINTR is retried. An error or a zero count
    // stops the loop, and written < size then makes ok false.
    while (written < size) {
        ssize_t count = write(file.Get(), bytes + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += size_t(count);
    }
    bool ok = written == size && fsync(file.Get()) == 0;
    // The file is closed before the rename or the cleanup.
    file.Reset(-1);
    // A rename replaces a link of that name instead of writing through it.
    if (!ok || renameat(parent.Get(), temporary.c_str(), parent.Get(), leaf.c_str()) != 0) {
        unlinkat(parent.Get(), temporary.c_str(), 0);
        return false;
    }
    return true;
}

bool CanReadFileInFolder(const std::string& folder, const std::string& name) {
    if (!IsPlainRelativeName(name))
        return false;
    const std::vector<std::string> parts = SplitParts(name);
    Fd parent(OpenParentFolder(folder, parts, false));
    if (parent.Get() < 0)
        return false;
    // O_NONBLOCK keeps a FIFO from stalling the open, O_NOFOLLOW fails on a link at the leaf, and
    // the fstat type check refuses anything but a regular file.
    Fd file(openat(parent.Get(), parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    return file.Get() >= 0 && fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace Lumo
