// SPDX-License-Identifier: MIT
// The online tables from program start, by window events only: with a score server (the real service,
// started here on loopback) a finished game is submitted, the server replays it and verifies it, and the
// Scores dialog shows it in today's online table.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "GameHarness.h"
#include "ServiceProcess.h"
#include "StoreFixture.h"
#include "game/Board.h"
#include "game/ClaimRecorder.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/HighScoreDialog.h"
#include "game/HighScoreWidget.h"
#include "game/LockableButton.h"
#include "game/OnlineTables.h"
#include "game/OptionsDialog.h"
#include "game/Piece.h"
#include "game/RecordScoreDialog.h"
#include "game/ScoreSubmission.h"
#include "game/StartButton.h"
#include "game/TitleScreen.h"
#include "platform/SettingsStore.h"
#include "widgets/DialogButton.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Lumo::test {
namespace {

/// A player in the program's own main loop (the journal the loop takes its window events through, in
/// front of the game's claim recorder): from the title to a finished Action game, the name, Submit, and,
/// once the server has answered, the Scores dialog with its online tables. Waiting for the server, which
/// works in real time, each pass sleeps a little.
class Player : public InputJournal {
public:
    /// clickEvery: loop ms between clicks on the board's biggest group (0: the board is never touched).
    Player(WinMintoryApp& app, HeadlessPlatform& platform, uint32_t clickEvery)
        : mApp(app), mPlatform(platform), mClickEvery(clickEvery) {}

    bool NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) override {
        if (loopMs != mLastLoopMs) {
            mLastLoopMs = loopMs;
            Step(loopMs);
        }
        return mApp.mClaimRecorder->NextEvent(platform, loopMs, event);
    }
    bool PointerOverWindow(Platform& platform, int& x, int& y) override {
        return mApp.mClaimRecorder->PointerOverWindow(platform, x, y);
    }
    void LoopEnded(uint32_t loopMs) override { mApp.mClaimRecorder->LoopEnded(loopMs); }
    bool TakeLoadingDone(uint32_t loopMs) override { return mApp.mClaimRecorder->TakeLoadingDone(loopMs); }

    int mScore = 0;
    std::string mSubmitLabel;
    bool mSubmitDisabled = true;
    bool mTablesShown = false;
    std::vector<OnlineTables::Entry> mActionTable;
    bool mStrategyEmpty = false;
    bool mHelpShown = false;
    bool mNameAsked = false;

private:
    void Step(uint32_t loopMs) {
        if (mDone || loopMs < mNextAction)
            return;
        mNextAction = loopMs + kActionEvery;
        if (mReleasePending) {
            mReleasePending = false;
            mPlatform.PushEvent({WindowEventKind::LeftUp, 0, mX, mY});
            return;
        }
        if (loopMs > kGiveUpAt) {
            Close();
            return;
        }
        Board* board = mApp.mBoard;
        if (auto* scores = dynamic_cast<HighScoreDialog*>(mApp.GetDialog(WinMintoryApp::DIALOG_HIGH_SCORES))) {
            if (scores->mOnlineTables != nullptr && scores->mOnlineTables->GetStage() == OnlineTables::Stage::Loading) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                mNextAction = loopMs;
                return;
            }
            mTablesShown = scores->mOnlineTables != nullptr;
            if (mTablesShown) {
                mActionTable = scores->mOnlineTables->GetEntries(Board::ACTION);
                mStrategyEmpty = scores->mOnlineTables->GetEntries(Board::STRATEGY).empty();
            }
            Close();
            return;
        }
        if (auto* options = dynamic_cast<OptionsDialog*>(mApp.GetDialog(WinMintoryApp::DIALOG_OPTIONS))) {
            ClickWidget(options->mScoresButton, loopMs);
            return;
        }
        if (mApp.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE) != nullptr) {
            mNameAsked = true;
            Type("Tess");
            return;
        }
        if (mApp.GetDialogCount() > 0)
            return;
        if (mApp.mTitleScreen != nullptr) {
            if (mApp.mTitleScreen->mReady)
                ClickWidget(mApp.mTitleScreen->mPlayLink.get(), loopMs);
            return;
        }
        if (GameSelector* selector = mApp.mGameSelector) {
            if (selector->mOpening)
                return;
            if (selector->mGameType != Board::ACTION)
                ClickWidget(selector->mTypeButtons[Board::ACTION].get(), loopMs);
            else if (selector->mSkill != kSkill)
                ClickWidget(selector->mSkillButtons[kSkill - 1].get(), loopMs);
            else
                ClickWidget(selector->mStartButton.get(), loopMs);
            return;
        }
        if (mApp.mHelpWidget != nullptr) {
            mHelpShown = true;
            ClickWidget(mApp.mHelpWidget->mStartLink.get(), loopMs);
            return;
        }
        if (board == nullptr || board->mPauseCount != 0)
            return;
        if (board->mState == Board::STATE_GAME_OVER_SUMMARY) {
            AfterTheGame(*board, loopMs);
            return;
        }
        Widget* button = board->mClickHereButton;
        if (button != nullptr && mApp.mWidgetManager->HasWidget(button) && button->mWidth > 0) {
            ClickWidget(button, loopMs);
            return;
        }
        if (mClickEvery == 0)
            return;
        mNextAction = loopMs + mClickEvery;
        ClickBiggestGroup(*board, loopMs);
    }

    void AfterTheGame(Board& board, uint32_t loopMs) {
        HighScoreWidget* widget = board.mHighScoreWidget;
        // The name dialog comes 280 updates into the game over; the submit button once the table slid in.
        if (widget == nullptr || !widget->mScoreChecked || widget->mSubmitButton->mWidth == 0 || mAnsweredAt != 0)
            return;
        DialogButton* submit = widget->mSubmitButton;
        if (!mSubmitted) {
            mScore = board.mScore;
            mSubmitted = true;
            ClickWidget(submit, loopMs);
            return;
        }
        if (submit->mLabel == ScoreSubmission::kSendingText) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            mNextAction = loopMs;
            return;
        }
        mSubmitLabel = submit->mLabel;
        mSubmitDisabled = submit->mDisabled;
        mAnsweredAt = loopMs;
        // The "OPTIONS" side button, then its Scores button.
        ClickWidget(mApp.mSideButtons[WinMintoryApp::SIDE_OPTIONS], loopMs);
    }

    void Type(const std::string& text) {
        constexpr uint32_t kShift = Key::SHIFT;
        constexpr uint32_t kEnter = Key::RETURN;
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            const uint32_t key = upper ? uint32_t(c) : uint32_t(c - 32);
            if (upper)
                mPlatform.PushEvent({WindowEventKind::KeyDown, kShift, 0, 0});
            mPlatform.PushEvent({WindowEventKind::KeyDown, key, 0, 0});
            mPlatform.PushEvent({WindowEventKind::Char, uint32_t(uint8_t(c)), 0, 0});
            mPlatform.PushEvent({WindowEventKind::KeyUp, key, 0, 0});
            if (upper)
                mPlatform.PushEvent({WindowEventKind::KeyUp, kShift, 0, 0});
        }
        mPlatform.PushEvent({WindowEventKind::KeyDown, kEnter, 0, 0});
        mPlatform.PushEvent({WindowEventKind::Char, kEnter, 0, 0});
        mPlatform.PushEvent({WindowEventKind::KeyUp, kEnter, 0, 0});
    }
    void Close() {
        mDone = true;
        mPlatform.PushEvent({WindowEventKind::Close, 0, 0, 0});
    }
    void Click(int x, int y, uint32_t loopMs) {
        mX = x;
        mY = y;
        mPlatform.SetCursorPosition(x, y);
        mPlatform.SetCursorOverWindow(true);
        mPlatform.PushEvent({WindowEventKind::MouseMove, 0, x, y});
        mPlatform.PushEvent({WindowEventKind::LeftDown, 1, x, y});
        mReleasePending = true;
        mNextAction = loopMs + kReleaseAfter;
    }
    void ClickWidget(const Widget* widget, uint32_t loopMs) {
        Click(widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2, loopMs);
    }
    void ClickBiggestGroup(const Board& board, uint32_t loopMs) {
        const Piece* best = nullptr;
        for (const auto& row : board.mGrid)
            for (const auto& piece : row)
                if (piece && !piece->mSpecial && piece->mGroupSize >= board.mMinGroup &&
                    (best == nullptr || piece->mGroupSize > best->mGroupSize))
                    best = piece.get();
        if (best != nullptr)
            Click(board.mX + int(best->mX) + 14, board.mY + int(best->mY) + 14, loopMs);
    }

    static constexpr int kSkill = 3;
    static constexpr uint32_t kActionEvery = 300;
    static constexpr uint32_t kReleaseAfter = 40;
    static constexpr uint32_t kGiveUpAt = 1200000;

    WinMintoryApp& mApp;
    HeadlessPlatform& mPlatform;
    uint32_t mClickEvery;
    uint32_t mLastLoopMs = UINT32_MAX;
    uint32_t mNextAction = 0;
    uint32_t mAnsweredAt = 0;
    bool mReleasePending = false;
    bool mSubmitted = false;
    bool mDone = false;
    int mX = 0;
    int mY = 0;
};

/// The calendar time the runs begin at.
constexpr int64_t kRunClock = 1767225600;

/// The program from its start with the score server at url, played by Player to its end; the settings file
/// holds the server and dwords.
void PlayWithServer(const std::string& url, uint32_t clickEvery, std::unique_ptr<Player>& player,
                    std::unique_ptr<WinMintoryApp>& app, const std::map<std::string, uint32_t>& dwords = {}) {
    {
        SettingsStore settings(
            SettingsStore::FileForKey(GameFolder::Current().GetConfigFolder(), "SOFTWARE\\Quillon\\Mintory"));
        settings.WriteString("ScoreServer", url);
        for (const auto& [name, value] : dwords)
            settings.WriteDword(name, value);
        ASSERT_TRUE(settings.Save());
    }
    auto platform = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform& headless = *platform;
    headless.SetWallClock(kRunClock);
    app = std::make_unique<WinMintoryApp>(std::move(platform), GameFolder::Current());
    app->Init();
    ASSERT_NE(app->mClaimRecorder, nullptr) << "a score server records the run";
    player = std::make_unique<Player>(*app, headless, clickEvery);
    app->SetInputJournal(player.get());
    app->Start();
    app->Shutdown();
}

// The server plays the run without a score server of its own, so its submit button is out of sight there:
// the run it gets must end before the click that sent it, or the click starts a new game on the server.
TEST(OnlineScoresEndToEnd, AFinishedGameIsSentVerifiedAndShownInTheOnlineTable) {
    Scores::test::SqliteService service({"--workers", "1", "--cpu-budget", "120"});
    ASSERT_TRUE(service.mProcess.IsUp());
    GameFolder folder;
    std::unique_ptr<Player> player;
    std::unique_ptr<WinMintoryApp> app;
    PlayWithServer(service.Url(), 3000, player, app);
    ASSERT_NE(player, nullptr);
    ASSERT_GT(player->mScore, 0);
    EXPECT_EQ(player->mSubmitLabel, "Verified - #1 today");
    EXPECT_TRUE(player->mSubmitDisabled);
    ASSERT_TRUE(player->mTablesShown);
    ASSERT_EQ(player->mActionTable.size(), 1u);
    EXPECT_EQ(player->mActionTable[0].mName, "Tess");
    EXPECT_EQ(player->mActionTable[0].mScore, player->mScore);
    EXPECT_TRUE(player->mStrategyEmpty);
}

// A returning player: skill 3 and Action chosen last, the Action help page turned off, and local tables no game
// here reaches, so no name is asked. A replay from a fresh profile would show the help page and take the first
// clicks there; the submitted run carries what it started from.
TEST(OnlineScoresEndToEnd, AReturningPlayersGameIsVerifiedFromWhatItsRunStartedWith) {
    Scores::test::SqliteService service({"--workers", "1", "--cpu-budget", "120"});
    ASSERT_TRUE(service.mProcess.IsUp());
    GameFolder folder;
    HeadlessPlatform calendar;
    calendar.SetWallClock(kRunClock);
    ASSERT_FALSE(folder.WriteUnreachableScores(Board::ACTION, calendar).empty());
    std::unique_ptr<Player> player;
    std::unique_ptr<WinMintoryApp> app;
    PlayWithServer(service.Url(), 3000, player, app,
                   {{"GameType", Board::ACTION}, {"SkillLevel", 3}, {"DontShowHelp0", 1}});
    ASSERT_NE(player, nullptr);
    ASSERT_GT(player->mScore, 0);
    EXPECT_FALSE(player->mHelpShown);
    EXPECT_FALSE(player->mNameAsked);
    EXPECT_EQ(player->mSubmitLabel, "Verified - #1 today");
    ASSERT_EQ(player->mActionTable.size(), 1u);
    EXPECT_EQ(player->mActionTable[0].mScore, player->mScore);
}

TEST(OnlineScoresEndToEnd, WithoutAServerSubmitStaysGreyedAndNothingIsRecorded) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.mApp->mClaimRecorder, nullptr);
    EXPECT_EQ(run.mApp->mScoreServer, "");
}

TEST(OnlineScoresEndToEnd, AServerThatIsDownIsSaidSoAndMayBeAskedAgain) {
    // A port nothing listens on: the service was started and stopped.
    int port = 0;
    {
        Scores::test::TempFolder serverFolder;
        Scores::test::ServiceProcess service(serverFolder.Path() + "/port",
                                             {"--db", "sqlite:" + serverFolder.Path() + "/runs.db", "--workers", "0"});
        ASSERT_TRUE(service.IsUp());
        port = service.Port();
    }
    GameFolder folder;
    std::unique_ptr<Player> player;
    std::unique_ptr<WinMintoryApp> app;
    // The board untouched: the coins reach the top soon.
    PlayWithServer("http://127.0.0.1:" + std::to_string(port) + "/", 0, player, app);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->mSubmitLabel, ScoreSubmission::kUnreachableText);
    EXPECT_FALSE(player->mSubmitDisabled);
    // The Scores dialog says so too.
    EXPECT_TRUE(player->mTablesShown);
    EXPECT_TRUE(player->mActionTable.empty());
}

} // namespace
} // namespace Lumo::test
