// SPDX-License-Identifier: MIT
// Level parameters, construction and level set-up.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace Lumo::test {
namespace {

// One row of the table: a game type, skill and level go in, and the seven figures that
// SetLevelParams should produce come out.
struct LevelCase {
    int mType, mSkill, mLevel;
    int mColors, mBags;
    double mMultiplier, mPointsPerBag, mRiseSpeed, mRisePerClick, mMeterLeak;
};

// L = level + offset (Action/Strategy 0/5/9, Puzzle 0/4/7).
const LevelCase kLevels[] = {
    // Action skill 1, L = 0: 4 - 1 colours; trunc(1.9) = 1 bag; 0.1*0 + 0.5 = 0.5; 175; 0.0025; 0.25001; 0
    {0, 1, 0, 3, 1, 0.5, 175, 0.0025, 0.25001, 0},
    // Action skill 3, L = 9: trunc(0.26*9 + 1.9) = trunc(4.24) = 4; 0.9 + 0.5 = 1.4; 25*9 + 175 = 400;
    // 0.0015*9 + 0.0025 = 0.016; 0.0165*9 + 0.25001 = 0.39851; 0.000175*9 = 0.001575
    {0, 3, 0, 4, 4, 1.4, 400, 0.016, 0.39851, 0.001575},
    // Strategy skill 2, level 1, L = 6: trunc(1.56 + 1.9) = 3; 1.1; 325
    {1, 2, 1, 4, 3, 1.1, 325, 0.0115, 0.34901, 0.00105},
    // Puzzle skill 1, L = 0: 5 - 1 colours; 1 bag; 3 * 0.5 = 1.5
    {2, 1, 0, 4, 1, 1.5, 175, 0.0025, 0.25001, 0},
    // Puzzle skill 3, L = 7: 5 colours; trunc(1.82 + 1.9) = 3; 3 * 1.2 = 3.6; 350
    {2, 3, 0, 5, 3, 3.6, 350, 0.013, 0.36551, 0.001225},
    // Action skill 3, level 100, L = 109: trunc(28.34 + 1.9) = 30, clamped to 8
    {0, 3, 100, 4, 8, 11.4, 2900, 0.166, 2.04851, 0.019075},
};

// Each case gets a fresh board whose level is overwritten. SCOPED_TRACE names the case in any
// failure, since the loop alone would not show which row broke.
TEST(BoardModel, LevelParametersFollowTheEffectiveLevel) {
    RecordingApp app;
    for (const LevelCase& c : kLevels) {
        auto board = MakeBoard(app, c.mType, c.mSkill);
        board->mLevel = c.mLevel;
        // Must run after mLevel is set: the figures the board computed when it was made belong to
        // level 0 and would otherwise stay.
        board->SetLevelParams();
        SCOPED_TRACE(testing::Message() << "type " << c.mType << " skill " << c.mSkill << " level " << c.mLevel);
        EXPECT_EQ(board->mNumColors, c.mColors);
        EXPECT_EQ(board->mBagsNeeded, c.mBags);
        EXPECT_NEAR(board->mScoreMultiplier, c.mMultiplier, 1e-12);
        // Points per bag run into the thousands, so this comparison allows more rounding than the
        // small rates do.
        EXPECT_NEAR(board->mPointsPerBag, c.mPointsPerBag, 1e-9);
        EXPECT_NEAR(board->mRiseSpeed, c.mRiseSpeed, 1e-12);
        EXPECT_NEAR(board->mRisePerClick, c.mRisePerClick, 1e-12);
        EXPECT_NEAR(board->mMeterLeak, c.mMeterLeak, 1e-12);
    }
}

TEST(BoardModel, NewActionBoardFillsSixRowsThatDropInFromAbove) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1, 7);
    EXPECT_EQ(board->mMinGroup, 3);
    EXPECT_EQ(board->mState, Board::STATE_PLAYING);
    EXPECT_EQ(board->mGoCountdown, 140);
    EXPECT_EQ(board->mPreviewOffset, 29);
    EXPECT_EQ(board->mRiseDelay, 160);
    for (int row = 0; row < Board::kRows; ++row) {
        for (int col = 0; col < Board::kColumns; ++col) {
            const Piece* p = board->mGrid[row][col].get();
            // Only rows 9 to 14 hold pieces, six rows of 14. ASSERT ends the test at the first
            // wrong cell, so no null piece is ever read below.
            ASSERT_EQ(p != nullptr, row >= 9);
            if (p == nullptr) {
                continue;
            }
            EXPECT_EQ(p->mCol, col);
            EXPECT_EQ(p->mRow, row);
            // Action at skill 1 has L = 0 and so 3 colours, which means every colour is 0, 1 or 2.
            EXPECT_LT(p->mColor, 3);
            EXPECT_EQ(p->mX, Board::ColumnToX(col));
            // first coin at -58 - gap (gap 34..121), each next one a gap higher
            EXPECT_LE(p->mY, -58 - 34 * (15 - row));
            EXPECT_GE(p->mY, -58 - 121 * (15 - row));
        }
    }
    for (int col = 0; col < Board::kColumns; ++col) {
        // The preview row waits one row below the grid, at row 15.
        EXPECT_EQ(board->mNextRow[col]->mRow, 15);
        EXPECT_EQ(board->mNextRow[col]->mY, 444); // RowToY(15) + 6 = 3 + 435 + 6
    }
}

TEST(BoardModel, GeometryAndLivePieceCounter) {
    // Columns and rows are 29 pixels apart: 177 + 29 * 13 = 554, and 3 + 29 * 14 = 409.
    EXPECT_EQ(Board::ColumnToX(0), 177);
    EXPECT_EQ(Board::ColumnToX(13), 554);
    EXPECT_EQ(Board::RowToY(14), 409);
    // The live count is shared by the whole process, so only the change from this baseline is
    // checked.
    const int before = Piece::LiveCount();
    {
        RecordingApp app;
        auto board = MakeBoard(app, Board::ACTION, 2);
        // 84 grid pieces (six rows of 14) plus 14 preview pieces.
        EXPECT_EQ(Piece::LiveCount(), before + 84 + 14);
    }
    // Leaving the scope destroys the board, and every piece it held goes with it.
    EXPECT_EQ(Piece::LiveCount(), before);
}

TEST(BoardModel, NextLevelResetsLevelFiguresAndKeepsGameFigures) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::STRATEGY, 1);
    // Index 0 is this level's count and index 1 the game's; only index 0 is reset.
    board->mCoinsCleared = {10, 30};
    board->mBagsGrabbed = 2;
    board->mBagsDelivered = 2;
    board->NextLevel();
    EXPECT_EQ(board->mLevel, 1);
    EXPECT_EQ(board->mCoinsCleared[0], 0);
    EXPECT_EQ(board->mCoinsCleared[1], 30);
    EXPECT_EQ(board->mBagsDelivered, 0);
    // A new level's countdown is 80, against 140 on a freshly made board.
    EXPECT_EQ(board->mGoCountdown, 80);
    EXPECT_EQ(board->mNumColors, 3); // L = 1 is still below 2
}

} // namespace
} // namespace Lumo::test
