// SPDX-License-Identifier: MIT
// Working screens and dialogs with the keyboard: Tab order, arrow keys to the nearest tab stop in their
// direction, Enter and Space on buttons, the base modal widget fencing the focus in, the focus ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ButtonListener.h"
#include "base/KeyCodes.h"
#include "graphics/MemoryImage.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

// Collects each press and depress as "press N" or "depress N" in call order, so a test can check a
// whole key sequence against one vector. The using-declaration keeps any other ButtonPress
// overloads of the base visible beside this override.
class Answers : public ButtonListener {
public:
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override { mLog.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int id) override { mLog.push_back("depress " + std::to_string(id)); }
    std::vector<std::string> mLog;
};

/// Three buttons in a row and two below the middle one:
///   [1] [2] [3]
///       [4]
///       [5]
struct Screen {
    WidgetManager manager{nullptr};
    Answers answers;
    ButtonWidget b1{1, &answers}, b2{2, &answers}, b3{3, &answers}, b4{4, &answers}, b5{5, &answers};
    Widget backdrop; ///< not a tab stop
    Screen() {
        // The backdrop fills the screen and is added first, so it lies under every button. The
        // first Tab still lands on b1, so a plain Widget is not a tab stop.
        backdrop.Resize(0, 0, 640, 480);
        b1.Resize(100, 100, 80, 30);
        b2.Resize(250, 100, 80, 30);
        b3.Resize(400, 100, 80, 30);
        b4.Resize(250, 200, 80, 30);
        // b5 sits 20 pixels right of b4. Down from b4 must still reach b5, and Up from b5 must
        // reach b4, so a small sideways offset does not stop it being nearest in that direction.
        b5.Resize(270, 300, 80, 30); // a little right of the column
        for (Widget* w : std::vector<Widget*>{&backdrop, &b1, &b2, &b3, &b4, &b5})
            manager.AddWidget(w);
    }
    void Key(int key) {
        manager.KeyDown(key);
        manager.KeyUp(key);
    }
};

TEST(KeyboardFocusTest, TabWalksTheTabStopsInListOrderAndShiftTabBack) {
    Screen s;
    // Nothing focused: Tab finds the first tab stop; the backdrop is never one.
    s.Key(Key::TAB);
    EXPECT_EQ(s.manager.mFocusWidget, &s.b1);
    const std::vector<Widget*> order = {&s.b2, &s.b3, &s.b4, &s.b5, &s.b1};
    for (Widget* expected : order) {
        s.Key(Key::TAB);
        EXPECT_EQ(s.manager.mFocusWidget, expected);
    }
    // Shift stays down through the tap, so Shift+Tab from b1 wraps backwards to b5.
    s.manager.KeyDown(Key::SHIFT);
    s.Key(Key::TAB);
    EXPECT_EQ(s.manager.mFocusWidget, &s.b5);
    s.manager.KeyUp(Key::SHIFT);
    // Hidden and disabled buttons are skipped.
    s.b1.SetVisible(false);
    s.b2.SetDisabled(true);
    s.Key(Key::TAB);
    EXPECT_EQ(s.manager.mFocusWidget, &s.b3);
}

TEST(KeyboardFocusTest, ArrowsGoToTheNearestTabStopInTheirDirection) {
    Screen s;
    s.manager.SetFocus(&s.b2);
    struct Step {
        int mKey;
        Widget* mExpected;
    };
    // Traced from b2: Right gives b3, and Right again stays, since nothing lies further right.
    // Left gives b2, then b1. Down from b1 gives b4, the nearer of b4 and b5, then b5, then stays.
    // Up gives b4, then b2 straight above it, then stays.
    const Step steps[] = {{Key::RIGHT, &s.b3}, {Key::RIGHT, &s.b3}, {Key::LEFT, &s.b2}, {Key::LEFT, &s.b1},
                          {Key::DOWN, &s.b4},  {Key::DOWN, &s.b5},  {Key::DOWN, &s.b5}, {Key::UP, &s.b4},
                          {Key::UP, &s.b2},    {Key::UP, &s.b2}};
    int i = 0;
    for (const Step& step : steps) {
        s.Key(step.mKey);
        EXPECT_EQ(s.manager.mFocusWidget, step.mExpected) << "step " << i;
        ++i;
    }
}

TEST(KeyboardFocusTest, EnterOrSpaceOnAButtonAnswersAsAClickWould) {
    Screen s;
    s.manager.SetFocus(&s.b3);
    s.Key(Key::RETURN);
    s.Key(Key::SPACE);
    EXPECT_EQ(s.answers.mLog, (std::vector<std::string>{"press 3", "depress 3", "press 3", "depress 3"}));
    // A disabled button says nothing.
    s.b3.SetDisabled(true);
    s.manager.SetFocus(&s.b3);
    s.Key(Key::RETURN);
    EXPECT_EQ(s.answers.mLog.size(), 4u);
}

TEST(KeyboardFocusTest, NothingBelowTheBaseModalWidgetCanTakeTheFocus) {
    Screen s;
    Widget dialog;
    dialog.Resize(200, 150, 300, 200);
    ButtonWidget ok(9, &s.answers);
    ok.Resize(220, 300, 80, 30);
    s.manager.AddWidget(&dialog);
    s.manager.AddWidget(&ok);
    s.manager.SetFocus(&s.b1);
    // Making the dialog the base modal widget takes the focus from b1, which lies below it. It
    // also leaves ok as the only tab stop.
    s.manager.SetBaseModal(&dialog);
    EXPECT_EQ(s.manager.mFocusWidget, nullptr);
    EXPECT_EQ(s.manager.GetTabStops(), (std::vector<Widget*>{&ok}));
    // With nothing focused, an arrow key gives the focus to the one tab stop, and no later key can
    // move it out of the dialog.
    s.Key(Key::LEFT);
    EXPECT_EQ(s.manager.mFocusWidget, &ok);
    for (int key : {Key::TAB, Key::UP, Key::LEFT, Key::DOWN}) {
        s.Key(key);
        EXPECT_EQ(s.manager.mFocusWidget, &ok);
    }
    s.manager.RemoveWidget(&ok);
    s.manager.RemoveWidget(&dialog);
}

TEST(KeyboardFocusTest, AnExplicitTabChainWins) {
    Screen s;
    // List order would send Tab from b1 to b2 and Shift+Tab from b4 to b3; the explicit links win
    // in both directions.
    s.b1.mTabNext = &s.b4;
    s.b4.mTabPrev = &s.b1;
    s.manager.SetFocus(&s.b1);
    s.Key(Key::TAB);
    EXPECT_EQ(s.manager.mFocusWidget, &s.b4);
    s.manager.KeyDown(Key::SHIFT);
    s.Key(Key::TAB);
    EXPECT_EQ(s.manager.mFocusWidget, &s.b1);
}

TEST(KeyboardFocusTest, TheFocusRingShowsOnlyWhileTheKeyboardIsInUse) {
    WidgetManager manager(nullptr);
    MemoryImage screen(nullptr);
    screen.Create(100, 100);
    manager.mImage = &screen;
    manager.Resize(100, 100);
    Answers answers;
    ButtonWidget button(1, &answers);
    // With mBtnNoDraw set, the corner pixel stays 0 until the ring is shown, so any colour found
    // there afterwards comes from the ring.
    button.mBtnNoDraw = true;
    button.Resize(10, 20, 30, 15);
    manager.AddWidget(&button);
    manager.SetFocus(&button);
    const uint32_t* pixels = screen.GetPixels();
    auto at = [&](int x, int y) { return pixels[y * 100 + x] & 0xFFFFFF; };
    manager.DrawScreen();
    EXPECT_EQ(at(10, 20), 0u);
    // Turning the ring on marks the focused button dirty, so the next DrawScreen repaints it with
    // the ring.
    manager.SetShowFocusRing(true);
    EXPECT_TRUE(button.mDirty);
    manager.DrawScreen();
    // Two gold pixels thick just inside the rectangle: (255, 214, 0) is red in the low byte.
    const uint32_t gold = 255u | 214u << 8;
    // The button spans x 10 to 39 and y 20 to 34. These points are both ring pixels at the
    // top-left and bottom-right corners, one point on the top edge and one on the left edge.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 20}, {11, 21}, {39, 34}, {38, 33}, {25, 20}, {10, 27}})
        EXPECT_EQ(at(x, y), gold) << x << "," << y;
    // The third pixel in stays untouched, as do the pixels just outside either corner.
    EXPECT_EQ(at(12, 22), 0u);
    EXPECT_EQ(at(9, 20), 0u);
    EXPECT_EQ(at(40, 35), 0u);
}

} // namespace
} // namespace Lumo
