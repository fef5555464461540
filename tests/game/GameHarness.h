// SPDX-License-Identifier: MIT
// Runs the whole game headless: real content from the build's program folder (linked into a temporary
// content folder), the player's folders in a temporary profile, input as window messages, time from the
// virtual clock.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "GoldenFrame.h"
#include "base/KeyCodes.h"
#include "game/Board.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/HighScoreTable.h"
#include "game/LockableButton.h"
#include "game/StartButton.h"
#include "game/TitleScreen.h"
#include "game/WinMintoryApp.h"
#include "platform/Files.h"
#include "platform/TemporaryProfile.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Lumo::test {

/// Sets an environment variable for the life of the object, then restores what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        if (const char* old = std::getenv(name))
            mOld = old;
        mHadOld = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (mHadOld)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::string mOld;
    bool mHadOld = false;
};

/// The game tests' profile: fresh data, config and cache folders (a TemporaryProfile), and a content folder of
/// its own ("run", with the game's content folders linked in) that is also the test's working folder, so that a
/// test may change the content or look beside the program by relative names. A GameRun made while one lives
/// runs on it.
class GameFolder {
public:
    GameFolder() : mTemporary(WinMintoryApp::kFolderName, ""), mRoot(mTemporary.GetRoot()) {
        mProfile = Profile::InFolder(mRoot, WinMintoryApp::kFolderName, mRoot + "/run");
        std::filesystem::create_directories(mRoot + "/run");
        for (const char* folder : {"images", "data", "sounds", "music"})
            std::filesystem::create_directory_symlink(std::string(LUMO_GAME_DIR) + "/" + folder,
                                                      mRoot + "/run/" + folder);
        mOldDir = std::filesystem::current_path().string();
        std::filesystem::current_path(mRoot + "/run");
        mOuter = sCurrent;
        sCurrent = this;
    }
    ~GameFolder() {
        sCurrent = mOuter;
        std::filesystem::current_path(mOldDir);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    /// The profile of the innermost GameFolder alive; without one, a profile that keeps nothing.
    static const Profile& Current() {
        static const Profile kKeepsNothing;
        return sCurrent != nullptr ? sCurrent->mProfile : kKeepsNothing;
    }
    const Profile& GetProfile() const { return mProfile; }
    /// The game's data folder (the saved game, high scores).
    std::string DataFolder() const { return mProfile.GetDataFolder(); }
    /// Writes local score tables whose mode tables no game here reaches (so no name is asked at a game's
    /// end), dated today by calendar's date; returns the file's bytes, empty when it could not be written.
    std::vector<uint8_t> WriteUnreachableScores(int mode, Platform& calendar) const {
        int year = 0;
        int day = 0;
        calendar.GetLocalDate(year, day);
        HighScoreTable table;
        for (int place = 0; place < HighScoreTable::kNumEntries; ++place)
            table.Record(mode, "zed", 9000000 - place);
        const std::vector<uint8_t> bytes = table.Write(HighScoreTable::DayNumber(year, day));
        std::filesystem::create_directories(DataFolder());
        if (!WriteFileAtomically(DataFolder() + "/" + HighScoreTable::kFileName, bytes.data(), bytes.size()))
            return {};
        return bytes;
    }

private:
    TemporaryProfile mTemporary;

public:
    const std::string mRoot;

private:
    Profile mProfile;
    std::string mOldDir;
    GameFolder* mOuter = nullptr;
    static inline GameFolder* sCurrent = nullptr;
};

/// One run of the program: Init, the loading work, and the main loop's passes on demand.
class GameRun {
public:
    /// A run on profile (by default the innermost GameFolder's).
    explicit GameRun(const Profile& profile = GameFolder::Current()) {
        auto owned = std::make_unique<HeadlessPlatform>();
        mPlatform = owned.get();
        mApp = std::make_unique<WinMintoryApp>(std::move(owned), profile);
    }
    ~GameRun() { End(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Init, then the loading thread's work (done here, so the run is deterministic), then the loop
    /// until the loading completion has been handled. The question about updates that a fresh start
    /// asks is answered no with its button, as a player would. loadingMs: how long the loop runs before
    /// it hears that the loading thread finished, as on a machine where loading takes a while.
    bool Start(uint32_t loadingMs = 0) {
        if (!StartWithQuestions(loadingMs))
            return false;
        DeclineUpdates();
        return !mApp->mShutdown;
    }
    /// Start, leaving any question of the start open.
    bool StartWithQuestions(uint32_t loadingMs = 0) {
        mApp->Init();
        if (mApp->mShutdown)
            return false;
        mApp->mLoadingThreadStarted = true;
        mApp->LoadingThreadProc();
        mApp->mLastUpdateTime = mPlatform->TickCount();
        Run(loadingMs);
        mApp->mLoadingThreadCompleted = true;
        Run(50);
        return !mApp->mShutdown;
    }

    /// One pass of the main loop, as Start does it: window messages (through the input journal when the run
    /// is recorded), then the due updates and a draw.
    void Pass() {
        if (mStallEvery != 0 && ++mPasses % mStallEvery == 0)
            mPlatform->AdvanceClock(mStallMs);
        WindowEvent event;
        while (!mApp->mShutdown && mApp->NextWindowEvent(event))
            mApp->HandleWindowEvent(event);
        mApp->ProcessDeferredMessages();
        if (!mApp->mShutdown)
            mApp->Process(true);
    }
    /// Passes until ms of virtual time went by (or the program shut down).
    void Run(uint32_t ms) {
        const uint32_t end = mPlatform->TickCount() + ms;
        while (!mApp->mShutdown && int32_t(mPlatform->TickCount() - end) < 0)
            Pass();
    }
    /// A left click at (x, y) through the window messages.
    void Click(int x, int y) {
        mPlatform->SetCursorPosition(x, y);
        mPlatform->PushEvent({WindowEventKind::MouseMove, 0, x, y});
        mPlatform->PushEvent({WindowEventKind::LeftDown, 1, x, y});
        Pass();
        mPlatform->PushEvent({WindowEventKind::LeftUp, 0, x, y});
        Pass();
    }
    /// Presses and releases a key as the keyboard sends it (Enter and Esc also as characters), then one
    /// pass of the loop.
    void PressKey(int key) {
        mPlatform->PushEvent({WindowEventKind::KeyDown, uint32_t(key), 0, 0});
        if (key == Key::RETURN || key == Key::ESCAPE)
            mPlatform->PushEvent({WindowEventKind::Char, uint32_t(key), 0, 0});
        mPlatform->PushEvent({WindowEventKind::KeyUp, uint32_t(key), 0, 0});
        Pass();
    }
    /// Answers an open question about updates with its NO button.
    void DeclineUpdates() {
        if (Dialog* updates = mApp->GetDialog(WinMintoryApp::DIALOG_UPDATES); updates && updates->mNoButton)
            ClickWidget(updates->mNoButton);
    }
    /// Clicks the centre of a widget.
    void ClickWidget(Widget* widget) { Click(widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2); }
    /// Clicks a side button (WinMintoryApp::SIDE_NEW_GAME, SIDE_OPTIONS or SIDE_QUIT); a failure of the test
    /// when the buttons are not there yet.
    void ClickSideButton(int id) {
        for (ButtonWidget* button : mApp->mSideButtons)
            if (button->mId == id) {
                ClickWidget(button);
                return;
            }
        ADD_FAILURE() << "no side button " << id;
    }

    /// Passes until cond holds or maxMs of virtual time went by; whether it holds.
    template <class Cond>
    bool RunUntil(Cond cond, uint32_t maxMs) {
        const uint32_t end = mPlatform->TickCount() + maxMs;
        while (!mApp->mShutdown && !cond() && int32_t(mPlatform->TickCount() - end) < 0)
            Pass();
        return cond();
    }

    /// From the title screen: waits for the play link and clicks it; true once the selector shows.
    bool ClickPlayLink() {
        TitleScreen* title = mApp->mTitleScreen;
        if (title == nullptr || !RunUntil([&] { return title->mReady; }, 5000))
            return false;
        // A first run may ask about updates first: the player says no.
        Pass();
        DeclineUpdates();
        ClickWidget(title->mPlayLink.get());
        return mApp->mGameSelector != nullptr;
    }

    /// On the selector: clicks the game type and the skill (when not chosen already), then the start
    /// button; true once the selector let go (help page or board).
    bool ChooseGame(int gameType, int skill) {
        GameSelector* selector = mApp->mGameSelector;
        if (selector == nullptr || !RunUntil([&] { return !selector->mOpening; }, 3000))
            return false;
        if (selector->mGameType != gameType)
            ClickWidget(selector->mTypeButtons[size_t(gameType)].get());
        if (selector->mSkill != skill)
            ClickWidget(selector->mSkillButtons[size_t(skill - 1)].get());
        ClickWidget(selector->mStartButton.get());
        return mApp->mHelpWidget != nullptr || mApp->mBoard != nullptr;
    }

    /// On the help page: clicks its start link; true when a board exists afterwards.
    bool ClickHelpStart() {
        HelpWidget* help = mApp->mHelpWidget;
        if (help == nullptr)
            return false;
        ClickWidget(help->mStartLink.get());
        return mApp->mBoard != nullptr;
    }

    /// From program start to a board of that mode and skill, as a player gets there: the title's
    /// play link, the selector, and the help page when it shows.
    bool ToBoard(int gameType = 0, int skill = 1) {
        if (mApp->mTitleScreen != nullptr && !ClickPlayLink())
            return false;
        if (!ChooseGame(gameType, skill))
            return false;
        if (mApp->mHelpWidget != nullptr && !ClickHelpStart())
            return false;
        return mApp->mBoard != nullptr;
    }

    /// Clicks the biggest collectable group of the board; false when there is none.
    bool ClickBiggestGroup() {
        Board* board = mApp->mBoard;
        if (board == nullptr)
            return false;
        const Piece* best = nullptr;
        for (const auto& row : board->mGrid)
            for (const auto& p : row)
                if (p && !p->mSpecial && p->mGroupSize >= board->mMinGroup && p->mY >= 4 &&
                    (best == nullptr || p->mGroupSize > best->mGroupSize))
                    best = p.get();
        if (best == nullptr)
            return false;
        Click(board->mX + int(best->mX) + 14, board->mY + int(best->mY) + 14);
        return true;
    }

    /// Plays (a click every clickEvery ms) until done says stop or maxMs of virtual time passed.
    template <class Done>
    bool PlayUntil(Done done, uint32_t maxMs, uint32_t clickEvery = 150) {
        const uint32_t end = mPlatform->TickCount() + maxMs;
        while (!mApp->mShutdown && int32_t(mPlatform->TickCount() - end) < 0) {
            if (done())
                return true;
            Board* board = mApp->mBoard;
            if (board != nullptr && board->mState == Board::STATE_PLAYING && board->mPauseCount == 0)
                ClickBiggestGroup();
            Run(clickEvery);
        }
        return done();
    }

    /// Plays the board to its game-over summary, pressing on at each level's summary; false when it did not
    /// come within maxMs.
    bool PlayToGameOver(uint32_t maxMs = 1800000) {
        const auto summaryButtonShown = [&] {
            Widget* button = mApp->mBoard->mClickHereButton;
            return button != nullptr && button->mWidth > 0 && mApp->mWidgetManager->HasWidget(button);
        };
        return PlayUntil(
            [&] {
                if (mApp->mBoard->mState == Board::STATE_LEVEL_SUMMARY && summaryButtonShown())
                    ClickWidget(mApp->mBoard->mClickHereButton);
                return mApp->mBoard->mState == Board::STATE_GAME_OVER_SUMMARY;
            },
            maxMs);
    }

    /// Whether the last presented frame is the scene's golden frame (see GoldenFrame.h).
    ::testing::AssertionResult MatchesGolden(const std::string& scene) const {
        return GoldenFrame::Check(scene, mPlatform->GetLastFrameWidth(), mPlatform->GetLastFrameHeight(),
                                  mPlatform->GetLastFrame());
    }

    /// Shutdown and the destructor, as the program's entry ends.
    void End() {
        if (!mApp)
            return;
        mApp->Shutdown();
        mApp.reset();
    }

    HeadlessPlatform* mPlatform = nullptr;
    std::unique_ptr<WinMintoryApp> mApp;
    /// A machine that stalls: before every mStallEvery-th pass (0: never) the clock jumps by mStallMs, as
    /// when another program had the processor, so the loop catches up several updates in that pass.
    uint32_t mStallEvery = 0;
    uint32_t mStallMs = 0;

private:
    uint32_t mPasses = 0;
};

} // namespace Lumo::test
