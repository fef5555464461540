// SPDX-License-Identifier: MIT
#include "platform/TemporaryProfile.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Lumo {

TemporaryProfile::TemporaryProfile(const std::string& name, const std::string& contentFolder) {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is an absolute path; mkdtemp replaces the six X's in place.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/" + name + "_profile_XXXXXX";
    // On failure mRoot stays empty and IsReady is false.
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    mRoot = pattern;
    mProfile = Profile::InFolder(mRoot, name, contentFolder);
}

TemporaryProfile::~TemporaryProfile() {
    if (mRoot.empty())
        return;
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Each folder gets owner rights as it is reached, before the iterator enters it, so read-only
    // folders can be emptied; links are not followed and errors are ignored.
    for (auto it = fs::recursive_directory_iterator(mRoot, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(mRoot, ignored);
}

} // namespace Lumo
