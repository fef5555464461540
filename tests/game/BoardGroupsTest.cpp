// SPDX-License-Identifier: MIT
// Flood fill, hover, collecting groups, gravity and the column close-up.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace Lumo::test {
namespace {

void Click(Board& board, int col, int row) { board.MouseDown(Board::ColumnToX(col) + 14, Board::RowToY(row) + 14, 1); }

TEST(BoardGroups, BasePointsTable) {
    const int expected[] = {5, 10, 15, 20, 30, 40, 50, 65, 80, 95, 115, 135, 155, 180};
    for (int n = 2; n <= 15; ++n) {
        EXPECT_EQ(Board::GroupBasePoints(n), expected[n - 2]) << n;
    }
    EXPECT_EQ(Board::GroupBasePoints(16), 205); // 180 + 25 * 1
    EXPECT_EQ(Board::GroupBasePoints(20), 305); // 180 + 25 * 5
}

TEST(BoardGroups, AnalysisStoresGroupSizesAndFillVisitsLeftRightUpDown) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*board, {"11............", "1B0...........", "100..........."});
    EXPECT_EQ(board->mGrid[12][0]->mGroupSize, 4);
    EXPECT_EQ(board->mGrid[14][1]->mGroupSize, 3);
    EXPECT_EQ(board->mGrid[13][1]->mGroupSize, 0); // a bag starts no fill
    EXPECT_TRUE(board->mHasMove);

    // From (0, 14): up to (0, 13), up to (0, 12), right to (1, 12). Sums truncate per step.
    int count = 0;
    int sum[2] = {0, 0};
    board->FloodFill(0, 14, 5000, true, count, sum);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(sum[0], 177 * 3 + 206);
    EXPECT_EQ(sum[1], 409 + 380 + 351 + 351);
}

TEST(BoardGroups, HoverHighlightsOnlyACollectableGroupAndLeavesNoMarks) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*board, {"0012..........", "0112.........."});
    board->MouseMove(Board::ColumnToX(0) + 3, Board::RowToY(14) + 3);
    EXPECT_TRUE(board->mGrid[13][0]->mHighlight);
    EXPECT_TRUE(board->mGrid[13][1]->mHighlight);
    EXPECT_FALSE(board->mGrid[13][2]->mHighlight);
    board->MouseMove(Board::ColumnToX(3) + 3, Board::RowToY(14) + 3); // a pair is not enough in Action
    for (const auto& row : board->mGrid) {
        for (const auto& p : row) {
            if (p) {
                EXPECT_FALSE(p->mHighlight);
                EXPECT_EQ(p->mMark, 0);
            }
        }
    }
}

TEST(BoardGroups, ClickMarkNeverMatchesAGroupSizeLeftByTheAnalysis) {
    // Early in a board's life the update count can equal a group size; the click's fill must not
    // take the coins of another group that carry that size as their mark.
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    SetGrid(*board, {"000.111.......", "232.323......."});
    for (int i = 0; i < 3; ++i) {
        board->Widget::Update(); // update count 3, the size of both groups
    }
    Click(*board, 0, 13);
    EXPECT_EQ(GridText(*board)[14], ".232323......."); // only the clicked group went; the lighter side closed up
    EXPECT_EQ(GridText(*board)[13], "....111.......");
    EXPECT_EQ(CoinCount(*board), 12 - 3);
}

TEST(BoardGroups, SmallGroupsAreNotCollected) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*board, {"0012.........."});
    Click(*board, 0, 14); // a pair in Action
    Click(*board, 3, 14); // a lone coin
    EXPECT_EQ(CoinCount(*board), 4);
    EXPECT_EQ(board->mScore, 0);
    EXPECT_FALSE(board->mPlayed);
}

TEST(BoardGroups, PuzzlePairAndActionTripleScoreTheirBasePointsTimesTheMultiplier) {
    RecordingApp app;
    auto puzzle = MakeBoard(app, Board::PUZZLE, 1);
    SetGrid(*puzzle, {"1123..........", "2341.........."});
    Click(*puzzle, 0, 13);
    EXPECT_EQ(puzzle->mScore, 7); // trunc(5 * 1.5)
    EXPECT_TRUE(puzzle->mPlayed);
    EXPECT_DOUBLE_EQ(puzzle->mMeterFraction, 0); // Puzzle never feeds the meter

    auto action = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*action, {"2220..........", "0101.........."});
    Click(*action, 0, 13);
    EXPECT_EQ(action->mScore, 5);                           // trunc(10 * 0.5)
    EXPECT_DOUBLE_EQ(action->mMeterFraction, 10.0 / 175.0); // base points, before the multiplier
    EXPECT_EQ(action->mMeterPending, 3);                    // trunc(10 / 175 * 64) = trunc(3.66)
}

TEST(BoardGroups, RemovedCoinsBecomeTheRightAnimation) {
    struct Case {
        const char* mRow12;
        const char* mRow13;
        int mSparkles, mFlying, mBursts;
    };
    const Case cases[] = {
        {"..............", "111...........", 0, 0, 0},  // 3: vanish
        {"11............", "111...........", 15, 0, 0}, // 5: three sparkles each
        {"1111..........", "111...........", 0, 7, 0},  // 7: fly to the meter
        {"B.............", "111...........", 0, 0, 3},  // under a bag: bursts
    };
    for (const Case& c : cases) {
        RecordingApp app;
        auto board = MakeBoard(app, Board::STRATEGY, 1);
        SetGrid(*board, {c.mRow12, c.mRow13, "230230........"});
        board->mParticles.clear();
        const double target = board->mRiseTarget;
        Click(*board, 1, 13);
        int flying = 0, bursts = 0;
        for (const auto& p : board->mMoving) {
            if (p->mFlying) {
                ++flying;
                EXPECT_EQ(p->mFlyTargetX, 611);
                EXPECT_EQ(p->mFlyTargetY, 25);
            }
            bursts += p->mSpecial && p->mKind == Piece::KIND_BURST ? 1 : 0;
        }
        SCOPED_TRACE(c.mRow12);
        EXPECT_EQ(static_cast<int>(board->mParticles.size()), c.mSparkles);
        EXPECT_EQ(flying, c.mFlying);
        EXPECT_EQ(bursts, c.mBursts);
        if (c.mBursts > 0) {
            EXPECT_EQ(board->mRiseTarget, target); // a group under a bag does not raise the target
            EXPECT_EQ(board->mScore, 10);          // trunc(2 * 10 * 0.5)
        } else {
            EXPECT_NEAR(board->mRiseTarget, target + 0.25001, 1e-12);
        }
    }
}

TEST(BoardGroups, ClickWhilePausedOnlyResumes) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*board, {"2220.........."});
    board->Pause(true);
    Click(*board, 0, 14);
    EXPECT_EQ(board->mPauseCount, 0);
    EXPECT_EQ(CoinCount(*board), 4);
}

TEST(BoardGroups, GravityMarksBagsThatFellIntoAGap) {
    RecordingApp app;
    auto action = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*action, {"BB............", "000...........", "121...........", "212..........."});
    // Removing the 0s leaves a gap right below both bags.
    Click(*action, 0, 12);
    EXPECT_EQ(GridText(*action)[12], "BB............");
    EXPECT_TRUE(action->mGrid[12][0]->mDropped);
    EXPECT_TRUE(action->mGrid[12][1]->mDropped);

    auto lower = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*lower, {"B.............", "2.............", "0.............", "000..........."});
    Click(*lower, 0, 14); // the coins under the bag's own support go; the bag slides with it
    EXPECT_EQ(GridText(*lower)[13], "B.............");
    EXPECT_FALSE(lower->mGrid[13][0]->mDropped);

    auto puzzle = MakeBoard(app, Board::PUZZLE, 1);
    SetGrid(*puzzle, {"B.B...........", "0.1...........", "0.2...........", "343..........."});
    Click(*puzzle, 0, 13); // the left bag lands in row 13: not dropped in Puzzle
    EXPECT_FALSE(puzzle->mGrid[13][0]->mDropped);
}

struct CloseCase {
    const char* mName;
    std::vector<std::string> mBefore;
    std::vector<std::string> mAfter;
};

TEST(BoardGroups, EmptyColumnsCloseFromBothSides) {
    const CloseCase cases[] = {
        // six empty columns (3..8): each side moves three
        {"even gap", {"..0......1...."}, {".....01......."}},
        // five empty columns (3..7): the lighter side moves one more (left: one coin, right: two)
        {"odd gap, left lighter", {"........1.....", "..0.....1....."}, {"......1.......", ".....01......."}},
        // left side heavier: the right block moves three
        {"odd gap, right lighter", {"..0...........", "..0.....1....."}, {"....0.........", "....01........"}},
        // a tie goes to the right block
        {"odd gap, tie", {"..0.....1....."}, {"....01........"}},
        // an empty column at either edge stays empty
        {"edges", {"...012........"}, {"...012........"}},
    };
    for (const CloseCase& c : cases) {
        RecordingApp app;
        auto board = MakeBoard(app, Board::ACTION, 1);
        SetGrid(*board, c.mBefore);
        board->Compact();
        const auto rows = GridText(*board);
        SCOPED_TRACE(c.mName);
        for (size_t i = 0; i < c.mAfter.size(); ++i) {
            EXPECT_EQ(rows[Board::kRows - c.mAfter.size() + i], c.mAfter[i]);
        }
        for (int row = 0; row < Board::kRows; ++row) {
            for (int col = 0; col < Board::kColumns; ++col) {
                if (const Piece* p = board->mGrid[row][col].get()) {
                    EXPECT_EQ(p->mCol, col);
                    EXPECT_EQ(p->mRow, row);
                }
            }
        }
    }
}

TEST(BoardGroups, FallingBagsFollowTheirColumnWhenColumnsClose) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*board, {"..0......1...."});
    board->DropBag(Piece::KIND_BAG);
    ASSERT_EQ(board->mMoving.size(), 1u);
    board->mMoving.front()->mCol = 9;
    board->Compact();
    EXPECT_EQ(board->mMoving.front()->mCol, 6);
}

} // namespace
} // namespace Lumo::test
