// SPDX-License-Identifier: MIT
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/FolderFiles.h"

namespace Lumo {
namespace {

namespace fs = std::filesystem;

// The cases accept letters, digits, '.', '-' and '_' in parts joined by single slashes. They
// reject empty or absolute names, '.' or '..' parts, trailing or doubled slashes, backslashes,
// spaces, newlines, colons, percent signs and NUL. A name may be up to kMaxPlainNameLength long
// and have at most eight parts.
TEST(FolderFiles, AcceptsOnlyPlainRelativeNames) {
    struct Case {
        std::string mName;
        bool mPlain;
    } cases[] = {
        {"p.html", true},
        {"ads/p.gif", true},
        {"a-b_c.1/d", true},
        {"", false},
        {"/etc/x", false},
        {"../../x", false},
        {"a/../x", false},
        {"./x", false},
        {"a/", false},
        {"a//b", false},
        {"a\\b", false},
        {"a b", false},
        {"a\nb", false},
        {"http://h/x", false},
        {"%2e%2e/x", false},
        {std::string("a\0b", 3), false},
        {std::string(kMaxPlainNameLength, 'a'), true},
        {std::string(kMaxPlainNameLength + 1, 'a'), false},
        {"a/b/c/d/e/f/g/h", true},
        {"a/b/c/d/e/f/g/h/i", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainRelativeName(c.mName), c.mPlain) << c.mName;
}

// The downloads folder is not created here, so the first write has to create it.
class FolderFilesWrite : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mintory_folder_XXXXXX";
        mRoot = mkdtemp(pattern) != nullptr ? pattern : "";
        mFolder = mRoot + "/downloads";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    std::string mRoot;
    std::string mFolder;
};

TEST_F(FolderFilesWrite, WritesInsideMakingFolders) {
    // The write makes every missing folder on the way, the downloads folder included.
    ASSERT_TRUE(WriteFileInFolder(mFolder, "ads/deep/p.html", "page", 4));
    std::ifstream in(mFolder + "/ads/deep/p.html");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "page");
    EXPECT_TRUE(CanReadFileInFolder(mFolder, "ads/deep/p.html"));
    // Only regular files count as readable, so a folder or a missing name is refused.
    EXPECT_FALSE(CanReadFileInFolder(mFolder, "ads/deep"));
    EXPECT_FALSE(CanReadFileInFolder(mFolder, "ads/missing.html"));
    ASSERT_TRUE(WriteFileInFolder(mFolder, "ads/deep/p.html", "new", 3));
    // Only the file itself: no temporary is left beside it.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mFolder + "/ads/deep"))
        ++count;
    // Overwriting leaves one entry, so the temporary was renamed into place.
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(WriteFileInFolder(mFolder, "../x", "x", 1));
    // The rejected upward name leaves nothing beside the downloads folder.
    EXPECT_FALSE(fs::exists(mRoot + "/x"));
}

TEST_F(FolderFilesWrite, FollowsNoLinks) {
    fs::create_directories(mRoot + "/outside");
    fs::create_directories(mFolder);
    fs::create_directory_symlink(mRoot + "/outside", mFolder + "/ads");
    // The ads part is a link to a folder outside, so the write is refused and nothing lands
    // outside.
    EXPECT_FALSE(WriteFileInFolder(mFolder, "ads/p.html", "x", 1));
    EXPECT_TRUE(fs::is_empty(mRoot + "/outside"));
    std::ofstream(mRoot + "/outside/secret") << "secret";
    EXPECT_FALSE(CanReadFileInFolder(mFolder, "ads/secret"));
    fs::create_symlink(mRoot + "/outside/secret", mFolder + "/link.html");
    // Reading through either a folder link or a file link is refused.
    EXPECT_FALSE(CanReadFileInFolder(mFolder, "link.html"));
    // Writing replaces the link itself; the file it pointed at is untouched.
    ASSERT_TRUE(WriteFileInFolder(mFolder, "link.html", "mine", 4));
    EXPECT_FALSE(fs::is_symlink(mFolder + "/link.html"));
    std::ifstream in(mRoot + "/outside/secret");
    std::stringstream text;
    text << in.rdbuf();
    // The write put a regular file in place of the link, and the outside file kept its contents.
    EXPECT_EQ(text.str(), "secret");
}

} // namespace
} // namespace Lumo
