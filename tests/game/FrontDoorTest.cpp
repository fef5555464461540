// SPDX-License-Identifier: MIT
// The way into a game, driven by window messages from program start: the title screen and its play
// link, the game selector, the help pages and the New Game side button back to the selector.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "game/GameIds.h"
#include "game/MrMoney.h"
#include "game/OverlayWidget.h"
#include "graphics/MemoryImage.h"
#include "sound/MusicInterface.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"

namespace Lumo::test {
namespace {

/// The New Game side button, answered yes when it asks; true once the selector is fully open.
bool NewGameToSelector(GameRun& run) {
    run.ClickSideButton(WinMintoryApp::SIDE_NEW_GAME);
    if (Dialog* ask = run.mApp->GetDialog(WinMintoryApp::DIALOG_NEW_GAME))
        run.ClickWidget(ask->mYesButton);
    WinMintoryApp& app = *run.mApp;
    return run.RunUntil([&] { return app.mGameSelector != nullptr && !app.mGameSelector->mOpening; }, 2000);
}

struct ModeAndSkill {
    int mType;
    int mSkill;
    int mMinGroup;
    double mMultiplier; ///< the level-0 score multiplier: 0.1 L + 0.5 (three times in Puzzle)
    const char* mTitle;
};

// L at level 0 is the skill's offset: Action and Strategy 0, 5, 9; Puzzle 0, 4, 7.
const ModeAndSkill kModes[] = {
    {0, 1, 3, 0.5, "^FFFF51^How to play Mintory: Action"},   {0, 2, 3, 1.0, "^FFFF51^How to play Mintory: Action"},
    {0, 3, 3, 1.4, "^FFFF51^How to play Mintory: Action"},   {1, 1, 3, 0.5, "^FFFF51^How to play Mintory: Strategy"},
    {1, 2, 3, 1.0, "^FFFF51^How to play Mintory: Strategy"}, {1, 3, 3, 1.4, "^FFFF51^How to play Mintory: Strategy"},
    {2, 1, 2, 1.5, "^FFFF51^How to play Mintory: Puzzle"},   {2, 2, 2, 2.7, "^FFFF51^How to play Mintory: Puzzle"},
    {2, 3, 2, 3.6, "^FFFF51^How to play Mintory: Puzzle"},
};

class FrontDoor : public ::testing::TestWithParam<ModeAndSkill> {};

TEST_P(FrontDoor, TitleSelectorHelpBoardAndBackToTheSelector) {
    const ModeAndSkill& c = GetParam();
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_NE(app.mTitleScreen, nullptr);
    EXPECT_TRUE(app.mSideButtons.empty());

    ASSERT_TRUE(run.ClickPlayLink());
    EXPECT_EQ(app.mTitleScreen, nullptr);
    EXPECT_EQ(app.mSideButtons.size(), 3u);
    ASSERT_NE(app.mMrMoney, nullptr);

    ASSERT_TRUE(run.ChooseGame(c.mType, c.mSkill));
    ASSERT_NE(app.mHelpWidget, nullptr);
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_STREQ(HelpWidget::TextsFor(app.mGameType).mTitle, c.mTitle);
    EXPECT_EQ(app.mHelpWidget->mStartLink->mLabel, "Click Here to Start Game!");
    EXPECT_TRUE(app.mHelpWidget->mDontShowLink->mVisible);

    ASSERT_TRUE(run.ClickHelpStart());
    Board& board = *app.mBoard;
    EXPECT_EQ(app.mHelpWidget, nullptr);
    EXPECT_EQ(board.GameType(), c.mType);
    EXPECT_EQ(board.Skill(), c.mSkill);
    EXPECT_EQ(board.mMinGroup, c.mMinGroup);
    EXPECT_NEAR(board.mScoreMultiplier, c.mMultiplier, 1e-9);
    EXPECT_TRUE(app.mHelpShownForGame); // the board's help bubbles may show
    run.Run(1500);
    EXPECT_EQ(app.mGameSelector, nullptr); // it slid away and is gone
    EXPECT_TRUE(app.mMusicInterface->IsPlaying(WinMintoryApp::SongFor(c.mType, 0)));

    // New Game during a game asks first; yes slides the selector in over the board.
    run.ClickSideButton(WinMintoryApp::SIDE_NEW_GAME);
    Dialog* ask = app.GetDialog(WinMintoryApp::DIALOG_NEW_GAME);
    ASSERT_NE(ask, nullptr);
    run.ClickWidget(ask->mYesButton);
    ASSERT_NE(app.mGameSelector, nullptr);
    EXPECT_TRUE(app.mGameSelector->mOpening);
    ASSERT_TRUE(run.RunUntil([&] { return !app.mGameSelector->mOpening; }, 2000));
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameSelector->mGameType, c.mType); // the last choice is kept
    EXPECT_EQ(app.mGameSelector->mSkill, c.mSkill);
    EXPECT_EQ(app.mWidgetManager->GetWidgetAt(178 + 154 * c.mType + 70, 150),
              static_cast<Widget*>(app.mGameSelector->mTypeButtons[size_t(c.mType)].get()));
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndSkill, FrontDoor, ::testing::ValuesIn(kModes));

TEST(FrontDoorTitle, SlideOffsetsAndGoldBarWidth) {
    // Coming down from above: (sin(a) - 1) * h; from below: (1 - sin(a)) * h; 0 at a quarter turn.
    EXPECT_EQ(TitleScreen::SlideOffset(0.0, 120, false), -120);
    EXPECT_EQ(TitleScreen::SlideOffset(0.0, 120, true), 120);
    EXPECT_EQ(TitleScreen::SlideOffset(std::asin(0.5), 120, false), -60);
    EXPECT_EQ(TitleScreen::SlideOffset(std::asin(0.75), 100, true), 25);
    EXPECT_EQ(TitleScreen::SlideOffset(1.570795, 100, true), 0);
    // (int)(318 p + 25): p 0.5 gives 184, p 0.1 gives 56 (56.8 truncated).
    EXPECT_EQ(TitleScreen::GoldBarWidth(0.5), 184);
    EXPECT_EQ(TitleScreen::GoldBarWidth(0.1), 56);
}

TEST(FrontDoorTitle, ASettledTitleRepaintsOnlyTheStripAndTheGlowsEveryEighthUpdate) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    TitleScreen* title = run.mApp->mTitleScreen;
    ASSERT_NE(title, nullptr);
    run.Run(4000); // in place, the flash over, the link showing
    ASSERT_TRUE(title->mReady);
    ASSERT_FALSE(run.mApp->mReduceMotion);
    WidgetManager& manager = *run.mApp->mWidgetManager;
    manager.DrawScreen();
    // The strip (40 wide, every other one 13 to the right) down the left edge; the eyes' glow (72 x 30) at
    // (122, 90) from the host picture's top, 480 - 310 = 170. The cigar tip, (26, 354, 24, 24), lies in the strip.
    const std::vector<Rect> glowStep = {Rect(0, 0, 53, 480), Rect(122, 260, 72, 30)};
    for (int i = 0; i < 16; ++i) {
        manager.UpdateFrame();
        const bool step = title->mUpdateCnt % 8 == 0;
        EXPECT_FALSE(title->mDirty) << "update " << title->mUpdateCnt;
        EXPECT_EQ(manager.mDirtyAreas.GetRects(), step ? glowStep : std::vector<Rect>{})
            << "update " << title->mUpdateCnt;
        manager.DrawScreen();
    }
}

TEST(FrontDoorTitle, PlayLinkOnlyAtExactlyOneAndLoadingFinished) {
    GameFolder folder;
    GameRun run;
    WinMintoryApp& app = *run.mApp;
    app.Init();
    ASSERT_FALSE(app.mShutdown);
    TitleScreen* title = app.mTitleScreen;
    ASSERT_NE(title, nullptr);
    // The loading thread's counters as it works: one task short, the link stays hidden however long
    // the title plays (the slides are long done after 4 s).
    app.mLoadingThreadStarted = true;
    app.mNumLoadingThreadTasks = WinMintoryApp::kLoadingTasks;
    app.mCompletedLoadingThreadTasks = WinMintoryApp::kLoadingTasks - 1;
    app.mLastUpdateTime = run.mPlatform->TickCount();
    run.Run(4000);
    EXPECT_NEAR(title->mProgress, 71.0 / 72.0, 1e-12);
    EXPECT_FALSE(title->mReady);
    EXPECT_FALSE(title->mPlayLink->mVisible);
    EXPECT_EQ(title->mBarOffset, 0);
    EXPECT_EQ(title->mLogoOffset, 0);
    // Every task counted but the thread not yet finished: still no link.
    app.mCompletedLoadingThreadTasks = WinMintoryApp::kLoadingTasks;
    run.Run(100);
    EXPECT_EQ(title->mProgress, 1.0);
    EXPECT_FALSE(title->mPlayLink->mVisible);
    // The real work, then the thread ends: the link shows within four ticks.
    app.mCompletedLoadingThreadTasks = 0;
    app.LoadingThreadProc();
    app.mLoadingThreadCompleted = true;
    run.Run(50);
    EXPECT_TRUE(title->mReady);
    EXPECT_TRUE(title->mPlayLink->mVisible);
    EXPECT_EQ(title->mPlayLink->mLabel, "CLICK HERE TO PLAY!");
    EXPECT_TRUE(run.ClickPlayLink());
}

TEST(FrontDoorTitle, SlidesStartWhereTheArtIsHidden) {
    GameFolder folder;
    GameRun run;
    WinMintoryApp& app = *run.mApp;
    app.Init();
    ASSERT_NE(app.mTitleScreen, nullptr);
    TitleScreen& title = *app.mTitleScreen;
    EXPECT_EQ(title.mLogoOffset, -app.GetGameImage(IMAGE_MINTORYLOGO)->GetHeight());
    EXPECT_EQ(title.mHostOffset, app.GetGameImage(IMAGE_MRMONEYBAGS)->GetHeight());
    EXPECT_EQ(title.mBarOffset, app.GetGameImage(IMAGE_BARANDLOGO)->GetHeight());
    EXPECT_EQ(title.mFlashLevel, 256);
    // The logo waits 24 ticks, the bar 49; the host starts at once.
    for (int tick = 0; tick < 24; ++tick)
        title.Update();
    EXPECT_EQ(title.mLogoAngle, 0.0);
    EXPECT_EQ(title.mBarAngle, 0.0);
    EXPECT_NEAR(title.mHostAngle, 24 * 0.02, 1e-9);
    title.Update();
    EXPECT_NEAR(title.mLogoAngle, 0.016, 1e-12);
    // From tick 180 every 8th tick lowers the flash by 16.
    while (title.mUpdateCnt < 184)
        title.Update();
    EXPECT_TRUE(title.mFlashBegun);
    EXPECT_EQ(title.mFlashLevel, 256 - 16);
}

TEST(FrontDoorTitle, FirstRunIsAnUndecodedCompressedSound) {
    GameFolder folder;
    std::filesystem::remove("sounds");
    std::filesystem::create_directory("sounds");
    WinMintoryApp app(std::make_unique<HeadlessPlatform>(), GameFolder::Current());
    EXPECT_FALSE(app.SoundsNeedUnpacking()); // nothing compressed, nothing to decode
    std::ofstream("sounds/buttonclick.au") << "x";
    std::ofstream("sounds/action.ogg") << "x";
    EXPECT_TRUE(app.SoundsNeedUnpacking());
    std::ofstream("sounds/cached_action.wav") << "x";
    EXPECT_FALSE(app.SoundsNeedUnpacking());
}

/// A program at the selector, reached through the play link.
class AtSelector : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder = std::make_unique<GameFolder>();
        mRun = std::make_unique<GameRun>();
        ASSERT_TRUE(mRun->Start());
        ASSERT_TRUE(mRun->ClickPlayLink());
    }
    WinMintoryApp& App() { return *mRun->mApp; }
    GameSelector& Selector() { return *mRun->mApp->mGameSelector; }

    std::unique_ptr<GameFolder> mFolder;
    std::unique_ptr<GameRun> mRun;
};

TEST_F(AtSelector, StoredChoiceShowsWithoutAVoiceAndANewTypeIsCalledOut) {
    WinMintoryApp& app = App();
    GameSelector& selector = Selector();
    EXPECT_EQ(selector.mGameType, 0);
    EXPECT_EQ(selector.mSkill, 1);
    EXPECT_EQ(selector.mTypeButtons[0]->mButtonImage, app.mGameTypeImages[0][GameSelector::STATE_CHOSEN]);
    EXPECT_EQ(selector.mTypeButtons[1]->mButtonImage, app.mGameTypeImages[1][GameSelector::STATE_NORMAL]);
    EXPECT_EQ(selector.mSkillButtons[0]->mButtonImage, app.mSkillImages[0][GameSelector::STATE_CHOSEN]);
    // No type was called out on the first frames.
    EXPECT_NE(app.mMrMoney->mPhrase, 0);
    EXPECT_TRUE(app.mMusicInterface->IsPlaying(11)); // the title song goes on
    // The panel is 477 rows high; the title's bar does not show through below it.
    mRun->Run(100);
    const std::vector<uint32_t>& frame = mRun->mPlatform->GetLastFrame();
    ASSERT_EQ(frame.size(), size_t(640 * 480));
    EXPECT_EQ(frame[size_t(478 * 640 + 400)] & 0xFFFFFFu, 0u);
    // A card not chosen is the chosen card's picture under black at half alpha (a quarter when the mouse is
    // over it), blended: each channel (c * (256 - alpha) + 127) >> 8. Corners, clear of the text and picture.
    for (int type = 0; type < 3; ++type) {
        for (const auto& [state, alpha] :
             {std::pair{GameSelector::STATE_NORMAL, 128}, std::pair{GameSelector::STATE_OVER, 64}}) {
            auto* card = dynamic_cast<MemoryImage*>(app.mGameTypeImages[size_t(type)][size_t(state)]);
            auto* plain = dynamic_cast<MemoryImage*>(app.mGameTypeImages[size_t(type)][GameSelector::STATE_CHOSEN]);
            ASSERT_TRUE(card != nullptr && plain != nullptr);
            for (const auto& [x, y] : {std::pair{2, 2}, std::pair{151, 4}, std::pair{3, 262}, std::pair{150, 264}}) {
                const uint32_t panel = plain->GetPixels()[size_t(y * 154 + x)];
                const uint32_t shown = card->GetPixels()[size_t(y * 154 + x)];
                for (int shift = 0; shift < 24; shift += 8)
                    EXPECT_EQ(shown >> shift & 0xFF, ((panel >> shift & 0xFF) * uint32_t(256 - alpha) + 127) >> 8)
                        << "type " << type << " alpha " << alpha << " at " << x << "," << y;
                EXPECT_GT(panel >> 8 & 0xFF, 20u); // green there: black would not pass
            }
        }
    }

    mRun->ClickWidget(selector.mTypeButtons[2].get());
    EXPECT_EQ(selector.mGameType, 2);
    EXPECT_EQ(app.mMrMoney->mPhrase, 2); // "puzzle"
    EXPECT_EQ(selector.mTypeButtons[2]->mButtonImage, app.mGameTypeImages[2][GameSelector::STATE_CHOSEN]);
    EXPECT_EQ(selector.mTypeButtons[0]->mOverImage, app.mGameTypeImages[0][GameSelector::STATE_OVER]);

    // The welcome comes at the selector's 100th update, once in a run.
    ASSERT_TRUE(mRun->RunUntil([&] { return selector.mUpdateCnt >= 100; }, 3000));
    EXPECT_TRUE(app.mSelectorWelcomed);
    EXPECT_EQ(app.mMrMoney->mPhrase, PHRASE_WELCOME);
    // While the host says it, a new type is not called out.
    mRun->ClickWidget(selector.mTypeButtons[1].get());
    EXPECT_EQ(selector.mGameType, 1);
    EXPECT_EQ(app.mMrMoney->mPhrase, PHRASE_WELCOME);
}

TEST_F(AtSelector, ClickingTheChosenTypeOrSkillStartsTheGame) {
    WinMintoryApp& app = App();
    mRun->ClickWidget(Selector().mTypeButtons[0].get()); // Action was chosen already
    ASSERT_NE(app.mHelpWidget, nullptr);
    EXPECT_EQ(app.mGameType, 0);
    ASSERT_TRUE(mRun->ClickHelpStart());
    EXPECT_EQ(app.mBoard->GameType(), 0);

    // Back at the selector, a second click on a new skill starts the game; Action's page was shown
    // in this run, so the board comes at once.
    ASSERT_TRUE(NewGameToSelector(*mRun));
    mRun->ClickWidget(app.mGameSelector->mSkillButtons[2].get());
    EXPECT_EQ(app.mBoard, nullptr);
    mRun->ClickWidget(app.mGameSelector->mSkillButtons[2].get());
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mHelpWidget, nullptr);
    EXPECT_EQ(app.mBoard->Skill(), 3);
    EXPECT_FALSE(app.mHelpShownForGame);
}

TEST_F(AtSelector, NewGameOnTheSelectorStartsTheChosenGame) {
    WinMintoryApp& app = App();
    mRun->ClickSideButton(WinMintoryApp::SIDE_NEW_GAME);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_NEW_GAME), nullptr);
    ASSERT_NE(app.mHelpWidget, nullptr);
    EXPECT_TRUE(app.mGameSelector == nullptr || app.mGameSelector->IsClosing());
}

TEST(FrontDoorHelp, DontShowThisScreenAgainLastsAcrossARestart) {
    GameFolder folder;
    {
        GameRun run;
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.ClickPlayLink());
        ASSERT_TRUE(run.ChooseGame(Board::STRATEGY, 2));
        WinMintoryApp& app = *run.mApp;
        ASSERT_NE(app.mHelpWidget, nullptr);
        run.ClickWidget(app.mHelpWidget->mDontShowLink.get());
        ASSERT_NE(app.mBoard, nullptr); // the link also starts the game
        EXPECT_EQ(app.mBoard->GameType(), Board::STRATEGY);
        EXPECT_TRUE(app.mDontShowHelp[1]);
        run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
        Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
        ASSERT_NE(quit, nullptr);
        run.ClickWidget(quit->mYesButton);
        EXPECT_TRUE(app.mShutdown);
    }
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    EXPECT_TRUE(app.mDontShowHelp[1]);
    ASSERT_TRUE(run.ClickPlayLink());
    EXPECT_EQ(app.mGameSelector->mGameType, Board::STRATEGY); // the last choice comes back
    EXPECT_EQ(app.mGameSelector->mSkill, 2);
    run.ClickWidget(app.mGameSelector->mStartButton.get());
    ASSERT_NE(app.mBoard, nullptr); // no page for Strategy
    EXPECT_EQ(app.mHelpWidget, nullptr);
    // The other types still show theirs.
    ASSERT_TRUE(NewGameToSelector(run));
    ASSERT_TRUE(run.ChooseGame(Board::PUZZLE, 1));
    EXPECT_NE(app.mHelpWidget, nullptr);
}

TEST(FrontDoorHelp, OverTheHelpPageTheHostRepaintsOnlyWhereItHangs) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ClickPlayLink());
    ASSERT_TRUE(run.ChooseGame(Board::ACTION, 1));
    ASSERT_NE(app.mHelpWidget, nullptr);
    ASSERT_NE(app.mMrMoney, nullptr);
    run.Run(3000); // the host has swung in and calmed down
    // Every eighth update the host repaints itself; the page and the buttons mark their own changes, so the
    // rest of the screen is left as it is.
    const Rect hanging(app.mMrMoney->mX - 8, app.mMrMoney->mY - 8, app.mMrMoney->mWidth + 16,
                       app.mMrMoney->mHeight + 16);
    int frames = 0;
    for (int update = 0; update < 40; ++update) {
        const int presented = run.mPlatform->GetPresentedFrameCount();
        run.Run(10);
        if (run.mPlatform->GetPresentedFrameCount() == presented)
            continue;
        ++frames;
        for (const Rect& rect : run.mPlatform->GetLastChangedRects())
            EXPECT_EQ(rect.Intersection(hanging), rect) << "update " << update;
    }
    EXPECT_GE(frames, 4);
}

TEST(FrontDoorHelp, HelpOverARunningGamePausesItAndHasNoSwitchOffLink) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
    WinMintoryApp& app = *run.mApp;
    run.Run(500);
    app.ShowHelp();
    ASSERT_NE(app.mHelpWidget, nullptr);
    EXPECT_EQ(app.mHelpWidget->mStartLink->mLabel, "Click Here to Continue Game");
    EXPECT_FALSE(app.mHelpWidget->mDontShowLink->mVisible);
    EXPECT_GT(app.mBoard->mPauseCount, 0);
    Board* board = app.mBoard;
    ASSERT_TRUE(run.ClickHelpStart());
    EXPECT_EQ(app.mBoard, board); // the same game goes on
    EXPECT_EQ(app.mHelpWidget, nullptr);
    EXPECT_EQ(board->mPauseCount, 0);
}

} // namespace
} // namespace Lumo::test
