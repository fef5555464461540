// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/SettingsStore.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Lumo;

namespace {

// Each test gets a folder named by process id and test name, emptied before the test and removed
// after it.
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
    // The parent folders a/b do not exist yet. Load fails on the missing file, and Save must
    // create the folders to succeed.
    std::string path = (mFolder / "a" / "b" / "settings.ini").string();
    SettingsStore store(path);
    EXPECT_FALSE(store.Load());
    store.WriteDword("MusicVolume", 85);
    store.WriteDword("Big", 0xFFFFFFFFu);
    // The backslash, newline and '=' in this string must survive the line-based file format.
    store.WriteString("LastScoreName", "Ann\\Lee\nline=two");
    ASSERT_TRUE(store.Save());
    // No .tmp file is left behind after Save.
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
    // Each bad line is rejected on its own. The rejects are: no '=', an empty name, a negative
    // number, 2^32 (one past the dword range), trailing junk, and the unknown type float. The last
    // line is read even without a final newline.
    std::string text = "Good=dword:7\nnoequals\n=dword:1\nNeg=dword:-1\nHuge=dword:4294967296\nJunk=dword:12x\n"
                       "Kind=float:1\nName=string:ok";
    ASSERT_TRUE(WriteFileAtomically(path, text.data(), text.size()));
    SettingsStore store(path);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.ReadDword("Good"), 7u);
    // The empty name finds nothing, even though the line =dword:1 is present.
    for (const char* bad : {"Neg", "Huge", "Junk", "Kind", ""})
        EXPECT_FALSE(store.ReadDword(bad)) << bad;
    EXPECT_EQ(store.ReadString("Name"), "ok");
}

TEST_F(SettingsStoreTest, KeyPathBecomesAFolderUnderTheConfigHome) {
    EXPECT_EQ(SettingsStore::FileForKey(mFolder.string(), "SOFTWARE\\Quillon\\Mintory"),
              mFolder.string() + "/Quillon/Mintory/settings.ini");
    // A key cannot climb out of the config folder: a dot that starts a folder name becomes '_'.
    EXPECT_EQ(SettingsStore::FileForKey(mFolder.string(), "a\\..\\..\\x"),
              mFolder.string() + "/a/_./_./x/settings.ini");
}

TEST_F(SettingsStoreTest, WindowsLineEndsAreAccepted) {
    std::string path = (mFolder / "settings.ini").string();
    // CR LF endings are stripped, and the file does not count as damaged.
    std::string text = "MusicVolume=dword:85\r\nName=string:Ann\r\nSfxVolume=dword:7\r\n";
    ASSERT_TRUE(WriteFileAtomically(path, text.data(), text.size()));
    SettingsStore store(path);
    ASSERT_TRUE(store.Load());
    EXPECT_FALSE(store.IsDamaged());
    EXPECT_EQ(store.ReadDword("MusicVolume"), 85u);
    EXPECT_EQ(store.ReadDword("SfxVolume"), 7u);
    EXPECT_EQ(store.ReadString("Name"), "Ann");
}

TEST_F(SettingsStoreTest, AnOversizeFileKeepsItsReadableStartAndIsSetAside) {
    std::string path = (mFolder / "settings.ini").string();
    std::string text = "MusicVolume=dword:85\nName=string:Ann\n";
    // The filler line alone is over 1 MiB, so the file exceeds the load bound.
    text += "Filler=string:" + std::string((size_t(1) << 20), 'x') + "\nLate=dword:1\n";
    ASSERT_TRUE(WriteFileAtomically(path, text.data(), text.size()));
    SettingsStore store(path);
    ASSERT_TRUE(store.Load());
    // The store keeps the whole lines read before the bound and marks itself damaged. The filler
    // line and everything after it are lost.
    EXPECT_TRUE(store.IsDamaged());
    EXPECT_EQ(store.ReadDword("MusicVolume"), 85u);
    EXPECT_EQ(store.ReadString("Name"), "Ann");
    EXPECT_FALSE(store.ReadString("Filler")); // cut at the bound: not a whole line
    EXPECT_FALSE(store.ReadDword("Late"));
    store.WriteDword("SfxVolume", 3);
    ASSERT_TRUE(store.Save());
    // Save first sets the original aside as .bad, unshortened, then writes the store's own
    // content, including the new SfxVolume.
    EXPECT_EQ(std::filesystem::file_size(path + ".bad"), text.size());
    SettingsStore again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.ReadDword("MusicVolume"), 85u);
    EXPECT_EQ(again.ReadDword("SfxVolume"), 3u);
    // Saved again, the good file is not set aside a second time.
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(path + ".bad2"));
}

TEST_F(SettingsStoreTest, AFifoIsNeitherWaitedOnNorOverwritten) {
    std::string path = (mFolder / "settings.ini").string();
    // A FIFO at the settings path would block a plain open until a writer appears. The 5 second
    // bound checks that Load does not wait on it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    SettingsStore store(path);
    EXPECT_FALSE(store.Load());
    // Load fails on the FIFO but marks the store damaged.
    EXPECT_TRUE(store.IsDamaged());
    store.WriteDword("MusicVolume", 85);
    ASSERT_TRUE(store.Save());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Save moves the FIFO aside as .bad, still a FIFO, and writes a regular file in its place that
    // loads back.
    EXPECT_EQ(std::filesystem::status(path + ".bad").type(), std::filesystem::file_type::fifo);
    SettingsStore again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.ReadDword("MusicVolume"), 85u);
}

TEST_F(SettingsStoreTest, AMissingFileIsNotDamaged) {
    std::string path = (mFolder / "settings.ini").string();
    SettingsStore store(path);
    // A missing file makes Load fail without marking damage, so Save sets nothing aside.
    EXPECT_FALSE(store.Load());
    EXPECT_FALSE(store.IsDamaged());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
}
