// SPDX-License-Identifier: MIT
// Where the game keeps the player's files, end to end: the data folder under XDG_DATA_HOME, files that
// older versions left beside the program, and a program folder that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "GameHarness.h"
#include "support/WriteProtection.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"

namespace Lumo::test {
namespace {

/// Plays until a group was collected, then quits through the Quit side button and its yes answer.
void PlayAndQuit(GameRun& run) {
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard());
    ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->IsGameInProgress(); }, 20000));
    run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
    Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(quit->mYesButton, nullptr);
    run.ClickWidget(quit->mYesButton);
    EXPECT_TRUE(app.mShutdown);
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(UserData, TheSavedGameGoesToTheDataFolderAndNeverBesideTheProgram) {
    GameFolder folder;
    const std::set<std::string> programFiles = Entries(".");
    EXPECT_FALSE(std::filesystem::exists(folder.mRoot + "/data"));
    {
        GameRun run;
        ASSERT_TRUE(run.Start());
        PlayAndQuit(run);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.DataFolder() + "/savegame.dat"));
    EXPECT_EQ(Entries("."), programFiles);
    // The decoded sounds are a cache: they live under XDG_CACHE_HOME.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.mRoot + "/cache/mintory/sounds/cached_welcome.wav"));
}

TEST(UserData, FilesOfAnOlderVersionBesideTheProgramMoveToTheDataFolder) {
    GameFolder folder;
    int score = 0;
    {
        GameRun run;
        ASSERT_TRUE(run.Start());
        PlayAndQuit(run);
        score = run.mApp->mBoard->mScore;
    }
    // Where an older version kept them.
    std::filesystem::rename(folder.DataFolder() + "/savegame.dat", "savegame.dat");
    std::ofstream("hiscores.dat") << "old scores";
    std::filesystem::remove_all(folder.mRoot + "/data");

    GameRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_FALSE(std::filesystem::exists("savegame.dat"));
    EXPECT_FALSE(std::filesystem::exists("hiscores.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.DataFolder() + "/hiscores.dat"));
    ASSERT_TRUE(run.ClickPlayLink());
    Dialog* ask = run.mApp->GetDialog(WinMintoryApp::DIALOG_CONTINUE);
    ASSERT_NE(ask, nullptr);
    run.ClickWidget(ask->mYesButton);
    run.Run(200);
    EXPECT_EQ(run.mApp->mBoard->mScore, score);
}

TEST(UserData, AReadOnlyProgramFolderStillSaves) {
    GameFolder folder;
    const std::set<std::string> programFiles = Entries(".");
    {
        WriteProtection readOnly(folder.mRoot + "/run");
        ASSERT_TRUE(readOnly.Holds());
        GameRun run;
        ASSERT_TRUE(run.Start());
        PlayAndQuit(run);
        run.End();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.DataFolder() + "/savegame.dat"));
    EXPECT_EQ(Entries("."), programFiles);
}

} // namespace
} // namespace Lumo::test
