// SPDX-License-Identifier: MIT
#include "platform/Profile.h"

#include <iterator>

#include "platform/Files.h"
#include "platform/UserFolders.h"

namespace Lumo {

namespace {

// nullptr means the variable is not set.
bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // A path without a slash lies in the working folder.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

/// folder + "/" + name, with the folders up to the file made; "" without a folder.
std::string PathIn(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return "";
    std::string path = folder + "/" + NativePath(name);
    // A folder that cannot be made shows as the failure of the write that follows, which its caller reports.
    (void)UserFolders::MakeFolders(FolderOf(path));
    return path;
}

} // namespace

Profile Profile::FromEnvironment(const std::string& name, const std::string& contentFolder, const Lookup& lookup) {
    Profile profile;
    profile.mContentFolder = contentFolder;
    const char* home = lookup("HOME");
    struct Home {
        const char* mVariable;
        const char* mUnderHome;
        const char* mSuffix;
        std::string Profile::*mFolder;
    };
    // Each row gives the variable, its fallback under HOME, and whether the program's name is
    // appended ("/" yes, "" no); the config home stays shared, so it gets no name.
    const Home homes[] = {{"XDG_DATA_HOME", "/.local/share", "/", &Profile::mDataFolder},
                          {"XDG_CONFIG_HOME", "/.config", "", &Profile::mConfigFolder},
                          {"XDG_CACHE_HOME", "/.cache", "/", &Profile::mCacheFolder}};
    std::string folders[3];
    for (size_t i = 0; i < std::size(homes); ++i) {
        const char* value = lookup(homes[i].mVariable);
        if (IsAbsolute(value))
            folders[i] = value;
        else if (IsAbsolute(home))
            folders[i] = std::string(home) + homes[i].mUnderHome;
        else {
            // The first folder with neither an absolute variable nor an absolute HOME returns
            // before any member is set, leaving all three folders empty, e.g. HOME unset and
            // XDG_DATA_HOME "x" gives "…HOME is not set and XDG_DATA_HOME is relative)".
            profile.mUnwritableReason = std::string("there is no home folder (HOME is ") +
                                        (home == nullptr ? "not set" : "not an absolute path") + " and " +
                                        homes[i].mVariable + " is " + (value == nullptr ? "not set" : "relative") + ")";
            return profile;
        }
        // XDG_DATA_HOME "/d" and name "lumo" give "/d/lumo"; HOME "/h" alone gives
        // "/h/.local/share/lumo".
        if (*homes[i].mSuffix != '\0')
            folders[i] += homes[i].mSuffix + name;
    }
    // Folders are stored only once all three resolved, so a profile is either fully writable or
    // not at all.
    for (size_t i = 0; i < std::size(homes); ++i)
        profile.*homes[i].mFolder = folders[i];
    return profile;
}

Profile Profile::InFolder(const std::string& root, const std::string& name, const std::string& contentFolder) {
    Profile profile;
    profile.mContentFolder = contentFolder;
    profile.mDataFolder = root + "/data/" + name;
    profile.mConfigFolder = root + "/config";
    profile.mCacheFolder = root + "/cache/" + name;
    return profile;
}

std::string Profile::ContentPath(const std::string& name) const {
    // An empty content folder leaves the path relative to the working folder.
    return mContentFolder.empty() ? NativePath(name) : mContentFolder + "/" + NativePath(name);
}

std::string Profile::DataPath(const std::string& name) const { return PathIn(mDataFolder, name); }

std::string Profile::CachePath(const std::string& name) const { return PathIn(mCacheFolder, name); }

} // namespace Lumo
