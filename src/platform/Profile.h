// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>

namespace Lumo {

/// Where one run of the program finds its content and keeps the player's files. It is chosen once at start-up
/// (from the desktop's variables, by a recorded or replayed run for its temporary folders, by a test) and handed
/// to the application, which gives each part the folder it needs; nothing reads the variables or the working
/// folder after that.
///
/// A profile without a usable home (HOME unset or relative, and no absolute XDG variable in its place) cannot
/// be written: its data, config and cache folders are empty and the program keeps nothing on disk.
class Profile {
public:
    /// How a variable is looked up: the value, or nullptr when it is not set.
    using Lookup = std::function<const char*(const char*)>;

    /// The folders of the program named name, by the XDG base-directory rules: $XDG_DATA_HOME/<name>,
    /// $XDG_CONFIG_HOME and $XDG_CACHE_HOME/<name>, each only when it is an absolute path (a relative one is
    /// ignored, as the rules say), else ~/.local/share/<name>, ~/.config and ~/.cache/<name> under an absolute
    /// $HOME. When one of them has neither, the profile cannot be written (GetUnwritableReason says why).
    static Profile FromEnvironment(const std::string& name, const std::string& contentFolder,
                                   const Lookup& lookup = std::getenv);
    /// The folders of the program named name under root: root/data/<name>, root/config and root/cache/<name>.
    static Profile InFolder(const std::string& root, const std::string& name, const std::string& contentFolder);

    /// Whether the program may keep files: its data, config and cache folders are all known.
    bool IsWritable() const { return !mDataFolder.empty() && !mConfigFolder.empty() && !mCacheFolder.empty(); }
    /// Why a profile made from the environment cannot be written ("" when it can, or was made otherwise).
    const std::string& GetUnwritableReason() const { return mUnwritableReason; }

    /// The program's content folders (images, data, sounds, music) are under this folder; "" means the
    /// working folder.
    const std::string& GetContentFolder() const { return mContentFolder; }
    /// The player's data folder (saved game, high scores, reports, downloads), without a trailing '/'.
    const std::string& GetDataFolder() const { return mDataFolder; }
    /// The config home the settings keys are kept under.
    const std::string& GetConfigFolder() const { return mConfigFolder; }
    /// The player's cache folder, without a trailing '/'.
    const std::string& GetCacheFolder() const { return mCacheFolder; }

    /// A content file, name relative to the content folder ('\\' or '/' between folders).
    std::string ContentPath(const std::string& name) const;
    /// A file in the data folder, with every folder up to it made (owner-only). The path is returned even
    /// when a folder could not be made, so that the write itself fails and is reported; "" when the profile
    /// cannot be written.
    std::string DataPath(const std::string& name) const;
    /// The same under the cache folder.
    std::string CachePath(const std::string& name) const;

private:
    std::string mContentFolder;
    std::string mDataFolder;
    std::string mConfigFolder;
    std::string mCacheFolder;
    std::string mUnwritableReason;
};

} // namespace Lumo
