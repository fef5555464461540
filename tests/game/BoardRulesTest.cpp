// SPDX-License-Identifier: MIT
// Rules of play that each answer one question: towers, column bonuses, the meter's bag, warnings,
// pushed rows, landing, bombs, the Puzzle clearing, game over, pausing and the moves-left countdown.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace Lumo::test {
namespace {

int CountPhrase(const RecordingApp& app, int phrase) {
    return static_cast<int>(std::count(app.mPhrases.begin(), app.mPhrases.end(), phrase));
}

int CountText(const RecordingApp& app, const std::string& text) {
    return static_cast<int>(std::count(app.mTexts.begin(), app.mTexts.end(), text));
}

TEST(BoardRules, EveryToppledTowerIsAnnounced) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    SetGrid(*board, {"23232323232323"});
    board->mTowerAverage.fill(0);
    // Columns 3 and 8 remember towers 6 rows tall; now every column is one coin high (depth 0):
    // 6 - 0 >= 4.2, so both fire and take the depth as their new average.
    board->mTowerAverage[3] = 6;
    board->mTowerAverage[8] = 6;
    app.Forget();
    EXPECT_TRUE(board->CheckTowers());
    EXPECT_EQ(CountText(app, "Tower Toppler Bonus!"), 2);
    EXPECT_EQ(CountPhrase(app, PHRASE_BONUS), 2);
    EXPECT_EQ(app.CountSample("bonus"), 2);
    EXPECT_EQ(board->mTowerAverage[3], 0);
    EXPECT_EQ(board->mTowerAverage[8], 0);
    EXPECT_EQ(board->mScore, 0); // outside a collection the tower pays nothing
}

TEST(BoardRules, ColumnClearingBonuses) {
    struct Case {
        const char* mRow;
        const char* mText;
        int mScore, mPhrase;
    };
    // Strategy at skill 2 has multiplier 1.0. One row of coins; the click takes the 1s on the left.
    // Three 1s: base 10 + 50. Six 1s: base 30 + 200. Two 1s in Strategy are no group at all.
    const Case cases[] = {
        {"11123232323232", "Column Clearing Bonus!", 10 + 50, PHRASE_BONUS},
        {"11111123232323", "Super Column Clearing Bonus!", 30 + 200, PHRASE_SUPER_BONUS},
    };
    for (const Case& c : cases) {
        RecordingApp app;
        auto board = MakeBoard(app, Board::STRATEGY, 2);
        SetGrid(*board, {c.mRow});
        board->mLastColor = 4;
        app.Forget();
        board->MouseDown(Board::ColumnToX(0) + 5, Board::RowToY(14) + 5, 1);
        EXPECT_EQ(board->mScore, c.mScore) << c.mRow;
        EXPECT_TRUE(app.ShowedText(c.mText)) << c.mRow;
        EXPECT_EQ(app.mPhrases, std::vector<int>{c.mPhrase}) << c.mRow;
    }
}

TEST(BoardRules, AFullMeterDropsABagAndThenDrains) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::STRATEGY, 2);
    SetGrid(*board, {"23232323232323"});
    board->mMeterCoins = 65; // fullness 65 / 64 > 1
    board->mMeterFraction = 0.9;
    app.Forget();
    board->Update();
    EXPECT_EQ(app.CountSample("bonusdrop"), 1);
    ASSERT_EQ(board->mMoving.size(), 1u);
    EXPECT_TRUE(board->mMoving.front()->mSpecial);
    EXPECT_EQ(board->mMoving.front()->mKind, Piece::KIND_BAG);
    EXPECT_EQ(board->mBagMadeTicks, 160);
    EXPECT_EQ(board->mMeterFraction, 0);
    EXPECT_EQ(board->mMeterDrainPending, 64);
    // The bag-made count runs down before the meter's step of each tick: 159 at tick 2, 0 at tick
    // 161. Nothing drains until then; from tick 161 on, 0.5 per tick.
    for (int tick = 2; tick <= 160; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mMeterDrained, 0);
    board->Update();
    EXPECT_EQ(board->mMeterDrained, 0.5);
    board->Update();
    EXPECT_EQ(board->mMeterDrained, 1.0);
}

TEST(BoardRules, ActionWarningsFlashTheStacksThatReachTheTop) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    std::vector<std::string> rows;
    for (int row = 1; row < Board::kRows; ++row) {
        // Column 0 reaches row 1; column 1 holds only the bottom two rows.
        rows.push_back(std::string(row % 2 == 0 ? "0" : "1") + (row >= 13 ? "2" : ".") + "............");
    }
    SetGrid(*board, rows);
    board->mRiseDelay = 1000000;
    app.Forget();
    for (int tick = 1; tick <= 12; ++tick) {
        board->Update();
    }
    // Tick 12 turns the phase on: the stack in column 0 flashes, column 1 lies below a gap.
    EXPECT_TRUE(board->mWarningOn);
    EXPECT_TRUE(board->mGrid[1][0]->mWarning);
    EXPECT_TRUE(board->mGrid[14][0]->mWarning);
    EXPECT_FALSE(board->mGrid[14][1]->mWarning);
    for (int tick = 13; tick <= 24; ++tick) {
        board->Update();
    }
    EXPECT_FALSE(board->mWarningOn);
    EXPECT_FALSE(board->mGrid[1][0]->mWarning);
    // top = 1, preview offset 29: the sample repeats every trunc(200 - 160 * ((2 - 1) - 29 / 29) / 2) =
    // 200 ticks, counted from tick 0: ticks 200 and 400.
    for (int tick = 25; tick <= 450; ++tick) {
        board->Update();
    }
    EXPECT_EQ(app.CountSample("warning"), 2);
}

TEST(BoardRules, PushUpRowRaisesEveryColumnAndBurstsTheTopBag) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    std::vector<std::string> rows(Board::kRows, "..............");
    rows[0] = "B.............";
    rows[1] = "0.............";
    rows[13] = "01230123012301";
    rows[14] = "12301230123012";
    SetGrid(*board, rows);
    std::vector<int> preview;
    for (const auto& p : board->mNextRow) {
        preview.push_back(p->mColor);
    }
    board->mRiseTarget = 0.25;
    app.Forget();
    board->PushUpRow();
    EXPECT_EQ(app.CountSample("moveup"), 1);
    const auto grid = GridText(*board);
    EXPECT_EQ(grid[0], "0.............");
    EXPECT_EQ(grid[12], "01230123012301");
    EXPECT_EQ(grid[13], "12301230123012");
    for (int col = 0; col < Board::kColumns; ++col) {
        EXPECT_EQ(board->mGrid[14][col]->mColor, preview[static_cast<size_t>(col)]) << col;
        EXPECT_EQ(board->mGrid[14][col]->mRow, 14);
        EXPECT_EQ(board->mNextRow[static_cast<size_t>(col)]->mY, Board::RowToY(15) + 6);
    }
    ASSERT_EQ(board->mMoving.size(), 1u);
    EXPECT_EQ(board->mMoving.front()->mKind, Piece::KIND_BURST);
    EXPECT_EQ(board->mRisenPixels, 29);
    EXPECT_EQ(board->mPreviewOffset, 29);
    EXPECT_EQ(board->mRise, 0);
    EXPECT_EQ(board->mRiseTarget, 0.25 - 1);
}

TEST(BoardRules, LandingOnAPieceAtRestBouncesBoth) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::PUZZLE, 1);
    SetGrid(*board, {"1.............", "0............."});
    Piece& top = *board->mGrid[13][0];
    Piece& bottom = *board->mGrid[14][0];
    top.mY = Board::RowToY(13) - 1;
    top.mVelY = 2;
    app.Forget();
    board->Update();
    // The bottom coin: speed 0.14, passes the floor, rests and bounces: -0.15 * 0.14 = -0.021.
    // The top coin: speed 2.14, passes the bottom coin's top (just now), so both bounce:
    // top -0.15 * 2.14 = -0.321, bottom -0.15 * -0.021 = 0.00315.
    EXPECT_EQ(top.mY, Board::RowToY(13));
    EXPECT_DOUBLE_EQ(top.mVelY, -0.15 * (2 + 0.14));
    EXPECT_DOUBLE_EQ(bottom.mVelY, -0.15 * (-0.15 * 0.14));
}

TEST(BoardRules, ABombHoldsTheFallButNotTheColumnsClosing) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    SetGrid(*board, {"..1...........", "..0..........."});
    board->mState = Board::STATE_BOMB;
    board->mBombColor = 3; // nothing of its colour: the bomb idles
    board->mBombIdle = 8;
    Piece& bottom = *board->mGrid[14][2];
    Piece& top = *board->mGrid[13][2];
    const double x = Board::ColumnToX(2);
    bottom.mX = x + 10;
    top.mX = x + 10;
    top.mY = Board::RowToY(13) - 10; // would fall if the vertical step ran
    board->Update();
    // Bottom piece: speed 0.004 * clamp(-10, -16, 16) = -0.04. The piece above follows: target
    // x + 9.96, difference -0.04, speed (0 + 0.65 * -0.04) * 0.7 = -0.0182.
    EXPECT_DOUBLE_EQ(bottom.mX, x + 10 - 0.04);
    EXPECT_DOUBLE_EQ(top.mX, x + 10 + (0.65 * ((x + 10 - 0.04) - (x + 10))) * 0.7);
    EXPECT_EQ(top.mY, Board::RowToY(13) - 10);
    EXPECT_EQ(top.mVelY, 0);
}

TEST(BoardRules, BombExplosionsPlayThroughTheBoardsOneVoice) {
    RecordingApp app;
    auto& sounds = static_cast<RecordingSoundManager&>(*app.mSoundManager);
    auto board = MakeBoard(app, Board::ACTION, 2);
    EXPECT_EQ(sounds.VoicesMade(), 1); // made with the board
    SetGrid(*board, {"2.2...........", "01012.........", "10101........."});
    board->mState = Board::STATE_BOMB;
    board->mBombColor = 2;
    board->mBombIdle = 8;
    app.Forget();
    for (int tick = 0; tick < 30; ++tick) {
        board->Update();
    }
    EXPECT_EQ(app.CountSample("explode"), 3);
    EXPECT_EQ(sounds.VoicesMade(), 1);
    board.reset();
    EXPECT_EQ(sounds.VoicesReleased(), 1);
}

TEST(BoardRules, ScatteredCoinsSpinThroughTheirFrames) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    ClearBoard(*board);
    auto coin = std::make_unique<Piece>();
    coin->mX = 300;
    coin->mY = 100;
    coin->mStrip = 1;
    coin->mSpinSpeed = 0.25;
    Piece& p = *coin;
    board->mMoving.push_back(std::move(coin));
    // Frame = trunc(20 * fractional part of the phase): 0.25 -> 5, 0.5 -> 10, 1.25 -> 5.
    board->Update();
    EXPECT_EQ(p.mFrame, 5);
    board->Update();
    EXPECT_EQ(p.mFrame, 10);
    for (int tick = 0; tick < 3; ++tick) {
        board->Update();
    }
    EXPECT_EQ(p.mFrame, 5);
}

TEST(BoardRules, PuzzleWinClearsTheRowsFromTheTop) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::PUZZLE, 1); // multiplier 1.5
    SetGrid(*board, {"00B...........", "1111.........."});
    board->mState = Board::STATE_CLEARING;
    board->mTallyDelay = 0;
    app.Forget();
    for (int tick = 1; tick <= 16; ++tick) {
        board->Update();
    }
    // Tick 16: row 13 goes; two coins at 3 points: trunc(6 * 1.5) = 9; the bag is simply deleted.
    EXPECT_EQ(GridText(*board)[13], "..............");
    EXPECT_EQ(board->mScore, 9);
    EXPECT_EQ(app.CountSample("tone1"), 1);
    for (int tick = 17; tick <= 32; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mScore, 9 + 18); // four coins: 12 * 1.5
    EXPECT_EQ(app.CountSample("tone2"), 1);
    EXPECT_EQ(board->mState, Board::STATE_CLEARING);
    for (int tick = 33; tick <= 48; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mState, Board::STATE_LEVEL_COMPLETE); // the grid was empty
    EXPECT_EQ(app.CountSample("levelup"), 1);
}

TEST(BoardRules, GameOverScattersTheBoardThenShowsTheSummary) {
    struct Case {
        int mGameType;
        int mScatterTick; // the tick after GameOver on which the grid empties
    };
    const Case cases[] = {{Board::ACTION, 1}, {Board::PUZZLE, 200}};
    for (const Case& c : cases) {
        RecordingApp app;
        auto board = MakeBoard(app, c.mGameType, 1);
        SetGrid(*board, {"B.............", "01010101010101"});
        app.Forget();
        board->GameOver();
        EXPECT_EQ(app.CountSample("gameovertone"), 1);
        EXPECT_EQ(board->mState, Board::STATE_GAME_OVER);
        for (int tick = 1; tick < c.mScatterTick; ++tick) {
            board->Update();
        }
        EXPECT_EQ(CoinCount(*board), 14) << c.mGameType;
        board->Update();
        EXPECT_EQ(CoinCount(*board), 0) << c.mGameType;
        int bursts = 0;
        for (const auto& p : board->mMoving) {
            if (p->mSpecial) {
                EXPECT_EQ(p->mKind, Piece::KIND_BURST);
                ++bursts;
            } else {
                EXPECT_EQ(p->mStrip, 1);
                EXPECT_GE(std::abs(p->mVelX), 0.5);
                EXPECT_LE(p->mVelY, 0);
            }
        }
        EXPECT_EQ(bursts, 1);
        for (int tick = 0; tick < 5000 && board->mState == Board::STATE_GAME_OVER; ++tick) {
            board->Update();
        }
        EXPECT_EQ(board->mState, Board::STATE_GAME_OVER_SUMMARY);
        EXPECT_TRUE(board->mMoving.empty());
        EXPECT_EQ(app.CountSample("gameover"), 1);
        EXPECT_EQ(CountPhrase(app, PHRASE_GAME_OVER), 1);
    }
}

TEST(BoardRules, PauseIsCountedAndStopsTheClock) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::STRATEGY, 1);
    board->Update();
    const int ticks = board->mUpdateCnt;
    board->Pause(true);
    board->Pause(true);
    for (int tick = 0; tick < 10; ++tick) {
        board->Update();
    }
    EXPECT_EQ(board->mUpdateCnt, ticks);
    EXPECT_NEAR(board->mPauseFade, 0.5, 1e-9); // 10 * 0.05
    board->Pause(false);
    EXPECT_EQ(board->mPauseCount, 1);
    board->Update();
    EXPECT_EQ(board->mUpdateCnt, ticks);
    board->Pause(false);
    board->Pause(false); // never below zero
    EXPECT_EQ(board->mPauseCount, 0);
    board->Update();
    EXPECT_EQ(board->mUpdateCnt, ticks + 1);
    board->mState = Board::STATE_GAME_OVER;
    board->Pause(true); // only a game in play pauses
    EXPECT_EQ(board->mPauseCount, 0);
}

TEST(BoardRules, TheFirstBagOfABoardIsNoSpeedBagger) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 2); // multiplier 1.0
    SetGrid(*board, {"B.B...........", "23232323232323"});
    board->mGrid[13][0]->mDropped = true;
    app.Forget();
    board->Update(); // tick 1: less than 500 ticks after tick 0, but no bag came before
    EXPECT_EQ(board->mScore, 100);
    EXPECT_FALSE(app.ShowedText("Speed Bagger Bonus!"));
    board->mGrid[13][2]->mDropped = true;
    board->Update(); // the second bag, one tick later
    EXPECT_EQ(board->mScore, 100 + 150);
    EXPECT_TRUE(app.ShowedText("Speed Bagger Bonus!"));
}

TEST(BoardRules, MovesLeftCountdownAnswersCollectedGroupsOnly) {
    // top row 0, rise target 0.5: trunc((0 + 1 - 0.5) / 0.25001 + 1) = 2 moves left (Strategy, skill 1).
    RecordingApp app;
    auto board = MakeBoard(app, Board::STRATEGY, 1);
    std::vector<std::string> rows;
    for (int row = 0; row < Board::kRows - 1; ++row) {
        rows.push_back(row % 2 == 0 ? "0............." : "1.............");
    }
    rows.push_back("0..........111");
    SetGrid(*board, rows);
    board->mRiseTarget = 0.5;
    const std::vector<uint8_t> saved = board->SaveToBytes();
    app.Forget();
    auto loaded = MakeBoard(app, Board::STRATEGY, 1);
    app.Forget();
    ASSERT_TRUE(loaded->LoadFromBytes(saved));
    EXPECT_EQ(loaded->mMovesLeft, 2);
    EXPECT_FALSE(loaded->mMovesFlashOn);
    EXPECT_TRUE(app.mPhrases.empty());
    EXPECT_EQ(app.CountSample("two"), 0);

    // The three 1s on row 14 are a group: collecting it adds 0.25001 to the rise target and counts
    // again: trunc((0 + 1 - 0.75001) / 0.25001 + 1) = trunc(1.99992) = 1.
    loaded->MouseDown(Board::ColumnToX(12) + 5, Board::RowToY(14) + 5, 1);
    EXPECT_EQ(loaded->mMovesLeft, 1);
    EXPECT_TRUE(loaded->mMovesFlashOn);
    EXPECT_EQ(CountPhrase(app, PHRASE_ONE), 1);
    EXPECT_EQ(app.CountSample("one"), 1);
}

/// An application whose floating texts and button are real widgets.
class WidgetApp : public RecordingApp {
public:
    Widget* MakePointsText(FontRole, const std::string&, int, int, int, int) override { return new Widget(); }
    Widget* MakeClickHereButton(ButtonListener*, const std::string&) override { return new Widget(); }
};

TEST(BoardRules, ARemovedBoardTakesItsTextsAndButtonAlong) {
    WidgetApp app;
    auto board = MakeBoard(app, Board::ACTION, 2);
    app.mWidgetManager->AddWidget(board.get());
    board->AddPoints(100, 300, 200, false);
    ASSERT_EQ(board->mTextWidgets.size(), 1u);
    Widget* text = board->mTextWidgets.front().mWidget;
    // The tally ends with the banner settled: the level summary and its button come.
    ClearBoard(*board);
    board->mState = Board::STATE_TALLY;
    board->mBannerSwinging = false;
    board->mBannerY = 0;
    board->Update();
    ASSERT_EQ(board->mState, Board::STATE_LEVEL_SUMMARY);
    Widget* button = board->mClickHereButton;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(app.mWidgetManager->HasWidget(text));
    ASSERT_TRUE(app.mWidgetManager->HasWidget(button));
    app.mWidgetManager->RemoveWidget(board.get());
    EXPECT_FALSE(app.mWidgetManager->HasWidget(text));
    EXPECT_FALSE(app.mWidgetManager->HasWidget(button));
    EXPECT_TRUE(board->mTextWidgets.empty());
    EXPECT_EQ(board->mClickHereButton, nullptr);
}

} // namespace
} // namespace Lumo::test
