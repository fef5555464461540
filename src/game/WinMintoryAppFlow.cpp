// SPDX-License-Identifier: MIT
// The game's screen flow: identity and settings, the side buttons and the host, the dialogs and
// their answers, starting and ending games.
#include "game/WinMintoryApp.h"

#include <algorithm>

#include "fonts/ImageFont.h"
#include "framework/UpdateCheckDialog.h"
#include "game/Board.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/HighScoreTable.h"
#include "game/HighScoreWidget.h"
#include "game/MrMoney.h"
#include "game/OptionsDialog.h"
#include "game/RecordScoreDialog.h"
#include "game/TitleScreen.h"
#include "graphics/DDImage.h"
#include "internet/InternetManager.h"
#include "platform/DesktopMotion.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Checkbox.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/EditWidget.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

/// Main, level-end and pause songs with their start orders, by game type.
struct TypeSongs {
    // Position u in mSong and in mOrder belong to the same use, so the song at mSong[u] is started
    // at mOrder[u].
    int mSong[3];
    int mOrder[3];
};
// The row index is the game type, and ClampType keeps every lookup inside these three rows.
constexpr TypeSongs kTypeSongs[3] = {{{SONG_ACTION, SONG_ACTION_LEVEL_END, SONG_ACTION_PAUSED}, {26, 40, 41}},
                                     {{SONG_STRATEGY, SONG_STRATEGY_LEVEL_END, SONG_STRATEGY_PAUSED}, {44, 63, 64}},
                                     {{SONG_PUZZLE, SONG_PUZZLE_LEVEL_END, SONG_PUZZLE_PAUSED}, {0, 23, 24}}};

// Pins any game type into 0..2: -1 gives 0, 5 gives 2, and 1 stays 1.
int ClampType(int gameType) { return gameType < 0 ? 0 : gameType > 2 ? 2 : gameType; }

} // namespace

// Sets the names the base app needs for the window title, the settings key and the per-user files.
// The title is built from mProductVersion as it stands when this runs.
void WinMintoryApp::SetIdentity() {
    mProdName = "Mintory";
    mTitle = "Mintory Deluxe " + mProductVersion;
    mRegKey = "Quillon\\Mintory";
    mSingleInstance = true;
    mUserFileNames = {Board::kSaveFileName, "hiscores.dat", "crash.txt", "adlist.txt"};
    // A ScoreServer value in the settings file replaces this server when ReadFromRegistry reads
    // it.
    SetScoreServer(LUMO_SCORE_SERVER);
}

// An out-of-range game type falls back to the nearest row, so type 7 gets the puzzle songs.
int WinMintoryApp::SongFor(int gameType, int use) { return kTypeSongs[ClampType(gameType)].mSong[use]; }

int WinMintoryApp::SongOrderFor(int gameType, int use) { return kTypeSongs[ClampType(gameType)].mOrder[use]; }

// The base settings are read first, then the desktop's reduced-motion preference, then this game's
// own stored values, which override both.
void WinMintoryApp::ReadFromRegistry() {
    LumoApp::ReadFromRegistry();
    // A run that keeps nothing has no config folder, and so no desktop file to ask.
    const std::string& config = mProfile.GetConfigFolder();
    // This is only a default taken from the desktop. A stored ReduceMotion value read further down
    // replaces it.
    mReduceMotion = !config.empty() && DesktopMotion::PrefersReducedMotion(config);
    // Without a writable profile nothing stored is read, and the defaults and the desktop
    // preference stay.
    if (mRegKey.empty() || !mProfile.IsWritable())
        return;
    // This is the same settings file that WriteToRegistry writes.
    SettingsStore store(SettingsStore::FileForKey(mProfile.GetConfigFolder(), "SOFTWARE\\" + mRegKey));
    // If the file cannot be loaded, every field keeps the value it had.
    if (!store.Load())
        return;
    // A name longer than a high-score entry may hold is cut to it.
    if (auto v = store.ReadString("LastScoreName"))
        mLastScoreName = v->substr(0, size_t(HighScoreTable::kMaxNameLength));
    // The referral id is capped at 255 characters.
    if (auto v = store.ReadString("ReferId"))
        mReferId = v->substr(0, 255);
    // A stored host replaces the one set before.
    if (auto v = store.ReadString("UpdateHost"))
        SetUpdateHost(*v);
    if (auto v = store.ReadString("ScoreServer"))
        SetScoreServer(*v);
    // Values outside the known modes and skills would index the tables out of range: keep the default.
    if (auto v = store.ReadDword("SkillLevel"); v && *v >= 1 && *v <= 3)
        mSkillLevel = int(*v);
    // The value is unsigned, so the single upper bound is enough to keep the type in 0..2.
    if (auto v = store.ReadDword("GameType"); v && *v <= 2)
        mGameType = int(*v);
    // Any nonzero value counts as true.
    if (auto v = store.ReadDword("NoQuillonLink"))
        mNoQuillonLink = *v != 0;
    // One flag per game type, under the keys DontShowHelp0, DontShowHelp1 and DontShowHelp2.
    for (int type = 0; type < 3; ++type)
        if (auto v = store.ReadDword("DontShowHelp" + std::to_string(type)))
            mDontShowHelp[size_t(type)] = *v != 0;
    // A stored value sets both the player's choice and the flag in effect. Only the choice is
    // written back later.
    if (auto v = store.ReadDword("ReduceMotion")) {
        mReduceMotionChoice = *v != 0;
        mReduceMotion = *v != 0;
    }
}

// Marks every widget dirty so the whole screen redraws under the new setting.
void WinMintoryApp::SetReduceMotion(bool on) {
    mReduceMotionChoice = on;
    mReduceMotion = on;
    if (mWidgetManager != nullptr)
        mWidgetManager->MarkAllDirty();
}

void WinMintoryApp::WriteToRegistry() {
    LumoApp::WriteToRegistry();
    if (mRegKey.empty() || !mProfile.IsWritable())
        return;
    // The store is loaded before writing so that keys this method does not set keep their stored
    // values.
    SettingsStore store(SettingsStore::FileForKey(mProfile.GetConfigFolder(), "SOFTWARE\\" + mRegKey));
    // As in LumoApp::WriteToRegistry: a file that cannot be read leaves the store empty.
    (void)store.Load();
    // An empty name is not written, so a name stored earlier survives.
    if (!mLastScoreName.empty())
        store.WriteString("LastScoreName", mLastScoreName);
    store.WriteDword("SkillLevel", uint32_t(mSkillLevel));
    store.WriteDword("GameType", uint32_t(mGameType));
    // All three help flags are written every time, as 0 or 1.
    for (int type = 0; type < 3; ++type)
        store.WriteDword("DontShowHelp" + std::to_string(type), mDontShowHelp[size_t(type)] ? 1 : 0);
    // Only the player's own choice is kept: without one the next start asks the desktop again.
    if (mReduceMotionChoice)
        store.WriteDword("ReduceMotion", *mReduceMotionChoice ? 1 : 0);
    // The filled store is handed to SaveSettings.
    SaveSettings(store);
}

// Runs on the main thread after the loading thread. It reports the failure message that thread
// left in mLoadingFailure, or goes on to the update check.
void WinMintoryApp::LoadingThreadCompleted() {
    LumoApp::LoadingThreadCompleted();
    if (mLoadingFailed) {
        if (!mLoadingFailure.empty())
            Popup(mLoadingFailure);
        // A failed load ends the run with exit code 1.
        mExitCode = 1;
        Shutdown();
        return;
    }
    // A run recorded for the online tables must not be steered by an update server's answer, which its
    // replay on the score server could not see. One that only keeps its games' replays asks: the answers are
    // left out of its recording.
    if ((mClaimRecorder == nullptr || mScoreServer.empty()) && ShouldCheckForUpdate())
        AskCheckForUpdates();
}

// Leaves the title screen for the menu: the title widget is removed, the three side buttons and
// the host are added, then the selector opens and a saved game is offered.
void WinMintoryApp::TitleScreenIsFinished() {
    if (mWidgetManager == nullptr || mShutdown)
        return;
    if (mTitleScreen != nullptr) {
        mWidgetManager->RemoveWidget(mTitleScreen);
        SafeDeleteWidget(mTitleScreen);
        mTitleScreen = nullptr;
    }
    // The first Rect places the button. The other two cut its hover and pressed looks from
    // IMAGE_BUTTONSTATES: hover looks sit in rows y = 0, 29, 58 and pressed looks in rows y = 87,
    // 116, 145.
    AddSideButton(SIDE_NEW_GAME, Rect(30, 126, 108, 29), Rect(0, 0, 108, 29), Rect(0, 87, 108, 29));
    AddSideButton(SIDE_OPTIONS, Rect(31, 189, 108, 29), Rect(0, 29, 108, 29), Rect(0, 116, 108, 29));
    AddSideButton(SIDE_QUIT, Rect(30, 444, 108, 29), Rect(0, 58, 108, 29), Rect(0, 145, 108, 29));
    // The host is made only the first time. Later calls reuse it.
    if (mMrMoney == nullptr) {
        std::array<Image*, MrMoney::kNumFaces> faces{};
        for (size_t i = 0; i < faces.size(); ++i)
            faces[i] = mHostFaceImages[i];
        mMrMoney = new MrMoney(this, faces);
        mMrMoney->Resize(0, 0, 184, 136);
        // It starts at x = -200, which is wider than its 184 pixels, so it is fully off screen
        // until SetHostTarget moves it in.
        mMrMoney->Move(-200, 0);
        mWidgetManager->AddWidget(mMrMoney);
    }
    ShowGameSelector();
    // The offer comes after the selector is up, and dialogs are kept in front, so the continue
    // question opens over the selector.
    AskContinueGame();
}

// The hover and pressed images are copies cut from the shared states image. They are kept in
// mSideButtonImages and freed with the other resources in FreeResources.
void WinMintoryApp::AddSideButton(int id, const Rect& rect, const Rect& overRect, const Rect& downRect) {
    auto* button = new ButtonWidget(id, this);
    button->Resize(rect);
    button->mDoFinger = true;
    button->mMarksItsChanges = true;
    Image* states = GetGameImage(IMAGE_BUTTONSTATES);
    button->mOverImage = CopyImage(states, overRect);
    button->mDownImage = CopyImage(states, downRect);
    mSideButtonImages.push_back(button->mOverImage);
    mSideButtonImages.push_back(button->mDownImage);
    button->mMouseInsets = Insets(1, 1, 3, 3);
    mWidgetManager->AddWidget(button);
    mSideButtons.push_back(button);
}

// Brings up a fresh game selector: any open score prompt is closed, all music except the title
// song fades out, and the host is sent to its selector position.
void WinMintoryApp::ShowGameSelector() {
    KillDialog(DIALOG_RECORD_SCORE);
    if (mMusicInterface != nullptr)
        for (int song = 0; song < NUM_SONGS; ++song)
            if (song != SONG_TITLE)
                mMusicInterface->FadeOut(song, true, 0.01);
    // A selector left from earlier is destroyed, so each call works with a new one.
    if (mGameSelector != nullptr) {
        mWidgetManager->RemoveWidget(mGameSelector);
        SafeDeleteWidget(mGameSelector);
        mGameSelector = nullptr;
    }
    SetHostTarget(0, 290);
    mGameSelector = new GameSelector(this);
    mGameSelector->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mGameSelector);
    mWidgetManager->BringToFront(mGameSelector);
    // A board here means a game was on screen. The board is frozen under the selector until the
    // selector's opening removes it.
    if (mBoard != nullptr) {
        mBoard->Freeze();
        mWidgetManager->BringToFront(mBoard);
        // The selector slides in over the frozen board and removes it once it is open.
        mGameSelector->Open();
        mWidgetManager->BringToFront(mGameSelector);
    }
    // The side buttons, the host and any open dialogs go back above the new selector.
    RaiseSideButtonsAndHost();
    // The selector song starts only if the title song is not playing, so the title music keeps
    // running the first time the menu shows.
    if (mMusicInterface != nullptr && !mMusicInterface->IsPlaying(SONG_TITLE))
        mMusicInterface->FadeIn(SONG_SELECTOR, kSelectorSongOrder, 0.005);
}

// Checks HasWidget first because the selector may already have been taken out of the widget
// manager.
void WinMintoryApp::RemoveGameSelector() {
    if (mGameSelector == nullptr)
        return;
    if (mWidgetManager != nullptr && mWidgetManager->HasWidget(mGameSelector))
        mWidgetManager->RemoveWidget(mGameSelector);
    SafeDeleteWidget(mGameSelector);
    mGameSelector = nullptr;
}

// Each widget brought to the front ends up on top. The order here therefore stacks the dialogs
// over the host, and the host over the buttons.
void WinMintoryApp::RaiseSideButtonsAndHost() {
    if (mWidgetManager == nullptr)
        return;
    for (ButtonWidget* button : mSideButtons)
        mWidgetManager->BringToFront(button);
    if (mMrMoney != nullptr)
        mWidgetManager->BringToFront(mMrMoney);
    // Open dialogs stay over everything.
    for (const auto& [id, dialog] : mDialogMap)
        if (dialog != nullptr && mWidgetManager->HasWidget(dialog))
            mWidgetManager->BringToFront(dialog);
}

// The help for a game type is shown at most once per run, and never if the player turned it off.
// When help is shown the game does not start yet, and mHelpShownForGame records that. For example,
// the first action game shows help and the second action game starts at once.
void WinMintoryApp::StartChosenGame() {
    const size_t type = size_t(std::clamp(mGameType, 0, 2));
    if (!mDontShowHelp[type] && !mHelpShownForType[type]) {
        mHelpShownForGame = true;
        ShowHelp();
        mHelpShownForType[type] = true;
        return;
    }
    mHelpShownForGame = false;
    StartGame();
}

// Options are closed and the help widget is made only once. With a game running, the help goes
// just in front of the board rather than over everything, and the board is paused.
void WinMintoryApp::ShowHelp() {
    KillDialog(DIALOG_OPTIONS);
    if (mHelpWidget == nullptr) {
        if (mGameSelector != nullptr)
            mGameSelector->Close();
        mHelpWidget = new HelpWidget(this);
        mHelpWidget->Resize(0, 0, mWidth, mHeight);
        mWidgetManager->AddWidget(mHelpWidget);
    }
    if (mBoard == nullptr)
        mWidgetManager->BringToFront(mHelpWidget);
    else
        mWidgetManager->PutInfront(mHelpWidget, mBoard);
    RaiseSideButtonsAndHost();
    // Enter or Space starts (or goes back to) the game.
    mWidgetManager->SetFocus(mHelpWidget->mStartLink.get());
    if (mBoard != nullptr)
        mBoard->Pause(true);
}

// Removes and deletes the help widget, then resumes the board and gives it the keyboard focus.
void WinMintoryApp::HideHelp() {
    if (mHelpWidget == nullptr)
        return;
    if (mWidgetManager != nullptr && mWidgetManager->HasWidget(mHelpWidget))
        mWidgetManager->RemoveWidget(mHelpWidget);
    SafeDeleteWidget(mHelpWidget);
    mHelpWidget = nullptr;
    if (mBoard != nullptr) {
        mBoard->Pause(false);
        if (mWidgetManager != nullptr)
            mWidgetManager->SetFocus(mBoard);
    }
}

// Asks only when a saved game file exists. Yes goes to ContinueSavedGame, and No deletes the file
// in ButtonDepress.
void WinMintoryApp::AskContinueGame() {
    if (Board::SavedGameExists(mProfile))
        DoDialog(DIALOG_CONTINUE, true, "Continue?",
                 "Do you want to continue your last game? Your position was saved when you quit. If you do not "
                 "continue now, that game will be lost.",
                 "", 1);
}

// There are three cases. With no game and a selector still open, the selector's own start is used.
// With no game or a finished game, a pending top score is offered before the selector returns. A
// running game asks for confirmation first.
void WinMintoryApp::ConfirmNewGame() {
    if (mBoard == nullptr && mGameSelector != nullptr && !mGameSelector->IsClosing()) {
        mGameSelector->Start();
        return;
    }
    if (mBoard == nullptr || mBoard->IsGameOver()) {
        if (!OfferTopScoreFirst(AfterTopScore::NEW_GAME))
            ShowGameSelector();
        return;
    }
    DoDialog(DIALOG_NEW_GAME, true, "New Game", "Are you sure you want to end\nthe current game?", "", 1);
}

// The extra line is added only when SettleSavedGame will save a game in progress.
void WinMintoryApp::ConfirmQuit() {
    std::string lines = "Are you sure you want to\nquit the game?";
    if (mBoard != nullptr && mBoard->IsGameInProgress())
        lines += "\n\nYour current game in progress will be saved so you can continue next time.";
    DoDialog(DIALOG_QUIT, true, "Quit", lines, "", 1);
}

// Returns true when a score prompt is open, and the step in then is saved to run once the prompt
// is answered. A prompt that is already open just takes the new step. Otherwise a prompt is opened
// only for a finished game whose score has not been offered yet, and OfferTopScore may still open
// none.
bool WinMintoryApp::OfferTopScoreFirst(AfterTopScore then) {
    if (mBoard == nullptr)
        return false;
    if (GetDialog(DIALOG_RECORD_SCORE) == nullptr) {
        if (!mBoard->IsGameOver() || mBoard->IsTopScoreOffered())
            return false;
        mBoard->OfferTopScore();
        if (GetDialog(DIALOG_RECORD_SCORE) == nullptr)
            return false;
    }
    mAfterTopScore = then;
    return true;
}

// The pending step is cleared before it runs, so a second call does nothing.
void WinMintoryApp::GoOnAfterTopScore() {
    const AfterTopScore then = mAfterTopScore;
    mAfterTopScore = AfterTopScore::NOTHING;
    if (then == AfterTopScore::NEW_GAME)
        ShowGameSelector();
    else if (then == AfterTopScore::QUIT)
        ExitGame(0);
}

// The daily flag is cleared before StartGame, so the new board does not start as a daily game. It
// is set again only if the loaded game is a daily one.
void WinMintoryApp::ContinueSavedGame() {
    KillDialog(DIALOG_CONTINUE);
    mNextGameDaily = false;
    StartGame();
    // The file stays until this game is saved again or ends (SettleSavedGame): a failing disk or a
    // crash must not cost the player the game.
    if (mBoard != nullptr && mBoard->LoadGame()) {
        // Playing a continued daily game again plays the daily game again.
        mNextGameDaily = mBoard->IsDaily();
        return;
    }
    // If there is no board, or the file is already gone, there is nothing to report.
    if (mBoard == nullptr || !Board::SavedGameExists(mProfile))
        return;
    const std::string aside = SetFileAside(Board::SaveFilePath(mProfile));
    std::string line = "Your saved game could not be read";
    // Only the file name part of the path is shown: "dir/name" becomes "name". A path with no '/'
    // makes npos + 1 wrap to 0, so the whole string is used.
    line += aside.empty() ? "." : "; it was kept as " + aside.substr(aside.find_last_of('/') + 1) + ".";
    Dialog* dialog = NewDialog(DIALOG_SAVE_DAMAGED, true, "Continue?", line, "OK", 3);
    AddDialog(DIALOG_SAVE_DAMAGED, dialog);
}

// Falls back to the platform's message box when no widget manager exists or shutdown has begun,
// where a dialog could not be shown.
void WinMintoryApp::TellPlayer(int dialogId, const std::string& header, const std::string& lines) {
    if (mWidgetManager == nullptr || mShutdown) {
        GetPlatform()->ShowMessageBox(mTitle + ": " + header, lines);
        return;
    }
    Dialog* dialog = NewDialog(dialogId, true, header, lines, "OK", 3);
    AddDialog(dialogId, dialog);
}

// Runs at most once per game, guarded by mGameSettled. A game in progress is saved. A continued
// game that has ended loses its save file. Any other finished game leaves the file alone. A failed
// save returns false with the reason and leaves the game unsettled, so a retry is possible.
bool WinMintoryApp::SettleSavedGame(std::string* whyNot) {
    if (mBoard == nullptr || mGameSettled)
        return true;
    // A run that keeps nothing has no saved game to write or to end.
    if (!mProfile.IsWritable()) {
        mGameSettled = true;
        return true;
    }
    if (mBoard->IsGameInProgress()) {
        if (!mBoard->SaveGame(whyNot))
            return false;
    } else if (mBoard->mContinued) {
        Board::DeleteSavedGame(mProfile);
    }
    mGameSettled = true;
    return true;
}

// A signal of 0 means the player's own quit. Any other value comes from outside the game.
void WinMintoryApp::ExitGame(int signal) {
    // A game kept as the saved game offers its score when it ends after being continued; after a quit signal
    // nobody may be there to type a name.
    if (signal == 0 && mBoard != nullptr && !mBoard->IsGameInProgress() && OfferTopScoreFirst(AfterTopScore::QUIT))
        return;
    std::string why;
    if (SettleSavedGame(&why)) {
        Shutdown();
        return;
    }
    // A quit forced from outside cannot wait for an answer, so the loss is reported in a message
    // box and the run ends with exit code 1.
    if (signal != 0) {
        GetPlatform()->ShowMessageBox(mTitle, std::string("Your game could not be saved (") + why + ").");
        mGameSettled = true;
        // The settings are still written: only the game was lost.
        Shutdown();
        mExitCode = 1;
        return;
    }
    // Yes, relabelled PLAY ON, only closes the dialog. No, relabelled QUIT, is handled in
    // ButtonDepress by shutting down without saving.
    Dialog* dialog = DoDialog(DIALOG_SAVE_FAILED, true, "Not Saved",
                              "Your game could not be saved:\n" + why + "\n\nPlay on, or quit without saving?", "", 1);
    if (dialog != nullptr && dialog->mYesButton != nullptr && dialog->mNoButton != nullptr) {
        dialog->mYesButton->mLabel = "PLAY ON";
        dialog->mNoButton->mLabel = "QUIT";
    }
}

// A title demo that is running is ended before the game is settled.
void WinMintoryApp::CloseRequested(int signal) {
    if (mTitleDemo != nullptr)
        EndTitleDemo();
    ExitGame(signal);
}

// Builds and styles a dialog but does not show it. The caller adds it with AddDialog.
Dialog* WinMintoryApp::NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                 const std::string& footer, int buttonMode) {
    auto* dialog = new Dialog(GetGameImage(IMAGE_OLDDIALOG), GetGameImage(IMAGE_DIALOGBUTTON), id, modal, header, lines,
                              footer, buttonMode);
    SetDialogFonts(dialog);
    StyleDialog(dialog, 206, 42, 348);
    return dialog;
}

void WinMintoryApp::SetDialogFonts(Dialog* dialog) {
    dialog->SetButtonFont(mTitleFont);
    dialog->SetHeaderFont(mMainFont);
    dialog->SetLinesFont(mTitleFont);
}

// When the last dialog closes, the board gets the keyboard focus back.
bool WinMintoryApp::KillDialog(int id) {
    const bool removed = LumoApp::KillDialog(id);
    if (removed && GetDialogCount() == 0 && mBoard != nullptr && mWidgetManager != nullptr)
        mWidgetManager->SetFocus(mBoard);
    return removed;
}

void WinMintoryApp::ModalOpen() {
    if (mBoard != nullptr)
        mBoard->Pause(true);
}

void WinMintoryApp::ModalClose() {
    if (mBoard != nullptr)
        mBoard->Pause(false);
}

// The "opening" notice is replaced by a dialog with the URL for the player to open by hand. Its
// height fits the text at a width of 440.
void WinMintoryApp::URLOpenFailed(const std::string& url) {
    LumoApp::URLOpenFailed(url);
    KillDialog(DIALOG_OPENING_BROWSER);
    Dialog* dialog = NewDialog(DIALOG_OPEN_URL_FAILED, true, "OPEN BROWSER",
                               "Please open the following URL in your browser:\n" + url, "OK", 3);
    dialog->Resize(100, 50, 440, dialog->GetPreferredHeight(440));
    AddDialog(DIALOG_OPEN_URL_FAILED, dialog);
}

void WinMintoryApp::URLOpenSucceeded(const std::string& url) {
    LumoApp::URLOpenSucceeded(url);
    KillDialog(DIALOG_OPENING_BROWSER);
}

// The notice goes up before the base call. URLOpenSucceeded or URLOpenFailed then closes it.
bool WinMintoryApp::OpenURL(const std::string& url, bool shutdownWhenOpened) {
    Dialog* dialog = NewDialog(DIALOG_OPENING_BROWSER, true, "", "Opening Browser ...", "", 0);
    dialog->Resize(164, 140, 312, 98);
    AddDialog(DIALOG_OPENING_BROWSER, dialog);
    return LumoApp::OpenURL(url, shutdownWhenOpened);
}

// A dialog's Yes or No button sends its dialog id plus kYesIdOffset or kNoIdOffset, and id % 10000
// tells the two apart. Side button ids match neither range and are handled by the checks at the
// end.
void WinMintoryApp::ButtonDepress(int id) {
    const int answer = id % 10000;
    if (answer >= Dialog::kNoIdOffset && answer < Dialog::kNoIdOffset + 1000) {
        if (id == Dialog::kNoIdOffset + DIALOG_RECORD_SCORE) {
            KillDialog(DIALOG_RECORD_SCORE);
            GoOnAfterTopScore();
        } else if (id == Dialog::kNoIdOffset + DIALOG_CONTINUE) {
            KillDialog(DIALOG_CONTINUE);
            Board::DeleteSavedGame(mProfile);
        } else if (id == Dialog::kNoIdOffset + DIALOG_SAVE_FAILED) {
            // Quit without saving: the older saved game, if any, stays as it was.
            KillDialog(DIALOG_SAVE_FAILED);
            mGameSettled = true;
            Shutdown();
        } else if (id == UpdateCheckDialog::kNewVersionIdOffset + Dialog::kNoIdOffset + DIALOG_UPDATE_CHECK) {
            KillDialog(UpdateCheckDialog::kNewVersionIdOffset + DIALOG_UPDATE_CHECK);
            KillDialog(DIALOG_UPDATE_CHECK);
        } else {
            // A No on any other dialog just closes that dialog.
            KillDialog(id - Dialog::kNoIdOffset);
        }
    } else if (answer >= Dialog::kYesIdOffset && answer < Dialog::kYesIdOffset + 1000) {
        const int dialog = id - Dialog::kYesIdOffset;
        switch (dialog) {
            // Yes on the new-version notice closes it together with the update check dialog, then
            // opens the update page.
            case UpdateCheckDialog::kNewVersionIdOffset + DIALOG_UPDATE_CHECK: {
                KillDialog(dialog);
                KillDialog(DIALOG_UPDATE_CHECK);
                // A reply that named no usable page still leads to the maker's site.
                std::string url = mInternetManager != nullptr ? mInternetManager->GetUpdateURL() : std::string();
                // If no update page is known, mUpdateHost is opened instead.
                OpenURL(url.empty() ? mUpdateHost : url);
                break;
            }
            case UpdateCheckDialog::kUpToDateIdOffset + DIALOG_UPDATE_CHECK:
            case UpdateCheckDialog::kFailedIdOffset + DIALOG_UPDATE_CHECK:
                KillDialog(dialog);
                KillDialog(DIALOG_UPDATE_CHECK);
                break;
            case DIALOG_UPDATES:
                KillDialog(DIALOG_UPDATES);
                CheckForUpdates();
                break;
            case DIALOG_NEW_GAME:
                KillDialog(DIALOG_NEW_GAME);
                if (!OfferTopScoreFirst(AfterTopScore::NEW_GAME))
                    ShowGameSelector();
                break;
            case DIALOG_OPTIONS:
                // The checkbox states are applied only if the open dialog really is an
                // OptionsDialog.
                if (auto* options = dynamic_cast<OptionsDialog*>(GetDialog(DIALOG_OPTIONS)))
                    ApplyOptions(options->mFullscreenCheckbox->IsChecked(),
                                 options->mCustomCursorsCheckbox->IsChecked());
                KillDialog(DIALOG_OPTIONS);
                break;
            case DIALOG_RECORD_SCORE:
                if (auto* record = dynamic_cast<RecordScoreDialog*>(GetDialog(DIALOG_RECORD_SCORE))) {
                    // The name is read before KillDialog removes the dialog.
                    const std::string name = record->mEditWidget->mString;
                    if (mBoard != nullptr && mBoard->mHighScoreWidget != nullptr)
                        mBoard->mHighScoreWidget->SubmitName(name);
                    // The name is kept so the next prompt can offer it, and WriteToRegistry stores
                    // it.
                    mLastScoreName = name;
                }
                KillDialog(DIALOG_RECORD_SCORE);
                GoOnAfterTopScore();
                break;
            case DIALOG_CONTINUE:
                // ContinueSavedGame closes the continue dialog itself.
                ContinueSavedGame();
                break;
            case DIALOG_QUIT:
                KillDialog(DIALOG_QUIT);
                ExitGame(0);
                break;
            default:
                KillDialog(dialog);
                break;
        }
    }
    // Side button ids are checked after the dialog answers, for every id.
    if (id == SIDE_NEW_GAME)
        ConfirmNewGame();
    else if (id == SIDE_OPTIONS)
        ShowOptions();
    else if (id == SIDE_QUIT)
        ConfirmQuit();
}

} // namespace Lumo
