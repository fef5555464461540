// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/Profile.h"

namespace Lumo {

/// A profile whose data, config and cache folders lie in a new temporary folder ($TMPDIR or /tmp), for a run
/// that must leave nothing behind: a recorded or replayed game, a score check, a test. The folder and
/// everything in it go with the object, including folders a run made read-only.
class TemporaryProfile {
public:
    /// The folders of the program named name, with its content from contentFolder.
    TemporaryProfile(const std::string& name, const std::string& contentFolder);
    ~TemporaryProfile();
    TemporaryProfile(const TemporaryProfile&) = delete;
    TemporaryProfile& operator=(const TemporaryProfile&) = delete;

    /// False when the temporary folder could not be made (the profile then keeps nothing).
    bool IsReady() const { return !mRoot.empty(); }
    const Profile& Get() const { return mProfile; }
    /// The temporary folder (data/<name>, config and cache/<name> are below it).
    const std::string& GetRoot() const { return mRoot; }

private:
    std::string mRoot;
    Profile mProfile;
};

} // namespace Lumo
