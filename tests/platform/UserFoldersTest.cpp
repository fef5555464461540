// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/TemporaryProfile.h"
#include "platform/UserFolders.h"
#include "support/WriteProtection.h"

using namespace Lumo;

namespace {

// The fixture uses a temporary profile named mintory. The "old" folder under its root stands in
// for the program's own folder.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body.
        ASSERT_TRUE(mFolders.IsReady());
        mRoot = mFolders.GetRoot();
        std::filesystem::create_directories(mRoot + "/old");
    }
    // If the file cannot be opened, Text reads as an empty string.
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    TemporaryProfile mFolders{"mintory", ""};
    std::string mRoot;
};

} // namespace

// MakeFolders refuses an empty path or a path that runs through a regular file, and creates nested
// folders otherwise.
TEST_F(UserFoldersTest, SomethingOtherThanAFolderInTheWayIsRefused) {
    Put(mRoot + "/file", "x");
    EXPECT_FALSE(UserFolders::MakeFolders(mRoot + "/file/sub"));
    EXPECT_FALSE(UserFolders::MakeFolders(""));
    EXPECT_TRUE(UserFolders::MakeFolders(mRoot + "/a/b"));
}

TEST_F(UserFoldersTest, OldFilesBesideTheProgramMoveOverOnce) {
    const std::string old = mRoot + "/old";
    Put(old + "/savegame.dat", "saved game");
    Put(old + "/hiscores.dat", "old scores");
    std::filesystem::create_directories(mRoot + "/data/mintory");
    Put(mRoot + "/data/mintory/hiscores.dat", "newer scores");

    // Only names actually moved are returned. A missing crash.txt is skipped silently, and
    // hiscores.dat is skipped because the data folder already has one.
    const auto moved = UserFolders::MoveOldFiles(old, mFolders.Get(), {"savegame.dat", "hiscores.dat", "crash.txt"});
    EXPECT_EQ(moved, std::vector<std::string>{"savegame.dat"});
    EXPECT_EQ(Text(mRoot + "/data/mintory/savegame.dat"), "saved game");
    EXPECT_FALSE(std::filesystem::exists(old + "/savegame.dat"));
    // The file already in the data folder wins; the old one is left alone, not lost.
    EXPECT_EQ(Text(mRoot + "/data/mintory/hiscores.dat"), "newer scores");
    EXPECT_EQ(Text(old + "/hiscores.dat"), "old scores");
    // A second call moves nothing, since savegame.dat has left the old folder and hiscores.dat is
    // still blocked.
    EXPECT_TRUE(UserFolders::MoveOldFiles(old, mFolders.Get(), {"savegame.dat", "hiscores.dat"}).empty());
    std::filesystem::remove(mRoot + "/data/mintory/hiscores.dat");
    // Even with the blocking file gone, the old hiscores.dat is not brought over by a later call.
    EXPECT_TRUE(UserFolders::MoveOldFiles(old, mFolders.Get(), {"hiscores.dat"}).empty());
}

TEST_F(UserFoldersTest, AReadOnlyProgramFolderKeepsItsFilesAndTheCopyIsMadeOnce) {
    const std::string old = mRoot + "/old";
    Put(old + "/savegame.dat", "saved game");
    {
        // While WriteProtection holds, the old folder is read-only, so the source cannot be
        // removed. The file is still reported as moved.
        test::WriteProtection readOnly(old);
        ASSERT_TRUE(readOnly.Holds());
        EXPECT_EQ(UserFolders::MoveOldFiles(old, mFolders.Get(), {"savegame.dat"}),
                  std::vector<std::string>{"savegame.dat"});
    }
    // The source stays in place, and a copy sits in the data folder.
    EXPECT_EQ(Text(old + "/savegame.dat"), "saved game");
    EXPECT_EQ(Text(mRoot + "/data/mintory/savegame.dat"), "saved game");
    // The player continues that game and finishes it: the stale copy beside the program never comes back.
    std::filesystem::remove(mRoot + "/data/mintory/savegame.dat");
    // Later calls do not copy the protected folder's file again, even though the data folder no
    // longer has it.
    EXPECT_TRUE(UserFolders::MoveOldFiles(old, mFolders.Get(), {"savegame.dat"}).empty());
    EXPECT_FALSE(std::filesystem::exists(mRoot + "/data/mintory/savegame.dat"));
}
