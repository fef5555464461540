// SPDX-License-Identifier: MIT
// Golden frames of the screens on the way into a game, reached by window events from program start:
// the title while it slides in and once its play link shows, the game selector, and each mode's help
// page. The other scenes are pinned where the end-to-end tests reach them (GoldenFrame.h).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameHarness.h"

namespace Lumo::test {
namespace {

TEST(GoldenFrames, TitleSlidingInTitleReadyAndTheSelector) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    TitleScreen* title = app.mTitleScreen;
    ASSERT_NE(title, nullptr);
    run.Run(400);
    EXPECT_NE(title->mLogoOffset, 0); // still on its way down
    EXPECT_NE(title->mBarOffset, 0);
    EXPECT_TRUE(run.MatchesGolden("title_sliding"));

    // Everything in place, the logo's flash over, the link showing.
    run.Run(4000);
    EXPECT_TRUE(title->mReady);
    EXPECT_EQ(title->mLogoOffset, 0);
    EXPECT_EQ(title->mBarOffset, 0);
    EXPECT_TRUE(title->mPlayLink->mVisible);
    EXPECT_TRUE(run.MatchesGolden("title_ready"));

    ASSERT_TRUE(run.ClickPlayLink());
    ASSERT_TRUE(run.RunUntil([&] { return !app.mGameSelector->mOpening; }, 3000));
    run.Run(500);
    EXPECT_TRUE(run.MatchesGolden("selector"));
}

struct HelpCase {
    int mGameType;
    const char* mScene;
};

/// Test listings name the scene, not the bytes of the case.
void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.mScene; }

class GoldenHelpPage : public ::testing::TestWithParam<HelpCase> {};

TEST_P(GoldenHelpPage, ShownBeforeTheFirstGameOfItsMode) {
    const HelpCase& c = GetParam();
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ClickPlayLink());
    ASSERT_TRUE(run.ChooseGame(c.mGameType, 1));
    ASSERT_NE(run.mApp->mHelpWidget, nullptr);
    run.Run(1000);
    EXPECT_TRUE(run.MatchesGolden(c.mScene));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, GoldenHelpPage,
                         ::testing::Values(HelpCase{Board::ACTION, "help_action"},
                                           HelpCase{Board::STRATEGY, "help_strategy"},
                                           HelpCase{Board::PUZZLE, "help_puzzle"}),
                         [](const ::testing::TestParamInfo<HelpCase>& c) { return std::string(c.param.mScene); });

} // namespace
} // namespace Lumo::test
