// SPDX-License-Identifier: MIT
// The window side of the application: making the window and the display, switching modes, presenting,
// the window procedure with its deferred message queue, and the mouse cursor.
#include "framework/LumoApp.h"

#include "base/KeyCodes.h"
#include "framework/CrashHandler.h"
#include "framework/InputJournal.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

// Gives the signed difference of two wrapping tick counts, so a counter that wrapped still gives a
// small positive gap: later 5 and earlier 4294967291 give 10.
int Elapsed(uint32_t later, uint32_t earlier) { return int32_t(later - earlier); }

} // namespace

void LumoApp::MakeWindow() {
    // The manager holds no screen image while the display is rebuilt; it gets the new one only
    // once Init succeeds.
    if (mWidgetManager)
        mWidgetManager->mImage = nullptr;
    bool madeWindow;
    if (mPlatform->HasWindow()) {
        // The window stays; only its mode changes (the desktop keeps its resolution).
        madeWindow = mPlatform->SetFullscreen(!mWindowed);
    } else {
        // First call: the window is created with the title, size and mode, and failing to create
        // it ends the program.
        madeWindow = mPlatform->CreateWindow(mTitle, mWidth, mHeight, mWindowed);
        if (!madeWindow) {
            Popup("Failed to create the window: no display is available");
            mExitCode = 1;
            Shutdown();
            return;
        }
    }
    // The DirectDraw interface is made once and kept across mode switches; only Init is repeated.
    if (!mDDInterface)
        mDDInterface = new DDInterface(this, mWidth, mHeight);
    // A failed mode change counts as a display-change failure, so the full-screen fallback below
    // applies to it too.
    int result = madeWindow ? mDDInterface->Init(mPlatform.get(), mWindowed) : int(DDInterface::RESULT_DISPCHANGE_FAIL);

    // The fallbacks end instead of looping. Windowed with a bad colour depth goes to full screen
    // (forced). A failing full screen goes back to windowed (mFullscreenFailed). Windowed failing
    // again then reaches the popup.
    if (mWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        if (mFullscreenFailed) {
            Popup("Please set your desktop color depth to 16 bit.");
            mExitCode = 1;
            Shutdown();
            return;
        }
        // The flag is set before switching, so CanSwitchScreenMode refuses to go back to the
        // failing windowed mode.
        mForceFullscreen = true;
        SwitchScreenMode(false);
        return;
    }
    if (!mWindowed && (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)) {
        mFullscreenFailed = true;
        SwitchScreenMode(true);
        return;
    }
    if (result != DDInterface::RESULT_OK) {
        Popup("Failed to initialize DirectDraw: " + DDInterface::ResultToString(result));
        mExitCode = 1;
        Shutdown();
        return;
    }
    if (mWidgetManager) {
        mWidgetManager->mImage = mDDInterface->GetScreenImage();
        mWidgetManager->MarkAllDirty();
    }
    // The new window shows the back buffer at once rather than whatever the desktop left there.
    mDDInterface->Redraw();
    mLastTimerQueueTime = mPlatform->TickCount();
}

void LumoApp::SwitchScreenMode(bool windowed) {
    if (windowed == mWindowed)
        return;
    // The mode is stored before MakeWindow, which reads mWindowed to pick what it builds.
    mWindowed = windowed;
    MakeWindow();
    // MakeWindow may have ended the program on a fatal failure; nothing more is done then.
    if (mShutdown)
        return;
    mPlatform->ShowWindow();
    ReInitImages();
    // The time spent switching is not caught up.
    mLastUpdateTime = mPlatform->TickCount();
    // A crash report names the screen mode.
    if (mHost == nullptr)
        CrashHandler::Refresh(*this);
}

void LumoApp::Redraw() { Present({}); }

// Redraw passes an empty list. DDInterface::Redraw returns false when the display was lost, and
// then the display is rebuilt here.
void LumoApp::Present(const std::vector<Rect>& changed) {
    if (mShutdown || !mDDInterface)
        return;
    if (mDDInterface->Redraw(changed))
        return;
    // The display was lost; try again only while we are in front and not minimised.
    if (!mActive || mPlatform->IsMinimized())
        return;
    if (mWidgetManager)
        mWidgetManager->mImage = nullptr;
    // The same interface is initialised again in the current mode.
    int result = mDDInterface->Init(mPlatform.get(), mWindowed);
    if (mWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        SwitchScreenMode(false);
        mForceFullscreen = true;
        return;
    }
    if (result != DDInterface::RESULT_OK) {
        // On any other failure it waits a second, so repeated presents do not retry in a tight
        // loop; the manager keeps no image until a later attempt succeeds.
        mPlatform->Sleep(1000);
        return;
    }
    ReInitImages();
    if (mWidgetManager) {
        mWidgetManager->mImage = mDDInterface->GetScreenImage();
        mWidgetManager->MarkAllDirty();
    }
    // The time lost rebuilding is not caught up by the update loop.
    mLastUpdateTime = mPlatform->TickCount();
}

void LumoApp::SetCursor(int cursorNum) {
    mCursorNum = cursorNum;
    EnforceCursor();
}

void LumoApp::SetCustomCursorsEnabled(bool enabled) {
    mCustomCursorsEnabled = enabled;
    EnforceCursor();
}

void LumoApp::EnforceCursor() {
    // Out-of-range numbers get no custom image and fall to the switch's default: mCursorNum -1
    // with the mouse inside shows Dragging.
    bool validNum = mCursorNum >= 0 && mCursorNum < NUM_CURSORS;
    Image* custom = validNum ? mCursorImages[mCursorNum] : nullptr;
    bool show;
    // There are three cases, in order. Keyboard play hides every pointer. A custom image is drawn
    // by the widget manager with the system cursor hidden. Otherwise a system shape shows.
    if (mMouseIn && mKeyboardInUse) {
        // Playing with the keys: no pointer over the game until the mouse moves again.
        if (mWidgetManager)
            mWidgetManager->SetCustomCursor(nullptr);
        show = false;
    } else if (mMouseIn && custom && mCustomCursorsEnabled) {
        if (mWidgetManager)
            mWidgetManager->SetCustomCursor(custom);
        show = false;
    } else {
        CursorShape shape = CursorShape::Arrow;
        // Outside the window the shape is always Arrow.
        if (mMouseIn) {
            switch (mCursorNum) {
                case CURSOR_POINTER:
                    shape = CursorShape::Arrow;
                    break;
                case CURSOR_HAND:
                    shape = CursorShape::Hand;
                    break;
                case CURSOR_TEXT:
                    shape = CursorShape::IBeam;
                    break;
                default:
                    shape = CursorShape::Dragging;
                    break;
            }
        }
        mPlatform->SetCursorShape(shape);
        if (mWidgetManager)
            mWidgetManager->SetCustomCursor(nullptr);
        show = true;
    }
    // ShowCursor is called only when visibility changes; mCursorShown remembers the last state.
    if (show != mCursorShown) {
        mCursorShown = show;
        mPlatform->ShowCursor(show);
    }
}

// Paint, Alt+Enter and F11 are handled at once. Other events are queued for
// ProcessDeferredMessages.
void LumoApp::HandleWindowEvent(const WindowEvent& event) {
    switch (event.mKind) {
        case WindowEventKind::Paint:
            // Painting waits until initialisation is done and stops after an exception or once not
            // running.
            if (mInitialized && !mExceptionOccurred && mRunning)
                Redraw();
            return;
        case WindowEventKind::Activate:
            // mActive changes at once, so Present sees it before the queued copy is processed.
            mActive = event.mWParam != 0;
            mDeferredMessages.push_back(event);
            return;
        case WindowEventKind::SysKeyDown:
            // SysKeyDown with Return is Alt+Enter. Other system keys are not queued; they only
            // re-apply the cursor.
            if (event.mWParam == Key::RETURN && CanSwitchScreenMode()) {
                SwitchScreenMode(!mWindowed);
                return;
            }
            if (!mExceptionOccurred)
                EnforceCursor();
            return;
        case WindowEventKind::KeyDown:
            // F11 is the desktop's full-screen key: the same switch as Alt+Enter.
            if (event.mWParam == Key::F11 && CanSwitchScreenMode()) {
                SwitchScreenMode(!mWindowed);
                return;
            }
            mDeferredMessages.push_back(event);
            return;
        default:
            mDeferredMessages.push_back(event);
            return;
    }
}

void LumoApp::ProcessDeferredMessages() {
    std::list<WindowEvent> messages;
    // Swapping to a local list means events queued while handling these wait for the next pass,
    // and the loop walks a list nothing else changes.
    messages.swap(mDeferredMessages);
    for (const WindowEvent& message : messages)
        ProcessDeferredMessage(message);
}

void LumoApp::ProcessDeferredMessage(const WindowEvent& message) {
    // Close is handled even after an exception or without a widget manager.
    if (message.mKind == WindowEventKind::Close) {
        CloseRequested(int(message.mWParam));
        return;
    }
    if (mExceptionOccurred || !mWidgetManager)
        return;
    // InterceptInput can swallow any event but Activate and Timer by returning true; this class's
    // version never does.
    if (message.mKind != WindowEventKind::Activate && message.mKind != WindowEventKind::Timer &&
        InterceptInput(message))
        return;
    WidgetManager* manager = mWidgetManager;
    int x = message.mX;
    int y = message.mY;
    switch (message.mKind) {
        case WindowEventKind::Activate:
            if (mShutdown)
                return;
            if (mActive)
                manager->GotFocus();
            else
                manager->LostFocus();
            // On regaining focus in full screen, everything is repainted.
            if (mActive && !mWindowed)
                manager->MarkAllDirty();
            // Another program (the browser) came to the front: the URL was opened.
            if (mIsOpeningURL && !mActive)
                URLOpenSucceeded(mOpeningURL);
            // This message's own state: a quick switch away and back within one pass is still seen.
            ActivationChanged(message.mWParam != 0);
            return;
        case WindowEventKind::KeyDown: {
            const int key = int(message.mWParam);
            // Shift or Control alone does not switch to keyboard play, so the pointer stays.
            if (key != Key::SHIFT && key != Key::CONTROL && !mKeyboardInUse) {
                mKeyboardInUse = true;
                manager->SetShowFocusRing(true);
                EnforceCursor();
            }
            // Escape goes first to the top dialog's Cancel; the manager gets the key only if that
            // did not consume it.
            if (!HandleKeyShortcut(key))
                manager->KeyDown(key);
            return;
        }
        case WindowEventKind::KeyUp:
            manager->KeyUp(int(message.mWParam));
            return;
        case WindowEventKind::Char:
            manager->KeyChar(char(message.mWParam));
            return;
        case WindowEventKind::Timer:
            CheckTimer();
            return;
        case WindowEventKind::MouseMove:
            // Keyboard play ends when the mouse reaches a new position or comes back in. A
            // repeated event at the manager's last position keeps it.
            if (mKeyboardInUse && (x != manager->mLastMouseX || y != manager->mLastMouseY || !mMouseIn)) {
                // The mouse moved: the pointer is back and the keyboard's focus mark goes.
                mKeyboardInUse = false;
                manager->SetShowFocusRing(false);
                EnforceCursor();
            }
            // Bit 0 of mWParam selects a drag instead of a plain move.
            if (message.mWParam & 1)
                manager->MouseDrag(x, y);
            else
                manager->MouseMove(x, y);
            if (!mMouseIn) {
                mMouseIn = true;
                EnforceCursor();
            }
            return;
        case WindowEventKind::LeftDown:
        case WindowEventKind::LeftDoubleClick:
        case WindowEventKind::RightDown:
        case WindowEventKind::RightDoubleClick: {
            // The sign gives the button and the size gives the clicks: left single 1, left double
            // 2, right single -1, right double -2.
            int clickCount = message.mKind == WindowEventKind::LeftDown          ? 1
                             : message.mKind == WindowEventKind::LeftDoubleClick ? 2
                             : message.mKind == WindowEventKind::RightDown       ? -1
                                                                                 : -2;
            manager->MouseDown(x, y, clickCount);
            // The mouse stays captured between the down and the up, so the release reaches the
            // window.
            mPlatform->CaptureMouse(true);
            return;
        }
        case WindowEventKind::LeftUp:
        case WindowEventKind::RightUp:
            manager->MouseUp(x, y);
            mPlatform->CaptureMouse(false);
            return;
        default:
            return;
    }
}

bool LumoApp::InterceptInput(const WindowEvent& message) {
    (void)message;
    return false;
}

bool LumoApp::CanSwitchScreenMode() const {
    // Only the user's switches are refused here. A locked fallback or unfinished loading blocks
    // them; MakeWindow's own fallbacks still switch.
    return !mForceFullscreen && !mFullscreenFailed && mLoadingCompletedHandled;
}

Dialog* LumoApp::GetTopDialog() {
    if (!mWidgetManager)
        return nullptr;
    // Walks mWidgets from the end and returns the first widget found in mDialogMap.
    for (auto it = mWidgetManager->mWidgets.rbegin(); it != mWidgetManager->mWidgets.rend(); ++it)
        for (const auto& [id, dialog] : mDialogMap)
            if (dialog == *it)
                return dialog;
    return nullptr;
}

bool LumoApp::HandleKeyShortcut(int keyCode) {
    if (keyCode != Key::ESCAPE)
        return false;
    Dialog* dialog = GetTopDialog();
    // Escape is consumed only when a dialog exists and its Cancel returns true.
    return dialog != nullptr && dialog->Cancel();
}

void LumoApp::ActivationChanged(bool active) { (void)active; }

void LumoApp::CheckTimer() {
    if (!mRunning || mExceptionOccurred)
        return;
    uint32_t now = mPlatform->TickCount();
    // A gap of more than 500 ms between timer messages marks a stall at now.
    if (Elapsed(now, mLastTimerTime) > 500)
        mLastBigDelayTime = now;
    mLastTimerTime = now;
    // A long gap between timer messages means we were stalled; the browser gets 5 s after it.
    if (mIsOpeningURL && Elapsed(now, mOpeningURLTime) > 8000 && Elapsed(now, mLastBigDelayTime) > 5000)
        URLOpenFailed(mOpeningURL);
    int x = 0;
    int y = 0;
    bool over = false;
    // An input journal, when present, supplies the pointer; otherwise the platform is asked live.
    if (mInputJournal) {
        over = mInputJournal->PointerOverWindow(*mPlatform, x, y);
    } else {
        mPlatform->GetCursorPosition(x, y);
        over = mPlatform->IsCursorOverWindow();
    }
    // Inside means over the window and within the client size: x equal to mWidth counts as
    // outside.
    bool inside = over && x >= 0 && y >= 0 && x < mWidth && y < mHeight;
    if (inside != mMouseIn) {
        // Only leaving tells the manager, with the last position; entering just sets mMouseIn and
        // the cursor.
        if (!inside && mWidgetManager)
            mWidgetManager->MouseExit(x, y);
        mMouseIn = inside;
        EnforceCursor();
    }
}

} // namespace Lumo
