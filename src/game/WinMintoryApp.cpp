// SPDX-License-Identifier: MIT
#include "game/WinMintoryApp.h"

#include <chrono>

#include "game/Board.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

const std::array<const char*, WinMintoryApp::kNumSounds> WinMintoryApp::kSoundNames = {
    "clearcoins", "clearcoins2", "clearcoins3", "piecehit", "moveup", "bonusdrop", "baghit", "gotbag",
    "getready", "go", "buttonclick", "tone1", "tone2", "tone3", "tone4", "tone5", "tone6", "tone7",
    "tone8", "tone9", "tonepuzzle", "warning", "gameovertone", "explode", "gameover", "levelup",
    "goodjob", "excellent", "incredible", "awesome", "unbelievable", "mintory", "three", "two", "one",
    "bad", "cointube", "welcome", "speedbonus", "bonus", "superbonus", "megamoney", "action",
    "strategy", "puzzle", "wakeup", "anewhighscore", "loveit"};

WinMintoryApp::WinMintoryApp() = default;

WinMintoryApp::WinMintoryApp(std::unique_ptr<Platform> platform) : LumoApp(std::move(platform)) {}

WinMintoryApp::~WinMintoryApp() {
    if (mBoard != nullptr && mWidgetManager != nullptr && mWidgetManager->HasWidget(mBoard)) {
        mWidgetManager->RemoveWidget(mBoard);
    }
    delete mBoard;
}

int WinMintoryApp::SoundId(const std::string& name) {
    for (int i = 0; i < kNumSounds; ++i) {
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
    PlaySample("buttonclick");
}

void WinMintoryApp::Say(int phrase) { (void)phrase; }

void WinMintoryApp::SetHostTarget(int x, int y) {
    (void)x;
    (void)y;
}

void WinMintoryApp::PlayGameMusic(int gameType) { (void)gameType; }
void WinMintoryApp::PlayPausedMusic(int gameType) { (void)gameType; }
void WinMintoryApp::PlayLevelEndMusic(int gameType) { (void)gameType; }
void WinMintoryApp::PlayGameOverMusic(int gameType) { (void)gameType; }

Widget* WinMintoryApp::MakePointsText(FontRole font, const std::string& text, int x, int y, int count,
                                      int justification) {
    (void)font;
    (void)text;
    (void)x;
    (void)y;
    (void)count;
    (void)justification;
    return nullptr;
}

void WinMintoryApp::SetPointsState(Widget* text, int count, int hue) {
    (void)text;
    (void)count;
    (void)hue;
}

Widget* WinMintoryApp::MakeClickHereButton(ButtonListener* listener, const std::string& label) {
    (void)listener;
    (void)label;
    return nullptr;
}

bool WinMintoryApp::IsDialogOpen() { return GetDialogCount() > 0; }

void WinMintoryApp::StartGame() {
    RemoveBoard();
    mBoard = new Board(this);
    mBoard->Resize(0, 0, mWidth, mHeight);
    if (mWidgetManager != nullptr) {
        mWidgetManager->AddWidget(mBoard);
        mWidgetManager->BringToFront(mBoard);
        mWidgetManager->SetFocus(mBoard);
    }
}

void WinMintoryApp::RemoveBoard() {
    if (mBoard == nullptr) {
        return;
    }
    if (mWidgetManager != nullptr && mWidgetManager->HasWidget(mBoard)) {
        mWidgetManager->RemoveWidget(mBoard);
        SafeDeleteWidget(mBoard);
    } else {
        delete mBoard;
    }
    mBoard = nullptr;
}

uint32_t WinMintoryApp::NowMs() const {
    if (Platform* platform = GetPlatform()) {
        return platform->TickCount();
    }
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace Lumo
