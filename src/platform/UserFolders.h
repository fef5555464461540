// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace Lumo {

/// Where a user's own files live, as Linux desktops expect: data (saved game, high scores, reports,
/// downloads) under $XDG_DATA_HOME/<name> (default ~/.local/share/<name>), caches under
/// $XDG_CACHE_HOME/<name> (default ~/.cache/<name>). Settings stay in the config folder (SettingsStore).
/// The program's own folder is only ever read. Any thread may call these once the name is set.
class UserFolders {
public:
    /// The folder name under the data and cache homes ("mintory"). Set once at start, before any other
    /// thread runs; until then the running program's file name is used.
    static void SetName(const std::string& name);
    static const std::string& GetName();

    /// The user's data folder, without a trailing '/'. Not created here.
    static std::string DataFolder();
    /// The user's cache folder, without a trailing '/'. Not created here.
    static std::string CacheFolder();

    /// DataFolder() + "/" + name, with every folder up to the file's made (owner-only); the path is
    /// returned even when a folder could not be made, so that the write itself fails and is reported.
    static std::string DataPath(const std::string& name);
    /// The same under the cache folder.
    static std::string CachePath(const std::string& name);

    /// Makes folder and every missing parent (new ones owner-only). False when it cannot be made or
    /// something other than a folder is in the way.
    [[nodiscard]] static bool MakeFolders(const std::string& folder);

    /// Moves each named file found in fromFolder (files of older versions that kept them beside the
    /// program) into the data folder, once per name (the data folder records the names dealt with): a
    /// file already in the data folder wins and the old one is left where it is. A file is copied and
    /// synced before the original is removed, and when it cannot be removed (a read-only program folder)
    /// it stays; nothing is ever lost. Returns the names moved.
    static std::vector<std::string> MoveOldFiles(const std::string& fromFolder, const std::vector<std::string>& names);
};

} // namespace Lumo
