// SPDX-License-Identifier: MIT
#include "game/WinMintoryApp.h"

#include <chrono>
#include <cstdio>

#include "fonts/ImageFont.h"
#include "game/Board.h"
#include "game/ClaimRecorder.h"
#include "game/DailyGame.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/MrMoney.h"
#include "game/Points.h"
#include "game/TitleDemo.h"
#include "game/TitleScreen.h"
#include "platform/Files.h"
#include "sound/DSoundManager.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

WinMintoryApp::WinMintoryApp(std::unique_ptr<Platform> platform, Profile profile)
    : LumoApp(std::move(platform), std::move(profile)) {
    SetIdentity();
}

WinMintoryApp::~WinMintoryApp() {
    // The loading thread fills our image tables; it must be done before they go.
    while (mLoadingThreadStarted && !mLoadingThreadCompleted) {
        GetPlatform()->Sleep(20);
    }
    // The demo's guest plays on our audio device and the demo writes with our fonts.
    if (mTitleDemo != nullptr && mWidgetManager != nullptr)
        mWidgetManager->RemoveWidget(mTitleDemo);
    delete mTitleDemo;
    mTitleDemo = nullptr;
    // Our dialogs use our fonts and images, and the Scores dialog's tables are written when it goes: they go
    // while all of this object is still there.
    DeleteDialogs();
    // Every way out the player takes saved already (ExitGame); this catches the others, when no window is left
    // to tell the player in.
    if (std::string why; !SettleSavedGame(&why))
        std::fprintf(stderr, "Your game could not be saved (%s).\n", why.c_str());
    if (mBoard != nullptr && mWidgetManager != nullptr && mWidgetManager->HasWidget(mBoard)) {
        mWidgetManager->RemoveWidget(mBoard);
    }
    delete mBoard;
    mBoard = nullptr;
    // The screens, each with the children it lists.
    Widget* screens[] = {mTitleScreen, mGameSelector, mHelpWidget};
    for (Widget* screen : screens) {
        if (screen != nullptr && mWidgetManager != nullptr && mWidgetManager->HasWidget(screen)) {
            mWidgetManager->RemoveWidget(screen);
        }
        delete screen;
    }
    mTitleScreen = nullptr;
    mGameSelector = nullptr;
    mHelpWidget = nullptr;
    // Widgets the board handed over (its texts and button) may draw with our fonts: they go first.
    DeleteSafeDeleteList();
    FreeResources();
    if (mMrMoney != nullptr && mWidgetManager != nullptr) {
        mWidgetManager->RemoveWidget(mMrMoney);
    }
    delete mMrMoney;
    for (ButtonWidget* button : mSideButtons) {
        if (mWidgetManager != nullptr) {
            mWidgetManager->RemoveWidget(button);
        }
        delete button;
    }
    mSideButtons.clear();
}

void WinMintoryApp::EnableClaims() {
    mClaimRecorder = std::make_unique<ClaimRecorder>(*this, ReplayFile::kMaxEvents);
    SetInputJournal(mClaimRecorder.get());
}

bool WinMintoryApp::GetCrashRescue(std::string& fileName, std::vector<uint8_t>& bytes) {
    if (mBoard == nullptr || !mBoard->IsGameInProgress() || !mProfile.IsWritable()) {
        return false;
    }
    // Where the next start looks for a saved game, so a crash leaves a game it can continue.
    fileName = Board::SaveFilePath(mProfile);
    bytes = mBoard->SaveToBytes();
    return true;
}

int WinMintoryApp::SoundId(const std::string& name) {
    for (int i = 0; i < NUM_SOUNDS; ++i) {
        if (name == kSoundNames[i]) {
            return i;
        }
    }
    return -1;
}

void WinMintoryApp::PlaySample(const std::string& name) {
    const int id = SoundId(name);
    if (id >= 0) {
        PlaySample(id);
    }
}

void WinMintoryApp::ButtonPress(int id) {
    (void)id;
    PlaySample(SOUND_BUTTONCLICK);
}

void WinMintoryApp::Say(int phrase) {
    if (mMrMoney != nullptr) {
        mMrMoney->Say(phrase);
    }
}

void WinMintoryApp::SetHostTarget(int x, int y) {
    if (mMrMoney != nullptr) {
        mMrMoney->mTargetX = x;
        mMrMoney->mTargetY = y;
    }
}

// The board asks for its game music both when the next level starts (the level-end song is still
// playing) and when the pause ends (the pause song is playing).
void WinMintoryApp::PlayGameMusic(int gameType) {
    if (mMusicInterface == nullptr) {
        return;
    }
    const int main = SongFor(gameType, SONG_USE_GAME);
    const int levelEnd = SongFor(gameType, SONG_USE_LEVEL_END);
    if (mMusicInterface->IsPlaying(levelEnd)) {
        mMusicInterface->FadeOut(levelEnd, true, 0.02);
        mMusicInterface->FadeIn(main, -1, 0.004);
    } else {
        mMusicInterface->FadeOut(SongFor(gameType, SONG_USE_PAUSED), true, 0.008);
        mMusicInterface->FadeIn(main, 0, 0.002);
    }
}

void WinMintoryApp::PlayPausedMusic(int gameType) {
    if (mMusicInterface == nullptr) {
        return;
    }
    mMusicInterface->FadeOut(SongFor(gameType, SONG_USE_GAME), false, 0.008);
    mMusicInterface->FadeIn(SongFor(gameType, SONG_USE_PAUSED), SongOrderFor(gameType, SONG_USE_PAUSED), 0.008);
}

void WinMintoryApp::PlayLevelEndMusic(int gameType) {
    if (mMusicInterface == nullptr) {
        return;
    }
    mMusicInterface->FadeOut(SongFor(gameType, SONG_USE_GAME), false, 0.02);
    mMusicInterface->PlayMusic(SongFor(gameType, SONG_USE_LEVEL_END), SongOrderFor(gameType, SONG_USE_LEVEL_END));
}

void WinMintoryApp::PlayGameOverMusic(int gameType) {
    (void)gameType;
    if (mMusicInterface == nullptr) {
        return;
    }
    for (int type = 0; type < 3; ++type) {
        mMusicInterface->FadeOut(SongFor(type, SONG_USE_GAME), true, 0.02);
    }
    mMusicInterface->PlayMusic(SONG_GAME_OVER, kGameOverSongOrder);
}

Widget* WinMintoryApp::MakePointsText(FontRole font, const std::string& text, int x, int y, int count,
                                      int justification) {
    ImageFont* imageFont = font == FONT_FLOAT ? mFloatFont : font == FONT_TITLE ? mTitleFont : mMainFont;
    if (imageFont == nullptr) {
        return nullptr;
    }
    return new Points(this, imageFont, text, x, y, count, justification);
}

void WinMintoryApp::SetPointsState(Widget* text, int count, int hue) {
    if (auto* points = dynamic_cast<Points*>(text)) {
        points->mCount = count;
        points->mHue = hue;
    }
}

Widget* WinMintoryApp::MakeClickHereButton(ButtonListener* listener, const std::string& label) {
    Image* box = GetGameImage(IMAGE_DIALOGBUTTON);
    if (box == nullptr) {
        return nullptr;
    }
    auto* button = new DialogButton(box, BUTTON_CLICK_HERE, listener);
    button->mLabel = label;
    button->SetFont(mTitleFont);
    button->SetColor(0, Color(0, 255, 0));
    button->mMouseInsets = Insets(-10, -10, -10, -10);
    button->mDoFinger = true;
    return button;
}

bool WinMintoryApp::IsDialogOpen() { return GetDialogCount() > 0; }

void WinMintoryApp::StartGame() {
    KillDialog(DIALOG_RECORD_SCORE);
    HideHelp();
    if (mMusicInterface != nullptr) {
        for (int song = 0; song < NUM_SONGS; ++song) {
            mMusicInterface->FadeOut(song, true, 0.005);
        }
        for (int type = 0; type < 3; ++type) {
            if (type == mGameType) {
                mMusicInterface->FadeIn(SongFor(type, SONG_USE_GAME), SongOrderFor(type, SONG_USE_GAME), 0.005);
            } else {
                mMusicInterface->FadeOut(SongFor(type, SONG_USE_GAME), true, 0.005);
            }
        }
    }
    if (mGameSelector != nullptr) {
        mGameSelector->Close();
    }
    RemoveBoard();
    if (mNextGameDaily)
        mSkillLevel = DailyGame::kSkill;
    const int64_t day = mNextGameDaily ? DailyToday() : DailyGame::kNoDay;
    mBoard = new Board(this, day);
    mBoardFromMs = GetLoopTime();
    // Only the first finished game of a day counts; any later one that day is practice.
    if (mBoard->IsDaily())
        mBoard->mDailyCounts = ReadDailyTable().Counts(mBoard->GameType(), day);
    mGameSettled = false;
    mBoard->Resize(0, 0, mWidth, mHeight);
    if (mWidgetManager != nullptr) {
        mWidgetManager->AddWidget(mBoard);
        mWidgetManager->BringToFront(mBoard);
        // A selector sliding away stays visible over the new board until it is gone.
        if (mGameSelector != nullptr && mGameSelector->IsClosing()) {
            mWidgetManager->BringToFront(mGameSelector);
        }
        // The board covers the window: the side buttons and the host live over its left bar.
        RaiseSideButtonsAndHost();
        mWidgetManager->SetFocus(mBoard);
    }
}

void WinMintoryApp::RemoveBoard() {
    mAfterTopScore = AfterTopScore::NOTHING;
    if (mBoard == nullptr) {
        return;
    }
    // A continued game the player leaves for another (or that has ended) is over: its file goes.
    if (mBoard->mContinued && !mGameSettled) {
        Board::DeleteSavedGame(mProfile);
    }
    if (mWidgetManager != nullptr && mWidgetManager->HasWidget(mBoard)) {
        mWidgetManager->RemoveWidget(mBoard);
        SafeDeleteWidget(mBoard);
    } else {
        delete mBoard;
    }
    mBoard = nullptr;
}

bool WinMintoryApp::SoundsNeedUnpacking() const {
    // Ogg and MP3 sounds are decoded once into a cache file (in the user's cache folder).
    const auto* manager = dynamic_cast<const DSoundManager*>(mSoundManager);
    for (const char* name : kSoundNames) {
        const std::string base = std::string(Content::kSoundFolder) + "\\" + name;
        const bool compressed =
            FileExists(mProfile.ContentPath(base + ".ogg")) || FileExists(mProfile.ContentPath(base + ".mp3"));
        const std::string cache = manager != nullptr ? manager->CacheFileFor(base)
                                                     : std::string(Content::kSoundFolder) + "\\cached_" + name + ".wav";
        if (compressed && !FileExists(NativePath(cache))) {
            return true;
        }
    }
    return false;
}

uint32_t WinMintoryApp::NowMs() const {
    if (GetPlatform() != nullptr) {
        return GetGameClock();
    }
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace Lumo
