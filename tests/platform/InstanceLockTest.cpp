// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/InstanceLock.h"

using namespace Lumo;

namespace {

// The process id in the name keeps test processes running at once from sharing a lock file.
std::string LockPath() {
    return (std::filesystem::temp_directory_path() / ("lumo_lock_" + std::to_string(::getpid()))).string();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(InstanceLock, TheHolderWritesItsPidOverWhatWasThere) {
    const std::string path = LockPath();
    // The stale text is longer than any pid. HolderPid reading back this process's id shows the
    // holder replaced the whole content, leaving no trailing digits.
    WriteText(path, "123456789012\n");
    {
        InstanceLock lock;
        ASSERT_EQ(lock.Acquire(path), InstanceLock::Result::Acquired);
        EXPECT_EQ(InstanceLock::HolderPid(path), ::getpid());
        InstanceLock second;
        // A second lock in the same process is refused and leaves the recorded holder unchanged.
        EXPECT_EQ(second.Acquire(path), InstanceLock::Result::HeldElsewhere);
        EXPECT_EQ(InstanceLock::HolderPid(path), ::getpid());
    }
    std::filesystem::remove(path);
}

TEST(InstanceLock, HolderPidReadsOnlyAPlausiblePid) {
    const std::string path = LockPath();
    const struct {
        const char* mText;
        int mPid;
    } cases[] = {
        {"4321\n", 4321},
        {"4321", 4321},
        {"99999999\n", 99999999},
        {"100000000\n", 0},
        {"123456789012345", 0},
        {"0000000000001234\n", 0},
        {"", 0},
        {"\n", 0},
        {"-5\n", 0},
        {"12a\n", 0},
        {"12\n\n", 0},
        {"12 \n", 0},
    };
    // The table shows which texts count as a pid. Plain digits may be followed by at most one
    // newline. 99999999 passes but 100000000 reads 0. Sixteen characters with leading zeros read 0
    // even though their value is 1234. Empty, signed, spaced or junk-laden text reads 0.
    for (const auto& c : cases) {
        WriteText(path, c.mText);
        EXPECT_EQ(InstanceLock::HolderPid(path), c.mPid) << '"' << c.mText << '"';
    }
    std::filesystem::remove(path);
    // Once the file is gone, HolderPid also reads 0.
    EXPECT_EQ(InstanceLock::HolderPid(path), 0);
}

} // namespace
