// SPDX-License-Identifier: MIT
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Lumo {

std::string NativePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// stat follows symbolic links, so a link to a regular file counts as existing, while a folder, a
// device or a dangling link does not.
bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// lstat does not follow links, so a dangling link or a folder still counts as present here, unlike
// FileExists.
bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(NativePath(path).c_str(), &st) == 0;
}

namespace {

/// Opens path for reading when it is a regular file. O_NONBLOCK keeps a FIFO or device from stalling
/// the open itself; the type check then refuses it.
int OpenRegularFile(const std::string& path) {
    int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Reads up to maxBytes + 1 bytes, so that a caller can tell a file that is longer than maxBytes.
std::optional<std::vector<uint8_t>> ReadUpTo(int fd, size_t maxBytes) {
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    // The loop stops once maxBytes + 1 bytes are held, and each read asks only for what is left of
    // that. For example, with maxBytes 100 and a 150-byte file, the first read asks for 101 bytes
    // and the loop ends. The caller then sees 101 > 100.
    while (bytes.size() <= maxBytes) {
        size_t want = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
        ssize_t got = ::read(fd, buffer, want);
        // An interrupted read is retried. Any other error gives nothing, even when some bytes were
        // already read.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

// Only the last part of the path goes into the message. For example, "/home/u/save/savegame.dat"
// with ENOSPC becomes "savegame.dat: " followed by the system's text for that error.
std::string Describe(const std::string& path, int error) {
    size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) + ": " + std::strerror(error);
}

bool WriteAll(int fd, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write that returns 0 with bytes still left would loop forever. It is reported as a
        // full disk so that errno gives the caller a reason.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

/// Makes a new temporary file beside target: first target + ".tmp", then numbered names when that is
/// taken (by a stale file or by something planted there). O_EXCL never opens what already exists, link
/// or not, so nothing outside our folder can be written through it.
int CreateTemporary(const std::string& target, std::string& temp) {
    // Attempt 0 tries target + ".tmp". Later attempts add the process id and the attempt number,
    // so pid 4242 on attempt 3 gives "save.dat.tmp4242_3". Only EEXIST moves on to the next name;
    // any other open error returns -1 with open's errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + ".tmp";
        if (attempt > 0)
            temp += std::to_string(::getpid()) + "_" + std::to_string(attempt);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

/// Makes a finished rename durable. Some file systems cannot sync a folder; the rename stands anyway.
void SyncFolderOf(const std::string& target) {
    size_t slash = target.find_last_of('/');
    // "save.dat" gives ".", "/save.dat" gives "/", and "a/b/save.dat" gives "a/b".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes) {
    bool cutShort = false;
    auto bytes = ReadFileStart(path, maxBytes, cutShort);
    // A file longer than maxBytes gives nothing at all, never a cut-off copy.
    if (!bytes || cutShort)
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t maxBytes, bool& cutShort) {
    cutShort = false;
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    auto bytes = ReadUpTo(fd, maxBytes);
    ::close(fd);
    // ReadUpTo can return one byte more than maxBytes. That byte only signals that more followed,
    // so it is dropped after cutShort is set.
    if (bytes && bytes->size() > maxBytes) {
        cutShort = true;
        bytes->resize(maxBytes);
    }
    return bytes;
}

std::optional<int64_t> FileModificationTime(const std::string& path) {
    struct stat st {};
    if (stat(NativePath(path).c_str(), &st) != 0)
        return std::nullopt;
    return int64_t(st.st_mtime);
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* whyNot) {
    std::string target = NativePath(path);
    std::string temp;
    int fd = CreateTemporary(target, temp);
    if (fd < 0) {
        if (whyNot)
            *whyNot = Describe(target, errno);
        return false;
    }
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it, so the reason reported belongs to the write or
    // fsync that failed.
    int error = errno;
    // A close failure only matters when writing succeeded; some file systems report a delayed
    // write error at close.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok) {
        ::unlink(temp.c_str());
        if (whyNot)
            *whyNot = Describe(target, error);
        return false;
    }
    // The folder sync runs only after a successful rename, and its own failure is not reported.
    SyncFolderOf(target);
    return true;
}

std::string SetFileAside(const std::string& path) {
    std::string source = NativePath(path);
    for (int number = 1; number <= 9; ++number) {
        std::string aside = source + ".bad" + (number > 1 ? std::to_string(number) : "");
        struct stat st {};
        // Names .bad to .bad8 are skipped while lstat finds something there. Number 9 is renamed
        // onto without the check, so a ninth bad file replaces whatever .bad9 held.
        if (number < 9 && ::lstat(aside.c_str(), &st) == 0)
            continue;
        if (std::rename(source.c_str(), aside.c_str()) != 0)
            return {};
        SyncFolderOf(aside);
        return aside;
    }
    return {};
}

// std::remove on POSIX also removes an empty folder.
bool DeleteFile(const std::string& path) { return std::remove(NativePath(path).c_str()) == 0; }

namespace {

std::string ProgramPath() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned count. A
    // failure gives "".
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n <= 0 ? std::string() : std::string(buffer, size_t(n));
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string ProgramFolder() {
    std::string exe = ProgramPath();
    size_t slash = exe.find_last_of('/');
    // When the program path cannot be read, the empty string has no slash and the folder becomes
    // ".".
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

std::string ProgramName() {
    std::string exe = ProgramPath();
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? exe : exe.substr(slash + 1);
}

std::string ContentFolder() { return ContentFolderFor(ProgramFolder(), ProgramName()); }

std::string ContentFolderFor(const std::string& programFolder, const std::string& programName) {
    if (IsFolder(programFolder + "/data"))
        return programFolder;
    // Installed: <prefix>/bin/<name> with its content in <prefix>/share/<name>.
    const std::string shared = programFolder + "/../share/" + programName;
    // For example, for "/usr/local/bin" and "mintory" with no "/usr/local/bin/data", this checks
    // "/usr/local/bin/../share/mintory" and returns it without normalizing the "..". An empty name
    // skips this step.
    if (!programName.empty() && IsFolder(shared))
        return shared;
    return programFolder;
}

} // namespace Lumo
