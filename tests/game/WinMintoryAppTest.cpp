// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "graphics/MemoryImage.h"
#include "platform/SettingsStore.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Dialog.h"

namespace Lumo::test {
namespace {

SettingsStore GameSettings() {
    SettingsStore store(
        SettingsStore::FileForKey(GameFolder::Current().GetConfigFolder(), "SOFTWARE\\Quillon\\Mintory"));
    // No file reads as an empty store, which is what a test that wrote nothing expects.
    (void)store.Load();
    return store;
}

TEST(WinMintoryApp, IdentityAndWindowTitle) {
    WinMintoryApp app(std::make_unique<HeadlessPlatform>(), GameFolder::Current());
    EXPECT_EQ(app.mProdName, "Mintory");
    EXPECT_EQ(app.mRegKey, "Quillon\\Mintory");
    ASSERT_FALSE(app.mProductVersion.empty());
    EXPECT_EQ(app.mTitle, "Mintory Deluxe " + app.mProductVersion);
    EXPECT_EQ(app.mGameType, 0);
    EXPECT_EQ(app.mSkillLevel, 1);
}

TEST(WinMintoryApp, SettingsOutOfRangeAreTakenInRangeAndWrittenBackSo) {
    GameFolder folder;
    {
        SettingsStore store = GameSettings();
        store.WriteDword("MusicVolume", 2147483647u);
        store.WriteDword("SfxVolume", 0xFFFFFFFFu);
        store.WriteDword("SkillLevel", 2147483647u);
        store.WriteDword("GameType", 0xFFFFFFFFu);
        store.WriteDword("DontShowHelp1", 7);
        store.WriteString("LastScoreName", std::string(1000, 'n'));
        ASSERT_TRUE(store.Save());
    }
    WinMintoryApp app(std::make_unique<HeadlessPlatform>(), GameFolder::Current());
    app.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 1.0);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.0);
    EXPECT_EQ(app.mSkillLevel, 1);
    EXPECT_EQ(app.mGameType, 0);
    EXPECT_TRUE(app.mDontShowHelp[1]);
    // No stored name is longer than 255 bytes (the high-score file's limit).
    EXPECT_EQ(app.mLastScoreName, std::string(255, 'n'));
    app.WriteToRegistry();
    SettingsStore written = GameSettings();
    EXPECT_EQ(written.ReadDword("MusicVolume"), 100u);
    EXPECT_EQ(written.ReadDword("SfxVolume"), 0u);
    EXPECT_EQ(written.ReadDword("SkillLevel"), 1u);
    EXPECT_EQ(written.ReadDword("GameType"), 0u);
    EXPECT_EQ(written.ReadDword("DontShowHelp1"), 1u);
    EXPECT_EQ(written.ReadString("LastScoreName"), std::string(255, 'n'));
}

TEST(WinMintoryApp, BrightCoinsRaiseEveryChannel) {
    MemoryImage coins(nullptr);
    coins.Create(2, 1);
    coins.GetPixels()[0] = 0x80FF6400u; // alpha 0x80, blue 255, green 100, red 0
    coins.GetPixels()[1] = 0xFF010203u;
    std::unique_ptr<MemoryImage> bright(WinMintoryApp::MakeBrightImage(&coins));
    ASSERT_NE(bright, nullptr);
    // red 0 -> 0 + 48 = 48 (0x30); green 100 -> 28000 / 255 = 109, + 48 = 157 (0x9D);
    // blue 255 -> 280 + 48 = 328, capped at 255; alpha kept.
    EXPECT_EQ(bright->GetPixels()[0], 0x80FF9D30u);
    // 3 -> 840 / 255 = 3, + 48 = 51 (0x33); 2 -> 2 + 48 = 50 (0x32); 1 -> 1 + 48 = 49 (0x31).
    EXPECT_EQ(bright->GetPixels()[1], 0xFF313233u);
}

TEST(WinMintoryApp, GameValuesRoundTripThroughTheSettings) {
    GameFolder folder;
    {
        WinMintoryApp app(std::make_unique<HeadlessPlatform>(), GameFolder::Current());
        app.mGameType = 2;
        app.mSkillLevel = 3;
        app.mLastScoreName = "Penny";
        app.mDontShowHelp = {false, true, false};
        app.WriteToRegistry();
    }
    SettingsStore store = GameSettings();
    EXPECT_EQ(store.ReadDword("GameType"), 2u);
    EXPECT_EQ(store.ReadDword("DontShowHelp1"), 1u);
    EXPECT_EQ(store.ReadString("LastScoreName"), "Penny");
    EXPECT_EQ(store.ReadDword("MusicVolume"), 85u); // the framework's values are written too
    store.WriteString("ReferId", std::string(300, 'r'));
    store.WriteDword("NoQuillonLink", 5);
    ASSERT_TRUE(store.Save());

    WinMintoryApp app(std::make_unique<HeadlessPlatform>(), GameFolder::Current());
    app.ReadFromRegistry();
    EXPECT_EQ(app.mGameType, 2);
    EXPECT_EQ(app.mSkillLevel, 3);
    EXPECT_EQ(app.mLastScoreName, "Penny");
    EXPECT_TRUE(app.mDontShowHelp[1]);
    EXPECT_FALSE(app.mDontShowHelp[0]);
    EXPECT_EQ(app.mReferId.size(), 255u);
    EXPECT_TRUE(app.mNoQuillonLink);
}

TEST(WinMintoryApp, UnknownModeOrSkillInTheSettingsKeepsTheDefaults) {
    GameFolder folder;
    SettingsStore store = GameSettings();
    store.WriteDword("GameType", 7);
    store.WriteDword("SkillLevel", 0);
    ASSERT_TRUE(store.Save());
    WinMintoryApp app(std::make_unique<HeadlessPlatform>(), GameFolder::Current());
    app.ReadFromRegistry();
    EXPECT_EQ(app.mGameType, 0);
    EXPECT_EQ(app.mSkillLevel, 1);
}

TEST(WinMintoryApp, EmptyLastScoreNameIsNotWritten) {
    GameFolder folder;
    WinMintoryApp app(std::make_unique<HeadlessPlatform>(), GameFolder::Current());
    app.WriteToRegistry();
    EXPECT_FALSE(GameSettings().ReadString("LastScoreName").has_value());
}

TEST(WinMintoryApp, MissingImageEndsStartUpWithItsName) {
    GameFolder folder;
    // The images folder without "titleback".
    std::filesystem::remove("images");
    std::filesystem::create_directory("images");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMO_GAME_DIR) + "/images"))
        if (entry.path().stem() != "titleback")
            std::filesystem::create_symlink(entry.path(), "images" / entry.path().filename());
    GameRun run;
    EXPECT_FALSE(run.Start());
    const auto& boxes = run.mPlatform->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].mCaption, "FATAL ERROR");
    EXPECT_EQ(boxes[0].mText, "Failed to load images\\titleback");
    EXPECT_EQ(run.mApp->mExitCode, 1);
    EXPECT_TRUE(run.mApp->mLoadingFailed);
    EXPECT_EQ(run.mApp->mImages[5], nullptr); // nothing after the failure is tried
}

/// A loaded game, shared by the flow tests (loading takes a while).
class GameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder = std::make_unique<GameFolder>();
        mRun = std::make_unique<GameRun>();
        ASSERT_TRUE(mRun->Start());
        ASSERT_TRUE(mRun->ToBoard());
    }
    void TearDown() override {
        mRun.reset();
        mFolder.reset();
    }
    WinMintoryApp& App() { return *mRun->mApp; }

    std::unique_ptr<GameFolder> mFolder;
    std::unique_ptr<GameRun> mRun;
};

TEST_F(GameFlow, ResourcesAndScreensAfterLoading) {
    WinMintoryApp& app = App();
    EXPECT_EQ(app.mCompletedLoadingThreadTasks, 72);
    EXPECT_EQ(app.mNumLoadingThreadTasks, 72);
    for (int i = 0; i < NUM_IMAGES; ++i)
        EXPECT_EQ(app.GetGameImage(i) != nullptr, i != IMAGE_SPARE_13 && i != IMAGE_SPARE_65 && i != IMAGE_SPARE_66)
            << i;
    for (int cursor = 0; cursor < LumoApp::NUM_CURSORS; ++cursor)
        EXPECT_EQ(app.mCursorImages[cursor], app.GetGameImage(cursor));
    // Countdown sizes: a cell of "countdown" is 120 wide; step 0 scales by 8/9: (int)(120 * 8 / 9) = 106,
    // odd-ised to 107, and the picture keeps the cell's size.
    ASSERT_NE(app.mCountdownImages[7][2], nullptr);
    EXPECT_EQ(app.mCountdownImages[0][0]->GetWidth(), app.GetGameImage(IMAGE_COUNTDOWN)->GetWidth());
    EXPECT_EQ(app.mCheckboxImages[1]->GetWidth(), 22);
    EXPECT_EQ(app.mSelectorStripImage->GetWidth(), 455);
    EXPECT_EQ(app.mBillImages[3]->GetWidth(), int(app.GetGameImage(IMAGE_BILL)->GetWidth() * 0.6));
    EXPECT_EQ(app.mHostFaceImages[5]->GetHeight(), app.GetGameImage(IMAGE_MRMONEY)->GetHeight());
    // The side buttons sit over the board, so they can be clicked.
    ASSERT_EQ(app.mSideButtons.size(), 3u);
    EXPECT_EQ(app.mWidgetManager->GetWidgetAt(84, 458), static_cast<Widget*>(app.mSideButtons[2]));
}

TEST_F(GameFlow, DialogsAreMadeAndPlacedAlike) {
    WinMintoryApp& app = App();
    app.ConfirmNewGame();
    Dialog* dialog = app.GetDialog(WinMintoryApp::DIALOG_NEW_GAME);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mDialogHeader, "New Game");
    EXPECT_EQ(dialog->mX, 206);
    EXPECT_EQ(dialog->mY, 42);
    EXPECT_EQ(dialog->mWidth, 348);
    EXPECT_EQ(dialog->mHeight, dialog->GetPreferredHeight(348));
    EXPECT_EQ(dialog->GetColor(1), Color(0, 255, 0));
    EXPECT_EQ(dialog->mComponentImage, app.GetGameImage(IMAGE_OLDDIALOG));
    // A modal dialog pauses the board; closing the last one gives the board the focus again.
    EXPECT_GT(app.mBoard->mPauseCount, 0);
    app.ButtonDepress(Dialog::kNoIdOffset + WinMintoryApp::DIALOG_NEW_GAME);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_NEW_GAME), nullptr);
    EXPECT_EQ(app.mBoard->mPauseCount, 0);
    EXPECT_TRUE(app.mBoard->mHasFocus);
}

TEST_F(GameFlow, ContinueAnswers) {
    WinMintoryApp& app = App();
    ASSERT_TRUE(app.mBoard->SaveGame());
    app.AskContinueGame();
    ASSERT_NE(app.GetDialog(WinMintoryApp::DIALOG_CONTINUE), nullptr);
    // No: the saved game is gone, so the question is not asked again.
    app.ButtonDepress(Dialog::kNoIdOffset + WinMintoryApp::DIALOG_CONTINUE);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_CONTINUE), nullptr);
    EXPECT_FALSE(Board::SavedGameExists(GameFolder::Current()));
    app.AskContinueGame();
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_CONTINUE), nullptr);

    // Yes: a new board with the saved position; the file stays until the game is saved again or
    // ends.
    app.mBoard->mScore = 4321;
    ASSERT_TRUE(app.mBoard->SaveGame());
    app.AskContinueGame();
    Board* before = app.mBoard;
    app.ButtonDepress(Dialog::kYesIdOffset + WinMintoryApp::DIALOG_CONTINUE);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_NE(app.mBoard, before);
    EXPECT_EQ(app.mBoard->mScore, 4321);
    EXPECT_TRUE(app.mBoard->IsGameInProgress());
    EXPECT_TRUE(Board::SavedGameExists(GameFolder::Current()));
}

TEST_F(GameFlow, QuitMentionsTheSavedGameOnlyWithAGameInProgress) {
    WinMintoryApp& app = App();
    mRun->PlayUntil([&] { return app.mBoard->IsGameInProgress(); }, 20000);
    ASSERT_TRUE(app.mBoard->IsGameInProgress());
    app.ConfirmQuit();
    EXPECT_NE(app.GetDialog(WinMintoryApp::DIALOG_QUIT)->mDialogLines.find("\n\nYour current game in progress"),
              std::string::npos);
    app.KillDialog(WinMintoryApp::DIALOG_QUIT);
    app.RemoveBoard();
    app.ConfirmQuit();
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_QUIT)->mDialogLines, "Are you sure you want to\nquit the game?");
    // Without a board New Game asks nothing: it shows the selector at once, and on the selector it
    // starts the chosen game as the start button does (Action's help page was shown already).
    app.KillDialog(WinMintoryApp::DIALOG_QUIT);
    app.ConfirmNewGame();
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_NEW_GAME), nullptr);
    ASSERT_NE(app.mGameSelector, nullptr);
    EXPECT_EQ(app.mBoard, nullptr);
    app.ConfirmNewGame();
    EXPECT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mHelpWidget, nullptr);
}

TEST_F(GameFlow, EachGameStatePlaysItsSong) {
    WinMintoryApp& app = App();
    MusicInterface& music = *app.mMusicInterface;
    mRun->Run(3000);                 // the title song has faded out by now
    EXPECT_TRUE(music.IsPlaying(3)); // Action's game music
    EXPECT_FALSE(music.IsPlaying(11));
    app.PlayPausedMusic(0);
    EXPECT_TRUE(music.IsPlaying(5));
    app.PlayGameMusic(0); // leaving the pause: the pause song fades out and stops
    mRun->Run(2000);
    EXPECT_FALSE(music.IsPlaying(5));
    EXPECT_TRUE(music.IsPlaying(3));
    app.PlayLevelEndMusic(0);
    EXPECT_TRUE(music.IsPlaying(4));
    EXPECT_TRUE(music.IsPlaying(3)); // held silent, to be faded in again
    app.PlayGameOverMusic(0);
    mRun->Run(1000);
    EXPECT_TRUE(music.IsPlaying(9));
    EXPECT_FALSE(music.IsPlaying(3));
}

TEST_F(GameFlow, ExitSavesAGameInProgressAndMarksACleanExit) {
    WinMintoryApp& app = App();
    mRun->PlayUntil([&] { return app.mBoard->IsGameInProgress(); }, 20000);
    EXPECT_EQ(GameSettings().ReadDword("InProgress"), 1u);
    mRun->End();
    EXPECT_TRUE(Board::SavedGameExists(GameFolder::Current()));
    EXPECT_EQ(GameSettings().ReadDword("InProgress"), 0u);
}

TEST_F(GameFlow, ACrashRescuesOnlyAGameInProgressAsTheSavedGame) {
    WinMintoryApp& app = App();
    std::string fileName;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(app.GetCrashRescue(fileName, bytes));
    mRun->PlayUntil([&] { return app.mBoard->IsGameInProgress(); }, 20000);
    ASSERT_TRUE(app.GetCrashRescue(fileName, bytes));
    EXPECT_EQ(fileName, Board::SaveFilePath(GameFolder::Current())); // in the data folder, where Continue looks
    // What the crash handler would write is a saved game the next start can continue.
    Board restored(&app);
    EXPECT_TRUE(restored.LoadFromBytes(bytes));
}

} // namespace
} // namespace Lumo::test
