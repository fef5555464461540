// SPDX-License-Identifier: MIT
// The whole program headless: loading, the title screen, the selector and the help page, a game
// played through window messages, the level summary, quitting with a game in progress, continuing it
// at the next start, and a game played to its end.
// Its scenes are golden frames (GoldenFrame.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "game/MrMoney.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"

namespace Lumo::test {
namespace {

/// The level summary button, once it is on screen with its size.
bool ButtonShown(WinMintoryApp& app) {
    Board* board = app.mBoard;
    return board != nullptr && board->mClickHereButton != nullptr && board->mClickHereButton->mWidth > 0 &&
           app.mWidgetManager->HasWidget(board->mClickHereButton);
}

TEST(EndToEnd, PlayQuitContinueAndFinishAGame) {
    GameFolder folder;
    int savedScore = 0;
    int savedLevel = 0;
    {
        GameRun run;
        ASSERT_TRUE(run.Start());
        WinMintoryApp& app = *run.mApp;
        EXPECT_EQ(run.mPlatform->GetWindowTitle(), "Mintory Deluxe " + app.mProductVersion);
        EXPECT_TRUE(run.mPlatform->GetMessageBoxes().empty());
        EXPECT_EQ(app.mCompletedLoadingThreadTasks, WinMintoryApp::kLoadingTasks);
        EXPECT_NE(app.mTitleScreen, nullptr);
        EXPECT_EQ(app.mBoard, nullptr); // no game before the player chose one
        ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
        EXPECT_EQ(app.mBoard->GameType(), 0);
        EXPECT_EQ(app.mSideButtons.size(), 3u);
        ASSERT_NE(app.mMrMoney, nullptr);
        EXPECT_EQ(app.GetDialogCount(), 0); // nothing saved yet: no question
        EXPECT_TRUE(app.mMusicInterface->IsPlaying(3));

        // Play: groups go, points float, the score rises.
        ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->mScore > 0; }, 20000));
        run.Run(300);
        EXPECT_GT(app.mBoard->mShownScore, 0);
        EXPECT_FALSE(app.mBoard->mTextWidgets.empty());
        EXPECT_TRUE(run.MatchesGolden("end_to_end_playing"));

        // The meter fills, bags drop and are collected, and the level ends in its summary.
        ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->mState == Board::STATE_LEVEL_SUMMARY; }, 300000));
        ASSERT_TRUE(run.PlayUntil([&] { return ButtonShown(app); }, 20000));
        run.Run(2000);
        EXPECT_GE(app.mBoard->mBagsDelivered, app.mBoard->mBagsNeeded);
        EXPECT_TRUE(run.MatchesGolden("end_to_end_level_summary"));
        run.ClickWidget(app.mBoard->mClickHereButton);
        run.Run(100);
        EXPECT_EQ(app.mBoard->mLevel, 1);
        EXPECT_EQ(app.mBoard->mState, Board::STATE_PLAYING);

        ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->mLevelMsgTicks == 0 && app.mBoard->mPlayed; }, 20000));
        run.Run(500);

        // Quit: the question mentions the saved game, and the board pauses behind it.
        run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
        Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
        ASSERT_NE(quit, nullptr);
        EXPECT_NE(quit->mDialogLines.find("will be saved"), std::string::npos);
        EXPECT_GT(app.mBoard->mPauseCount, 0);
        run.Run(1000);
        EXPECT_FALSE(app.mBoard->CoinsVisible());
        EXPECT_TRUE(run.MatchesGolden("end_to_end_paused"));
        savedScore = app.mBoard->mScore;
        savedLevel = app.mBoard->mLevel;
        ASSERT_NE(quit->mYesButton, nullptr);
        run.ClickWidget(quit->mYesButton);
        EXPECT_TRUE(app.mShutdown);
    }
    ASSERT_TRUE(Board::SavedGameExists(GameFolder::Current()));

    {
        GameRun run;
        ASSERT_TRUE(run.Start());
        WinMintoryApp& app = *run.mApp;
        ASSERT_TRUE(run.ClickPlayLink());
        Dialog* ask = app.GetDialog(WinMintoryApp::DIALOG_CONTINUE);
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->mDialogHeader, "Continue?");
        ASSERT_NE(ask->mYesButton, nullptr);
        run.ClickWidget(ask->mYesButton);
        run.Run(200);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.mBoard->mScore, savedScore);
        EXPECT_EQ(app.mBoard->mLevel, savedLevel);
        EXPECT_TRUE(Board::SavedGameExists(GameFolder::Current())); // kept until this game is saved again or ends

        // A new Puzzle game through the New Game side button and the selector, played until no
        // move is left.
        run.ClickSideButton(WinMintoryApp::SIDE_NEW_GAME);
        Dialog* newGame = app.GetDialog(WinMintoryApp::DIALOG_NEW_GAME);
        ASSERT_NE(newGame, nullptr);
        run.ClickWidget(newGame->mYesButton);
        ASSERT_TRUE(run.ToBoard(Board::PUZZLE, 1));
        run.Run(100);
        EXPECT_FALSE(Board::SavedGameExists(GameFolder::Current())); // the continued game was given up for a new one
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.mBoard->GameType(), Board::PUZZLE);
        EXPECT_EQ(app.mBoard->mScore, 0);
        bool over = run.PlayUntil(
            [&] {
                if (app.mBoard->mState == Board::STATE_LEVEL_SUMMARY && ButtonShown(app))
                    run.ClickWidget(app.mBoard->mClickHereButton);
                return app.mBoard->mState == Board::STATE_GAME_OVER_SUMMARY;
            },
            900000);
        ASSERT_TRUE(over);
        run.Run(6000);
        EXPECT_TRUE(ButtonShown(app));
        // Any score is the day's best on a fresh table: the name dialog asks; cancelling records nothing.
        Dialog* record = app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE);
        ASSERT_NE(record, nullptr);
        run.ClickWidget(record->mNoButton);
        EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE), nullptr);
        run.Run(200);
        EXPECT_TRUE(run.MatchesGolden("end_to_end_game_over"));

        // Quitting after the game is over saves nothing.
        run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
        Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(quit->mDialogLines.find("will be saved"), std::string::npos);
        run.ClickWidget(quit->mYesButton);
    }
    EXPECT_FALSE(Board::SavedGameExists(GameFolder::Current()));
}

} // namespace
} // namespace Lumo::test
