// SPDX-License-Identifier: MIT
// Whole games played with the keyboard only, one per mode, and one with a game controller: from program
// start through window messages only (keys, or the controller's buttons), the coin cursor walked to a
// group and Space/Enter (or A) to collect it, the level summaries passed with Enter, the game played
// until it is over, then quitting with Esc and Enter. Also the pause keys, muting and the pause when
// the window loses the focus. Its scenes are golden frames (GoldenFrame.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameHarness.h"
#include "base/KeyCodes.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/HighScoreWidget.h"
#include "game/RecordScoreDialog.h"
#include "game/TitleScreen.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/EditWidget.h"
#include "widgets/HyperlinkWidget.h"

namespace Lumo::test {
namespace {

/// Lets the new board's coins fall into their cells.
void Settle(GameRun& run) { run.Run(3000); }

/// Plays through key presses (or a controller's buttons) only; it reads the board to decide, as a
/// player looks at the screen.
class KeyPlayer {
public:
    KeyPlayer(GameRun& run, bool controller) : mRun(run), mController(controller) {}

    /// Presses and releases a key (with a controller: the button that stands for it) and lets the
    /// program handle it.
    void Press(int key) {
        if (mController) {
            const ControllerButton button = ButtonFor(key);
            mRun.mPlatform->PushControllerButton(button, true);
            mRun.mPlatform->PushControllerButton(button, false);
            mRun.Pass();
        } else {
            mRun.PressKey(key);
        }
        ++mPresses;
    }

    /// Types lower-case letters as a keyboard does: key down, the character, key up.
    void Type(const std::string& letters) {
        for (char c : letters) {
            const auto key = uint32_t(c - 'a' + 'A');
            mRun.mPlatform->PushEvent({WindowEventKind::KeyDown, key, 0, 0});
            mRun.mPlatform->PushEvent({WindowEventKind::Char, uint32_t(uint8_t(c)), 0, 0});
            mRun.mPlatform->PushEvent({WindowEventKind::KeyUp, key, 0, 0});
            mRun.Pass();
        }
    }

    /// Walks the cursor to the smallest collectable group that lies still and collects it with Space
    /// (Enter, A with a controller); false when there is none to go to.
    bool CollectSmallestGroup() {
        Board* board = mRun.mApp->mBoard;
        const Piece* target = nullptr;
        for (const auto& row : board->mGrid)
            for (const auto& p : row)
                if (p && !p->mSpecial && p->mGroupSize >= board->mMinGroup && Resting(*board, *p) &&
                    (target == nullptr || p->mGroupSize < target->mGroupSize))
                    target = p.get();
        if (target == nullptr)
            return false;
        const int col = target->mCol;
        const int row = target->mRow;
        if (!board->mKeyCursorOn)
            Press(Key::DOWN); // the first move only shows the cursor
        // Letters for one axis and arrows for the other, so both sets are played with.
        for (int i = board->mKeyCursorCol; i < col; ++i)
            Press(mController ? Key::RIGHT : 'D');
        for (int i = board->mKeyCursorCol; i > col; --i)
            Press(mController ? Key::LEFT : 'A');
        for (int i = board->mKeyCursorRow; i < row; ++i)
            Press(Key::DOWN);
        for (int i = board->mKeyCursorRow; i > row; --i)
            Press(Key::UP);
        board = mRun.mApp->mBoard;
        if (board == nullptr || board->mState != Board::STATE_PLAYING)
            return false;
        const int before = board->mScore;
        Press(mController || (mPresses % 2) ? Key::RETURN : Key::SPACE);
        if (board->mScore > before)
            ++mCollected;
        return true;
    }

    /// Plays until the game is over (its summary shows its button) or maxMs of virtual time passed:
    /// a group every collectEvery ms, Enter on each level summary.
    bool PlayWholeGame(uint32_t collectEvery, uint32_t maxMs) {
        const uint32_t end = mRun.mPlatform->TickCount() + maxMs;
        while (!mRun.mApp->mShutdown && int32_t(mRun.mPlatform->TickCount() - end) < 0) {
            Board* board = mRun.mApp->mBoard;
            if (board == nullptr)
                return false;
            if (board->mState == Board::STATE_GAME_OVER_SUMMARY && SummaryButtonShown(*board))
                return true;
            if (board->mState == Board::STATE_LEVEL_SUMMARY && SummaryButtonShown(*board)) {
                const int level = board->mLevel;
                Press(Key::RETURN);
                if (board->mLevel > level)
                    ++mLevelsPassed;
            } else if (board->mState == Board::STATE_PLAYING && board->mPauseCount == 0) {
                CollectSmallestGroup();
            }
            mRun.Run(collectEvery);
        }
        return false;
    }

    /// Tab until the focus is on widget (as a player watches the focus ring move), then Enter.
    bool TabToAndPress(Widget* widget) {
        for (int i = 0; i < 30 && mRun.mApp->mWidgetManager->mFocusWidget != widget; ++i)
            Press(Key::TAB);
        if (mRun.mApp->mWidgetManager->mFocusWidget != widget)
            return false;
        Press(Key::RETURN);
        return true;
    }

    /// From program start to a board with keys only: the title's play link, the selector's game type,
    /// skill and start button, and the help page's start link.
    bool ToBoard(int gameType, int skill) {
        WinMintoryApp& app = *mRun.mApp;
        TitleScreen* title = app.mTitleScreen;
        if (title == nullptr || !mRun.RunUntil([&] { return title->mReady; }, 5000))
            return false;
        // The play link has the focus once it shows.
        Press(Key::RETURN);
        GameSelector* selector = app.mGameSelector;
        if (selector == nullptr || !mRun.RunUntil([&] { return !selector->mOpening; }, 3000))
            return false;
        if (selector->mGameType != gameType && !TabToAndPress(selector->mTypeButtons[size_t(gameType)].get()))
            return false;
        if (selector->mSkill != skill && !TabToAndPress(selector->mSkillButtons[size_t(skill - 1)].get()))
            return false;
        if (!TabToAndPress(selector->mStartButton.get()))
            return false;
        mRun.Run(100);
        if (app.mHelpWidget != nullptr) {
            if (app.mWidgetManager->mFocusWidget != app.mHelpWidget->mStartLink.get())
                return false;
            Press(Key::RETURN);
        }
        mRun.Run(100);
        return app.mBoard != nullptr && app.mBoard->GameType() == gameType;
    }

    bool SummaryButtonShown(Board& board) {
        return board.mClickHereButton != nullptr && board.mClickHereButton->mWidth > 0 &&
               mRun.mApp->mWidgetManager->HasWidget(board.mClickHereButton);
    }

    GameRun& mRun;
    bool mController;
    int mPresses = 0;
    int mCollected = 0;
    int mLevelsPassed = 0;

private:
    static bool Resting(const Board& board, const Piece& p) {
        return int(p.mX) == Board::ColumnToX(p.mCol) && int(p.mY) == Board::RowToY(p.mRow) + board.mRisenPixels;
    }
    static ControllerButton ButtonFor(int key) {
        switch (key) {
            case Key::UP:
                return ControllerButton::DPadUp;
            case Key::DOWN:
                return ControllerButton::DPadDown;
            case Key::LEFT:
                return ControllerButton::DPadLeft;
            case Key::RIGHT:
                return ControllerButton::DPadRight;
            case Key::ESCAPE:
                return ControllerButton::B;
            case 'P':
                return ControllerButton::Start;
            default:
                return ControllerButton::A;
        }
    }
};

/// Esc (B) asks to quit with YES chosen; Enter (A) answers it and the program ends. A finished game whose top
/// score was not offered yet asks for the name first; Enter takes the name shown and then the program ends.
void QuitWithKeys(KeyPlayer& player) {
    WinMintoryApp& app = *player.mRun.mApp;
    player.Press(Key::ESCAPE);
    Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, quit->mYesButton);
    // Esc again closes the question, and the game goes on.
    player.Press(Key::ESCAPE);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_QUIT), nullptr);
    EXPECT_FALSE(app.mShutdown);
    player.Press(Key::ESCAPE);
    ASSERT_NE(app.GetDialog(WinMintoryApp::DIALOG_QUIT), nullptr);
    player.Press(Key::RETURN);
    if (app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE) != nullptr) {
        EXPECT_FALSE(app.mShutdown);
        player.Press(Key::RETURN);
    }
    EXPECT_TRUE(app.mShutdown);
}

struct ModeCase {
    int mGameType;
    const char* mName;
    uint32_t mCollectEvery; ///< ms between groups: Action is left to rise to the top
};

class KeyboardGame : public ::testing::TestWithParam<ModeCase> {};

TEST_P(KeyboardGame, AWholeGamePlayedWithTheKeyboardOnly) {
    const ModeCase mode = GetParam();
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    KeyPlayer player(run, false);
    ASSERT_TRUE(player.ToBoard(mode.mGameType, 2));
    EXPECT_EQ(app.mBoard->Skill(), 2);
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, app.mBoard);
    Settle(run);

    ASSERT_TRUE(player.CollectSmallestGroup());
    // The cursor shows over the coins, the pointer is gone, the group under the cursor lights up.
    EXPECT_TRUE(app.mBoard->mKeyCursorOn);
    EXPECT_TRUE(app.mKeyboardInUse);
    EXPECT_TRUE(run.MatchesGolden(std::string("keyboard_playing_") + mode.mName));
    ASSERT_TRUE(player.PlayWholeGame(mode.mCollectEvery, 900000)) << "the game did not end";
    EXPECT_GE(player.mCollected, 3);
    EXPECT_TRUE(run.MatchesGolden(std::string("keyboard_game_over_") + mode.mName));
    // The day's first game is its best. The button shows before the table compares the score (a second
    // later); Enter on it then asks for the name first rather than playing again and losing the score.
    if (app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE) == nullptr) {
        EXPECT_LT(app.mBoard->mHighScoreWidget->mFrameCount, HighScoreWidget::kCheckUpdate);
        player.Press(Key::RETURN);
        EXPECT_EQ(app.mBoard->mState, Board::STATE_GAME_OVER_SUMMARY);
    }
    auto* record = dynamic_cast<RecordScoreDialog*>(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, record->mEditWidget);
    player.Type("kim");
    EXPECT_EQ(record->mEditWidget->mString, "kim");
    player.Press(Key::RETURN);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE), nullptr);
    EXPECT_EQ(app.mLastScoreName, "kim");
    // Enter on the summary plays again: a new game of the same mode.
    player.Press(Key::RETURN);
    run.Run(3000);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mBoard->mState, Board::STATE_PLAYING);
    EXPECT_EQ(app.mBoard->GameType(), mode.mGameType);
    EXPECT_EQ(app.mBoard->mScore, 0);
    QuitWithKeys(player);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, KeyboardGame,
                         ::testing::Values(ModeCase{Board::ACTION, "action", 1500},
                                           ModeCase{Board::STRATEGY, "strategy", 150},
                                           ModeCase{Board::PUZZLE, "puzzle", 150}),
                         [](const ::testing::TestParamInfo<ModeCase>& mode) { return std::string(mode.param.mName); });

TEST(KeyboardPlay, AWholeGameWithAGameController) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    // The keyboard chooses the game; the controller plays it.
    KeyPlayer keys(run, false);
    ASSERT_TRUE(keys.ToBoard(Board::STRATEGY, 1));
    KeyPlayer pad(run, true);
    Settle(run);
    ASSERT_TRUE(pad.CollectSmallestGroup());
    EXPECT_TRUE(app.mBoard->mKeyCursorOn);
    // Start pauses and resumes.
    pad.Press('P');
    EXPECT_EQ(app.mBoard->mPauseCount, 1);
    run.Run(1000);
    EXPECT_TRUE(app.mBoard->mPauseText);
    EXPECT_TRUE(run.MatchesGolden("keyboard_controller_paused"));
    pad.Press('P');
    EXPECT_EQ(app.mBoard->mPauseCount, 0);
    ASSERT_TRUE(pad.PlayWholeGame(150, 900000)) << "the game did not end";
    EXPECT_GE(pad.mCollected, 3);
    QuitWithKeys(pad);
}

TEST(KeyboardPlay, PauseMuteAndTheCursorHandingBackToTheMouse) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    KeyPlayer player(run, false);
    ASSERT_TRUE(player.ToBoard(Board::ACTION, 1));
    Board& board = *app.mBoard;
    Settle(run);

    // The first arrow only shows the cursor, at the bottom of the middle column; then it moves and
    // stays inside the grid.
    player.Press(Key::LEFT);
    EXPECT_TRUE(board.mKeyCursorOn);
    EXPECT_EQ(board.mKeyCursorCol, 7);
    EXPECT_EQ(board.mKeyCursorRow, 14);
    player.Press(Key::DOWN);
    player.Press('S');
    EXPECT_EQ(board.mKeyCursorRow, 14);
    player.Press('W');
    player.Press(Key::UP);
    EXPECT_EQ(board.mKeyCursorRow, 12);
    for (int i = 0; i < 20; ++i)
        player.Press(Key::LEFT);
    EXPECT_EQ(board.mKeyCursorCol, 0);
    player.Press(Key::DOWN);
    player.Press(Key::DOWN);
    // The hover follows the cursor: the coin under it lights up when its group can be collected.
    run.Run(100);
    int x = 0;
    int y = 0;
    board.GetKeyCursorPoint(x, y);
    const Piece* under = board.PieceAt(x, y);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->mHighlight, !under->mSpecial && under->mGroupSize >= board.mMinGroup);
    EXPECT_TRUE(run.MatchesGolden("keyboard_cursor"));

    // P pauses and resumes; Space also resumes a paused game, as a click does.
    player.Press('P');
    EXPECT_EQ(board.mPauseCount, 1);
    player.Press('P');
    EXPECT_EQ(board.mPauseCount, 0);
    player.Press('P');
    player.Press(Key::SPACE);
    EXPECT_EQ(board.mPauseCount, 0);

    // M mutes and unmutes.
    player.Press('M');
    EXPECT_TRUE(app.IsMuted());
    player.Press('M');
    EXPECT_FALSE(app.IsMuted());

    // Tab leaves the board for the side buttons and comes back round to it.
    player.Press(Key::TAB);
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, app.mSideButtons[0]);
    for (size_t i = 1; i <= app.mSideButtons.size(); ++i)
        player.Press(Key::TAB);
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, &board);

    // The mouse moves: the pointer comes back and the hover follows the mouse again.
    run.mPlatform->PushEvent({WindowEventKind::MouseMove, 0, 400, 300});
    run.Pass();
    EXPECT_FALSE(app.mKeyboardInUse);
    EXPECT_TRUE(run.mPlatform->IsCursorShown());
    EXPECT_FALSE(board.mKeyCursorOn);
    EXPECT_EQ(board.mLastMouseX, 400);
}

TEST(KeyboardPlay, LosingTheFocusPausesAnActionGameUntilThePlayerGoesOn) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
    run.Run(3000);
    ASSERT_EQ(app.mBoard->mState, Board::STATE_PLAYING);
    run.mPlatform->PushEvent({WindowEventKind::Activate, 0, 0, 0});
    run.Pass();
    EXPECT_EQ(app.mBoard->mPauseCount, 1);
    // Coming back does not resume by itself: the pause shows until the player dismisses it.
    run.mPlatform->PushEvent({WindowEventKind::Activate, 1, 0, 0});
    run.Run(1000);
    EXPECT_EQ(app.mBoard->mPauseCount, 1);
    EXPECT_TRUE(app.mBoard->mPauseText);
    EXPECT_TRUE(run.MatchesGolden("keyboard_focus_paused"));
    // Losing the focus again while paused does not pile up a second pause.
    run.mPlatform->PushEvent({WindowEventKind::Activate, 0, 0, 0});
    run.mPlatform->PushEvent({WindowEventKind::Activate, 1, 0, 0});
    run.Pass();
    EXPECT_EQ(app.mBoard->mPauseCount, 1);
    run.Click(400, 300);
    EXPECT_EQ(app.mBoard->mPauseCount, 0);
}

TEST(KeyboardPlay, LosingTheFocusLeavesStrategyAndPuzzleAsTheyAre) {
    for (int type : {Board::STRATEGY, Board::PUZZLE}) {
        GameFolder folder;
        GameRun run;
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.ToBoard(type, 1));
        run.mPlatform->PushEvent({WindowEventKind::Activate, 0, 0, 0});
        run.Run(100);
        EXPECT_EQ(run.mApp->mBoard->mPauseCount, 0) << type;
    }
}

} // namespace
} // namespace Lumo::test
