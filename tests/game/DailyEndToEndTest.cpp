// SPDX-License-Identifier: MIT
// The daily game from program start by window events: one attempt a day counts, a saved attempt stays the
// attempt of its day, a clock set back or forward opens no played day again, and the daily table keeps the
// results with the streak.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DailyPlay.h"
#include "game/DailyGame.h"
#include "game/DailyTableDialog.h"
#include "game/RecordScoreDialog.h"
#include "platform/Files.h"

namespace Lumo::test {
namespace {

// This returns the file's bytes as a string, or an empty string when the file can't be read. It
// lets a test compare the daily table file byte for byte.
std::string Contents(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

constexpr int64_t kJan1st2026 = 1767225600; ///< 00:00 UTC, day 20454
// This is kJan1st2026 / kDay: 1767225600 / 86400 = 20454.
constexpr int64_t kDayJan1st2026 = 20454;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int kNewGameX = 30 + 54;
constexpr int kNewGameY = 126 + 14;

/// New Game from a finished game: a top score's name dialog is cancelled; true once the selector's daily
/// control has come.
bool BackToTheSelector(GameRun& run) {
    // The click on New Game is made from the game-over screen.
    WinMintoryApp& app = *run.mApp;
    run.Click(kNewGameX, kNewGameY);
    // The name dialog only appears when the score made the top list. Its No button dismisses it
    // without recording a name.
    if (Dialog* name = app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE))
        run.ClickWidget(name->mNoButton);
    GameSelector* selector = app.mGameSelector;
    // This is false when there is no selector. It is also false when the daily control has not
    // shown, with the opening finished, within 10000 ticks.
    return selector != nullptr && run.RunUntil([&] { return selector->mDailyShown && !selector->mOpening; }, 10000);
}

/// The daily table dialog of the selector's chosen mode, opened with its control.
DailyTableDialog* OpenDailyTable(GameRun& run) {
    run.ClickWidget(run.mApp->mGameSelector->mDailyTableButton.get());
    // The dynamic_cast gives nullptr when no daily table dialog is open, which the callers assert
    // against.
    return dynamic_cast<DailyTableDialog*>(run.mApp->GetDialog(WinMintoryApp::DIALOG_DAILY_TABLE));
}

TEST(DailyEndToEnd, PlayedToTheEndTheTableShowsItAPracticeChangesNothingAndTheNextDayMakesAStreak) {
    GameFolder folder;
    GameRun run;
    // Starting 10 hours into the day keeps the whole first part of the test on the same day.
    run.mPlatform->SetWallClock(kJan1st2026 + 10 * kHour);
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;

    ASSERT_TRUE(ToDailyBoard(run, Board::PUZZLE));
    // The first attempt of a day counts toward the table.
    ASSERT_TRUE(app.mBoard->mDailyCounts);
    ASSERT_TRUE(run.PlayToGameOver());
    const int first = app.mBoard->mScore;
    ASSERT_TRUE(BackToTheSelector(run));
    // The status shows the day's date, two spaces, and the score that was recorded.
    EXPECT_EQ(app.mGameSelector->mDailyButton->mStatus, "2026-01-01  " + std::to_string(first));
    DailyTableDialog* table = OpenDailyTable(run);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->mMode, Board::PUZZLE);
    ASSERT_NE(table->mTable.Find(Board::PUZZLE, kDayJan1st2026), nullptr);
    EXPECT_EQ(table->mTable.Find(Board::PUZZLE, kDayJan1st2026)->mScore, first);
    EXPECT_EQ(table->mTable.Streak(Board::PUZZLE, kDayJan1st2026), 1);
    // The dialog runs for 300 ticks before it is compared with the stored image.
    run.Run(300);
    EXPECT_TRUE(run.MatchesGolden("daily_table"));
    run.ClickWidget(table->mYesButton);
    // The file is captured after the table closes, so the practice game's effect can be checked
    // against it.
    const std::string afterFirst = Contents(GameFolder::Current().DataPath(DailyTable::kFileName));

    // A second attempt the same day is practice, marked so, and leaves the table as it was.
    ASSERT_TRUE(ToDailyBoard(run, Board::PUZZLE));
    // A second start on an already-played day is flagged as not counting.
    EXPECT_FALSE(app.mBoard->mDailyCounts);
    run.Run(3000);
    EXPECT_TRUE(run.MatchesGolden("daily_practice"));
    ASSERT_TRUE(run.PlayToGameOver());
    ASSERT_TRUE(BackToTheSelector(run));
    // The practice game leaves the daily table file byte for byte as it was.
    EXPECT_EQ(Contents(GameFolder::Current().DataPath(DailyTable::kFileName)), afterFirst);

    // The next day offers a new game, and finishing it makes a streak of two.
    run.mPlatform->SetWallClock(kJan1st2026 + kDay + 9 * kHour);
    // Choosing Puzzle again makes the control read the status for the new clock, where the next
    // day is unplayed.
    app.mGameSelector->SetGameType(Board::PUZZLE);
    EXPECT_EQ(app.mGameSelector->mDailyButton->mStatus, "2026-01-02  PLAY!");
    ASSERT_TRUE(ToDailyBoard(run, Board::PUZZLE));
    EXPECT_TRUE(app.mBoard->mDailyCounts);
    // The board's day is one more than the first day.
    EXPECT_EQ(app.mBoard->mDailyDay, kDayJan1st2026 + 1);
    ASSERT_TRUE(run.PlayToGameOver());
    const int second = app.mBoard->mScore;
    ASSERT_TRUE(BackToTheSelector(run));
    table = OpenDailyTable(run);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->mTable.Find(Board::PUZZLE, kDayJan1st2026)->mScore, first);
    ASSERT_NE(table->mTable.Find(Board::PUZZLE, kDayJan1st2026 + 1), nullptr);
    EXPECT_EQ(table->mTable.Find(Board::PUZZLE, kDayJan1st2026 + 1)->mScore, second);
    // A result on each of two days in a row makes a streak of 2.
    EXPECT_EQ(table->mTable.Streak(Board::PUZZLE, kDayJan1st2026 + 1), 2);
}

TEST(DailyEndToEnd, ASavedDailyGameContinuedAfterMidnightCountsForTheDayItBegan) {
    GameFolder folder;
    {
        GameRun run;
        // The game starts ten minutes before midnight, so the save is made on the first day.
        run.mPlatform->SetWallClock(kJan1st2026 + 23 * kHour + 50 * 60);
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(ToDailyBoard(run, Board::PUZZLE));
        WinMintoryApp& app = *run.mApp;
        ASSERT_TRUE(app.mBoard->mDailyCounts);
        // The bot plays until the score is above zero, so a game is in progress when the window
        // closes.
        ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->mScore > 0; }, 30000));
        // Closing the window shuts the app down, and the board in progress is saved.
        run.mPlatform->PushEvent({WindowEventKind::Close, 0, 0, 0});
        run.Pass();
        ASSERT_TRUE(app.mShutdown);
    }
    ASSERT_TRUE(Board::SavedGameExists(GameFolder::Current()));
    GameRun run;
    // The second run starts half an hour into the next day.
    run.mPlatform->SetWallClock(kJan1st2026 + kDay + 30 * 60);
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ClickPlayLink());
    Dialog* ask = app.GetDialog(WinMintoryApp::DIALOG_CONTINUE);
    ASSERT_NE(ask, nullptr);
    run.ClickWidget(ask->mYesButton);
    ASSERT_NE(app.mBoard, nullptr);
    // The continued game keeps the day it began on and still counts.
    EXPECT_EQ(app.mBoard->mDailyDay, kDayJan1st2026);
    EXPECT_TRUE(app.mBoard->mDailyCounts);
    ASSERT_TRUE(run.PlayToGameOver());
    const int score = app.mBoard->mScore;
    ASSERT_TRUE(BackToTheSelector(run));
    const DailyTable table = app.ReadDailyTable();
    ASSERT_NE(table.Find(Board::PUZZLE, kDayJan1st2026), nullptr);
    EXPECT_EQ(table.Find(Board::PUZZLE, kDayJan1st2026)->mScore, score);
    // Nothing is recorded for the new day, so that day stays open to play.
    EXPECT_EQ(table.Find(Board::PUZZLE, kDayJan1st2026 + 1), nullptr);
    // The new day's game is still open.
    app.mGameSelector->SetGameType(Board::PUZZLE);
    EXPECT_EQ(app.mGameSelector->mDailyButton->mStatus, "2026-01-02  PLAY!");
}

TEST(DailyEndToEnd, AClockSetBackOrForwardOpensNoPlayedDayAgain) {
    GameFolder folder;
    DailyTable played;
    // The first day is recorded with 321 points and written to the data folder before any run
    // starts.
    ASSERT_TRUE(played.Record(Board::PUZZLE, kDayJan1st2026, 321));
    const std::vector<uint8_t> bytes = played.Write();
    std::filesystem::create_directories(folder.DataFolder());
    std::ofstream(folder.DataFolder() + "/" + DailyTable::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const struct {
        int64_t mWallClock;
        const char* mStatus;
        bool mCounts;
        const char* mWhy;
    } cases[] = {
        {kJan1st2026 + 20 * kHour, "2026-01-01  321", false, "the day played"},
        {kJan1st2026 - 3 * kDay, "2025-12-29  PRACTICE", false, "a clock set back to a day not played"},
        {kJan1st2026 + kDay - 60, "2026-01-01  321", false, "the last minute of the day played"},
        {kJan1st2026 + kDay, "2026-01-02  PLAY!", true, "the next day"},
        {kJan1st2026 + 40 * kDay, "2026-02-10  PLAY!", true, "a clock set forward"},
    };
    // Each case is a fresh run on the same folder, so the table file and the last chosen mode
    // carry over from one case to the next.
    for (const auto& c : cases) {
        GameRun run;
        run.mPlatform->SetWallClock(c.mWallClock);
        ASSERT_TRUE(run.Start()) << c.mWhy;
        ASSERT_TRUE(run.ClickPlayLink()) << c.mWhy;
        GameSelector* selector = run.mApp->mGameSelector;
        ASSERT_TRUE(run.RunUntil([&] { return selector->mDailyShown; }, 5000)) << c.mWhy;
        // The last run's choice, Puzzle, is the selector's from the second run on.
        if (selector->mGameType != Board::PUZZLE)
            run.ClickWidget(selector->mTypeButtons[Board::PUZZLE].get());
        EXPECT_EQ(selector->mDailyButton->mStatus, c.mStatus) << c.mWhy;
        ASSERT_TRUE(ToDailyBoard(run, Board::PUZZLE)) << c.mWhy;
        // Even when the day doesn't count, the board is still a daily board; such a game is
        // practice.
        EXPECT_TRUE(run.mApp->mBoard->IsDaily()) << c.mWhy;
        EXPECT_EQ(run.mApp->mBoard->mDailyCounts, c.mCounts) << c.mWhy;
    }
}

TEST(DailyEndToEnd, ADamagedDailyFileKeepsTheDefaultsWithOneMessage) {
    // This is one byte over the largest file the table accepts.
    const std::vector<uint8_t> huge(DailyTable::kMaxFileBytes + 1, 0);
    const struct {
        std::vector<uint8_t> mBytes;
        bool mFolder;
        const char* mWhy;
    } cases[] = {
        {{1, 0, 0}, false, "truncated"},
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xE6, 0x4F, 0, 0, 0xD2, 0x04, 0, 0, 0, 0, 0, 0},
         false,
         "a check that fails"},
        {huge, false, "huge"},
        {{}, true, "a folder in its place"},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, so the damaged file is the only daily data present.
        GameFolder folder;
        const std::string path = folder.DataFolder() + "/" + DailyTable::kFileName;
        std::filesystem::create_directories(folder.DataFolder());
        if (c.mFolder)
            std::filesystem::create_directory(path);
        else
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.mBytes.data()), std::streamsize(c.mBytes.size()));
        GameRun run;
        run.mPlatform->SetWallClock(kJan1st2026);
        ASSERT_TRUE(run.Start()) << c.mWhy;
        ASSERT_TRUE(run.ClickPlayLink()) << c.mWhy;
        GameSelector* selector = run.mApp->mGameSelector;
        ASSERT_TRUE(run.RunUntil([&] { return selector->mDailyShown; }, 5000)) << c.mWhy;
        // The damaged file is ignored, and the day is offered as unplayed.
        EXPECT_EQ(selector->mDailyButton->mStatus, "2026-01-01  PLAY!") << c.mWhy;
        Dialog* told = run.mApp->GetDialog(WinMintoryApp::DIALOG_DAILY_DAMAGED);
        ASSERT_NE(told, nullptr) << c.mWhy;
        run.ClickWidget(told->mYesButton);
        // Read again (another mode chosen): no second message.
        run.ClickWidget(selector->mTypeButtons[Board::STRATEGY].get());
        EXPECT_EQ(run.mApp->GetDialog(WinMintoryApp::DIALOG_DAILY_DAMAGED), nullptr) << c.mWhy;
        EXPECT_EQ(run.mApp->GetDialog(WinMintoryApp::DIALOG_DAILY_NOT_SAVED), nullptr) << c.mWhy;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << c.mWhy;
        // After start-up, the path holds a regular file, even in the folder case, and a ".bad"
        // entry exists beside it.
        EXPECT_TRUE(std::filesystem::exists(path + ".bad")) << c.mWhy;
    }
}

} // namespace
} // namespace Lumo::test
