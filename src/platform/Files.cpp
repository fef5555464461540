// SPDX-License-Identifier: MIT
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Lumo {

std::string NativePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes) {
    FILE* file = std::fopen(NativePath(path).c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + got > maxBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge || failed)
        return std::nullopt;
    return bytes;
}

std::optional<int64_t> FileModificationTime(const std::string& path) {
    struct stat st {};
    if (stat(NativePath(path).c_str(), &st) != 0)
        return std::nullopt;
    return int64_t(st.st_mtime);
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    std::string target = NativePath(path);
    std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    bool synced = ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool DeleteFile(const std::string& path) { return std::remove(NativePath(path).c_str()) == 0; }

namespace {

std::string ProgramPath() {
    char buffer[4096];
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
    if (!programName.empty() && IsFolder(shared))
        return shared;
    return programFolder;
}

} // namespace Lumo
