// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/SettingsStore.h"

#include <cstdlib>
#include <filesystem>

using namespace Lumo;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder =
            std::filesystem::temp_directory_path() / ("lumo_settings_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::filesystem::path mFolder;
};

} // namespace

TEST_F(SettingsStoreTest, ValuesSurviveASaveAndLoad) {
    std::string path = (mFolder / "a" / "b" / "settings.ini").string();
    SettingsStore store(path);
    EXPECT_FALSE(store.Load());
    store.WriteDword("MusicVolume", 85);
    store.WriteDword("Big", 0xFFFFFFFFu);
    store.WriteString("LastScoreName", "Ann\\Lee\nline=two");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(FileExists(path + ".tmp"));

    SettingsStore again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.ReadDword("MusicVolume"), 85u);
    EXPECT_EQ(again.ReadDword("Big"), 0xFFFFFFFFu);
    EXPECT_EQ(again.ReadString("LastScoreName"), "Ann\\Lee\nline=two");
    // A value read as the other type is missing, as is an unknown name.
    EXPECT_FALSE(again.ReadString("MusicVolume"));
    EXPECT_FALSE(again.ReadDword("LastScoreName"));
    EXPECT_FALSE(again.ReadDword("Nothing"));
}

TEST_F(SettingsStoreTest, DamagedLinesAreSkipped) {
    std::string path = (mFolder / "settings.ini").string();
    std::string text = "Good=dword:7\nnoequals\n=dword:1\nNeg=dword:-1\nHuge=dword:4294967296\nJunk=dword:12x\n"
                       "Kind=float:1\nName=string:ok";
    ASSERT_TRUE(WriteFileAtomically(path, text.data(), text.size()));
    SettingsStore store(path);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.ReadDword("Good"), 7u);
    for (const char* bad : {"Neg", "Huge", "Junk", "Kind", ""})
        EXPECT_FALSE(store.ReadDword(bad)) << bad;
    EXPECT_EQ(store.ReadString("Name"), "ok");
}

TEST_F(SettingsStoreTest, KeyPathBecomesAFolderUnderTheConfigHome) {
    ::setenv("XDG_CONFIG_HOME", mFolder.c_str(), 1);
    EXPECT_EQ(SettingsStore::FileForKey("SOFTWARE\\Quillon\\Mintory"),
              mFolder.string() + "/Quillon/Mintory/settings.ini");
    // A key cannot climb out of the config folder: a dot that starts a folder name becomes '_'.
    EXPECT_EQ(SettingsStore::FileForKey("a\\..\\..\\x"), mFolder.string() + "/a/_./_./x/settings.ini");
    ::unsetenv("XDG_CONFIG_HOME");
}
