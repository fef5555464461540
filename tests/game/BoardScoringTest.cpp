// SPDX-License-Identifier: MIT
// Combos, colour runs, bonuses that speak once per click, moneybag awards and ranks.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace Lumo::test {
namespace {

/// A Strategy board at skill 2 (multiplier 1.0) with a group of n coins of colour 1 lying on a row
/// of single coins, so that no column is cleared and no tower stands.
std::unique_ptr<Board> BoardWithGroup(RecordingApp& app, int n) {
    // The board uses the Strategy rules at skill 2. The group fills row 13 from column 0, and any
    // coins past 14 go on into row 12 from column 0. For example, n = 20 gives a full row 13 plus
    // columns 0 to 5 of row 12.
    auto board = MakeBoard(app, Board::STRATEGY, 2);
    std::string row12(14, '.'), row13(14, '.');
    for (int i = 0; i < n; ++i) {
        (i < 14 ? row13 : row12)[static_cast<size_t>(i % 14)] = '1';
    }
    // The bottom row alternates colours 2 and 3. No two of its neighbours match, so each of its
    // coins is a single.
    SetGrid(*board, {row12, row13, "23232323232323"});
    // Colour 4 is not the group's colour, so the click starts a new colour run. The run tests set
    // this to 1 so that the click continues the run instead.
    board->mLastColor = 4;
    // This drops what the setup recorded, so the checks that follow see only what the click
    // produced.
    app.Forget();
    return board;
}

// The click lands 5 pixels inside the cell at column 0, row 13. For any n of 1 or more that cell
// holds colour 1, so the click takes the whole group.
void ClickGroup(Board& board) { board.MouseDown(Board::ColumnToX(0) + 5, Board::RowToY(13) + 5, 1); }

// In each case, mN is the size of the clicked group, mP1 the size of the previous group, and mP2
// the size of the group before that. The expected score adds only mBonus to the base, so at most
// one combo pays per click.
TEST(BoardScoring, ComboPrecedence) {
    struct Case {
        int mN, mP1, mP2;
        const char* mText; // nullptr: no combo
        int mBonus, mPhrase;
    };
    // Base points: 7 -> 40, 9 -> 65, 10 -> 80, 12 -> 115, 13 -> 135, 15 -> 180, 20 -> 305.
    const Case cases[] = {
        {20, 13, 13, "Triple Hyper Combo!", 450, 7}, {20, 12, 0, "Awesome Combo!", 400, 7},
        {10, 10, 10, "Triple Mega Combo!", 350, 21}, {13, 13, 9, "Double Hyper Combo!", 350, 21},
        {12, 10, 9, "Double Mega Combo!", 250, 16},  {15, 9, 9, "Mintory Combo!", 200, 8},
        {7, 7, 7, "Triple Combo!", 100, 7},          {9, 7, 6, "Double Combo!", 75, 15},
        {10, 6, 9, "Excellent Combo!", 25, 11},      {9, 6, 7, nullptr, 0, -1},
    };
    // Each case gets a fresh app and board, so no phrase or score carries over from the case
    // before.
    for (const Case& c : cases) {
        RecordingApp app;
        auto board = BoardWithGroup(app, c.mN);
        board->mPrevGroupSize = c.mP1;
        board->mPrevPrevGroupSize = c.mP2;
        ClickGroup(*board);
        SCOPED_TRACE(testing::Message() << c.mN << "/" << c.mP1 << "/" << c.mP2);
        // For example, the 12/10/9 case expects 115 for the base plus 250 for "Double Mega
        // Combo!", which is 365.
        EXPECT_EQ(board->mScore, Board::GroupBasePoints(c.mN) + c.mBonus);
        if (c.mText != nullptr) {
            EXPECT_TRUE(app.ShowedText(c.mText));
            ASSERT_FALSE(app.mPhrases.empty());
            // The combo's phrase is the first one spoken by the click.
            EXPECT_EQ(app.mPhrases.front(), c.mPhrase);
        } else {
            EXPECT_TRUE(app.mPhrases.empty());
        }
        // The size history shifts by one. For example, the 9/7/6 case leaves the previous-previous
        // size at 7 and the previous size at 9.
        EXPECT_EQ(board->mPrevPrevGroupSize, c.mP1);
        EXPECT_EQ(board->mPrevGroupSize, c.mN);
    }
}

TEST(BoardScoring, ColourRunPaysOnTheFourthAndSixthGroup) {
    // This is indexed by run length: a run of 4 pays 20, a run of 6 pays 50, and the other lengths
    // pay nothing.
    const int bonusForRun[] = {0, 0, 0, 0, 20, 0, 50, 0};
    for (int run = 2; run <= 7; ++run) {
        RecordingApp app;
        auto board = BoardWithGroup(app, 3);
        board->mLastColor = 1;
        // With the last colour already 1, the click extends the run from run - 1 to run. The base
        // score for a group of 3 is 10.
        board->mColorRun = run - 1;
        ClickGroup(*board);
        EXPECT_EQ(board->mColorRun, run);
        EXPECT_EQ(board->mScore, 10 + bonusForRun[run]) << run;
    }
}

TEST(BoardScoring, OnlyTheFirstBonusOfAClickSpeaks) {
    RecordingApp app;
    auto board = BoardWithGroup(app, 7);
    board->mPrevGroupSize = 7;
    board->mLastColor = 1;
    // The click makes the run 4, which pays the colour bonus of 20. The previous size of 7
    // matching this 7 gives "Double Combo!".
    board->mColorRun = 3;
    ClickGroup(*board);
    EXPECT_EQ(board->mScore, 40 + 75 + 20); // base, "Double Combo!", "Color Combo Bonus!"
    EXPECT_TRUE(app.ShowedText("Double Combo!"));
    EXPECT_TRUE(app.ShowedText("Color Combo Bonus!"));
    // Both bonuses show their text, but only the combo's phrase 15 is spoken.
    EXPECT_EQ(app.mPhrases, std::vector<int>{15});
    EXPECT_EQ(app.CountSample("goodjob"), 1);
    // The colour bonus plays no sound of its own on a click where another bonus has already
    // spoken.
    EXPECT_EQ(app.CountSample("bonus"), 0);
}

TEST(BoardScoring, SpeedBonusAfterSevenQuickGroupsInAction) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2); // multiplier 1.0
    SetGrid(*board, {"111.1.........", "23232323232323"});
    board->mLastColor = 4;
    board->mSpeedMeter = 6 * 0.16; // six groups already; the seventh reaches 1.0
    board->MouseDown(Board::ColumnToX(0) + 5, Board::RowToY(13) + 5, 1);
    EXPECT_EQ(board->mScore, 10 + 40);
    EXPECT_TRUE(app.ShowedText("Speed Bonus!"));
    // After paying the speed bonus of 40, the meter is set back to 0.
    EXPECT_DOUBLE_EQ(board->mSpeedMeter, 0);
}

TEST(BoardScoring, SpeedBaggerNeedsLessThan500Ticks) {
    // The two gaps sit on either side of the limit: only 499 pays the extra 50 on top of the plain
    // bag's 100.
    for (const int gap : {499, 500}) {
        RecordingApp app;
        auto board = MakeBoard(app, Board::ACTION, 2); // multiplier 1.0
        SetGrid(*board, {"B.............", "23232323232323"});
        board->mGrid[13][0]->mDropped = true;
        board->mHadBag = true;
        board->mLastBagTick = board->mUpdateCnt + 1 - gap; // the tick below is update count + 1
        // This is the update whose tick the mLastBagTick setting counts from, so the gap between
        // the two is exactly gap.
        board->Update();
        EXPECT_EQ(board->mScore, gap == 499 ? 150 : 100) << gap;
        EXPECT_EQ(app.ShowedText("Speed Bagger Bonus!"), gap == 499);
        EXPECT_EQ(board->mBagsGrabbed, 1);
        EXPECT_EQ(app.CountSample("gotbag"), 1);
    }
}

TEST(BoardScoring, ExcessBaggageAtTheEndOfAnActionLevel) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    SetGrid(*board, {"B.B.B.B.......", "23232323232323"});
    // Tally both pays the bag bonus and moves the board to STATE_TALLY.
    board->Tally();
    EXPECT_EQ(board->mScore, 3 * 500); // the 2nd, 3rd and 4th bag: trunc(500 * 1.0) * 1.0 each
    EXPECT_TRUE(app.ShowedText("Excess Baggage Bonus!"));
    EXPECT_EQ(board->mState, Board::STATE_TALLY);
}

// Each threshold belongs to the higher rank: 999 is still Pauper, and 1000 is Ditch Digger. The
// top rank reports -1 as its next threshold.
TEST(BoardScoring, RankThresholds) {
    struct Case {
        int mScore, mIndex;
        const char* mTitle;
        int mNext;
    };
    const Case cases[] = {
        {0, 0, "Pauper", 1000},        {999, 0, "Pauper", 1000},        {1000, 1, "Ditch Digger", 2000},
        {11499, 10, "Manager", 11500}, {11500, 11, "Executive", 13000}, {499999, 25, "Coinlord", 500000},
        {500000, 26, "Goldmaw", -1},   {2000000000, 26, "Goldmaw", -1},
    };
    for (const Case& c : cases) {
        const RankInfo rank = Board::RankFor(c.mScore);
        EXPECT_EQ(rank.mIndex, c.mIndex) << c.mScore;
        EXPECT_STREQ(rank.mTitle, c.mTitle);
        EXPECT_EQ(rank.mNextThreshold, c.mNext);
    }
}

TEST(BoardScoring, ShownScoreRollsUpWithoutPassingTheScore) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1); // multiplier 0.5
    board->mScore = 1000;
    board->mShownScore = 0;
    board->Update();
    // d = 1000 / 0.5 = 2000; step = trunc((2000 / 50 + 2) * 0.5) = 21
    EXPECT_EQ(board->mShownScore, 21);
    // Later steps shrink as the gap closes. The ASSERT checks on every update that the shown score
    // never passes the real score.
    for (int i = 0; i < 400; ++i) {
        board->Update();
        ASSERT_LE(board->mShownScore, board->mScore);
    }
    // 400 updates are enough for the shown score to catch up exactly.
    EXPECT_EQ(board->mShownScore, 1000);
}

} // namespace
} // namespace Lumo::test
