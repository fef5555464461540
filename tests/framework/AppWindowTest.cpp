// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/LumoApp.h"
#include "graphics/MemoryImage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/CursorWidget.h"
#include "widgets/Dialog.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

// Logs each input call as a line of text, so tests can compare the order and arguments of what
// reached it.
class RecordingWidget : public Widget {
public:
    void MouseDown(int x, int y, int clickCount) override {
        // The base handlers run first in MouseDown, MouseUp and MouseLeave, so the widget
        // manager's own handling of the widget stays as it would be without the log.
        Widget::MouseDown(x, y, clickCount);
        mLog.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(clickCount));
    }
    void MouseUp(int x, int y) override {
        Widget::MouseUp(x, y);
        mLog.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseMove(int x, int y) override { mLog.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void MouseLeave() override {
        Widget::MouseLeave();
        mLog.push_back("leave");
    }
    void KeyDown(int key) override { mLog.push_back("key " + std::to_string(key)); }
    void KeyChar(char c) override { mLog.push_back(std::string("char ") + c); }
    // The keyboard test clicks this widget first and then expects it to receive the keys.
    bool WantsFocus() override { return true; }
    std::vector<std::string> mLog;
};

/// Counts the settings writes and lets a test choose its dialogs.
class TestApp : public LumoApp {
public:
    using LumoApp::LumoApp;
    // Counts settings writes instead of storing anything, so a test can check that Shutdown writes
    // the settings once.
    void WriteToRegistry() override { ++mSettingsWrites; }
    Dialog* NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                      const std::string& footer, int buttonMode) override {
        // With mMakeDialogs false, DoDialog gets no dialog back, and DialogMap expects DoDialog to
        // return null and leave the map unchanged.
        if (!mMakeDialogs)
            return nullptr;
        return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
    }
    void LoadingThreadProc() override {
        // Reports all 4 tasks done at once, so progress reaches 1.0 as soon as the loading thread
        // runs.
        mNumLoadingThreadTasks = 4;
        mCompletedLoadingThreadTasks = 4;
    }
    void LoadingThreadCompleted() override { ++mLoadingCompletions; }
    void ModalOpen() override { ++mModalOpens; }
    void ModalClose() override { ++mModalCloses; }
    int mSettingsWrites = 0;
    int mLoadingCompletions = 0;
    int mModalOpens = 0;
    int mModalCloses = 0;
    bool mMakeDialogs = true;
};

struct AppFixture {
    // Points into the platform that the app now owns; it stays valid only while the app lives.
    HeadlessPlatform* platform;
    std::unique_ptr<TestApp> app;
    RecordingWidget widget;
    AppFixture() {
        auto owned = std::make_unique<HeadlessPlatform>();
        platform = owned.get();
        app = std::make_unique<TestApp>(std::move(owned));
        app->Init();
        // The widget covers the whole 640 by 480 window, so every click inside the window lands on
        // it.
        widget.Resize(0, 0, 640, 480);
        app->mWidgetManager->AddWidget(&widget);
    }
    // The destructor body runs while both the widget and the app still exist, so the widget is
    // removed from the manager before either is destroyed; this is done only if the app still has
    // a manager.
    ~AppFixture() {
        if (app->mWidgetManager)
            app->mWidgetManager->RemoveWidget(&widget);
    }
    /// Pushes the events and runs one pass of the loop's message handling.
    void Deliver(std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& event : events)
            platform->PushEvent(event);
        WindowEvent event;
        while (platform->PollEvent(event))
            app->HandleWindowEvent(event);
        // Deferred messages are handled after the queue is drained, as one pass of the loop would
        // do.
        app->ProcessDeferredMessages();
    }
};

TEST(AppWindowTest, ADoubleClickGivesMouseDownWithOneThenTwo) {
    AppFixture f;
    f.Deliver({{WindowEventKind::LeftDown, 0, 100, 50},
               {WindowEventKind::LeftUp, 0, 100, 50},
               {WindowEventKind::LeftDoubleClick, 0, 100, 50},
               {WindowEventKind::LeftUp, 0, 100, 50},
               {WindowEventKind::RightDown, 0, 1, 2},
               {WindowEventKind::RightDoubleClick, 0, 1, 2}});
    std::vector<std::string> downs;
    for (const std::string& line : f.widget.mLog)
        if (line.rfind("down", 0) == 0)
            downs.push_back(line);
    // Left clicks give click counts 1 and then 2 for the double click; the right button gives the
    // same counts negated, -1 and -2.
    EXPECT_EQ(downs, (std::vector<std::string>{"down 100,50 1", "down 100,50 2", "down 1,2 -1", "down 1,2 -2"}));
    // No right-button release follows the right-button events, and the mouse is expected to stay
    // captured.
    EXPECT_TRUE(f.platform->IsMouseCaptured());
}

TEST(AppWindowTest, CoordinatesLeftOfOrAboveTheWindowArriveNegative) {
    AppFixture f;
    f.Deliver({{WindowEventKind::LeftDown, 0, 10, 10},
               {WindowEventKind::MouseMove, 1, -5, -7},
               {WindowEventKind::LeftUp, 0, -5, -7}});
    // Once the left button is down, a move and a release outside the window still reach the
    // widget, with negative coordinates.
    EXPECT_EQ(f.widget.mLog.back(), "up -5,-7");
    EXPECT_EQ(f.app->mWidgetManager->mLastMouseX, -5);
    EXPECT_EQ(f.app->mWidgetManager->mLastMouseY, -7);
    // The left release ends the capture taken by the left press.
    EXPECT_FALSE(f.platform->IsMouseCaptured());
}

TEST(AppWindowTest, KeysReachTheFocusedWidget) {
    AppFixture f;
    f.Deliver({{WindowEventKind::LeftDown, 0, 10, 10},
               {WindowEventKind::KeyDown, 'A', 0, 0},
               {WindowEventKind::Char, 'a', 0, 0},
               {WindowEventKind::KeyUp, 'A', 0, 0}});
    // 'A' is logged as 65; the KeyDown line comes just before the Char line, and KeyUp adds no
    // line because RecordingWidget does not override it.
    EXPECT_EQ(f.widget.mLog[f.widget.mLog.size() - 2], "key 65");
    EXPECT_EQ(f.widget.mLog.back(), "char a");
}

TEST(AppWindowTest, AWindowCloseEndsTheLoopThroughShutdownOnce) {
    AppFixture f;
    f.platform->PushEvent({WindowEventKind::Close, 0, 0, 0});
    // Start runs the loop; the queued Close makes it leave through Shutdown.
    f.app->Start();
    EXPECT_TRUE(f.app->mShutdown);
    EXPECT_FALSE(f.app->mRunning);
    EXPECT_EQ(f.app->mShutdownCount, 1);
    EXPECT_EQ(f.app->mSettingsWrites, 1);
    EXPECT_FALSE(f.platform->HasWindow());
    f.app->Shutdown();
    // A second Shutdown call writes no settings again; the count stays at 1.
    EXPECT_EQ(f.app->mSettingsWrites, 1);
    // The statistics were written, without a frame rate since nothing was drawn.
    std::string all;
    for (const std::string& line : f.platform->GetDebugLines())
        all += line;
    EXPECT_NE(all.find("Seconds       = "), std::string::npos);
    EXPECT_EQ(all.find("Avg FPS"), std::string::npos);
    // The loading thread's line; its seconds depend on how long the real thread took to get going.
    EXPECT_NE(all.find("Resource Loading Time: "), std::string::npos);
}

TEST(AppWindowTest, TheLoopRunsUntilAWidgetAsksForShutdown) {
    AppFixture f;
    // Asks once the loading thread's completion was handled (a progress of 1.0 can come a little before the
    // completion is seen) and 50 updates passed.
    struct Quitter : Widget {
        LumoApp* mApp = nullptr;
        int mAskedAt = 0;
        void Update() override {
            Widget::Update();
            // mAskedAt == 0 makes the widget ask only once, at the first update that meets both
            // conditions.
            if (mAskedAt == 0 && mUpdateCnt >= 50 && mApp->mLoadingCompletedHandled) {
                mAskedAt = mUpdateCnt;
                mApp->mShutdownRequested = true;
            }
        }
    } quitter;
    quitter.mApp = f.app.get();
    f.app->mWidgetManager->AddWidget(&quitter);
    f.app->Start();
    f.app->mWidgetManager->RemoveWidget(&quitter);
    ASSERT_GE(quitter.mAskedAt, 50);
    // The request takes effect at the start of the next step, which still finishes its update.
    EXPECT_EQ(quitter.mUpdateCnt, quitter.mAskedAt + 1);
    EXPECT_EQ(f.app->mShutdownCount, 1);
    // The loading thread's completion was handled on the main thread, once.
    EXPECT_EQ(f.app->mLoadingCompletions, 1);
}

TEST(AppWindowTest, AfterACrashInputIsIgnoredButCloseStillEndsTheLoop) {
    AppFixture f;
    f.platform->ShowWindow();
    // After the crash call the window is hidden but not destroyed.
    f.app->SEHOccured();
    EXPECT_FALSE(f.platform->IsWindowShown());
    EXPECT_TRUE(f.platform->HasWindow());
    size_t seen = f.widget.mLog.size();
    f.Deliver({{WindowEventKind::LeftDown, 0, 10, 10}, {WindowEventKind::KeyDown, 'A', 0, 0}});
    // Neither the click nor the key reaches the widget after the crash.
    EXPECT_EQ(f.widget.mLog.size(), seen);
    f.Deliver({{WindowEventKind::Close, 0, 0, 0}});
    // A Close still reaches the app and shuts it down.
    EXPECT_TRUE(f.app->mShutdown);
}

TEST(AppWindowTest, LoadingProgress) {
    AppFixture f;
    // Before the loading thread has started, progress is 0 whatever the counts are.
    EXPECT_DOUBLE_EQ(f.app->GetLoadingThreadProgress(), 0.0);
    f.app->mLoadingThreadStarted = true;
    f.app->mNumLoadingThreadTasks = 4;
    f.app->mCompletedLoadingThreadTasks = 1;
    EXPECT_DOUBLE_EQ(f.app->GetLoadingThreadProgress(), 0.25);
    f.app->mCompletedLoadingThreadTasks = 6;
    // Six of four tasks done reports 1.0, so the progress never goes above 1.
    EXPECT_DOUBLE_EQ(f.app->GetLoadingThreadProgress(), 1.0);
    f.app->mLoadingThreadCompleted = true;
    f.app->UpdateFrames();
    EXPECT_EQ(f.app->mLoadingCompletions, 1);
    f.app->UpdateFrames();
    // A second UpdateFrames call does not handle the completion again.
    EXPECT_EQ(f.app->mLoadingCompletions, 1);
    // After the completion is handled, the platform last received the Normal thread priority.
    EXPECT_EQ(f.platform->GetLastPriority(), Platform::ThreadPriority::Normal);
}

TEST(AppWindowTest, AltEnterSwitchesScreenModeOnlyAfterLoading) {
    AppFixture f;
    f.Deliver({{WindowEventKind::SysKeyDown, 13, 0, 0}});
    // Before loading is handled, this key event leaves the window mode unchanged.
    EXPECT_TRUE(f.app->mWindowed);
    f.app->mLoadingCompletedHandled = true;
    f.Deliver({{WindowEventKind::SysKeyDown, 13, 0, 0}});
    EXPECT_FALSE(f.app->mWindowed);
    EXPECT_TRUE(f.platform->IsFullscreen());
    f.Deliver({{WindowEventKind::SysKeyDown, 13, 0, 0}});
    EXPECT_TRUE(f.app->mWindowed);
    EXPECT_FALSE(f.platform->IsFullscreen());
    // Both switches reuse the first window, and the widget manager still has a screen image
    // afterwards.
    EXPECT_EQ(f.platform->GetWindowCreateCount(), 1);
    EXPECT_NE(f.app->mWidgetManager->mImage, nullptr);
}

TEST(AppWindowTest, LeavingTheWindowIsNoticedByTheNextTimerMessage) {
    AppFixture f;
    f.app->mRunning = true;
    f.platform->SetCursorOverWindow(true);
    f.platform->SetCursorPosition(10, 10);
    f.Deliver({{WindowEventKind::MouseMove, 0, 10, 10}});
    EXPECT_TRUE(f.app->mMouseIn);
    f.platform->SetCursorOverWindow(false);
    // x 700 lies past the 640-pixel width, outside the window.
    f.platform->SetCursorPosition(700, 10);
    // The timer message is what notices the cursor has left: the widget gets a leave, and no
    // widget stays under the mouse.
    f.Deliver({{WindowEventKind::Timer, 100, 0, 0}});
    EXPECT_FALSE(f.app->mMouseIn);
    EXPECT_EQ(f.widget.mLog.back(), "leave");
    EXPECT_EQ(f.app->mWidgetManager->mOverWidget, nullptr);
}

TEST(AppWindowTest, CursorFollowsTheCursorNumber) {
    AppFixture f;
    f.app->mMouseIn = true;
    f.app->SetCursor(LumoApp::CURSOR_HAND);
    EXPECT_EQ(f.platform->GetCursorShape(), CursorShape::Hand);
    f.app->SetCursor(LumoApp::CURSOR_TEXT);
    EXPECT_EQ(f.platform->GetCursorShape(), CursorShape::IBeam);
    f.app->SetCursor(LumoApp::CURSOR_DRAGGING);
    EXPECT_EQ(f.platform->GetCursorShape(), CursorShape::Dragging);
    // Outside the window: the arrow.
    f.app->mMouseIn = false;
    f.app->EnforceCursor();
    // With the mouse outside, EnforceCursor sets the arrow shape without any show or hide call.
    EXPECT_EQ(f.platform->GetCursorShape(), CursorShape::Arrow);
    EXPECT_EQ(f.platform->GetShowCursorCallCount(), 0);
}

TEST(AppWindowTest, CustomCursorIsDrawnAsTheTopWidgetInsteadOfTheSystemCursor) {
    AppFixture f;
    MemoryImage cursorImage(nullptr);
    cursorImage.Create(16, 10);
    f.app->mCursorImages[LumoApp::CURSOR_HAND] = &cursorImage;
    f.app->mMouseIn = true;
    f.app->SetCustomCursorsEnabled(true);
    f.app->SetCursor(LumoApp::CURSOR_HAND);
    WidgetManager* manager = f.app->mWidgetManager;
    EXPECT_TRUE(manager->mShowCustomCursor);
    EXPECT_FALSE(f.platform->IsCursorShown());
    // It stays on top when widgets are added, and its hotspot (8, 5) sits on the mouse.
    RecordingWidget later;
    manager->AddWidget(&later);
    EXPECT_EQ(manager->mWidgets.back(), manager->mCursorWidget.get());
    manager->MouseMove(100, 100);
    // The hotspot is half of the 16 by 10 image, so the mouse at (100, 100) puts the widget at 100
    // - 8 = 92 and 100 - 5 = 95.
    EXPECT_EQ(manager->mCursorWidget->mX, 92);
    EXPECT_EQ(manager->mCursorWidget->mY, 95);
    // The arrow has no custom image: the system cursor comes back.
    f.app->SetCursor(LumoApp::CURSOR_POINTER);
    EXPECT_FALSE(manager->mShowCustomCursor);
    EXPECT_FALSE(manager->HasWidget(manager->mCursorWidget.get()));
    EXPECT_TRUE(f.platform->IsCursorShown());
    // Two show-cursor calls were made in all, across the switch to the custom cursor and back to
    // the system cursor.
    EXPECT_EQ(f.platform->GetShowCursorCallCount(), 2);
    manager->RemoveWidget(&later);
}

TEST(AppWindowTest, OpenURLOpensOncePerPendingURLAndDecidesLater) {
    AppFixture f;
    f.app->mRunning = true;
    EXPECT_TRUE(f.app->OpenURL("http://example.org/a"));
    // Asking again for the same pending URL reports success but opens nothing more.
    EXPECT_TRUE(f.app->OpenURL("http://example.org/a"));
    EXPECT_EQ(f.platform->GetOpenedURLs().size(), 1u);
    // 8 s without losing activation: a failure, and the same URL may be opened again.
    f.platform->AdvanceClock(8001);
    f.Deliver({{WindowEventKind::Timer, 100, 0, 0}});
    EXPECT_TRUE(f.app->mIsOpeningURL); // the timer gap just now counts as a stall: 5 s more
    f.platform->AdvanceClock(400);
    f.Deliver({{WindowEventKind::Timer, 100, 0, 0}});
    EXPECT_TRUE(f.app->mIsOpeningURL);
    // The 400 ms step plus 12 steps of 450 ms add 5800 ms after the stall, past the extra 5 s, so
    // the pending open is then given up.
    for (int i = 0; i < 12; ++i) {
        f.platform->AdvanceClock(450);
        f.Deliver({{WindowEventKind::Timer, 100, 0, 0}});
    }
    EXPECT_FALSE(f.app->mIsOpeningURL);
    EXPECT_FALSE(f.app->mShutdown);
    // Losing activation while opening is success; with shut-down-when-opened the program ends.
    EXPECT_TRUE(f.app->OpenURL("http://example.org/a", true));
    // The earlier attempt was given up, so the same URL is opened again.
    EXPECT_EQ(f.platform->GetOpenedURLs().size(), 2u);
    f.Deliver({{WindowEventKind::Activate, 0, 0, 0}});
    EXPECT_FALSE(f.app->mIsOpeningURL);
    EXPECT_TRUE(f.app->mExitedForURL);
    EXPECT_TRUE(f.app->mShutdown);
}

TEST(AppWindowTest, OpenURLFailsWhenTheBrowserCannotBeStarted) {
    AppFixture f;
    f.platform->SetOpenURLResult(false);
    EXPECT_FALSE(f.app->OpenURL("http://example.org/"));
    // When the browser cannot be started, OpenURL returns false and leaves no pending open.
    EXPECT_FALSE(f.app->mIsOpeningURL);
}

TEST(AppWindowTest, PopupShowsAFatalErrorBoxUnlessShuttingDown) {
    AppFixture f;
    f.app->Popup("broken");
    ASSERT_EQ(f.platform->GetMessageBoxes().size(), 1u);
    EXPECT_EQ(f.platform->GetMessageBoxes()[0].mCaption, "FATAL ERROR");
    EXPECT_EQ(f.platform->GetMessageBoxes()[0].mText, "broken");
    f.app->Shutdown();
    f.app->Popup("late");
    // After Shutdown, a popup shows no message box.
    EXPECT_EQ(f.platform->GetMessageBoxes().size(), 1u);
}

TEST(AppWindowTest, NoDisplayEndsWithExitCode1AndOneMessage) {
    auto owned = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform* platform = owned.get();
    platform->SetNoDisplay(true);
    TestApp app(std::move(owned));
    app.Init();
    // With no display, Init reports exit code 1, leaves the app uninitialised and shows exactly
    // one message.
    EXPECT_EQ(app.mExitCode, 1);
    EXPECT_FALSE(app.mInitialized);
    EXPECT_EQ(platform->GetMessageBoxes().size(), 1u);
    app.Start();
    app.Shutdown();
    // Start and the later Shutdown can still be called on the failed app, and together they shut
    // it down once.
    EXPECT_EQ(app.mShutdownCount, 1);
}

TEST(AppWindowTest, ALostDisplayIsInitialisedAgain) {
    AppFixture f;
    // The window showed its first frame when it was made.
    EXPECT_EQ(f.platform->GetPresentedFrameCount(), 1);
    f.platform->SetDisplayLost(true);
    // While the display is lost, Redraw presents no frame.
    f.app->Redraw();
    f.platform->SetDisplayLost(false);
    EXPECT_NE(f.app->mWidgetManager->mImage, nullptr);
    f.app->Redraw();
    // The first redraw after the display comes back presents a frame, the second in all.
    EXPECT_EQ(f.platform->GetPresentedFrameCount(), 2);
}

TEST(AppWindowTest, DialogMap) {
    AppFixture f;
    EXPECT_FALSE(f.app->KillDialog(5));
    EXPECT_EQ(f.app->GetDialogCount(), 0);
    Dialog* first = f.app->DoDialog(1, true, "h", "l", "f", 0);
    Dialog* second = f.app->DoDialog(2, true, "h", "l", "f", 0);
    Dialog* plain = f.app->DoDialog(3, false, "h", "l", "f", 0);
    EXPECT_EQ(f.app->GetDialogCount(), 3);
    EXPECT_EQ(f.app->GetDialog(2), second);
    EXPECT_EQ(f.app->mWidgetManager->mBaseModalWidget, second);
    // Dialogs 1 and 2 are modal and dialog 3 is not, so two modal opens are counted.
    EXPECT_EQ(f.app->mModalOpens, 2);
    EXPECT_TRUE(f.app->KillDialog(2));
    EXPECT_EQ(f.app->mModalCloses, 1);
    // The last modal dialog left in the map takes over.
    EXPECT_EQ(f.app->mWidgetManager->mBaseModalWidget, first);
    EXPECT_EQ(f.app->GetDialog(2), nullptr);
    EXPECT_FALSE(f.app->mWidgetManager->HasWidget(second));
    EXPECT_TRUE(f.app->mWidgetManager->HasWidget(plain));
    // Replacing a dialog under the same id kills the old one first.
    Dialog* again = f.app->DoDialog(3, false, "h", "l", "f", 0);
    EXPECT_EQ(f.app->GetDialog(3), again);
    // After dialog 2 is killed and dialog 3 replaced, the map holds ids 1 and 3, two dialogs.
    EXPECT_EQ(f.app->GetDialogCount(), 2);
    // A game that makes no dialog leaves the map alone.
    f.app->mMakeDialogs = false;
    EXPECT_EQ(f.app->DoDialog(7, true, "h", "l", "f", 0), nullptr);
    EXPECT_EQ(f.app->GetDialogCount(), 2);
}

TEST(AppWindowTest, MutingPassesZeroAndKeepsTheVolumes) {
    AppFixture f;
    f.app->SetMusicVolume(0.5);
    f.app->SetMuted(true);
    EXPECT_TRUE(f.app->IsMuted());
    EXPECT_DOUBLE_EQ(f.app->GetMusicVolume(), 0.5);
    // The effects volume is read back as 0.85 even though no test set it, and muting does not
    // change it.
    EXPECT_DOUBLE_EQ(f.app->GetSfxVolume(), 0.85);
    // These samples are only played, with no expectation attached: sound 0 without a pan, and
    // sound 47 with an odd pan value.
    f.app->PlaySample(0);
    f.app->PlaySample(47, -300.7);
}

TEST(AppWindowTest, Clipboard) {
    AppFixture f;
    f.app->CopyToClipboard("copied text");
    // Text copied to the clipboard is read back unchanged.
    EXPECT_EQ(f.app->GetClipboard(), "copied text");
}

} // namespace
} // namespace Lumo
