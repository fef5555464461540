// SPDX-License-Identifier: MIT
// Never losing a game, end to end through window events: continuing and leaving at once, saves that
// fail, quit signals, a second copy of the program, a damaged saved game, and missing content.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "support/WriteProtection.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"

namespace Lumo::test {
namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, because
// the iterator range is then empty at once.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// From wherever the run is (the title screen, the selector) to a game in progress.
void PlayUntilInProgress(GameRun& run) {
    WinMintoryApp& app = *run.mApp;
    // ToBoard is called only when no board exists yet, so the helper works both from the title
    // screen and from a selector that has already made a board.
    if (app.mBoard == nullptr) {
        ASSERT_TRUE(run.ToBoard());
    }
    ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->IsGameInProgress(); }, 20000));
}

/// The Quit side button, then yes.
void QuitThroughTheButton(GameRun& run) {
    // The Quit button opens a question; answering yes saves the game and shuts the program down,
    // as SaveAGame expects right after.
    run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
    Dialog* quit = run.mApp->GetDialog(WinMintoryApp::DIALOG_QUIT);
    ASSERT_NE(quit, nullptr);
    run.ClickWidget(quit->mYesButton);
}

/// From the title screen to the selector, where "Continue?" is answered with yes; the board's score
/// afterwards.
int ContinueTheSavedGame(GameRun& run) {
    EXPECT_TRUE(run.ClickPlayLink());
    Dialog* ask = run.mApp->GetDialog(WinMintoryApp::DIALOG_CONTINUE);
    EXPECT_NE(ask, nullptr);
    // EXPECT_NE does not leave the function, so this check keeps a missing dialog from being
    // dereferenced; the caller's comparison then fails on -1 instead.
    if (ask == nullptr)
        return -1;
    run.ClickWidget(ask->mYesButton);
    // Lets the continued game load onto the board before its score is read.
    run.Run(200);
    return run.mApp->mBoard->mScore;
}

/// A game played until it is in progress and saved by quitting; its score.
int SaveAGame() {
    GameRun run;
    EXPECT_TRUE(run.Start());
    PlayUntilInProgress(run);
    // Read before quitting, since quitting ends the run whose board holds it.
    const int score = run.mApp->mBoard->mScore;
    QuitThroughTheButton(run);
    EXPECT_TRUE(run.mApp->mShutdown);
    return score;
}

TEST(SavingAndExit, AContinuedGameLeftBeforeAMoveIsOfferedAgain) {
    GameFolder folder;
    const int score = SaveAGame();
    ASSERT_GT(score, 0);
    const std::string saved = Contents(Board::SaveFilePath(GameFolder::Current()));
    {
        GameRun run;
        ASSERT_TRUE(run.Start());
        EXPECT_EQ(ContinueTheSavedGame(run), score);
        // Still the player's game: the quit question promises the save.
        run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
        Dialog* quit = run.mApp->GetDialog(WinMintoryApp::DIALOG_QUIT);
        ASSERT_NE(quit, nullptr);
        EXPECT_NE(quit->mDialogLines.find("will be saved"), std::string::npos);
        // No keeps the game open, so the close button below is what ends this run.
        run.ClickWidget(quit->mNoButton);
        // The window's close button.
        run.mPlatform->PushEvent({WindowEventKind::Close, 0, 0, 0});
        // Pass handles the pushed Close event; exit code 0 means the game was saved on the way
        // out.
        run.Pass();
        EXPECT_TRUE(run.mApp->mShutdown);
        EXPECT_EQ(run.mApp->mExitCode, 0);
    }
    // A third start: leaving without a move must not have used up the save, so it is offered again
    // with the same score.
    GameRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(ContinueTheSavedGame(run), score);
}

TEST(SavingAndExit, AFailedSaveIsReportedAndKeepsTheOlderSave) {
    GameFolder folder;
    SaveAGame();
    const std::string older = Contents(Board::SaveFilePath(GameFolder::Current()));
    ASSERT_FALSE(older.empty());

    GameRun run;
    ASSERT_TRUE(run.Start());
    ContinueTheSavedGame(run);
    WinMintoryApp& app = *run.mApp;
    const int before = app.mBoard->mScore;
    // Play on until the score rises, so that there is progress the failing save would lose.
    ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->mScore > before; }, 20000));
    {
        // The data folder is read-only only within this scope; Holds guards against a run where
        // the protection does not take effect.
        WriteProtection readOnly(folder.DataFolder());
        ASSERT_TRUE(readOnly.Holds());
        QuitThroughTheButton(run);
        Dialog* failed = app.GetDialog(WinMintoryApp::DIALOG_SAVE_FAILED);
        ASSERT_NE(failed, nullptr);
        EXPECT_FALSE(app.mShutdown);
        // The message carries the save file's name and the system's error text.
        EXPECT_NE(failed->mDialogLines.find("savegame.dat: Permission denied"), std::string::npos)
            << failed->mDialogLines;
        EXPECT_EQ(failed->mYesButton->mLabel, "PLAY ON");
        EXPECT_EQ(failed->mNoButton->mLabel, "QUIT");

        // Playing on, then trying again through the window's close button.
        run.ClickWidget(failed->mYesButton);
        EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_SAVE_FAILED), nullptr);
        EXPECT_FALSE(app.mShutdown);
        run.mPlatform->PushEvent({WindowEventKind::Close, 0, 0, 0});
        run.Pass();
        failed = app.GetDialog(WinMintoryApp::DIALOG_SAVE_FAILED);
        ASSERT_NE(failed, nullptr);
        // QUIT gives up the save and shuts down.
        run.ClickWidget(failed->mNoButton);
        EXPECT_TRUE(app.mShutdown);
        // End is called while the folder is still read-only, so nothing can be written before the
        // check below.
        run.End();
    }
    // The failed save left the older save byte for byte as it was.
    EXPECT_EQ(Contents(Board::SaveFilePath(GameFolder::Current())), older);
}

TEST(SavingAndExit, AFolderWhereTheSaveGoesIsReported) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    PlayUntilInProgress(run);
    // A folder at the save file's path makes the write fail with "Is a directory".
    std::filesystem::create_directories(Board::SaveFilePath(GameFolder::Current()));
    QuitThroughTheButton(run);
    Dialog* failed = run.mApp->GetDialog(WinMintoryApp::DIALOG_SAVE_FAILED);
    ASSERT_NE(failed, nullptr);
    EXPECT_NE(failed->mDialogLines.find("savegame.dat: Is a directory"), std::string::npos) << failed->mDialogLines;
    run.ClickWidget(failed->mNoButton);
    EXPECT_TRUE(run.mApp->mShutdown);
    run.End();
    // The failure leaves the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(Board::SaveFilePath(GameFolder::Current())));
}

TEST(SavingAndExit, QuitSignalsSaveTheGame) {
    // Each signal gets its own fresh folder; only SIGHUP's save is also continued, to check its
    // score.
    for (int signal : {SIGHUP, SIGQUIT, SIGTERM, SIGINT}) {
        GameFolder folder;
        int score = 0;
        {
            GameRun run;
            ASSERT_TRUE(run.Start());
            PlayUntilInProgress(run);
            score = run.mApp->mBoard->mScore;
            // std::raise returns after the signal is handled; without the program's own handler
            // these signals would end the test process, and Pass lets the program act on it.
            std::raise(signal);
            run.Pass();
            EXPECT_TRUE(run.mApp->mShutdown) << signal;
            EXPECT_EQ(run.mApp->mExitCode, 0) << signal;
            EXPECT_TRUE(Board::SavedGameExists(GameFolder::Current())) << signal;
        }
        if (signal == SIGHUP) {
            GameRun run;
            ASSERT_TRUE(run.Start());
            EXPECT_EQ(ContinueTheSavedGame(run), score);
        }
    }
}

TEST(SavingAndExit, AQuitSignalThatCannotSaveSaysSoAndFails) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    PlayUntilInProgress(run);
    std::filesystem::create_directories(Board::SaveFilePath(GameFolder::Current()));
    std::raise(SIGHUP);
    run.Pass();
    EXPECT_TRUE(run.mApp->mShutdown);
    // A signal whose save fails ends with exit code 1 and exactly one message box giving the
    // reason.
    EXPECT_EQ(run.mApp->mExitCode, 1);
    const auto& boxes = run.mPlatform->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].mText, "Your game could not be saved (savegame.dat: Is a directory).");
}

TEST(SavingAndExit, ASecondCopyIsRefusedAndBringsTheFirstForward) {
    GameFolder folder;
    GameRun first;
    ASSERT_TRUE(first.Start());
    {
        GameRun second;
        // The second copy stops before making a window and shows no box; the first copy instead
        // counts one request to come forward once Pass runs.
        EXPECT_FALSE(second.Start());
        EXPECT_EQ(second.mApp->mExitCode, 1);
        EXPECT_EQ(second.mPlatform->GetWindowCreateCount(), 0);
        EXPECT_TRUE(second.mPlatform->GetMessageBoxes().empty());
    }
    first.Pass();
    EXPECT_EQ(first.mPlatform->GetForwardRequestCount(), 1);
    PlayUntilInProgress(first);
    QuitThroughTheButton(first);
    first.End();
    // Quitting the first copy releases its hold, so a third copy starts.
    EXPECT_TRUE(Board::SavedGameExists(GameFolder::Current()));
    GameRun third;
    EXPECT_TRUE(third.Start());
}

TEST(SavingAndExit, ASecondCopyThatCannotReachTheFirstSaysSo) {
    GameFolder folder;
    GameRun first;
    ASSERT_TRUE(first.Start());
    // A pid the kernel never hands out: the holder cannot be asked to come forward.
    std::ofstream(folder.DataFolder() + "/instance.lock", std::ios::binary) << "99999999\n";
    GameRun second;
    // The lock names a process that cannot be reached, so the second copy shows a message instead,
    // and the first copy gets no request.
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.mApp->mExitCode, 1);
    const auto& boxes = second.mPlatform->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].mText, "Mintory is already running.");
    first.Pass();
    EXPECT_EQ(first.mPlatform->GetForwardRequestCount(), 0);
}

TEST(SavingAndExit, ADamagedSaveIsSetAsideWithAMessage) {
    GameFolder folder;
    std::filesystem::create_directories(folder.DataFolder());
    // 300 filler bytes that do not read as a saved game.
    std::ofstream(Board::SaveFilePath(GameFolder::Current()), std::ios::binary) << std::string(300, '\x7f');
    GameRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ClickPlayLink());
    Dialog* ask = run.mApp->GetDialog(WinMintoryApp::DIALOG_CONTINUE);
    ASSERT_NE(ask, nullptr);
    run.ClickWidget(ask->mYesButton);
    Dialog* damaged = run.mApp->GetDialog(WinMintoryApp::DIALOG_SAVE_DAMAGED);
    ASSERT_NE(damaged, nullptr);
    // The unreadable save is renamed with its bytes kept, so no saved game remains to be offered
    // again.
    EXPECT_EQ(damaged->mDialogLines, "Your saved game could not be read; it was kept as savegame.dat.bad.");
    EXPECT_EQ(Contents(folder.DataFolder() + "/savegame.dat.bad"), std::string(300, '\x7f'));
    EXPECT_FALSE(Board::SavedGameExists(GameFolder::Current()));
    // Closing the message leaves no dialog open, and a new game can be played.
    run.ClickWidget(damaged->mYesButton);
    EXPECT_EQ(run.mApp->GetDialogCount(), 0);
    PlayUntilInProgress(run);
}

/// Replaces the linked content folder with a copy in which edit has changed one file.
template <class Edit>
void ChangeContent(const std::string& folderName, Edit edit) {
    // Removing the link leaves the shared content untouched; the copy made in its place is the
    // only one that gets edited.
    std::filesystem::remove(folderName);
    std::filesystem::copy(std::string(LUMO_GAME_DIR) + "/" + folderName, folderName,
                          std::filesystem::copy_options::recursive);
    // Runs after the copy, so the edit changes only this test's files.
    edit();
}

TEST(SavingAndExit, MissingOrDamagedContentEndsWithExitCodeOne) {
    struct Case {
        const char* mFolder;
        const char* mFile;
        bool mCut; ///< cut to its first half instead of removed
        const char* mMessageStart;
    };
    // The last case cuts a font file in half; its empty message start matches any message, since
    // rfind of "" at 0 returns 0.
    for (const Case& c : {Case{"images", "coins.png", false, "Failed to load images\\coins"},
                          Case{"sounds", "welcome.ogg", false, "Failed to load sounds\\welcome"},
                          Case{"data", "floatfont.txt", false, "Failed to load data\\floatfont.txt"},
                          Case{"data", "mintoryfont1.txt", true, ""}}) {
        GameFolder folder;
        ChangeContent(c.mFolder, [&] {
            const std::string path = std::string(c.mFolder) + "/" + c.mFile;
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
            if (c.mCut)
                std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
            else
                std::filesystem::remove(path);
        });
        GameRun run;
        EXPECT_FALSE(run.Start()) << c.mFile;
        EXPECT_EQ(run.mApp->mExitCode, 1) << c.mFile;
        const auto& boxes = run.mPlatform->GetMessageBoxes();
        ASSERT_FALSE(boxes.empty()) << c.mFile;
        // rfind with position 0 returns 0 exactly when the first message starts with the expected
        // text.
        EXPECT_EQ(boxes[0].mText.rfind(c.mMessageStart, 0), 0u) << boxes[0].mText;
    }
}

} // namespace
} // namespace Lumo::test
