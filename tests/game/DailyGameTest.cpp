// SPDX-License-Identifier: MIT
// The daily game: the day and seed functions pinned by values worked out by hand, and the day's game
// reached from program start through the selector's daily control, dealt alike on separate runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DailyPlay.h"
#include "game/DailyGame.h"

namespace Lumo::test {
namespace {

/// 2026-01-01 00:00 UTC: 56 years after 1970 with 14 leap days (1972 to 2024), 20454 days of 86400 s.
constexpr int64_t kJan1st2026 = 1767225600;
constexpr int64_t kDayJan1st2026 = 20454;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

struct SeedCase {
    int64_t mDay;
    int mMode;
    uint32_t mSeed;
};

TEST(DailyGame, SeedIsThreeDaysPlusModeTimesTheFactorModulo2To32) {
    // (3 * day + mode) * 2654435761 mod 2^32, worked out by hand:
    //   day 1, Action:  3 * 2654435761 = 7963307283; - 4294967296 = 3668339987
    //   2026-01-01 (20454), Puzzle: 61364 * 2654435761 = 162886796038004
    //     = 37925 * 4294967296 (162886634700800) + 161337204
    const SeedCase cases[] = {
        {0, Board::ACTION, 0u},
        {0, Board::STRATEGY, 2654435761u},
        {1, Board::ACTION, 3668339987u},
        {kDayJan1st2026, Board::PUZZLE, 161337204u},
    };
    for (const SeedCase& c : cases)
        EXPECT_EQ(DailyGame::Seed(c.mDay, c.mMode), c.mSeed) << c.mDay << " " << c.mMode;
    // Level 3 of that game: three more.
    EXPECT_EQ(DailyGame::LevelSeed(kDayJan1st2026, Board::PUZZLE, 3), 161337207u);
}

TEST(DailyGame, DaysAreWholeUtcDaysSince1970AndReadAsDates) {
    const struct {
        int64_t mSeconds;
        int64_t mDay;
    } days[] = {{0, 0},
                {kDay - 1, 0},
                {kDay, 1},
                {kJan1st2026, kDayJan1st2026},
                {kJan1st2026 - 1, kDayJan1st2026 - 1},
                {-kDay, 0},
                {int64_t(1) << 50, DailyGame::kLastDay}};
    for (const auto& c : days)
        EXPECT_EQ(DailyGame::DayOf(c.mSeconds), c.mDay) << c.mSeconds;
    const struct {
        int64_t mDay;
        const char* mText;
    } dates[] = {{0, "1970-01-01"},
                 {10957, "2000-01-01"}, // 30 * 365 + 7 leap days
                 {19782, "2024-02-29"}, // 2024-01-01 (54 * 365 + 13 = 19723) + 31 + 28
                 {kDayJan1st2026 - 1, "2025-12-31"},
                 {kDayJan1st2026, "2026-01-01"},
                 {kDayJan1st2026 + 59, "2026-03-01"},
                 {DailyGame::kLastDay, "9999-12-31"}};
    for (const auto& c : dates)
        EXPECT_EQ(DailyGame::DateText(c.mDay), c.mText) << c.mDay;
}

/// The board's coins as colours, row by row (-1 empty, 10 + kind for a special piece), and its preview row.
std::vector<int> Deal(const Board& board) {
    std::vector<int> cells;
    for (const auto& row : board.mGrid)
        for (const auto& p : row)
            cells.push_back(p == nullptr ? -1 : p->mSpecial ? 10 + p->mKind : p->mColor);
    for (const auto& p : board.mNextRow)
        cells.push_back(p == nullptr ? -1 : p->mColor);
    return cells;
}

/// The daily Puzzle dealt on a fresh profile with the wall clock at wallClock; the loop's clock (and so the
/// shared generator's seed at start-up) starts at loopStart.
std::vector<int> DailyPuzzleDealt(int64_t wallClock, uint32_t loopStart) {
    GameFolder folder;
    GameRun run;
    run.mPlatform->SetClock(loopStart);
    run.mPlatform->SetWallClock(wallClock);
    EXPECT_TRUE(run.Start());
    EXPECT_TRUE(ToDailyBoard(run, Board::PUZZLE));
    const Board* board = run.mApp->mBoard;
    if (board == nullptr)
        return {};
    EXPECT_EQ(board->GameType(), Board::PUZZLE);
    EXPECT_EQ(board->Skill(), DailyGame::kSkill);
    EXPECT_EQ(board->mDailyDay, DailyGame::DayOf(wallClock));
    EXPECT_TRUE(board->mDailyCounts);
    return Deal(*board);
}

TEST(DailyGame, TheDailyPuzzleOfADayIsDealtAlikeOnSeparateRunsAndFreshProfiles) {
    const std::vector<int> morning = DailyPuzzleDealt(kJan1st2026 + 8 * kHour, 0);
    const std::vector<int> evening = DailyPuzzleDealt(kJan1st2026 + 23 * kHour, 7919);
    ASSERT_FALSE(morning.empty());
    EXPECT_EQ(morning, evening);
    // Another day deals another board.
    EXPECT_NE(DailyPuzzleDealt(kJan1st2026 + kDay + 8 * kHour, 0), morning);
}

TEST(DailyGame, TheDailyControlComesToTheSelectorWithTheDateAndTheChosenMode) {
    GameFolder folder;
    GameRun run;
    run.mPlatform->SetWallClock(kJan1st2026 + 10 * kHour);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ClickPlayLink());
    GameSelector* selector = run.mApp->mGameSelector;
    ASSERT_NE(selector, nullptr);
    // Not there while the panel settles, so the selector first shows as it always did.
    run.Run(500);
    EXPECT_FALSE(selector->mDailyShown);
    EXPECT_FALSE(run.mApp->mWidgetManager->HasWidget(selector->mDailyButton.get()));
    ASSERT_TRUE(run.RunUntil([&] { return selector->mDailyShown; }, 2000));
    const DailyButton& daily = *selector->mDailyButton;
    EXPECT_TRUE(run.mApp->mWidgetManager->HasWidget(selector->mDailyButton.get()));
    EXPECT_EQ(daily.mTitle, "DAILY ACTION");
    EXPECT_EQ(daily.mStatus, "2026-01-01  PLAY!");
    run.Run(300);
    EXPECT_TRUE(run.MatchesGolden("daily_selector"));

    run.ClickWidget(selector->mTypeButtons[Board::PUZZLE].get());
    EXPECT_EQ(daily.mTitle, "DAILY PUZZLE");
    run.mPlatform->SetCursorPosition(daily.mX + daily.mWidth / 2, daily.mY + daily.mHeight / 2);
    run.mPlatform->PushEvent({WindowEventKind::MouseMove, 0, daily.mX + daily.mWidth / 2, daily.mY + 10});
    run.Run(300);
    EXPECT_TRUE(run.MatchesGolden("daily_selector_puzzle_over"));
}

} // namespace
} // namespace Lumo::test
