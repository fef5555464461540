// SPDX-License-Identifier: MIT
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/Profile.h"

namespace Lumo {

namespace {

constexpr size_t kMaxMovedFileBytes = size_t(64) << 20;
constexpr const char* kMovedRecord = "moved-from-program-folder.txt";

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

bool UserFolders::MakeFolders(const std::string& folder) {
    if (folder.empty() || IsFolder(folder))
        return !folder.empty();
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    // The user's files are nobody else's business.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsFolder(folder);
}

std::vector<std::string> UserFolders::MoveOldFiles(const std::string& fromFolder, const Profile& profile,
                                                   const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (FileExists(fromFolder + "/" + name))
            found.push_back(name);
    // Nothing to move: the data folder is left alone (not even made).
    if (found.empty())
        return {};
    // The names already dealt with, one a line: an old file that could not be removed (a read-only
    // program folder) must not come back once the player has moved on.
    const std::string recordPath = profile.DataPath(kMovedRecord);
    auto record = ReadWholeFile(recordPath, kMaxMovedFileBytes);
    std::string done = record ? std::string(record->begin(), record->end()) : std::string();
    const size_t doneBefore = done.size();
    std::vector<std::string> moved;
    for (const std::string& name : found) {
        std::string from = fromFolder + "/" + name;
        if (("\n" + done).find("\n" + name + "\n") != std::string::npos)
            continue;
        std::string to = profile.DataPath(name);
        if (!Exists(to)) {
            auto bytes = ReadWholeFile(from, kMaxMovedFileBytes);
            if (!bytes || !WriteFileAtomically(to, bytes->data(), bytes->size()))
                continue;
            ::unlink(from.c_str());
            moved.push_back(name);
        }
        done += name + "\n";
    }
    std::string whyNot;
    // Without the record an old file that could not be removed comes back once its copy is gone.
    if (done.size() != doneBefore && !WriteFileAtomically(recordPath, done.data(), done.size(), &whyNot))
        std::fprintf(stderr, "Files moved from %s could not be recorded: %s\n", fromFolder.c_str(), whyNot.c_str());
    return moved;
}

} // namespace Lumo
