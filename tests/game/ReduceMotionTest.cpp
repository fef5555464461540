// SPDX-License-Identifier: MIT
// Reduce motion: only the drawing changes. With it on, the recorded games end in their recorded saved games,
// and the scenes that move show their still forms (golden frames); the desktop's wish is followed until the
// player chooses in the options, and the settings keep the choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "GameHarness.h"
#include "fonts/ImageFont.h"
#include "game/OptionsDialog.h"
#include "game/ReplaySession.h"
#include "game/TitleDemo.h"
#include "platform/SettingsStore.h"
#include "widgets/Checkbox.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"

namespace Lumo::test {
namespace {

/// Line n (from 0) of text.
std::string Line(const std::string& text, int n) {
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i <= n && std::getline(in, line); ++i) {
    }
    return line;
}

/// The game's settings file in folder.
std::string SettingsFile(const GameFolder& folder) {
    return SettingsStore::FileForKey(folder.GetProfile().GetConfigFolder(), "SOFTWARE\\Quillon\\Mintory");
}

/// The player chose reduce motion in an earlier run: the game's settings say so.
void SaveChoice(const GameFolder& folder) {
    SettingsStore store(SettingsFile(folder));
    store.WriteDword("ReduceMotion", 1);
    ASSERT_TRUE(store.Save());
}

/// A KDE desktop set to no animations.
void DesktopWithoutAnimations(const GameFolder& folder) {
    const std::string config = folder.GetProfile().GetConfigFolder();
    std::filesystem::create_directories(config);
    std::ofstream(config + "/kdeglobals") << "[KDE]\nAnimationDurationFactor=0\n";
}

OptionsDialog* OpenOptions(GameRun& run) {
    run.ClickSideButton(WinMintoryApp::SIDE_OPTIONS);
    return dynamic_cast<OptionsDialog*>(run.mApp->GetDialog(WinMintoryApp::DIALOG_OPTIONS));
}

void QuitWithButtons(GameRun& run) {
    run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
    Dialog* quit = run.mApp->GetDialog(WinMintoryApp::DIALOG_QUIT);
    ASSERT_NE(quit, nullptr);
    run.ClickWidget(quit->mYesButton);
    ASSERT_TRUE(run.mApp->mShutdown);
}

TEST(ReduceMotionEndToEnd, TheRecordedGamesEndInTheirRecordedSavesWithItOn) {
    for (const char* mode : {"action", "strategy", "puzzle"}) {
        const std::string base = std::string(LUMO_SOURCE_DIR) + "/tests/replays/" + mode;
        std::ifstream in(base + ".expected");
        const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string report;
        bool drawnStill = false;
        const int code = ReplaySession::Replay(LUMO_GAME_DIR, base + ".replay", false, report, [&](WinMintoryApp& app) {
            app.SetReduceMotion(true);
            drawnStill = app.mReduceMotion;
        });
        EXPECT_EQ(code, 0) << mode;
        EXPECT_TRUE(drawnStill) << mode;
        EXPECT_EQ(Line(report, 0), Line(expected, 0)) << mode;
        EXPECT_EQ(Line(report, 1), Line(expected, 1)) << mode << ": the saved game";
    }
}

TEST(ReduceMotionEndToEnd, TheDesktopsWishIsFollowedUntilThePlayerChoosesInTheOptions) {
    GameFolder folder;
    {
        GameRun run;
        ASSERT_TRUE(run.Start());
        EXPECT_FALSE(run.mApp->mReduceMotion) << "no choice and no desktop wish: off";
    }
    DesktopWithoutAnimations(folder);
    // The desktop's wish, which the player turns off; the next start keeps that choice over the desktop, and the
    // player turns it on again.
    for (bool on : {true, false}) {
        GameRun run;
        ASSERT_TRUE(run.Start());
        WinMintoryApp& app = *run.mApp;
        EXPECT_EQ(app.mReduceMotion, on);
        ASSERT_TRUE(run.ToBoard());
        OptionsDialog* options = OpenOptions(run);
        ASSERT_NE(options, nullptr);
        Checkbox* box = options->mReduceMotionCheckbox;
        // Centred with its gap and its wider word in the 103-wide middle cell between Help (222, 103 wide) and
        // Scores, 3 apart: from 222 + 103 + 3 = 328; and in the row's 36 pixels from 203.
        const int label = std::max(app.mTitleFont->StringWidth("Reduce"), app.mTitleFont->StringWidth("Motion"));
        EXPECT_EQ(box->GetRect(), Rect(328 + (103 - 28 - label) / 2, 203 + (36 - 20) / 2, 20, 20));
        EXPECT_EQ(box->IsChecked(), on);
        run.ClickWidget(box);
        EXPECT_EQ(app.mReduceMotion, !on) << "at once";
        run.ClickWidget(options->mYesButton);
        QuitWithButtons(run);
        SettingsStore store(SettingsFile(folder));
        ASSERT_TRUE(store.Load());
        EXPECT_EQ(store.ReadDword("ReduceMotion"), on ? 0u : 1u);
    }
}

TEST(ReduceMotionGolden, TheTitleStandsStillAndFadesIn) {
    GameFolder folder;
    SaveChoice(folder);
    GameRun run;
    ASSERT_TRUE(run.Start());
    TitleScreen* title = run.mApp->mTitleScreen;
    ASSERT_NE(title, nullptr);
    // The moments of title_sliding and title_ready: the slides go on as ever, only unseen.
    run.Run(400);
    EXPECT_NE(title->mLogoOffset, 0);
    EXPECT_NE(title->mBarOffset, 0);
    EXPECT_TRUE(run.MatchesGolden("title_sliding_still"));
    run.Run(4000);
    EXPECT_TRUE(title->mReady);
    EXPECT_NE(title->mScroll, 0) << "the strip scrolls, unseen";
    EXPECT_TRUE(run.MatchesGolden("title_ready_still"));
}

TEST(ReduceMotionGolden, TheShowerAndTheScatteredCoinsRestWhereTheyAre) {
    GameFolder folder;
    SaveChoice(folder);
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
    ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->mState == Board::STATE_LEVEL_COMPLETE; }, 300000));
    run.Run(1000);
    ASSERT_FALSE(app.mBoard->mShower.empty()) << "the notes fall now";
    EXPECT_TRUE(run.MatchesGolden("level_shower_still"));

    // On to the next level, left alone until the coins reach the top and scatter.
    Board& board = *app.mBoard;
    ASSERT_TRUE(run.RunUntil(
        [&] { return board.mClickHereButton != nullptr && app.mWidgetManager->HasWidget(board.mClickHereButton); },
        20000));
    run.Run(500);
    run.ClickWidget(board.mClickHereButton);
    auto scattered = [&]() -> const Piece* {
        for (const auto& piece : board.mMoving)
            if (piece->mScattered)
                return piece.get();
        return nullptr;
    };
    ASSERT_TRUE(run.RunUntil([&] { return scattered() != nullptr; }, 600000));
    run.Run(500);
    const Piece* coin = scattered();
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->mY, coin->mStillY) << "the coins fly as ever, only unseen";
    EXPECT_TRUE(run.MatchesGolden("game_over_scatter_still"));
}

TEST(ReduceMotionGolden, TheDemoIsDrawnAsThePlayerAsked) {
    GameFolder folder;
    SaveChoice(folder);
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    // The moment of title_demo: 30 s after the title is ready, then 3 s into the demo.
    ASSERT_TRUE(run.RunUntil([&] { return app.mTitleScreen->mReady && app.GetDialogCount() == 0; }, 10000));
    ASSERT_TRUE(run.RunUntil([&] { return app.mTitleDemo != nullptr; }, 31000));
    WinMintoryApp* guest = app.mTitleDemo->GetGuest();
    ASSERT_NE(guest, nullptr);
    EXPECT_TRUE(guest->mReduceMotion);
    run.Run(3000);
    ASSERT_NE(app.mTitleDemo, nullptr);
    EXPECT_TRUE(run.MatchesGolden("title_demo_still"));
}

} // namespace
} // namespace Lumo::test
