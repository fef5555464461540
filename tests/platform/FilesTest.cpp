// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/Files.h"
#include "support/WriteProtection.h"

using namespace Lumo;

namespace {

// Each test gets its own folder, named by process id and test name, so tests never share files.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder =
            (std::filesystem::temp_directory_path() / ("lumo_files_" + std::to_string(::getpid()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    // Owner permissions are added back first so remove_all can empty a folder a test left
    // read-only. The error_code keeps a missing folder from throwing.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(mFolder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(mFolder);
    }
    std::string Path(const std::string& name) const { return mFolder + "/" + name; }
    // The file is read whole in binary, and a missing file gives an empty string.
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // This counts the folder's direct entries only, which is how the tests see that no temporary
    // file was left behind.
    size_t EntryCount() const { return size_t(std::distance(std::filesystem::directory_iterator(mFolder), {})); }
    std::string mFolder;
};

} // namespace

// Success leaves the reason string as it was, and one entry shows the temporary is gone.
TEST_F(FilesTest, WriteReplacesTheFileAndLeavesNoTemporary) {
    Put(Path("save.dat"), "old");
    std::string why = "untouched";
    ASSERT_TRUE(WriteFileAtomically(Path("save.dat"), "new contents", 12, &why));
    EXPECT_EQ(Text(Path("save.dat")), "new contents");
    EXPECT_EQ(why, "untouched");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    // A folder where the file goes: the rename fails after the data was written.
    std::filesystem::create_directory(Path("blocked"));
    std::string why;
    // The reason names the target by its file name, not its full path, followed by the system
    // error text.
    EXPECT_FALSE(WriteFileAtomically(Path("blocked"), "x", 1, &why));
    EXPECT_EQ(why, "blocked: Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(Path("blocked")));
    EXPECT_EQ(EntryCount(), 1u);

    // A folder that cannot be written: the old file stays as it was.
    Put(Path("save.dat"), "old");
    {
        // Write protection lasts only for this scope, and the test stops if Holds reports that it
        // did not take effect.
        test::WriteProtection readOnly(mFolder);
        ASSERT_TRUE(readOnly.Holds());
        EXPECT_FALSE(WriteFileAtomically(Path("save.dat"), "new", 3, &why));
    }
    EXPECT_EQ(why, "save.dat: Permission denied");
    EXPECT_EQ(Text(Path("save.dat")), "old");
    // The two entries are blocked and save.dat, so neither failed write left a temporary behind.
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(FilesTest, ALinkAtTheTemporaryNameIsNotFollowed) {
    Put(Path("victim"), "precious");
    // A link sits at the name the file's path plus ".tmp" would give, pointing at another file.
    std::filesystem::create_symlink(Path("victim"), Path("settings.ini.tmp"));
    ASSERT_TRUE(WriteFileAtomically(Path("settings.ini"), "a=b", 3));
    EXPECT_EQ(Text(Path("victim")), "precious");
    // The link is still a link, and the file it points at keeps its contents.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("settings.ini.tmp")));
    EXPECT_EQ(Text(Path("settings.ini")), "a=b");
    // A dangling link would have been created through as well.
    std::filesystem::remove(Path("victim"));
    ASSERT_TRUE(WriteFileAtomically(Path("settings.ini"), "c=d", 3));
    // With its target gone the link dangles, yet the write must not create the missing target.
    EXPECT_FALSE(std::filesystem::exists(Path("victim")));
    EXPECT_EQ(Text(Path("settings.ini")), "c=d");
}

TEST_F(FilesTest, OnlyRegularFilesAreRead) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    // Opening a FIFO could block without a writer, so the five-second bound shows the read refused
    // it instead of waiting.
    EXPECT_FALSE(ReadWholeFile(Path("fifo")));
    EXPECT_FALSE(FileExists(Path("fifo")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(ReadWholeFile(mFolder));
    // /dev/zero never ends, and like the directory and the missing file it is refused.
    EXPECT_FALSE(ReadWholeFile("/dev/zero"));
    EXPECT_FALSE(ReadWholeFile(Path("missing")));
}

TEST_F(FilesTest, ReadingStopsAtTheBound) {
    Put(Path("f"), "0123456789");
    // cutShort starts true so the first call must visibly set it to false.
    bool cutShort = true;
    EXPECT_EQ(ReadFileStart(Path("f"), 10, cutShort),
              std::vector<uint8_t>({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    EXPECT_FALSE(cutShort);
    EXPECT_EQ(ReadFileStart(Path("f"), 4, cutShort), std::vector<uint8_t>({'0', '1', '2', '3'}));
    EXPECT_TRUE(cutShort);
    EXPECT_TRUE(ReadWholeFile(Path("f"), 10));
    // With a bound, the whole file is read only if it fits: 10 bytes pass a bound of 10 and fail a
    // bound of 9.
    EXPECT_FALSE(ReadWholeFile(Path("f"), 9));
}

// SetFileAside renames to ".bad", or to ".bad2" when that name is taken, and returns the new path.
// It returns an empty string when there is no file to move.
TEST_F(FilesTest, AFileSetAsideKeepsItsContents) {
    Put(Path("savegame.dat"), "damaged");
    EXPECT_EQ(SetFileAside(Path("savegame.dat")), Path("savegame.dat.bad"));
    Put(Path("savegame.dat"), "damaged again");
    EXPECT_EQ(SetFileAside(Path("savegame.dat")), Path("savegame.dat.bad2"));
    EXPECT_EQ(Text(Path("savegame.dat.bad")), "damaged");
    EXPECT_EQ(Text(Path("savegame.dat.bad2")), "damaged again");
    EXPECT_FALSE(std::filesystem::exists(Path("savegame.dat")));
    EXPECT_EQ(SetFileAside(Path("savegame.dat")), "");
}
