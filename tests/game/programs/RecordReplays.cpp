// SPDX-License-Identifier: MIT
// Records the replay fixtures: for each mode a scripted player starts the program, goes through the title,
// the selector and the help page with the mouse, plays for a while by clicking the biggest group and the
// button that leads on from a finished level, then closes the window. The input goes through the platform and is
// written by the program's own recorder; the recorded run's final state goes beside it (<mode>.expected), where every
// replay of it must end.
//     mintory_record_replays CONTENT_FOLDER OUTPUT_FOLDER
#include <cstdio>
#include <memory>
#include <string>

#include "game/Board.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/LockableButton.h"
#include "game/Piece.h"
#include "game/ReplaySession.h"
#include "game/StartButton.h"
#include "game/TitleScreen.h"
#include "game/WinMintoryApp.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace {

using namespace Lumo;

/// The seed of every fixture's generator: fixed, so that a re-recording after a rule change starts from
/// the same boards.
constexpr uint32_t kFixtureSeed = 20261213;
/// Loop time between the player's actions, and between a button's press and its release.
constexpr uint32_t kActionEvery = 300;
constexpr uint32_t kReleaseAfter = 40;
/// How long the player plays once the board is there, and the longest the whole run may take.
constexpr uint32_t kPlayFor = 20000;
constexpr uint32_t kGiveUpAt = 120000;

class ScriptedPlayer {
public:
    ScriptedPlayer(int gameType, int skill) : mGameType(gameType), mSkill(skill) {}

    void operator()(WinMintoryApp& app, uint32_t loopMs) {
        auto* platform = static_cast<HeadlessPlatform*>(app.GetPlatform());
        if (loopMs < mNextAction)
            return;
        mNextAction = loopMs + kActionEvery;
        if (mReleasePending) {
            mReleasePending = false;
            platform->PushEvent({WindowEventKind::LeftUp, 0, mX, mY});
            return;
        }
        if (mClosed) {
            // Closing over a finished game offers its top score first; nobody is there to type a name.
            if (const Dialog* record = app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE))
                ClickWidget(*platform, record->mNoButton, loopMs);
            return;
        }
        if (app.mBoard != nullptr && mBoardSince == 0)
            mBoardSince = loopMs;
        const bool played = mBoardSince != 0 && loopMs - mBoardSince >= kPlayFor;
        const bool stuck = app.mBoard != nullptr && (app.mBoard->mState == Board::STATE_GAME_OVER ||
                                                     app.mBoard->mState == Board::STATE_GAME_OVER_SUMMARY);
        if (played || stuck || loopMs >= kGiveUpAt) {
            mClosed = true;
            platform->PushEvent({WindowEventKind::Close, 0, 0, 0});
            return;
        }
        if (app.GetDialogCount() > 0)
            return;
        if (app.mTitleScreen != nullptr) {
            if (app.mTitleScreen->mReady)
                ClickWidget(*platform, app.mTitleScreen->mPlayLink.get(), loopMs);
            return;
        }
        if (GameSelector* selector = app.mGameSelector) {
            if (selector->mOpening)
                return;
            if (selector->mGameType != mGameType)
                ClickWidget(*platform, selector->mTypeButtons[size_t(mGameType)].get(), loopMs);
            else if (selector->mSkill != mSkill)
                ClickWidget(*platform, selector->mSkillButtons[size_t(mSkill - 1)].get(), loopMs);
            else
                ClickWidget(*platform, selector->mStartButton.get(), loopMs);
            return;
        }
        if (app.mHelpWidget != nullptr) {
            ClickWidget(*platform, app.mHelpWidget->mStartLink.get(), loopMs);
            return;
        }
        if (app.mBoard == nullptr || app.mBoard->mPauseCount != 0)
            return;
        // A finished level's button leads on to the next one.
        Widget* button = app.mBoard->mClickHereButton;
        if (button != nullptr && app.mWidgetManager->HasWidget(button) && button->mWidth > 0)
            ClickWidget(*platform, button, loopMs);
        else
            ClickBiggestGroup(*platform, *app.mBoard, loopMs);
    }

private:
    void Click(HeadlessPlatform& platform, int x, int y, uint32_t loopMs) {
        mX = x;
        mY = y;
        // The loop asks the platform where the pointer is, as it would ask the desktop.
        platform.SetCursorPosition(x, y);
        platform.SetCursorOverWindow(true);
        platform.PushEvent({WindowEventKind::MouseMove, 0, x, y});
        platform.PushEvent({WindowEventKind::LeftDown, 1, x, y});
        mReleasePending = true;
        mNextAction = loopMs + kReleaseAfter;
    }
    void ClickWidget(HeadlessPlatform& platform, const Widget* widget, uint32_t loopMs) {
        Click(platform, widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2, loopMs);
    }
    void ClickBiggestGroup(HeadlessPlatform& platform, const Board& board, uint32_t loopMs) {
        const Piece* best = nullptr;
        for (const auto& row : board.mGrid)
            for (const auto& piece : row)
                if (piece && !piece->mSpecial && piece->mGroupSize >= board.mMinGroup && piece->mY >= 4 &&
                    (best == nullptr || piece->mGroupSize > best->mGroupSize))
                    best = piece.get();
        if (best != nullptr)
            Click(platform, board.mX + int(best->mX) + 14, board.mY + int(best->mY) + 14, loopMs);
    }

    int mGameType;
    int mSkill;
    uint32_t mNextAction = 0;
    uint32_t mBoardSince = 0;
    bool mReleasePending = false;
    bool mClosed = false;
    int mX = 0;
    int mY = 0;
};

struct Fixture {
    const char* mName;
    int mGameType;
    int mSkill;
};
constexpr Fixture kFixtures[] = {
    {"action", Board::ACTION, 1},
    {"strategy", Board::STRATEGY, 2},
    {"puzzle", Board::PUZZLE, 3},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    for (const Fixture& fixture : kFixtures) {
        ScriptedPlayer player(fixture.mGameType, fixture.mSkill);
        const std::string path = std::string(argv[2]) + "/" + fixture.mName + ".replay";
        std::string report;
        const int exitCode = ReplaySession::Record(
            argv[1], std::make_unique<HeadlessPlatform>(), path, report,
            [&player](WinMintoryApp& app, uint32_t loopMs) { player(app, loopMs); }, kFixtureSeed);
        if (exitCode != 0) {
            std::fprintf(stderr, "%s: the recorded run ended with exit code %d\n", path.c_str(), exitCode);
            return 1;
        }
        // Every replay of the fixture must end where the recorded run itself ended.
        const std::string expected = std::string(argv[2]) + "/" + fixture.mName + ".expected";
        std::string whyNot;
        if (!WriteFileAtomically(expected, report.data(), report.size(), &whyNot)) {
            std::fprintf(stderr, "%s\n", whyNot.c_str());
            return 1;
        }
        std::printf("%s\n%s", path.c_str(), report.c_str());
    }
    return 0;
}
