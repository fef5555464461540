// SPDX-License-Identifier: MIT
// The daily results: which days count (a clock set back or forward never opens a played day again), the
// streak, and the file with its check values, refused whole when damaged.
#include <gtest/gtest.h>

#include <vector>

#include "game/Board.h"
#include "game/DailyTable.h"

namespace Lumo::test {
namespace {

constexpr int kAction = Board::ACTION;
constexpr int kPuzzle = Board::PUZZLE;

TEST(DailyTable, ADayCountsOnlyAfterTheNewestPlayedDayOfItsMode) {
    DailyTable table;
    EXPECT_TRUE(table.Counts(kPuzzle, 100));
    ASSERT_TRUE(table.Record(kPuzzle, 100, 500));
    const struct {
        int mMode;
        int64_t mDay;
        bool mCounts;
        const char* mWhy;
    } cases[] = {
        {kPuzzle, 100, false, "the day was played"},
        {kPuzzle, 99, false, "a clock set back reopens no earlier day"},
        {kPuzzle, 40, false, "nor one long before"},
        {kPuzzle, 101, true, "the next day"},
        {kPuzzle, 130, true, "a day after a gap"},
        {kAction, 100, true, "each mode has its own day"},
        {kPuzzle, -1, false, "no day"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.Counts(c.mMode, c.mDay), c.mCounts) << c.mWhy;
    // A second result of a day, or one of an earlier day, is refused and changes nothing.
    EXPECT_FALSE(table.Record(kPuzzle, 100, 900));
    EXPECT_FALSE(table.Record(kPuzzle, 99, 900));
    ASSERT_NE(table.Find(kPuzzle, 100), nullptr);
    EXPECT_EQ(table.Find(kPuzzle, 100)->mScore, 500);
    EXPECT_EQ(table.Find(kPuzzle, 99), nullptr);
    // A clock set forward plays a later day; back on the right day, that day and those before it are used up.
    ASSERT_TRUE(table.Record(kPuzzle, 105, 700));
    EXPECT_FALSE(table.Counts(kPuzzle, 101));
    EXPECT_TRUE(table.Counts(kPuzzle, 106));
}

TEST(DailyTable, TheStreakCountsDaysInARowUpToTodayOrYesterday) {
    DailyTable table;
    EXPECT_EQ(table.Streak(kPuzzle, 100), 0);
    for (int64_t day : {90, 91, 100, 101, 102})
        ASSERT_TRUE(table.Record(kPuzzle, day, 10));
    const struct {
        int64_t mToday;
        int mStreak;
    } cases[] = {
        {102, 3}, // played today
        {103, 3}, // not yet today: yesterday's streak stands
        {104, 0}, // a day missed
        {101, 3}, // a clock set back (or a zone behind UTC) keeps it
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.Streak(kPuzzle, c.mToday), c.mStreak) << c.mToday;
    EXPECT_EQ(table.Streak(kAction, 102), 0);
}

/// A table with one Puzzle result, 1234 points on 2026-01-01 (day 20454).
std::vector<uint8_t> OnePuzzleResult() {
    // The check value, by hand: 1234 (0x4D2) ^ 0x42BEEF = 0x42BA3D; 20454 * 17 = 347718 = 0x54E46;
    // 2 * 0x01000193 = 0x2000326; 0x42BA3D ^ 0x54E46 ^ 0x2000326 = 0x247F75D.
    return {1,    0,    0,    0,     // version
            0,    0,    0,    0,     // Action: none
            0,    0,    0,    0,     // Strategy: none
            1,    0,    0,    0,     // Puzzle: one
            0xE6, 0x4F, 0,    0,     // day 20454
            0xD2, 0x04, 0,    0,     // score 1234
            0x5D, 0xF7, 0x47, 0x02}; // check
}

TEST(DailyTable, WritesItsResultsWithCheckValuesAndReadsThemBack) {
    DailyTable table;
    ASSERT_TRUE(table.Record(kPuzzle, 20454, 1234));
    EXPECT_EQ(table.Write(), OnePuzzleResult());
    DailyTable read;
    const std::vector<uint8_t> bytes = OnePuzzleResult();
    EXPECT_EQ(read.Read(bytes.data(), bytes.size()), DailyTable::ReadResult::WHOLE);
    ASSERT_NE(read.Find(kPuzzle, 20454), nullptr);
    EXPECT_EQ(read.Find(kPuzzle, 20454)->mScore, 1234);
    EXPECT_EQ(read.Write(), bytes);
}

TEST(DailyTable, KeepsTheNewestDaysOnly) {
    DailyTable table;
    for (int day = 0; day < DailyTable::kMaxDays + 5; ++day)
        ASSERT_TRUE(table.Record(kAction, day, day));
    EXPECT_EQ(int(table.mResults[kAction].size()), DailyTable::kMaxDays);
    EXPECT_EQ(table.Find(kAction, 4), nullptr);
    EXPECT_NE(table.Find(kAction, 5), nullptr);
    const std::vector<uint8_t> bytes = table.Write();
    EXPECT_EQ(bytes.size(), DailyTable::kMaxFileBytes - 2 * 12 * size_t(DailyTable::kMaxDays));
    DailyTable read;
    EXPECT_EQ(read.Read(bytes.data(), bytes.size()), DailyTable::ReadResult::WHOLE);
}

TEST(DailyTable, ADamagedFileIsRefusedWholeAndAFailedCheckDropsItsResult) {
    const std::vector<uint8_t> good = OnePuzzleResult();
    DailyTable kept;
    ASSERT_TRUE(kept.Record(kAction, 7, 70));
    const auto refused = [&](std::vector<uint8_t> bytes, const char* why) {
        DailyTable table = kept;
        EXPECT_EQ(table.Read(bytes.data(), bytes.size()), DailyTable::ReadResult::FILE_REFUSED) << why;
        EXPECT_EQ(table.Write(), kept.Write()) << why;
    };
    for (size_t size = 0; size < good.size(); ++size)
        refused(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size)), "truncated");
    std::vector<uint8_t> bytes = good;
    bytes.push_back(0);
    refused(bytes, "a byte after the end");
    bytes = good;
    bytes[0] = 2;
    refused(bytes, "another version");
    bytes = good;
    bytes[15] = 0x7F; // the Puzzle count, now huge
    refused(bytes, "a count beyond the days kept");
    bytes = good;
    bytes[23] = 0x80; // the score, now negative
    refused(bytes, "a negative score");

    // Two results of one day, or days out of order.
    DailyTable two;
    ASSERT_TRUE(two.Record(kPuzzle, 20454, 1));
    ASSERT_TRUE(two.Record(kPuzzle, 20455, 2));
    bytes = two.Write();
    bytes[28] = 0xE6; // the second day, now the first one again
    refused(bytes, "a day twice");

    bytes = good;
    bytes[27] ^= 0x01; // the check's last byte flipped
    DailyTable table = kept;
    EXPECT_EQ(table.Read(bytes.data(), bytes.size()), DailyTable::ReadResult::ENTRIES_REFUSED);
    EXPECT_EQ(table.Find(kPuzzle, 20454), nullptr);
    EXPECT_EQ(table.Find(kAction, 7), nullptr); // the file's (empty) Action results replace the old ones
}

} // namespace
} // namespace Lumo::test
