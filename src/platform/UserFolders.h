// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace Lumo {

class Profile;

/// The player's folders on disk: making them, and moving in the files older versions kept beside the program.
/// Which folders they are is the run's Profile.
class UserFolders {
public:
    /// Makes folder and every missing parent (new ones owner-only). False when it cannot be made or
    /// something other than a folder is in the way.
    [[nodiscard]] static bool MakeFolders(const std::string& folder);

    /// Moves each named file found in fromFolder (files of older versions that kept them beside the
    /// program) into the profile's data folder, once per name (the data folder records the names dealt with): a
    /// file already in the data folder wins and the old one is left where it is. A file is copied and
    /// synced before the original is removed, and when it cannot be removed (a read-only program folder)
    /// it stays; nothing is ever lost. Returns the names moved.
    static std::vector<std::string> MoveOldFiles(const std::string& fromFolder, const Profile& profile,
                                                 const std::vector<std::string>& names);
};

} // namespace Lumo
