// SPDX-License-Identifier: MIT
#include "FinishedGame.h"

#include "game/Board.h"
#include "game/DailyButton.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/LockableButton.h"
#include "game/Piece.h"
#include "game/ReplaySession.h"
#include "game/StartButton.h"
#include "game/TitleScreen.h"
#include "game/WinMintoryApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Scores::test {

namespace {

using namespace Lumo;

// Each menu step moves mNextAction this many loop ms ahead, and a press is released this many loop
// ms after it, so every click becomes a down and an up on separate calls.
constexpr uint32_t kMenuActionEvery = 300;
constexpr uint32_t kReleaseAfter = 40;

// Called once for each turn of the app's loop, with the loop time in ms, it takes at most one step
// each call: a press, a release, a claim request, a close or a decline.
class Player {
public:
    explicit Player(const GameScript& script) : mScript(script) {}

    // The checks run in a fixed order: closing, then a finished claim, then the game-over summary,
    // then the give-up time, and only then the paced menu and board steps.
    void operator()(WinMintoryApp& app, uint32_t loopMs) {
        auto* platform = static_cast<HeadlessPlatform*>(app.GetPlatform());
        // After the close event is sent, the only thing left to do is to answer the record-score
        // dialog.
        if (mClosed) {
            DeclineTheName(app, *platform, loopMs);
            return;
        }
        // The claim was asked for and the recorder no longer reports it as requested, so the claim
        // is done and the window is closed.
        if (mClaimAsked && !app.mClaimRecorder->IsClaimRequested()) {
            Close(*platform);
            return;
        }
        Board* board = app.mBoard;
        // The claim is asked for only once, and only after any held press has been released, so no
        // button-up is left hanging behind the request.
        if (board != nullptr && board->mState == Board::STATE_GAME_OVER_SUMMARY && !mClaimAsked && !mReleasePending) {
            app.mClaimRecorder->RequestClaim();
            mClaimAsked = true;
            return;
        }
        // Giving up closes the window like a finish does, and PlayFinishedGame then returns
        // nothing because the outcome is not finished.
        if (loopMs >= mScript.mGiveUpAt) {
            Close(*platform);
            return;
        }
        // While a claim is pending, neither the menus nor the board are touched.
        if (loopMs < mNextAction || mClaimAsked)
            return;
        mNextAction = loopMs + kMenuActionEvery;
        // Releases the earlier press at the same spot, because mX and mY still hold it.
        if (mReleasePending) {
            mReleasePending = false;
            platform->PushEvent({WindowEventKind::LeftUp, 0, mX, mY});
            return;
        }
        // Waits while any dialog is open and sends no clicks to what lies under it.
        if (app.GetDialogCount() > 0)
            return;
        if (app.mTitleScreen != nullptr) {
            if (app.mTitleScreen->mReady)
                ClickWidget(*platform, app.mTitleScreen->mPlayLink.get(), loopMs);
            return;
        }
        // Widgets are chosen in this order: mode, then the daily button, then skill, then start.
        // mSkill counts from 1, so skill 3 clicks mSkillButtons[2]. A daily script waits until the
        // daily button is shown and never sets the skill.
        if (GameSelector* selector = app.mGameSelector) {
            if (selector->mOpening)
                return;
            if (selector->mGameType != mScript.mMode)
                ClickWidget(*platform, selector->mTypeButtons[size_t(mScript.mMode)].get(), loopMs);
            else if (mScript.mDaily && selector->mDailyShown)
                ClickWidget(*platform, selector->mDailyButton.get(), loopMs);
            else if (mScript.mDaily)
                return;
            else if (selector->mSkill != mScript.mSkill)
                ClickWidget(*platform, selector->mSkillButtons[size_t(mScript.mSkill - 1)].get(), loopMs);
            else
                ClickWidget(*platform, selector->mStartButton.get(), loopMs);
            return;
        }
        if (app.mHelpWidget != nullptr) {
            ClickWidget(*platform, app.mHelpWidget->mStartLink.get(), loopMs);
            return;
        }
        // A paused board takes no clicks.
        if (board == nullptr || board->mPauseCount != 0)
            return;
        Widget* button = board->mClickHereButton;
        // The click-here button is clicked only while the widget manager holds it and it has a
        // width, which means it is on show.
        if (button != nullptr && app.mWidgetManager->HasWidget(button) && button->mWidth > 0) {
            ClickWidget(*platform, button, loopMs);
            return;
        }
        // With mClickEvery at 0 the board is never clicked, so the run can only end at mGiveUpAt.
        if (mScript.mClickEvery == 0)
            return;
        // When a group gets clicked, Click replaces this with the release delay, so this pacing
        // holds only when no group qualifies.
        mNextAction = loopMs + mScript.mClickEvery;
        ClickBiggestGroup(*platform, *board, loopMs);
    }

private:
    /// Closing the window over a finished game offers its top score first; the run is already claimed, so the
    /// question is answered CANCEL and the program goes on to end.
    void DeclineTheName(WinMintoryApp& app, HeadlessPlatform& platform, uint32_t loopMs) {
        // Keeps the same pacing and release step as the main loop, so a press on No is released
        // before anything else happens.
        if (loopMs < mNextAction)
            return;
        mNextAction = loopMs + kMenuActionEvery;
        if (mReleasePending) {
            mReleasePending = false;
            platform.PushEvent({WindowEventKind::LeftUp, 0, mX, mY});
            return;
        }
        if (const Dialog* record = app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE))
            ClickWidget(platform, record->mNoButton, loopMs);
    }
    // mClosed is set first so that every later call only answers the dialog and never sends a
    // second close.
    void Close(HeadlessPlatform& platform) {
        mClosed = true;
        platform.PushEvent({WindowEventKind::Close, 0, 0, 0});
    }
    // The position is remembered so that the release lands on the same spot. The cursor is moved
    // over the window before the press, and the release waits kReleaseAfter ms.
    void Click(HeadlessPlatform& platform, int x, int y, uint32_t loopMs) {
        mX = x;
        mY = y;
        platform.SetCursorPosition(x, y);
        platform.SetCursorOverWindow(true);
        platform.PushEvent({WindowEventKind::MouseMove, 0, x, y});
        platform.PushEvent({WindowEventKind::LeftDown, 1, x, y});
        mReleasePending = true;
        mNextAction = loopMs + kReleaseAfter;
    }
    // Clicks the centre: a widget at x 100 with width 50 gets x 125.
    void ClickWidget(HeadlessPlatform& platform, const Widget* widget, uint32_t loopMs) {
        Click(platform, widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2, loopMs);
    }
    // Picks the largest group of at least mMinGroup among the non-special pieces. On a tie, the
    // first one found in row order is kept. The click goes 14 pixels into the piece from its
    // corner.
    void ClickBiggestGroup(HeadlessPlatform& platform, const Board& board, uint32_t loopMs) {
        const Piece* best = nullptr;
        for (const auto& row : board.mGrid)
            for (const auto& piece : row)
                if (piece && !piece->mSpecial && piece->mGroupSize >= board.mMinGroup &&
                    (best == nullptr || piece->mGroupSize > best->mGroupSize))
                    best = piece.get();
        if (best != nullptr)
            Click(platform, board.mX + int(best->mX) + 14, board.mY + int(best->mY) + 14, loopMs);
    }

    GameScript mScript;
    // The earliest loop time of the next step; a step is taken only once loopMs reaches it.
    uint32_t mNextAction = 0;
    // A press has been sent and its release has not.
    bool mReleasePending = false;
    // Set once RequestClaim has been called; it blocks all further play.
    bool mClaimAsked = false;
    bool mClosed = false;
    int mX = 0;
    int mY = 0;
};

} // namespace

// Returns the claim only when its outcome is finished. An empty claim from the session is passed
// through unchanged.
std::optional<ClaimRecorder::Claim> PlayFinishedGame(const GameScript& script, bool outcomeOnly) {
    Player player(script);
    auto claim = ReplaySession::PlayForClaim(
        LUMO_GAME_DIR, [&player](WinMintoryApp& app, uint32_t loopMs) { player(app, loopMs); }, script.mSeed,
        outcomeOnly, script.mClock);
    if (claim && !claim->mOutcome.mFinished)
        return std::nullopt;
    return claim;
}

} // namespace Scores::test
