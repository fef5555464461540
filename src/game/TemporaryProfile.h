// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

namespace Lumo {

/// Fresh data, config and cache folders in a new temporary folder, for a run of the game that must neither
/// read nor change the player's own files (a replay, a recording, the title screen's demo). The folders are
/// named by the XDG variables while the profile is entered: from construction until Leave, and again
/// between Enter and Leave. At the end the variables are restored and the folder removed.
class TemporaryProfile {
public:
    TemporaryProfile();
    ~TemporaryProfile();
    TemporaryProfile(const TemporaryProfile&) = delete;
    TemporaryProfile& operator=(const TemporaryProfile&) = delete;

    bool IsReady() const { return !mRoot.empty(); }
    /// Names the temporary folders, keeping what the variables held; nothing when entered already.
    void Enter();
    /// Restores the variables as Enter found them; nothing when not entered.
    void Leave();

private:
    struct Variable {
        const char* mName;
        const char* mFolder;
        std::optional<std::string> mOld;
    };
    std::string mRoot;
    bool mEntered = false;
    Variable mVariables[3] = {
        {"XDG_DATA_HOME", "data", {}}, {"XDG_CONFIG_HOME", "config", {}}, {"XDG_CACHE_HOME", "cache", {}}};
};

} // namespace Lumo
