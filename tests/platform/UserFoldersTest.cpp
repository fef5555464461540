// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/UserFolders.h"
#include "support/WriteProtection.h"

using namespace Lumo;

namespace {

class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot =
            (std::filesystem::temp_directory_path() / ("lumo_folders_" + std::to_string(::getpid()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot + "/old");
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            mSaved.push_back({name, value ? value : "", value != nullptr});
        }
        ::setenv("HOME", (mRoot + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (mRoot + "/data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (mRoot + "/cache").c_str(), 1);
        UserFolders::SetName("mintory");
    }
    void TearDown() override {
        for (const auto& saved : mSaved) {
            if (saved.mSet)
                ::setenv(saved.mName.c_str(), saved.mValue.c_str(), 1);
            else
                ::unsetenv(saved.mName.c_str());
        }
        std::filesystem::remove_all(mRoot);
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    struct Saved {
        std::string mName;
        std::string mValue;
        bool mSet;
    };
    std::string mRoot;
    std::vector<Saved> mSaved;
};

} // namespace

TEST_F(UserFoldersTest, FoldersFollowTheDesktopVariables) {
    EXPECT_EQ(UserFolders::DataFolder(), mRoot + "/data/mintory");
    EXPECT_EQ(UserFolders::CacheFolder(), mRoot + "/cache/mintory");
    // Unset, empty or relative: the defaults under the home folder.
    struct Case {
        const char* mValue;
    };
    for (const Case& c : {Case{nullptr}, Case{""}, Case{"relative/path"}}) {
        if (c.mValue) {
            ::setenv("XDG_DATA_HOME", c.mValue, 1);
            ::setenv("XDG_CACHE_HOME", c.mValue, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
            ::unsetenv("XDG_CACHE_HOME");
        }
        EXPECT_EQ(UserFolders::DataFolder(), mRoot + "/home/.local/share/mintory") << (c.mValue ? c.mValue : "unset");
        EXPECT_EQ(UserFolders::CacheFolder(), mRoot + "/home/.cache/mintory") << (c.mValue ? c.mValue : "unset");
    }
    EXPECT_FALSE(std::filesystem::exists(mRoot + "/home"));
}

TEST_F(UserFoldersTest, APathInTheDataFolderMakesTheFolderForItsOwnerOnly) {
    EXPECT_FALSE(std::filesystem::exists(mRoot + "/data"));
    EXPECT_EQ(UserFolders::DataPath("savegame.dat"), mRoot + "/data/mintory/savegame.dat");
    EXPECT_TRUE(std::filesystem::is_directory(mRoot + "/data/mintory"));
    struct stat st {};
    ASSERT_EQ(::stat((mRoot + "/data/mintory").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(UserFolders::CachePath("sounds\\cached_a.wav"), mRoot + "/cache/mintory/sounds/cached_a.wav");
    EXPECT_TRUE(std::filesystem::is_directory(mRoot + "/cache/mintory/sounds"));
    // Something other than a folder in the way.
    Put(mRoot + "/file", "x");
    EXPECT_FALSE(UserFolders::MakeFolders(mRoot + "/file/sub"));
}

TEST_F(UserFoldersTest, OldFilesBesideTheProgramMoveOverOnce) {
    const std::string old = mRoot + "/old";
    Put(old + "/savegame.dat", "saved game");
    Put(old + "/hiscores.dat", "old scores");
    std::filesystem::create_directories(mRoot + "/data/mintory");
    Put(mRoot + "/data/mintory/hiscores.dat", "newer scores");

    const auto moved = UserFolders::MoveOldFiles(old, {"savegame.dat", "hiscores.dat", "crash.txt"});
    EXPECT_EQ(moved, std::vector<std::string>{"savegame.dat"});
    EXPECT_EQ(Text(mRoot + "/data/mintory/savegame.dat"), "saved game");
    EXPECT_FALSE(std::filesystem::exists(old + "/savegame.dat"));
    // The file already in the data folder wins; the old one is left alone, not lost.
    EXPECT_EQ(Text(mRoot + "/data/mintory/hiscores.dat"), "newer scores");
    EXPECT_EQ(Text(old + "/hiscores.dat"), "old scores");
    EXPECT_TRUE(UserFolders::MoveOldFiles(old, {"savegame.dat", "hiscores.dat"}).empty());
    std::filesystem::remove(mRoot + "/data/mintory/hiscores.dat");
    EXPECT_TRUE(UserFolders::MoveOldFiles(old, {"hiscores.dat"}).empty());
}

TEST_F(UserFoldersTest, AReadOnlyProgramFolderKeepsItsFilesAndTheCopyIsMadeOnce) {
    const std::string old = mRoot + "/old";
    Put(old + "/savegame.dat", "saved game");
    {
        test::WriteProtection readOnly(old);
        ASSERT_TRUE(readOnly.Holds());
        EXPECT_EQ(UserFolders::MoveOldFiles(old, {"savegame.dat"}), std::vector<std::string>{"savegame.dat"});
    }
    EXPECT_EQ(Text(old + "/savegame.dat"), "saved game");
    EXPECT_EQ(Text(mRoot + "/data/mintory/savegame.dat"), "saved game");
    // The player continues that game and finishes it: the stale copy beside the program never comes back.
    std::filesystem::remove(mRoot + "/data/mintory/savegame.dat");
    EXPECT_TRUE(UserFolders::MoveOldFiles(old, {"savegame.dat"}).empty());
    EXPECT_FALSE(std::filesystem::exists(mRoot + "/data/mintory/savegame.dat"));
}
