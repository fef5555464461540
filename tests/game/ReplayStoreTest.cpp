// SPDX-License-Identifier: MIT
// The player's replay store: its file names, and what its bound keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/ReplayFile.h"
#include "game/ReplayStore.h"
#include "platform/Files.h"

namespace Lumo {
namespace {

/// A fresh folder under the test's temporary folder, removed at the end.
class StoreFolder {
public:
    explicit StoreFolder(const std::string& name)
        : mPath(::testing::TempDir() + "replay_store_" + name + "_" + std::to_string(getpid())) {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ~StoreFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    std::string mPath;
};

std::set<uint64_t> Sequences(const ReplayStore& store) {
    std::set<uint64_t> sequences;
    for (const ReplayStore::Entry& entry : store.List())
        sequences.insert(entry.mSequence);
    return sequences;
}

TEST(ReplayStore, NamesTellSequenceModeScoreStartAndDailyResult) {
    ReplayStore::Entry entry;
    entry.mSequence = 42;
    entry.mMode = 2;
    entry.mScore = 18350;
    entry.mFrom = 61230;
    entry.mDaily = true;
    EXPECT_EQ(ReplayStore::NameOf(entry), "000042-2-18350-61230-daily.replay");
    entry.mSequence = 1234567;
    entry.mDaily = false;
    EXPECT_EQ(ReplayStore::NameOf(entry), "1234567-2-18350-61230.replay");

    struct Case {
        const char* mName;
        bool mRead;
        uint64_t mSequence;
        int mMode;
        int32_t mScore;
        uint32_t mFrom;
        bool mDaily;
    };
    const Case cases[] = {
        {"000001-0-1234-5000.replay", true, 1, 0, 1234, 5000, false},
        {"000042-2-18350-61230-daily.replay", true, 42, 2, 18350, 61230, true},
        {"999999999999-1-0-0.replay", true, 999999999999u, 1, 0, 0, false},
        {"000001-3-1234-5000.replay", false, 0, 0, 0, 0, false},   // no such mode
        {"000001-0--1234-5000.replay", false, 0, 0, 0, 0, false},  // a sign
        {"000001-0-+1234-5000.replay", false, 0, 0, 0, 0, false},  // a sign
        {"000001-0-1234.replay", false, 0, 0, 0, 0, false},        // a field missing
        {"000001-0-1234-5000-7.replay", false, 0, 0, 0, 0, false}, // a field too many
        {"000001-0-1234-5000-daily-daily.replay", false, 0, 0, 0, 0, false},
        {"000001-0-1234-5000.replay.tmp", false, 0, 0, 0, 0, false}, // a write not finished
        {"000001-0-1234-5000", false, 0, 0, 0, 0, false},            // no extension
        {".replay", false, 0, 0, 0, 0, false},
        {"-daily.replay", false, 0, 0, 0, 0, false},
        {"0000001-0-12x4-5000.replay", false, 0, 0, 0, 0, false},   // not a number
        {"1234567890123-0-1-1.replay", false, 0, 0, 0, 0, false},   // 13 digits
        {"000001-0-2147483648-1.replay", false, 0, 0, 0, 0, false}, // beyond a score
        {"000001-0-1-4294967296.replay", false, 0, 0, 0, 0, false}, // beyond a loop time
        {"000001-0-1-1 .replay", false, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto read = ReplayStore::ParseName(c.mName);
        ASSERT_EQ(read.has_value(), c.mRead) << c.mName;
        if (!read)
            continue;
        EXPECT_EQ(read->mSequence, c.mSequence) << c.mName;
        EXPECT_EQ(read->mMode, c.mMode) << c.mName;
        EXPECT_EQ(read->mScore, c.mScore) << c.mName;
        EXPECT_EQ(read->mFrom, c.mFrom) << c.mName;
        EXPECT_EQ(read->mDaily, c.mDaily) << c.mName;
    }
}

TEST(ReplayStore, KeepsTheNewestFiftyEveryModesFiveBestsAndTheDailyResultsAndRemovesTheOldestFirst) {
    StoreFolder folder("bound");
    ReplayStore store(folder.mPath);
    ReplayFile replay;
    replay.mEndTime = 1000;
    std::string whyNot;
    // 1: the day's result of a daily Puzzle; 2: a Strategy game; 3 to 72: Action games, each scoring less
    // than the one before, so that 3 to 7 are the five best Action games.
    ASSERT_TRUE(store.Add(replay, 2, 10, 500, true, whyNot)) << whyNot;
    ASSERT_TRUE(store.Add(replay, 1, 100000, 500, false, whyNot)) << whyNot;
    for (int game = 3; game <= 72; ++game) {
        ASSERT_TRUE(store.Add(replay, 0, 1000 - game, 500, false, whyNot)) << whyNot;
        EXPECT_LE(store.List().size(), size_t(ReplayStore::kRecent + 7)) << game;
    }
    // Kept: 1 and 2 (also the bests of their modes), 3 to 7 (the Action bests), and of the others (8 to 72)
    // the newest fifty, 23 to 72; 8 to 22 went, oldest first.
    std::set<uint64_t> expected = {1, 2, 3, 4, 5, 6, 7};
    for (uint64_t game = 23; game <= 72; ++game)
        expected.insert(game);
    EXPECT_EQ(Sequences(store), expected);
    EXPECT_EQ(store.List().size(), 57u);

    // A new best Action game (73, 5000 points) pushes the fifth best (7) out of the bests: 7 is now the
    // oldest of 51 ordinary games, and goes.
    ASSERT_TRUE(store.Add(replay, 0, 5000, 500, false, whyNot)) << whyNot;
    expected.insert(73);
    expected.erase(7);
    EXPECT_EQ(Sequences(store), expected);

    const auto found = store.Find(0, 1000 - 40);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->mSequence, 40u);
    EXPECT_FALSE(store.Find(0, 1000 - 10).has_value());
    EXPECT_FALSE(store.Find(1, 1000 - 40).has_value());
}

TEST(ReplayStore, DailyResultsAreKeptBeyondTheFifty) {
    StoreFolder folder("daily");
    ReplayStore store(folder.mPath);
    ReplayFile replay;
    std::string whyNot;
    // Sixty daily results of Action, all scoring 1, among sixty ordinary Strategy games scoring 1.
    for (int game = 1; game <= 120; ++game)
        ASSERT_TRUE(store.Add(replay, game % 2 == 1 ? 0 : 1, 1, 0, game % 2 == 1, whyNot)) << whyNot;
    size_t dailies = 0;
    size_t strategy = 0;
    for (const ReplayStore::Entry& entry : store.List()) {
        dailies += entry.mDaily ? 1 : 0;
        strategy += entry.mMode == 1 ? 1 : 0;
    }
    EXPECT_EQ(dailies, 60u);
    // Fifty ordinary ones, and the first five (the Strategy bests: equal scores rank the earlier first).
    EXPECT_EQ(strategy, 55u);
    const std::set<uint64_t> kept = Sequences(store);
    for (uint64_t game : {2, 4, 6, 8, 10})
        EXPECT_EQ(kept.count(game), 1u) << game;
    EXPECT_EQ(kept.count(12), 0u);
    EXPECT_EQ(kept.count(20), 0u);
    EXPECT_EQ(kept.count(22), 1u);
}

TEST(ReplayStore, LeavesFilesThatAreNotItsOwnAlone) {
    StoreFolder folder("foreign");
    std::filesystem::create_directories(folder.mPath + "/000002-0-5-5.replay");
    const std::vector<std::string> foreign = {"notes.txt", "000001-0-1-1.replay.tmp", "0000001-0-1-1.replay",
                                              "000001-0-1-1-daily.replay.bad"};
    for (const std::string& name : foreign)
        ASSERT_TRUE(WriteFileAtomically(folder.mPath + "/" + name, "x", 1));
    ReplayStore store(folder.mPath);
    EXPECT_TRUE(store.List().empty());
    ReplayFile replay;
    std::string whyNot;
    for (int game = 0; game < 60; ++game)
        ASSERT_TRUE(store.Add(replay, 0, 1, 0, false, whyNot)) << whyNot;
    // The first five are the bests of Action; of the other 55, the newest fifty.
    EXPECT_EQ(store.List().size(), ReplayStore::kRecent + ReplayStore::kBestsPerMode);
    for (const std::string& name : foreign)
        EXPECT_TRUE(FileExists(folder.mPath + "/" + name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder.mPath + "/000002-0-5-5.replay"));
}

TEST(ReplayStore, AFolderThatCannotBeMadeKeepsNothingAndSaysWhy) {
    StoreFolder folder("blocked");
    // A file where the store's folder would be.
    ASSERT_TRUE(WriteFileAtomically(folder.mPath, "x", 1));
    ReplayStore store(folder.mPath);
    ReplayFile replay;
    std::string whyNot;
    EXPECT_FALSE(store.Add(replay, 0, 1, 0, false, whyNot));
    EXPECT_EQ(whyNot, folder.mPath + ": cannot be made");
    EXPECT_TRUE(store.List().empty());
    std::error_code ignored;
    std::filesystem::remove(folder.mPath, ignored);
}

TEST(ReplayStore, AStoredGameReadsBackAsItWasWritten) {
    StoreFolder folder("read_back");
    ReplayStore store(folder.mPath);
    ReplayFile replay;
    replay.mMode = 2;
    replay.mSkill = 3;
    replay.mSeed = 77;
    replay.mEvents.push_back({120, {WindowEventKind::LeftDown, 1, 300, 200}});
    replay.mEndTime = 130;
    std::string whyNot;
    ASSERT_TRUE(store.Add(replay, 2, 640, 100, false, whyNot)) << whyNot;
    const auto entry = store.Find(2, 640);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(store.PathOf(*entry), folder.mPath + "/000001-2-640-100.replay");
    ReplayFile read;
    ASSERT_TRUE(read.Load(store.PathOf(*entry), whyNot)) << whyNot;
    EXPECT_EQ(read.ToText(), replay.ToText());
}

} // namespace
} // namespace Lumo
