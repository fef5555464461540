// SPDX-License-Identifier: MIT
// Makes a folder really read-only for the calling thread, even when the tests run as root: the folder
// loses its write bits and the thread gives up the capabilities that would override them.
#pragma once
#include <cstdio>
#include <filesystem>
#include <linux/capability.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace Lumo::test {

class WriteProtection {
public:
    explicit WriteProtection(std::string folder) : mFolder(std::move(folder)) {
        std::filesystem::permissions(mFolder,
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        if (Get(mSaved)) {
            __user_cap_data_struct reduced[2] = {mSaved[0], mSaved[1]};
            reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_FOWNER);
            mDropped = Set(reduced);
        }
    }
    ~WriteProtection() {
        if (mDropped)
            Set(mSaved);
        std::error_code ignored;
        std::filesystem::permissions(mFolder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     ignored);
    }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    /// Whether writing into the folder now fails for this thread.
    bool Holds() const {
        const std::string probe = mFolder + "/.probe";
        FILE* file = std::fopen(probe.c_str(), "w");
        if (file == nullptr)
            return true;
        std::fclose(file);
        std::remove(probe.c_str());
        return false;
    }

private:
    static bool Get(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool Set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }

    std::string mFolder;
    __user_cap_data_struct mSaved[2]{};
    bool mDropped = false;
};

} // namespace Lumo::test
