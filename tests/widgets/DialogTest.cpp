// SPDX-License-Identifier: MIT
// Dialogs: buttons by mode, the answers reaching the application, layout, drawing and dragging.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/TestWidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

/// Every character is 6 pixels wide. Records what it is asked to draw.
class FixedFont : public Font {
public:
    struct Call {
        std::string mText;
        int mX;
        int mY;
        Color mColor;
    };
    std::vector<Call>* mCalls;

    FixedFont(std::vector<Call>* calls, int ascent, int height) : mCalls(calls) {
        mAscent = ascent;
        mHeight = height;
    }
    int StringWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect&) override {
        mCalls->push_back({text, x + g->mTransX, y + g->mTransY, color});
    }
    Font* Duplicate() override { return new FixedFont(*this); }
};

std::unique_ptr<MemoryImage> MakeImage(int width, int height) {
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->Create(width, height);
    return image;
}

/// A dialog with a 30 x 30 frame image, a 30-pixel-high button image and fixed fonts:
/// header ascent 12, height 16; lines ascent 10, height 14.
class DialogFixture : public ::testing::Test {
protected:
    std::vector<FixedFont::Call> mCalls;
    FixedFont mHeaderFont{&mCalls, 12, 16};
    FixedFont mLinesFont{&mCalls, 10, 14};
    std::unique_ptr<MemoryImage> mFrame = MakeImage(30, 30);
    std::unique_ptr<MemoryImage> mButtonBox = MakeImage(9, 30);

    std::unique_ptr<Dialog> Make(int id, const std::string& header, const std::string& lines, const std::string& footer,
                                 int mode) {
        auto dialog = std::make_unique<Dialog>(mFrame.get(), mButtonBox.get(), id, true, header, lines, footer, mode);
        dialog->SetHeaderFont(&mHeaderFont);
        dialog->SetLinesFont(&mLinesFont);
        return dialog;
    }
};

TEST_F(DialogFixture, ButtonsByMode) {
    struct Case {
        int mMode;
        const char* mYes;
        const char* mNo;
    };
    const Case cases[] = {{0, nullptr, nullptr}, {1, "YES", "NO"}, {2, "OK", "CANCEL"}, {3, "Continue", nullptr}};
    for (const Case& c : cases) {
        auto dialog = Make(5, "Header", "Lines", "Continue", c.mMode);
        ASSERT_EQ(dialog->mYesButton != nullptr, c.mYes != nullptr) << c.mMode;
        ASSERT_EQ(dialog->mNoButton != nullptr, c.mNo != nullptr) << c.mMode;
        if (c.mYes != nullptr) {
            EXPECT_EQ(dialog->mYesButton->mLabel, c.mYes);
            EXPECT_EQ(dialog->mYesButton->mId, 2005);
        }
        if (c.mNo != nullptr) {
            EXPECT_EQ(dialog->mNoButton->mLabel, c.mNo);
            EXPECT_EQ(dialog->mNoButton->mId, 3005);
        }
    }
}

TEST_F(DialogFixture, ColoursAndButtonTextColour) {
    auto dialog = Make(1, "", "", "", 1);
    EXPECT_EQ(dialog->GetColor(0), Color(255, 255, 255));
    EXPECT_EQ(dialog->GetColor(1), Color(255, 255, 0));
    EXPECT_EQ(dialog->GetColor(2), Color(255, 255, 255));
    EXPECT_TRUE(dialog->mHasTransparencies);
    EXPECT_TRUE(dialog->mDirtyFull);
    dialog->SetColor(3, Color(200, 10, 10));
    EXPECT_EQ(dialog->mYesButton->GetColor(0), Color(200, 10, 10));
    EXPECT_EQ(dialog->mNoButton->GetColor(0), Color(200, 10, 10));
}

TEST_F(DialogFixture, PreferredHeight) {
    // Width 200: the lines wrap into 200 - 24 - 24 - 4 = 148 pixels, 24 characters of 6 pixels.
    // "Do you really want to" (21 characters) + " quit" would be 26: two lines, whose block is
    // 10 (ascent) + 14 + 14 (two lines) + 4 (descent) - 14 = 28 pixels high.
    const std::string twoLines = "Do you really want to quit the game now?";
    struct Case {
        const char* mHeader;
        const char* mFooter;
        std::string mLines;
        int mMode;
        int mExpected;
    };
    const Case cases[] = {
        // insets 48 + header 16 + 10 + lines 28 + 8 + 8 + button 30
        {"Quit", "", twoLines, 1, 148},
        // the footer of a one-button dialog is its button's label, not a line
        {"Quit", "Bye", twoLines, 3, 148},
        // 48 + 16 + 10 + 28 + 8 + footer 16
        {"Quit", "Bye", twoLines, 0, 126},
        {"", "", twoLines, 0, 48 + 28},
        // nothing before the buttons: no gap above them
        {"", "", "", 2, 48 + 8 + 30},
    };
    for (const Case& c : cases) {
        auto dialog = Make(1, c.mHeader, c.mLines, c.mFooter, c.mMode);
        EXPECT_EQ(dialog->GetPreferredHeight(200), c.mExpected) << c.mHeader << "|" << c.mFooter << "|" << c.mMode;
    }
}

TEST_F(DialogFixture, ResizeLaysOutTheButtons) {
    auto dialog = Make(1, "", "", "", 1);
    dialog->Resize(100, 50, 300, 200);
    // bw = (300 - 24 - 24 - 8) / 2 = 122; y = 50 + 200 - 24 - 30 = 196.
    EXPECT_EQ(dialog->mYesButton->GetRect(), Rect(124, 196, 122, 30));
    EXPECT_EQ(dialog->mNoButton->GetRect(), Rect(254, 196, 122, 30));

    auto single = Make(1, "", "", "Go", 3);
    single->Resize(100, 50, 300, 200);
    EXPECT_EQ(single->mYesButton->GetRect(), Rect(124, 196, 252, 30));
}

TEST_F(DialogFixture, DrawsHeaderLinesAndFooterInTheirColours) {
    auto dialog = Make(1, "Quit", "Sure?", "Bye", 0);
    dialog->Resize(0, 0, 200, 150);
    auto screen = MakeImage(200, 150);
    Graphics g(screen.get());
    dialog->Draw(&g);
    ASSERT_EQ(mCalls.size(), 3u);
    // Header: baseline 24 + 12 = 36, x = (200 - 24) / 2 = 88.
    EXPECT_EQ(mCalls[0].mText, "Quit");
    EXPECT_EQ(mCalls[0].mX, 88);
    EXPECT_EQ(mCalls[0].mY, 36);
    EXPECT_EQ(mCalls[0].mColor, Color(255, 255, 255));
    // Lines start at 36 + (16 - 12) + 10 = 50, first baseline 50 + 10 = 60; centred in 148 pixels
    // from x 26: 26 + (148 - 30) / 2 = 85.
    EXPECT_EQ(mCalls[1].mText, "Sure?");
    EXPECT_EQ(mCalls[1].mX, 85);
    EXPECT_EQ(mCalls[1].mY, 60);
    EXPECT_EQ(mCalls[1].mColor, Color(255, 255, 0));
    // Footer: 50 + 14 (one line) + 8 + 16 = 88, x = (200 - 18) / 2 = 91.
    EXPECT_EQ(mCalls[2].mText, "Bye");
    EXPECT_EQ(mCalls[2].mX, 91);
    EXPECT_EQ(mCalls[2].mY, 88);
    EXPECT_EQ(mCalls[2].mColor, Color(255, 255, 255));
}

TEST_F(DialogFixture, FrameFromTheNineCells) {
    // Cell k (row-major, 10 x 10 pixels each) is filled with red = 10 * (k + 1).
    uint32_t* pixels = mFrame->GetPixels();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            pixels[y * 30 + x] = 0xFF000000u | uint32_t(10 * ((y / 10) * 3 + x / 10 + 1));
    mFrame->PixelsChanged();
    auto dialog = Make(1, "", "", "", 0);
    dialog->Resize(0, 0, 95, 57);
    auto screen = MakeImage(95, 57);
    Graphics g(screen.get());
    dialog->Draw(&g);

    auto cellAt = [&](int x, int y) { return (Color(screen->GetPixels()[y * 95 + x]).mRed + 5) / 10 - 1; };
    struct Case {
        int mX, mY, mCell;
    };
    const Case cases[] = {{0, 0, 0},   {94, 0, 2}, {0, 56, 6},  {94, 56, 8}, {50, 0, 1},  {84, 5, 1},
                          {50, 56, 7}, {0, 30, 3}, {94, 30, 5}, {50, 30, 4}, {84, 46, 4}, {10, 46, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(cellAt(c.mX, c.mY), c.mCell) << c.mX << "," << c.mY;
}

/// A dialog of 200 x 150 at (100, 100) on a 640 x 480 screen, driven through the manager.
class DialogDrag : public DialogFixture {
protected:
    WidgetManager mManager{nullptr};
    std::unique_ptr<Dialog> mDialog = Make(1, "", "", "", 1);

    void SetUp() override {
        mManager.Resize(640, 480);
        mDialog->Resize(100, 100, 200, 150);
        mManager.AddWidget(mDialog.get());
    }
    void TearDown() override { mManager.RemoveWidget(mDialog.get()); }

    void Drag(int fromX, int fromY, int toX, int toY) {
        mManager.MouseMove(fromX, fromY);
        mManager.MouseDown(fromX, fromY, 1);
        mManager.MouseDrag(toX, toY);
    }
};

TEST_F(DialogDrag, StaysWithinEightPixelsOfTheScreen) {
    struct Case {
        int mToX, mToY, mExpectedX, mExpectedY;
    };
    // Grabbed at (50, 40) inside. Right limit 640 - 200 + 8 = 448, bottom 480 - 150 + 8 = 338.
    const Case cases[] = {
        {170, 150, 120, 110}, {-500, 140, -8, 100}, {2000, 140, 448, 100}, {150, -900, 100, -8}, {150, 3000, 100, 338},
    };
    for (const Case& c : cases) {
        mDialog->Move(100, 100);
        Drag(150, 140, c.mToX, c.mToY);
        EXPECT_EQ(mDialog->mX, c.mExpectedX) << c.mToX << "," << c.mToY;
        EXPECT_EQ(mDialog->mY, c.mExpectedY) << c.mToX << "," << c.mToY;
        EXPECT_EQ(mDialog->mYesButton->mX, c.mExpectedX + 24);
        mManager.MouseUp(c.mToX, c.mToY);
        EXPECT_FALSE(mDialog->mDragging);
    }
}

TEST_F(DialogDrag, GrabPointFollowsTheClamp) {
    Drag(150, 140, -500, 140);
    EXPECT_EQ(mDialog->mX, -8);
    // The grab point was pulled in to 8 pixels from the dialog's left edge.
    EXPECT_EQ(mDialog->mDragMouseX, 8);
    EXPECT_EQ(mDialog->mDragMouseY, 40);
    mManager.MouseDrag(50, 140);
    EXPECT_EQ(mDialog->mX, 50 - 8);
}

TEST_F(DialogDrag, OnlyTheLeftButtonGrabs) {
    mManager.MouseMove(150, 140);
    mManager.MouseDown(150, 140, -1);
    EXPECT_FALSE(mDialog->mDragging);
    mManager.MouseDrag(300, 300);
    EXPECT_EQ(mDialog->mX, 100);
}

/// Records the answers that reach the application.
class AnswerRecorder : public TestWidgetHost {
public:
    std::vector<int> mPressed;
    std::vector<int> mDepressed;
    using TestWidgetHost::ButtonPress;
    void ButtonPress(int id) override { mPressed.push_back(id); }
    void ButtonDepress(int id) override { mDepressed.push_back(id); }
};

TEST_F(DialogFixture, AnswersReachTheApplication) {
    AnswerRecorder app;
    WidgetManager manager(&app);
    manager.Resize(640, 480);
    auto dialog = Make(5, "Quit", "Sure?", "", 1);
    dialog->Resize(100, 100, 300, 200);
    manager.AddWidget(dialog.get());
    // Yes button (124, 246, 122, 30), no button (254, 246, 122, 30).
    for (int x : {180, 310}) {
        manager.MouseMove(x, 260);
        manager.MouseDown(x, 260, 1);
        manager.MouseUp(x, 260);
    }
    // A press dragged off the no button is no answer.
    manager.MouseDown(310, 260, 1);
    manager.MouseDrag(10, 10);
    manager.MouseUp(10, 10);
    EXPECT_EQ(app.mPressed, (std::vector<int>{2005, 3005, 3005}));
    EXPECT_EQ(app.mDepressed, (std::vector<int>{2005, 3005}));

    // Ids that are not the dialog's own do not pass.
    dialog->ButtonDepress(2006);
    EXPECT_EQ(app.mDepressed.size(), 2u);
    manager.RemoveWidget(dialog.get());
    EXPECT_FALSE(manager.HasWidget(dialog->mYesButton));
}

} // namespace
} // namespace Lumo
