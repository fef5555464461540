// SPDX-License-Identifier: MIT
// Update ticks: bombs, the overflow countdown, Strategy rising, dropping bags, Puzzle game over.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace Lumo::test {
namespace {

// Specials are skipped so that the mColor of bags and bombs is never counted.
int CountColor(const Board& board, int color) {
    int n = 0;
    for (const auto& row : board.mGrid) {
        for (const auto& p : row) {
            n += p && !p->mSpecial && p->mColor == color ? 1 : 0;
        }
    }
    return n;
}

TEST(BoardDynamics, BombTakesOneCoinEvery8TicksAndPlayResumes64TicksLater) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    // Three coins of colour 2: two in row 12 and one in row 13.
    SetGrid(*board, {"2.2...........", "01012.........", "10101........."});
    board->mState = Board::STATE_BOMB;
    board->mBombColor = 2;
    board->mBombIdle = 8;
    std::vector<int> removals;
    int resumed = -1;
    // The loop stops as soon as play resumes, or after 200 ticks.
    for (int tick = 1; tick <= 200 && resumed < 0; ++tick) {
        const int before = CountColor(*board, 2);
        board->Update();
        // Counting before and after each Update records the update count of every removal.
        if (CountColor(*board, 2) < before) {
            removals.push_back(board->mUpdateCnt);
        }
        if (board->mState == Board::STATE_PLAYING) {
            resumed = board->mUpdateCnt;
        }
    }
    EXPECT_EQ(removals, (std::vector<int>{8, 16, 24}));
    // The last coin goes at 24, then 64 more ticks pass before the state returns to playing.
    EXPECT_EQ(resumed, 24 + 64);
    EXPECT_EQ(app.CountSample("explode"), 3);
}

/// An Action board whose column 0 reaches the top and whose rise has passed a whole row.
std::unique_ptr<Board> OverflowingBoard(RecordingApp& app) {
    auto board = MakeBoard(app, Board::ACTION, 1);
    std::vector<std::string> rows;
    for (int row = 0; row < Board::kRows; ++row) {
        // Alternating colours leave every coin in column 0 alone in its group, so the column
        // cannot be cleared by a click.
        rows.push_back(row % 2 == 0 ? "0............." : "1.............");
    }
    SetGrid(*board, rows);
    board->mRise = 1.5;
    board->mRiseDelay = 100000;
    // Samples played while the board was set up are dropped, so only those from updates are seen.
    app.Forget();
    return board;
}

TEST(BoardDynamics, OverflowCountsDownThreeTwoOneAndEndsTheGameAt300Ticks) {
    RecordingApp app;
    auto board = OverflowingBoard(app);
    std::vector<std::pair<int, std::string>> countdown;
    for (int tick = 1; tick <= 300; ++tick) {
        const size_t before = app.mSamples.size();
        board->Update();
        // Only samples added during this tick are scanned.
        for (size_t i = before; i < app.mSamples.size(); ++i) {
            const std::string& s = app.mSamples[i];
            if (s == "three" || s == "two" || s == "one") {
                countdown.emplace_back(tick, s);
            }
        }
        // ASSERT stops at the first wrong tick: play must hold through tick 299 and end exactly at
        // 300.
        ASSERT_EQ(board->mState, tick < 300 ? Board::STATE_PLAYING : Board::STATE_GAME_OVER) << tick;
    }
    // The countdown calls are spaced 100 ticks apart, starting on the first update.
    const std::vector<std::pair<int, std::string>> expected = {{1, "three"}, {100, "two"}, {200, "one"}};
    EXPECT_EQ(countdown, expected);
}

TEST(BoardDynamics, ClearingTheTopRowStopsTheCountdown) {
    RecordingApp app;
    auto board = OverflowingBoard(app);
    for (int tick = 0; tick < 150; ++tick) {
        board->Update();
    }
    // After 150 ticks, between "two" and "one", the top cell of the full column is emptied.
    board->mGrid[0][0].reset();
    for (int tick = 0; tick < 400; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mState, Board::STATE_PLAYING);
    EXPECT_EQ(board->mOverflowTicks, 0);
    // Over all 400 ticks, the board is expected to rise exactly once.
    EXPECT_EQ(app.CountSample("moveup"), 1);
}

TEST(BoardDynamics, StrategyRisesByItselfWhenNoGroupCanBeCollected) {
    // Both cases run. With a collectable group the rise stays at 0.5; without one it grows by
    // 0.015 per update.
    for (const bool hasMove : {false, true}) {
        RecordingApp app;
        auto board = MakeBoard(app, Board::STRATEGY, 1);
        // "000" at columns 0..2 forms the only group of three; the other row strictly alternates.
        SetGrid(*board, {hasMove ? "00010101010101" : "01010101010101", "10101010101010"});
        board->mRise = 0.5;
        board->mRiseTarget = 0.5;
        board->Update();
        EXPECT_NEAR(board->mRise, hasMove ? 0.5 : 0.515, 1e-12);
        if (hasMove) {
            continue;
        }
        // px = trunc((1 - rise) * 29) truncates toward zero, so it first drops below 0 once
        // rise >= 1 + 1/29 = 1.0345: 0.5 + 35 * 0.015 = 1.025 is not there, 0.5 + 36 * 0.015 = 1.04 is.
        for (int tick = 2; tick < 36; ++tick) {
            board->Update();
            ASSERT_EQ(app.CountSample("moveup"), 0) << tick;
        }
        // Update 36 takes the rise to 1.04, which triggers the move up.
        board->Update();
        EXPECT_EQ(app.CountSample("moveup"), 1);
        EXPECT_EQ(board->mRise, 0);
        EXPECT_EQ(CoinCount(*board), 28 + 14); // the preview row came up
    }
}

TEST(BoardDynamics, NoBagInTheRightmostColumnBeforeTheFirstGrab) {
    for (const bool grabbed : {false, true}) {
        RecordingApp app;
        auto board = MakeBoard(app, Board::ACTION, 1);
        SetGrid(*board, {"01010101010101"});
        app.mBagGrabbedOnce = grabbed;
        int rightmost = 0;
        // Over 300 drops, column 13 must never be chosen before a grab and must be chosen at least
        // once after.
        for (int i = 0; i < 300; ++i) {
            board->DropBag(Piece::KIND_BAG);
            ASSERT_EQ(board->mMoving.size(), 1u);
            rightmost += board->mMoving.front()->mCol == 13 ? 1 : 0;
            // Clearing after each drop leaves a single moving bag to inspect.
            board->mMoving.clear();
        }
        if (grabbed) {
            EXPECT_GT(rightmost, 0);
        } else {
            EXPECT_EQ(rightmost, 0);
        }
    }
}

TEST(BoardDynamics, BagLandingOnAFullColumnIsLost) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1);
    std::vector<std::string> rows(Board::kRows, "1.............");
    for (int row = 0; row < Board::kRows; ++row) {
        // Only column 0 is filled, with alternating colours from row 0 to row 14.
        rows[static_cast<size_t>(row)][0] = static_cast<char>('0' + row % 2);
    }
    SetGrid(*board, rows);
    auto bag = std::make_unique<Piece>();
    bag->mSpecial = true;
    bag->mCol = 0;
    bag->mX = Board::ColumnToX(0);
    // The bag starts one row height above the top of the full column.
    bag->mY = -29;
    board->mMoving.push_back(std::move(bag));
    for (int tick = 0; tick < 20; ++tick) {
        board->Update();
    }
    EXPECT_TRUE(board->mMoving.empty());
    // The bag disappears without a landing sound.
    EXPECT_EQ(app.CountSample("baghit"), 0);
}

TEST(BoardDynamics, BagStillLandsWhileABombClearsItsColour) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    SetGrid(*board, {"01010101010101"});
    board->mState = Board::STATE_BOMB;
    board->mBombColor = 2; // no coin of it: the bomb idles
    board->mBombIdle = 8;
    // Even while the bomb state idles, the bag is expected to land within 60 ticks, before the
    // bomb ends at 64.
    board->DropBag(Piece::KIND_BAG);
    board->mMoving.front()->mY = 300; // 80 pixels above its landing height: about 34 ticks
    for (int tick = 0; tick < 60; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mState, Board::STATE_BOMB); // the idle bomb ends after 8 x 8 = 64 ticks
    EXPECT_EQ(app.CountSample("baghit"), 1);
    EXPECT_TRUE(board->mMoving.empty());
}

TEST(BoardDynamics, PuzzleEndsWhenNoPairIsLeft) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::PUZZLE, 1);
    // No two neighbouring coins share a colour, so no pair can be collected.
    SetGrid(*board, {"B.............", "01234.........", "12340........."});
    // With nothing falling, the next Update checks for remaining pairs.
    board->mPiecesFalling = false;
    board->Update();
    EXPECT_EQ(board->mState, Board::STATE_GAME_OVER);
    EXPECT_EQ(board->mScatterDelay, 200);
}

TEST(BoardDynamics, PuzzleBagCountsOnlyWhenItReachesTheBottomRow) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::PUZZLE, 1);
    // Column 0 from row 10 down holds the bag, two 1s, then two 0s.
    SetGrid(*board, {"B.............", "1.............", "1.............", "0.............", "0............."});
    // The click removes the 1s, so the bag drops two rows to row 12.
    board->MouseDown(Board::ColumnToX(0) + 5, Board::RowToY(11) + 5, 1);
    ASSERT_EQ(GridText(*board)[12], "B.............");
    for (int tick = 0; tick < 60; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mBagsGrabbed, 0); // it rests on the two 0s
    ASSERT_TRUE(board->mGrid[12][0] && board->mGrid[12][0]->mSpecial);
    // Removing the 0s lets the bag fall to row 14, where it counts.
    board->MouseDown(Board::ColumnToX(0) + 5, Board::RowToY(14) + 5, 1);
    for (int tick = 0; tick < 60 && board->mBagsGrabbed == 0; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mBagsGrabbed, 1);
    EXPECT_EQ(app.CountSample("gotbag"), 1);
}

TEST(BoardDynamics, LevelEndsWhenTheNeededBagsArrive) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1); // one bag needed
    SetGrid(*board, {"B.............", "23232323232323"});
    // The bag is marked as dropped, with no move left in the alternating bottom row.
    board->mGrid[13][0]->mDropped = true;
    for (int tick = 0; tick < 200 && board->mState == Board::STATE_PLAYING; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mBagsDelivered, 1);
    EXPECT_EQ(board->mState, Board::STATE_LEVEL_COMPLETE);
    EXPECT_EQ(app.CountSample("levelup"), 1);
    // The loop waits up to 2000 ticks for the level-complete state to turn into the summary.
    for (int tick = 0; tick < 2000 && board->mState != Board::STATE_LEVEL_SUMMARY; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mState, Board::STATE_LEVEL_SUMMARY);
    // Releasing the summary button advances to level 1 and restarts play.
    board->ButtonDepress(0);
    EXPECT_EQ(board->mLevel, 1);
    EXPECT_EQ(board->mState, Board::STATE_PLAYING);
}

} // namespace
} // namespace Lumo::test
