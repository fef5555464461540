// SPDX-License-Identifier: MIT
// The title screen's demo: when it starts and ends, and what becomes of input meanwhile.
#include <memory>
#include <string>

#include "game/ClaimRecorder.h"
#include "game/ContentManifest.h"
#include "game/TitleDemo.h"
#include "game/TitleScreen.h"
#include "game/WinMintoryApp.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

// While a demo shows, each frame only checks whether it is over. Otherwise any frame on which the
// title could not show one resets mTitleIdleSince, so the wait counts only unbroken idle frames:
// idle since 1000 with a 30000 wait starts the demo at clock 31000. The unsigned difference stays
// right if the clock wraps.
void WinMintoryApp::UpdateFrames() {
    // Before the widgets' updates: a demo that starts now finds the title as the last frame showed it.
    if (mTitleDemo != nullptr) {
        if (mTitleDemo->IsOver())
            EndTitleDemo();
    } else {
        const uint32_t now = GetGameClock();
        // A run that must repeat goes without one; a guest is a demo itself. A player's run that is recorded
        // shows it: what the demo takes is left out of the recording.
        const bool waiting = mTitleDemoAfterMs != 0 && mTitleScreen != nullptr && mTitleScreen->mReady &&
                             GetDialogCount() == 0 && !mRepeatable && mHost == nullptr && !mShutdown;
        if (!waiting)
            mTitleIdleSince = now;
        else if (now - mTitleIdleSince >= mTitleDemoAfterMs)
            StartTitleDemo();
    }
    LumoApp::UpdateFrames();
    // Every frame, demo or not, a finished game's replay is written once it has been cut.
    StoreFinishedGame();
}

bool WinMintoryApp::InterceptInput(const WindowEvent& message) {
    const bool updateQuestion = GetDialog(DIALOG_UPDATES) != nullptr || GetDialog(DIALOG_UPDATE_CHECK) != nullptr;
    const bool taken = TakeDemoInput(message);
    // With an update question open, the event is dropped from the recording even when nothing took
    // it, since a replay never asks that question.
    if ((taken || updateQuestion) && mClaimRecorder != nullptr)
        mClaimRecorder->ForgetLastEvent(message);
    return taken;
}

bool WinMintoryApp::TakeDemoInput(const WindowEvent& message) {
    mTitleIdleSince = GetGameClock();
    const WindowEventKind kind = message.mKind;
    // The leftover of an ending input is finished first. After a KeyDown ended the demo, its Char
    // events and KeyUp are taken. After a click, the release is taken, and any other event that is
    // not a move just clears the state.
    switch (mDemoEndingInput) {
        case DemoEndingInput::KEY:
            if (kind == WindowEventKind::Char)
                return true;
            mDemoEndingInput = DemoEndingInput::NONE;
            if (kind == WindowEventKind::KeyUp)
                return true;
            break;
        case DemoEndingInput::BUTTON:
            // Moves keep the state and, with no demo, reach the title.
            if (kind == WindowEventKind::MouseMove)
                break;
            mDemoEndingInput = DemoEndingInput::NONE;
            if (kind == WindowEventKind::LeftUp || kind == WindowEventKind::RightUp)
                return true;
            break;
        case DemoEndingInput::NONE:
            break;
    }
    if (mTitleDemo == nullptr)
        return false;
    switch (kind) {
        case WindowEventKind::KeyDown:
            mDemoEndingInput = DemoEndingInput::KEY;
            EndTitleDemo();
            break;
        case WindowEventKind::LeftDown:
        case WindowEventKind::LeftDoubleClick:
        case WindowEventKind::RightDown:
        case WindowEventKind::RightDoubleClick:
            mDemoEndingInput = DemoEndingInput::BUTTON;
            EndTitleDemo();
            break;
        default:
            break;
    }
    return true;
}

// The idle clock restarts and the index advances before Begin, so an unplayable file starts a new
// wait and the next try uses the next file, wrapping to the first. The unique_ptr deletes a demo
// that failed; mTitleDemo owns it only after Begin succeeded.
void WinMintoryApp::StartTitleDemo() {
    mTitleIdleSince = GetGameClock();
    auto demo = std::make_unique<TitleDemo>(this);
    const std::string path = std::string(Content::kDataFolder) + "/" + Content::kDemoFiles[size_t(mNextTitleDemo)];
    mNextTitleDemo = (mNextTitleDemo + 1) % int(Content::kDemoFiles.size());
    if (!demo->Begin(mProfile.ContentPath(path))) {
        GetPlatform()->DebugOutput("The demo " + path + " could not be played\r\n");
        return;
    }
    ShowTitleDemo(demo.release());
}

void WinMintoryApp::ShowTitleDemo(TitleDemo* demo) {
    mTitleIdleSince = GetGameClock();
    mTitleDemo = demo;
    mTitleDemo->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mTitleDemo);
    mWidgetManager->BringToFront(mTitleDemo);
    // Music is silenced by volume, not stopped; EndTitleDemo restores mMusicVolume.
    if (mMusicInterface != nullptr)
        mMusicInterface->SetVolume(0.0);
}

void WinMintoryApp::EndTitleDemo() {
    if (mTitleDemo == nullptr)
        return;
    mWidgetManager->RemoveWidget(mTitleDemo);
    SafeDeleteWidget(mTitleDemo);
    mTitleDemo = nullptr;
    SetMusicVolume(mMusicVolume);
    mWidgetManager->MarkAllDirty();
    mTitleIdleSince = GetGameClock();
}

} // namespace Lumo
