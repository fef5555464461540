// SPDX-License-Identifier: MIT
// The application's dialogs as a game uses them: a modal dialog made by DoDialog and closed with KillDialog
// from inside the release of its own button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Font.h"
#include "framework/LumoApp.h"
#include "graphics/MemoryImage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/Dialog.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

/// Every character is 6 pixels wide; ascent 12, height 16. Draws nothing.
class FixedFont : public Font {
public:
    FixedFont() {
        mAscent = 12;
        mHeight = 16;
    }
    int StringWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
    Font* Duplicate() override { return new FixedFont(*this); }
};

std::unique_ptr<MemoryImage> MakeImage(int width, int height) {
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->Create(width, height);
    return image;
}

/// A 30 x 30 frame image, a 30-pixel-high button image and a fixed font, as the widgets' dialog tests use.
class DialogFixture : public ::testing::Test {
protected:
    FixedFont mHeaderFont;
    std::unique_ptr<MemoryImage> mFrame = MakeImage(30, 30);
    std::unique_ptr<MemoryImage> mButtonBox = MakeImage(9, 30);
};

/// Builds YES/NO dialogs and closes a dialog when one of its buttons is released, as a game does.
class ClosingApp : public LumoApp {
public:
    Image* mFrame;
    Image* mButtonBox;
    Font* mFont;
    std::vector<int> mAnswers;
    ClosingApp(Image* frame, Image* buttonBox, Font* font)
        : LumoApp(std::make_unique<HeadlessPlatform>()), mFrame(frame), mButtonBox(buttonBox), mFont(font) {
        mWidgetManager = new WidgetManager(this);
        mWidgetManager->Resize(640, 480);
    }
    Dialog* NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                      const std::string& footer, int buttonMode) override {
        auto* dialog = new Dialog(mFrame, mButtonBox, id, modal, header, lines, footer, buttonMode);
        dialog->SetHeaderFont(mFont);
        dialog->SetLinesFont(mFont);
        dialog->SetButtonFont(mFont);
        dialog->Resize(100, 100, 300, 200);
        return dialog;
    }
    void ButtonDepress(int id) override {
        mAnswers.push_back(id);
        KillDialog(id % 1000);
    }
};

TEST_F(DialogFixture, ModalDialogClosedFromItsOwnButton) {
    ClosingApp app(mFrame.get(), mButtonBox.get(), &mHeaderFont);
    WidgetManager& manager = *app.mWidgetManager;
    struct Below : Widget {
        int mPresses = 0;
        void MouseDown(int x, int y, int clickCount) override {
            Widget::MouseDown(x, y, clickCount);
            ++mPresses;
        }
    } below;
    below.Resize(0, 0, 640, 480);
    manager.AddWidget(&below);

    Dialog* dialog = app.DoDialog(5, true, "Quit", "Sure?", "", 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(manager.mBaseModalWidget, dialog);
    manager.MouseDown(10, 10, 1); // outside the dialog: swallowed by the modal dialog
    manager.MouseUp(10, 10);
    EXPECT_EQ(below.mPresses, 0);

    // The no button at (254, 246, 122, 30) closes the dialog from inside its own release.
    manager.MouseMove(300, 260);
    manager.MouseDown(300, 260, 1);
    manager.MouseUp(300, 260);
    EXPECT_EQ(app.mAnswers, std::vector<int>{3005});
    EXPECT_EQ(app.GetDialogCount(), 0);
    EXPECT_FALSE(manager.HasWidget(dialog));
    EXPECT_EQ(manager.mBaseModalWidget, nullptr);

    manager.MouseDown(10, 10, 1);
    manager.MouseUp(10, 10);
    EXPECT_EQ(below.mPresses, 1);
    manager.RemoveWidget(&below);
}

} // namespace
} // namespace Lumo
