// SPDX-License-Identifier: MIT
// The title screen's demo, end to end from program start: after 30 s without input a recorded game plays
// over the title; a key or a click, or the recorded game's end, brings the title back as it was; the
// player's saved game, scores and settings are the same bytes before, during and after.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "base/Fnv1a.h"
#include "game/HighScoreTable.h"
#include "game/TitleDemo.h"
#include "graphics/FrameHash.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"

namespace Lumo::test {
namespace {

using Files = std::map<std::string, std::string>;

/// Every file under the player's data and config folders, by path, with its size and its bytes' hash.
Files PlayerFiles(const GameFolder& folder) {
    Files files;
    for (const char* home : {"/data", "/config"}) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder.mRoot + home, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file(error))
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            files[it->path().string()] = std::to_string(bytes.size()) + " bytes, fnv1a64 " +
                                         std::to_string(Fnv1a(std::vector<uint8_t>(bytes.begin(), bytes.end())));
        }
    }
    return files;
}

/// A player who has played: a saved game and settings from a game quit half-way, and a score table.
void MakePlayerFiles(const GameFolder& folder) {
    {
        GameRun run;
        ASSERT_TRUE(run.Start());
        WinMintoryApp& app = *run.mApp;
        ASSERT_TRUE(run.ToBoard());
        ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->IsGameInProgress(); }, 20000));
        run.ClickWidget(app.mSideButtons[WinMintoryApp::SIDE_QUIT]);
        Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
        ASSERT_NE(quit, nullptr);
        run.ClickWidget(quit->mYesButton);
        ASSERT_TRUE(app.mShutdown);
    }
    HighScoreTable table;
    table.Record(Board::ACTION, "Tess Tester", 4321);
    const std::vector<uint8_t> bytes = table.Write(HighScoreTable::DayNumber(126, 0));
    std::ofstream(folder.DataFolder() + "/" + HighScoreTable::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const Files files = PlayerFiles(folder);
    ASSERT_EQ(files.count(folder.DataFolder() + "/savegame.dat"), 1u);
    ASSERT_EQ(files.count(folder.DataFolder() + "/hiscores.dat"), 1u);
    bool settings = false;
    for (const auto& file : files)
        settings = settings || std::filesystem::path(file.first).filename() == "settings.ini";
    ASSERT_TRUE(settings);
}

/// From program start to the ready title screen with nothing open; the virtual clock at that moment.
uint32_t ToIdleTitle(GameRun& run) {
    WinMintoryApp& app = *run.mApp;
    EXPECT_TRUE(run.RunUntil([&] { return app.mTitleScreen->mReady && app.GetDialogCount() == 0; }, 10000));
    return run.mPlatform->TickCount();
}

uint64_t LastFrameHash(const GameRun& run) {
    return FrameHash(run.mPlatform->GetLastFrameWidth(), run.mPlatform->GetLastFrameHeight(),
                     run.mPlatform->GetLastFrame());
}

TEST(TitleDemoEndToEnd, ThirtySecondsWithoutInputShowTheDemoAndAKeyBringsTheTitleBackAsItWas) {
    int titleUpdates = 0;
    uint64_t titleAfterDemo = 0;
    {
        GameFolder folder;
        MakePlayerFiles(folder);
        if (HasFatalFailure())
            return;
        GameRun run;
        ASSERT_TRUE(run.Start());
        WinMintoryApp& app = *run.mApp;
        // As the running program keeps them (it marks its settings as in use at its start).
        const Files before = PlayerFiles(folder);
        const uint32_t idleFrom = ToIdleTitle(run);
        // A mouse move is input too: the wait starts again from it.
        run.Run(20000);
        run.mPlatform->PushEvent({WindowEventKind::MouseMove, 0, 5, 5});
        const uint32_t movedAt = run.mPlatform->TickCount();
        run.Run(29000);
        EXPECT_EQ(app.mTitleDemo, nullptr);
        ASSERT_TRUE(run.RunUntil([&] { return app.mTitleDemo != nullptr; }, 2000));
        EXPECT_NEAR(double(run.mPlatform->TickCount() - movedAt), 30000.0, 30.0) << "idle from " << idleFrom;

        TitleScreen* title = app.mTitleScreen;
        ASSERT_NE(title, nullptr);
        const int frozenAt = title->mUpdateCnt;
        WinMintoryApp* guest = app.mTitleDemo->GetGuest();
        ASSERT_NE(guest, nullptr);
        EXPECT_NE(guest->mBoard, nullptr) << "the demo starts with its game";
        EXPECT_DOUBLE_EQ(guest->GetSfxVolume(), app.GetSfxVolume() * TitleDemo::kSoundLevel);
        EXPECT_DOUBLE_EQ(guest->GetMusicVolume(), app.GetMusicVolume() * TitleDemo::kSoundLevel);
        run.Run(3000);
        ASSERT_NE(app.mTitleDemo, nullptr);
        EXPECT_TRUE(run.MatchesGolden("title_demo"));
        EXPECT_EQ(title->mUpdateCnt, frozenAt) << "the title stands still under the demo";
        EXPECT_EQ(PlayerFiles(folder), before);

        // Space would follow the play link on the title: here it only ends the demo.
        run.PressKey(Key::SPACE);
        EXPECT_EQ(app.mTitleDemo, nullptr);
        EXPECT_EQ(app.mTitleScreen, title);
        EXPECT_EQ(app.mGameSelector, nullptr);
        EXPECT_EQ(title->mUpdateCnt, frozenAt + 1);
        titleUpdates = title->mUpdateCnt;
        titleAfterDemo = LastFrameHash(run);
        EXPECT_EQ(PlayerFiles(folder), before);
        // The wait starts again from the key.
        run.Run(29000);
        EXPECT_EQ(app.mTitleDemo, nullptr);
    }

    // A run without a demo, at the same number of title updates, shows the very same frame.
    GameFolder folder;
    MakePlayerFiles(folder);
    GameRun reference;
    ASSERT_TRUE(reference.Start());
    reference.mApp->mTitleDemoAfterMs = 0;
    ToIdleTitle(reference);
    ASSERT_TRUE(reference.RunUntil([&] { return reference.mApp->mTitleScreen->mUpdateCnt >= titleUpdates; }, 60000));
    EXPECT_EQ(reference.mApp->mTitleScreen->mUpdateCnt, titleUpdates);
    EXPECT_EQ(LastFrameHash(reference), titleAfterDemo);
}

TEST(TitleDemoEndToEnd, TheRecordedGamesEndTheirDemosInTurnAndAClickEndsOneToo) {
    GameFolder folder;
    MakePlayerFiles(folder);
    if (HasFatalFailure())
        return;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    const Files before = PlayerFiles(folder);
    ToIdleTitle(run);
    ASSERT_TRUE(run.RunUntil([&] { return app.mTitleDemo != nullptr; }, 31000));
    WinMintoryApp* first = app.mTitleDemo->GetGuest();
    EXPECT_EQ(first->mGameType, Board::ACTION);
    // The recorded game ends by itself (its recording ended there): the title comes back.
    ASSERT_TRUE(run.RunUntil([&] { return app.mTitleDemo == nullptr; }, 25000));
    EXPECT_NE(app.mTitleScreen, nullptr);
    EXPECT_EQ(PlayerFiles(folder), before);

    ASSERT_TRUE(run.RunUntil([&] { return app.mTitleDemo != nullptr; }, 31000));
    EXPECT_EQ(app.mTitleDemo->GetGuest()->mGameType, Board::STRATEGY) << "the next recorded game";
    run.Run(2000);
    // A click on the play link's place only ends the demo; its release does not follow the link.
    run.ClickWidget(app.mTitleScreen->mPlayLink.get());
    EXPECT_EQ(app.mTitleDemo, nullptr);
    EXPECT_EQ(app.mGameSelector, nullptr);
    EXPECT_NE(app.mTitleScreen, nullptr);
    EXPECT_EQ(PlayerFiles(folder), before);
    // The next click is the title's own.
    run.ClickWidget(app.mTitleScreen->mPlayLink.get());
    EXPECT_NE(app.mGameSelector, nullptr);
}

} // namespace
} // namespace Lumo::test
