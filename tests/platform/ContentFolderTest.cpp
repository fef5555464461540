// SPDX-License-Identifier: MIT
// Where the program finds its content: beside itself in a build folder, under share/<name> when
// installed under any prefix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Files.h"

namespace Lumo {
namespace {

class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mintory_content_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mRoot); }
    void MakeFolder(const std::string& relative) { std::filesystem::create_directories(mRoot + "/" + relative); }

    std::string mRoot;
};

TEST_F(ContentFolderTest, BuildFolderWithDataBesideTheProgram) {
    MakeFolder("build/game/data");
    MakeFolder("build/share/mintory/data");
    EXPECT_EQ(ContentFolderFor(mRoot + "/build/game", "mintory"), mRoot + "/build/game");
}

TEST_F(ContentFolderTest, InstalledTreeUnderAnyPrefix) {
    MakeFolder("opt/games/bin");
    MakeFolder("opt/games/share/mintory/data");
    EXPECT_EQ(ContentFolderFor(mRoot + "/opt/games/bin", "mintory"), mRoot + "/opt/games/bin/../share/mintory");
    EXPECT_TRUE(std::filesystem::is_directory(ContentFolderFor(mRoot + "/opt/games/bin", "mintory") + "/data"));
}

TEST_F(ContentFolderTest, NeitherFallsBackToTheProgramFolder) {
    MakeFolder("bin");
    EXPECT_EQ(ContentFolderFor(mRoot + "/bin", "mintory"), mRoot + "/bin");
    // A program of another name does not borrow this one's content.
    MakeFolder("share/mintory/data");
    EXPECT_EQ(ContentFolderFor(mRoot + "/bin", "other"), mRoot + "/bin");
}

TEST(ProgramName, IsTheTestProgramsFileName) { EXPECT_EQ(ProgramName(), "test_platform"); }

} // namespace
} // namespace Lumo
