// SPDX-License-Identifier: MIT
#include "game/TemporaryProfile.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Lumo {

TemporaryProfile::TemporaryProfile() {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used unless unset or empty; mkdtemp fills in the X's in place and makes the
    // folder.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mintory_replay_XXXXXX";
    // On failure mRoot stays empty: IsReady is false and Enter and the destructor do nothing.
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    mRoot = pattern;
    Enter();
}

TemporaryProfile::~TemporaryProfile() {
    if (mRoot.empty())
        return;
    // The variables are restored before the folder goes, so none of them names a removed folder.
    Leave();
    std::error_code ignored;
    std::filesystem::remove_all(mRoot, ignored);
}

void TemporaryProfile::Enter() {
    if (mRoot.empty() || mEntered)
        return;
    mEntered = true;
    for (auto& [name, folder, old] : mVariables) {
        // An unset variable is recorded as empty so that Leave unsets it again rather than setting
        // it empty.
        if (const char* value = std::getenv(name))
            old = value;
        else
            old.reset();
        // The data, config and cache subfolders are only named here, not made.
        setenv(name, (mRoot + "/" + folder).c_str(), 1);
    }
}

void TemporaryProfile::Leave() {
    if (!mEntered)
        return;
    mEntered = false;
    for (auto& [name, folder, old] : mVariables) {
        if (old)
            setenv(name, old->c_str(), 1);
        else
            unsetenv(name);
    }
}

} // namespace Lumo
