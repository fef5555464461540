// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "framework/LumoApp.h"
#include "platform/SettingsStore.h"
#include "platform/TemporaryProfile.h"
#include "platform/headless/HeadlessPlatform.h"

namespace Lumo {
namespace {

/// A fresh temporary profile for the life of the test.
class SettingsTest : public ::testing::Test {
protected:
    // Every test stops here if the temporary profile could not be made, so none of them writes
    // outside it.
    void SetUp() override { ASSERT_TRUE(mFolders.IsReady()); }

    std::unique_ptr<LumoApp> MakeApp() const {
        // The application is given the temporary profile's folders, so its settings file lands in
        // that profile's config folder.
        auto app = std::make_unique<LumoApp>(std::make_unique<HeadlessPlatform>(), mFolders.Get());
        // The key is set without "SOFTWARE\\", yet the tests find the app's values in the file
        // FileForKey gives for "SOFTWARE\\Tester\\Settings".
        app->mRegKey = "Tester\\Settings";
        return app;
    }
    std::string SettingsFile() const {
        return SettingsStore::FileForKey(mFolders.Get().GetConfigFolder(), "SOFTWARE\\Tester\\Settings");
    }
    // A new store is loaded on each call, so each check sees what was last saved to the file, not
    // an older copy.
    SettingsStore Stored() const {
        SettingsStore store(SettingsFile());
        // No file reads as an empty store, which is what a test that wrote nothing expects.
        (void)store.Load();
        return store;
    }

    TemporaryProfile mFolders{"lumo", ""};
};

TEST_F(SettingsTest, VolumesAreStoredAsTruncatedPercentages) {
    auto first = MakeApp();
    first->mMusicVolume = 0.857;
    first->mSfxVolume = 0.1;
    first->mMuted = true;
    first->mWindowed = false;
    first->mCustomCursorsEnabled = true;
    first->WriteToRegistry();

    // WriteToRegistry stores full screen (mWindowed false) as ScreenMode 1 and sets InProgress to
    // 0. DontUpdate is never written.
    SettingsStore store = Stored();
    // 0.857 * 100 = 85.7, truncated to 85; 0.1 * 100 = 10.
    EXPECT_EQ(store.ReadDword("MusicVolume"), 85u);
    EXPECT_EQ(store.ReadDword("SfxVolume"), 10u);
    EXPECT_EQ(store.ReadDword("ScreenMode"), 1u);
    EXPECT_EQ(store.ReadDword("InProgress"), 0u);
    EXPECT_FALSE(store.ReadDword("DontUpdate").has_value());

    auto second = MakeApp();
    second->ReadFromRegistry();
    // The truncation is lasting: 0.857 comes back as 0.85.
    EXPECT_DOUBLE_EQ(second->mMusicVolume, 0.85);
    EXPECT_DOUBLE_EQ(second->mSfxVolume, 0.10);
    EXPECT_TRUE(second->mMuted);
    EXPECT_FALSE(second->mWindowed);
    EXPECT_TRUE(second->mCustomCursorsEnabled);
    // The InProgress 0 written by the first app is what makes this run see a clean exit.
    EXPECT_TRUE(second->mCleanExit);
}

// Only 0 means windowed, so 7 reads as full screen.
TEST_F(SettingsTest, AnyNonZeroScreenModeMeansFullScreen) {
    SettingsStore store = Stored();
    store.WriteDword("ScreenMode", 7);
    ASSERT_TRUE(store.Save());
    auto app = MakeApp();
    app->ReadFromRegistry();
    EXPECT_FALSE(app->mWindowed);
}

// With an empty key neither reading nor writing creates the file, and the last check time keeps
// its initial 0.
TEST_F(SettingsTest, EmptyKeyTouchesNothing) {
    auto app = MakeApp();
    app->mRegKey.clear();
    app->ReadFromRegistry();
    app->WriteToRegistry();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_EQ(app->mLastVerCheckQueryTime, 0);
}

TEST_F(SettingsTest, FirstRunChecksForUpdatesAtOnce) {
    auto first = MakeApp();
    first->ReadFromRegistry();
    EXPECT_EQ(first->mLastVerCheckQueryTime, 0);
    EXPECT_TRUE(first->mCleanExit);
    // No file means no earlier check time, so a check is due at once. Reading still saves
    // InProgress 1 but leaves the time unwritten.
    EXPECT_TRUE(first->ShouldCheckForUpdate());
    EXPECT_EQ(Stored().ReadDword("InProgress"), 1u);
    EXPECT_FALSE(Stored().ReadDword("LastVerCheckQueryTime").has_value());

    // A key that exists but lacks the value starts the interval now.
    auto second = MakeApp();
    second->ReadFromRegistry();
    // The key now exists but the time is missing, so reading takes the current time and the week
    // starts counting from now.
    EXPECT_GT(second->mLastVerCheckQueryTime, 0);
    EXPECT_FALSE(second->mCleanExit); // the first never reached Shutdown
}

TEST_F(SettingsTest, RunWithoutShutdownIsSeenAsUncleanAndAsksForACheck) {
    SettingsStore existing = Stored();
    existing.WriteDword("LastVerCheckQueryTime", 1000000);
    ASSERT_TRUE(existing.Save());
    auto crashed = MakeApp();
    crashed->ReadFromRegistry(); // marks the run as in progress; no WriteToRegistry follows
    EXPECT_EQ(Stored().ReadDword("InProgress"), 1u);
    EXPECT_EQ(crashed->mLastVerCheckQueryTime, 1000000);

    auto next = MakeApp();
    next->ReadFromRegistry();
    EXPECT_FALSE(next->mCleanExit);
    // After an unclean exit a check is due even one second after the last query, well inside the
    // seven days.
    EXPECT_TRUE(next->ShouldCheckForUpdateAt(next->mLastVerCheckQueryTime + 1));

    next->WriteToRegistry();
    auto clean = MakeApp();
    clean->ReadFromRegistry();
    EXPECT_TRUE(clean->mCleanExit);
    // Once the run before shut down cleanly, the same one-second gap no longer makes a check due.
    EXPECT_FALSE(clean->ShouldCheckForUpdateAt(clean->mLastVerCheckQueryTime + 1));
}

// With no display, Init fails and the exit code is 1. The InProgress 1 saved while Init read the
// settings is not cleared, and MusicVolume keeps its stored 40.
TEST_F(SettingsTest, AFatalStartUpFailureDoesNotRecordACleanExit) {
    SettingsStore existing = Stored();
    existing.WriteDword("InProgress", 0);
    existing.WriteDword("MusicVolume", 40);
    ASSERT_TRUE(existing.Save());
    auto platform = std::make_unique<HeadlessPlatform>();
    platform->SetNoDisplay(true);
    LumoApp app(std::move(platform), mFolders.Get());
    app.mRegKey = "Tester\\Settings";
    app.Init();
    app.Shutdown();
    EXPECT_EQ(app.mExitCode, 1);
    EXPECT_EQ(Stored().ReadDword("InProgress"), 1u); // the next run sees this one as unclean
    EXPECT_EQ(Stored().ReadDword("MusicVolume"), 40u);
}

TEST_F(SettingsTest, CheckIsDueOnlyAfterMoreThanSevenDays) {
    auto app = MakeApp();
    app->mLastVerCheckQueryTime = 1000000;
    // 7 * 24 * 3600 = 604800 seconds: exactly that is not more than seven days.
    struct Case {
        int64_t elapsed;
        bool due;
    } cases[] = {{0, false}, {604800, false}, {604801, true}, {10000000, true}};
    for (const Case& c : cases)
        EXPECT_EQ(app->ShouldCheckForUpdateAt(1000000 + c.elapsed), c.due) << c.elapsed;

    // A time of 0 means no check has been recorded, so a check is due at any moment.
    app->mLastVerCheckQueryTime = 0;
    EXPECT_TRUE(app->ShouldCheckForUpdateAt(5));
}

// The DontUpdate flag wins even with an unclean exit and a zero check time, both of which would
// otherwise make a check due.
TEST_F(SettingsTest, DontUpdateWinsOverEverything) {
    SettingsStore store = Stored();
    store.WriteDword("DontUpdate", 1);
    store.WriteDword("InProgress", 1);
    store.WriteDword("LastVerCheckQueryTime", 0);
    ASSERT_TRUE(store.Save());
    auto app = MakeApp();
    app->ReadFromRegistry();
    EXPECT_TRUE(app->mDontUpdate);
    EXPECT_FALSE(app->mCleanExit);
    EXPECT_FALSE(app->ShouldCheckForUpdate());
    // Only ever read: writing keeps what the user put there.
    app->WriteToRegistry();
    EXPECT_EQ(Stored().ReadDword("DontUpdate"), 1u);
}

TEST_F(SettingsTest, UpdateCheckQueriedRecordsTheCurrentTime) {
    auto app = MakeApp();
    int64_t before = int64_t(std::time(nullptr));
    app->UpdateCheckQueried();
    EXPECT_GE(app->mLastVerCheckQueryTime, before);
    EXPECT_LE(app->mLastVerCheckQueryTime, int64_t(std::time(nullptr)));
    app->WriteToRegistry();
    // The time is stored as a 32-bit value, so it is compared after the same cast.
    EXPECT_EQ(Stored().ReadDword("LastVerCheckQueryTime"), uint32_t(app->mLastVerCheckQueryTime));
}

TEST_F(SettingsTest, EverySettingIsTakenWithinItsRangeAndWrittenBackSo) {
    struct Case {
        uint32_t mStored;
        double mVolume;    ///< as read
        uint32_t mWritten; ///< as written back
    };
    // Percentages: 2147483647 and 101 are above 100, 0xFFFFFFFF is -1 and 0x80000000 the lowest int32.
    const Case cases[] = {{2147483647u, 1.0, 100u}, {101u, 1.0, 100u}, {100u, 1.0, 100u},
                          {50u, 0.5, 50u},          {0u, 0.0, 0u},     {0xFFFFFFFFu, 0.0, 0u},
                          {0x80000000u, 0.0, 0u}};
    for (const Case& c : cases) {
        SettingsStore store = Stored();
        store.WriteDword("MusicVolume", c.mStored);
        store.WriteDword("SfxVolume", c.mStored);
        ASSERT_TRUE(store.Save());
        auto app = MakeApp();
        app->ReadFromRegistry();
        // Stored values are read as signed percentages and clamped to 0..100: 101 becomes 1.0, and
        // 0xFFFFFFFF (-1) becomes 0.0.
        EXPECT_DOUBLE_EQ(app->mMusicVolume, c.mVolume) << c.mStored;
        EXPECT_DOUBLE_EQ(app->mSfxVolume, c.mVolume) << c.mStored;
        app->WriteToRegistry();
        EXPECT_EQ(Stored().ReadDword("MusicVolume"), c.mWritten) << c.mStored;
        EXPECT_EQ(Stored().ReadDword("SfxVolume"), c.mWritten) << c.mStored;
    }
    // A check time after now or before 1970 is taken as now: the next check is a week away, not never.
    for (uint32_t stored : {2147483647u, 0xFFFFFFFBu}) {
        SettingsStore store = Stored();
        store.WriteDword("LastVerCheckQueryTime", stored);
        store.WriteDword("InProgress", 0);
        ASSERT_TRUE(store.Save());
        const auto before = int64_t(std::time(nullptr));
        auto app = MakeApp();
        app->ReadFromRegistry();
        EXPECT_GE(app->mLastVerCheckQueryTime, before) << stored;
        EXPECT_LE(app->mLastVerCheckQueryTime, int64_t(std::time(nullptr))) << stored;
        EXPECT_FALSE(app->ShouldCheckForUpdate()) << stored;
        // Because an out-of-range time is replaced by now, a check is not due yet but is due one
        // second past a week from that moment.
        EXPECT_TRUE(app->ShouldCheckForUpdateAt(int64_t(app->mLastVerCheckQueryTime) + 604801)) << stored;
    }
}

// The version is not empty and is the one GetProductVersion returns for an empty argument.
TEST_F(SettingsTest, ProductVersionComesFromTheBuild) {
    auto app = MakeApp();
    EXPECT_FALSE(app->mProductVersion.empty());
    EXPECT_EQ(app->mProductVersion, app->GetProductVersion(""));
}

} // namespace
} // namespace Lumo
