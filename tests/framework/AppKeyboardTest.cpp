// SPDX-License-Identifier: MIT
// The application's side of keyboard play: F11 beside Alt+Enter, Esc on the top dialog, the pointer
// hiding while keys are used and coming back with the mouse, and the window's place kept in the settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/KeyCodes.h"
#include "framework/LumoApp.h"
#include "platform/SettingsStore.h"
#include "platform/TemporaryProfile.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

/// Records the answers its dialogs give.
class KeyApp : public LumoApp {
public:
    using LumoApp::LumoApp;
    Dialog* NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                      const std::string& footer, int buttonMode) override {
        auto* dialog = new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
        dialog->Resize(100, 100, 400, 200);
        return dialog;
    }
    void ButtonDepress(int id) override {
        mAnswers.push_back(id);
        KillDialog(id % 1000);
    }
    void ActivationChanged(bool active) override { mActivations.push_back(active); }
    std::vector<int> mAnswers;
    std::vector<bool> mActivations;
};

struct KeyFixture {
    HeadlessPlatform* platform;
    std::unique_ptr<KeyApp> app;
    explicit KeyFixture(const std::string& regKey = "", const Profile& profile = Profile()) {
        auto owned = std::make_unique<HeadlessPlatform>();
        platform = owned.get();
        app = std::make_unique<KeyApp>(std::move(owned), profile);
        app->mRegKey = regKey;
        app->Init();
    }
    void Deliver(std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& event : events)
            platform->PushEvent(event);
        WindowEvent event;
        while (platform->PollEvent(event))
            app->HandleWindowEvent(event);
        app->ProcessDeferredMessages();
    }
    void Key(int key) {
        Deliver({{WindowEventKind::KeyDown, uint32_t(key), 0, 0}, {WindowEventKind::KeyUp, uint32_t(key), 0, 0}});
    }
};

TEST(AppKeyboardTest, F11SwitchesScreenModeLikeAltEnterOnlyAfterLoading) {
    KeyFixture f;
    f.Key(Key::F11);
    EXPECT_TRUE(f.app->mWindowed);
    f.app->mLoadingCompletedHandled = true;
    f.Key(Key::F11);
    EXPECT_FALSE(f.app->mWindowed);
    EXPECT_TRUE(f.platform->IsFullscreen());
    f.Key(Key::F11);
    EXPECT_TRUE(f.app->mWindowed);
    EXPECT_FALSE(f.platform->IsFullscreen());
    // A display that cannot run windowed keeps the mode.
    f.app->mForceFullscreen = true;
    f.Key(Key::F11);
    EXPECT_TRUE(f.app->mWindowed);
}

TEST(AppKeyboardTest, EscAnswersTheTopDialogAsItsNoButtonOrItsOnlyButton) {
    KeyFixture f;
    f.app->DoDialog(5, true, "Ask", "Yes or no?", "", 1);
    f.app->DoDialog(7, true, "Tell", "Fine.", "OK", 3);
    // The newest dialog is on top and has only its OK button.
    f.Key(Key::ESCAPE);
    ASSERT_EQ(f.app->mAnswers.size(), 1u);
    EXPECT_EQ(f.app->mAnswers[0], 7 + Dialog::kYesIdOffset);
    f.Key(Key::ESCAPE);
    ASSERT_EQ(f.app->mAnswers.size(), 2u);
    EXPECT_EQ(f.app->mAnswers[1], 5 + Dialog::kNoIdOffset);
    EXPECT_EQ(f.app->GetDialogCount(), 0);
    // Nothing open: Esc reaches the focus widget instead.
    EXPECT_FALSE(f.app->HandleKeyShortcut(Key::ESCAPE));
}

TEST(AppKeyboardTest, ANewModalDialogFocusesItsFirstButtonAndEnterAnswers) {
    KeyFixture f;
    Dialog* dialog = f.app->DoDialog(5, true, "Ask", "Yes or no?", "", 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(f.app->mWidgetManager->mFocusWidget, dialog->mYesButton);
    // Right moves to NO (laid out to the right of YES), Enter answers with it.
    f.Key(Key::RIGHT);
    EXPECT_EQ(f.app->mWidgetManager->mFocusWidget, dialog->mNoButton);
    f.Key(Key::RETURN);
    ASSERT_EQ(f.app->mAnswers.size(), 1u);
    EXPECT_EQ(f.app->mAnswers[0], 5 + Dialog::kNoIdOffset);
}

TEST(AppKeyboardTest, PointerHidesWhileKeysAreUsedAndReturnsWhenTheMouseMoves) {
    KeyFixture f;
    f.Deliver({{WindowEventKind::MouseMove, 0, 100, 100}});
    EXPECT_TRUE(f.platform->IsCursorShown());
    f.Key(Key::RIGHT);
    EXPECT_TRUE(f.app->mKeyboardInUse);
    EXPECT_FALSE(f.platform->IsCursorShown());
    EXPECT_TRUE(f.app->mWidgetManager->mShowFocusRing);
    // Shift alone is no sign of keyboard play, and a move to the same place is no mouse move.
    f.Deliver({{WindowEventKind::MouseMove, 0, 100, 100}});
    EXPECT_FALSE(f.platform->IsCursorShown());
    f.Deliver({{WindowEventKind::MouseMove, 0, 101, 100}});
    EXPECT_FALSE(f.app->mKeyboardInUse);
    EXPECT_TRUE(f.platform->IsCursorShown());
    EXPECT_FALSE(f.app->mWidgetManager->mShowFocusRing);
    f.Key(Key::SHIFT);
    EXPECT_TRUE(f.platform->IsCursorShown());
}

TEST(AppKeyboardTest, ActivationChangesReachTheApplication) {
    KeyFixture f;
    f.Deliver({{WindowEventKind::Activate, 0, 0, 0}, {WindowEventKind::Activate, 1, 0, 0}});
    EXPECT_EQ(f.app->mActivations, (std::vector<bool>{false, true}));
}

TEST(AppKeyboardTest, FirstWindowIsTheLargestWholeMultipleThatFitsTheDesktop) {
    struct Case {
        int mDesktopWidth, mDesktopHeight, mPixelsPerPoint;
        int mWidth, mHeight;
    };
    // 1920 x 1080: 3 x 640 fits the width but 3 x 480 not the height, so twice. A HiDPI 1280 x 800
    // screen at 2 pixels per point has 2560 x 1600 pixels: three times, 1920 x 1440 pixels = 960 x 720
    // points. A desktop smaller than the frame still gets the frame's own size.
    const Case cases[] = {{1920, 1080, 1, 1280, 960}, {3840, 2160, 1, 2560, 1920}, {1024, 768, 1, 640, 480},
                          {1280, 800, 2, 960, 720},   {800, 600, 1, 640, 480},     {600, 400, 1, 640, 480}};
    for (const Case& c : cases) {
        auto owned = std::make_unique<HeadlessPlatform>();
        owned->SetDesktop(c.mDesktopWidth, c.mDesktopHeight, c.mPixelsPerPoint);
        HeadlessPlatform* platform = owned.get();
        KeyApp app(std::move(owned));
        app.Init();
        const WindowGeometry made = platform->GetCreatedGeometry();
        EXPECT_EQ(made.mWidth, c.mWidth) << c.mDesktopWidth << "x" << c.mDesktopHeight;
        EXPECT_EQ(made.mHeight, c.mHeight) << c.mDesktopWidth << "x" << c.mDesktopHeight;
        EXPECT_EQ(made.mX, (c.mDesktopWidth - c.mWidth) / 2);
    }
}

TEST(AppKeyboardTest, WindowSizeAndPositionAreRememberedForTheNextRun) {
    TemporaryProfile config("lumo", "");
    ASSERT_TRUE(config.IsReady());
    {
        KeyFixture f("Test\\Window", config.Get());
        f.platform->SetCurrentGeometry({200, 150, 1000, 700});
        f.app->Shutdown();
    }
    KeyFixture again("Test\\Window", config.Get());
    const WindowGeometry made = again.platform->GetCreatedGeometry();
    EXPECT_EQ(made.mX, 200);
    EXPECT_EQ(made.mY, 150);
    EXPECT_EQ(made.mWidth, 1000);
    EXPECT_EQ(made.mHeight, 700);
    again.app->Shutdown();
    // A place off every screen is not used: the desktop rule decides instead.
    {
        SettingsStore store(SettingsStore::FileForKey(config.Get().GetConfigFolder(), "SOFTWARE\\Test\\Window"));
        ASSERT_TRUE(store.Load());
        store.WriteDword("WindowX", uint32_t(-5000));
        ASSERT_TRUE(store.Save());
    }
    KeyFixture off("Test\\Window", config.Get());
    EXPECT_EQ(off.platform->GetCreatedGeometry().mWidth, 1280);
    EXPECT_EQ(off.platform->GetCreatedGeometry().mX, 320);
}

} // namespace
} // namespace Lumo
