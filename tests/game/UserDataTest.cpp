// SPDX-License-Identifier: MIT
// Where the game keeps the player's files, end to end: the profile's data folder, files that older versions
// left beside the program, a program folder that cannot be written, and no usable home at all.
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
    // The decoded sounds are a cache: they live in the cache folder.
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

TEST(UserData, WithoutAUsableHomeNothingIsWrittenAndThatIsSaidOnce) {
    GameFolder folder;
    const std::set<std::string> programFiles = Entries(".");
    // HOME unset and a relative XDG_CONFIG_HOME: both used to put the player's folders beside the program.
    const Profile homeless = Profile::FromEnvironment(
        WinMintoryApp::kFolderName, folder.GetProfile().GetContentFolder(),
        [](const char* name) -> const char* { return std::string(name) == "XDG_CONFIG_HOME" ? "config" : nullptr; });
    ASSERT_FALSE(homeless.IsWritable());
    ::testing::internal::CaptureStderr();
    int score = 0;
    {
        GameRun run(homeless);
        EXPECT_TRUE(run.Start());
        PlayAndQuit(run);
        score = run.mApp->mBoard != nullptr ? run.mApp->mBoard->mScore : 0;
        EXPECT_EQ(run.mApp->mExitCode, 0);
        run.End();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_GT(score, 0);
    EXPECT_EQ(Entries("."), programFiles);
    EXPECT_EQ(Entries(folder.mRoot), std::set<std::string>{"run"});
    const std::string line = "Mintory: there is no home folder (HOME is not set and XDG_DATA_HOME is not set); "
                             "settings, scores and saved games are not kept this run.\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    // No write was tried, so none failed.
    EXPECT_EQ(said.find("could not"), std::string::npos) << said;
}

} // namespace
} // namespace Lumo::test
