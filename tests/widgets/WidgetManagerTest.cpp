// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/KeyCodes.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

/// Gives manager a screen of width × height to draw on.
void DrawOn(WidgetManager& manager, MemoryImage& screen, int width, int height) {
    screen.Create(width, height);
    manager.mImage = &screen;
    manager.Resize(width, height);
}

/// A widget that writes down what happens to it.
class ProbeWidget : public Widget {
public:
    ProbeWidget(std::vector<std::string>* log, std::string name, Rect rect) : mLog(log), mName(std::move(name)) {
        // The rectangle is set in the constructor, so each probe already has its place when the
        // manager first sees it.
        Resize(rect);
    }
    // The base Update runs first, then the note, then the hook. Tests use the hook to change the
    // widget list in the middle of the manager's update walk.
    void Update() override {
        Widget::Update();
        Note("update");
        if (mOnUpdate)
            mOnUpdate();
    }
    // Paints nothing: it counts the calls and records each one's clip rectangle, which is how
    // tests see where the manager let a widget draw.
    void Draw(Graphics* g) override {
        ++mDraws;
        mClips.push_back(g->mClipRect);
    }
    void MouseEnter() override {
        Widget::MouseEnter();
        Note("enter");
    }
    void MouseLeave() override {
        Widget::MouseLeave();
        Note("leave");
    }
    // Coordinates are logged as received. The tests expect them relative to the widget: a press at
    // (60, 70) on a widget at (50, 50) arrives as 10,20.
    void MouseDown(int x, int y, int clickCount) override {
        Widget::MouseDown(x, y, clickCount);
        Note("down " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(clickCount));
    }
    void MouseUp(int x, int y) override {
        Widget::MouseUp(x, y);
        Note("up " + std::to_string(x) + "," + std::to_string(y));
    }
    void GotFocus() override {
        Widget::GotFocus();
        Note("focus");
    }
    void LostFocus() override {
        Widget::LostFocus();
        Note("unfocus");
    }
    // Off by default; a test sets mWantsFocus so that a click on the widget gives it the focus.
    bool WantsFocus() override { return mWantsFocus; }
    // A probe made with a null log stays silent, for tests that check only flags or clips.
    void Note(const std::string& what) {
        if (mLog)
            mLog->push_back(mName + " " + what);
    }

    std::vector<std::string>* mLog;
    std::string mName;
    std::function<void()> mOnUpdate;
    bool mWantsFocus = false;
    int mDraws = 0;
    std::vector<Rect> mClips; ///< where each Draw could paint, screen pixels
};

// Keeps the lines that end in suffix and strips the suffix and the space before it. "b update"
// with suffix "update" becomes "b", which leaves the update order alone.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line.substr(0, line.size() - suffix.size() - 1));
    return out;
}

TEST(WidgetManagerTest, RemovalAndReorderDuringTheUpdateWalkNeitherSkipNorRepeat) {
    struct Case {
        const char* name;
        std::function<void(WidgetManager&, ProbeWidget* w[4])> change; // done by widget b's Update
        std::vector<std::string> updated;
    };
    const std::vector<Case> cases = {
        {"b removes itself", [](WidgetManager& m, ProbeWidget* w[4]) { m.RemoveWidget(w[1]); }, {"a", "b", "c", "d"}},
        {"b removes c", [](WidgetManager& m, ProbeWidget* w[4]) { m.RemoveWidget(w[2]); }, {"a", "b", "d"}},
        {"b removes a", [](WidgetManager& m, ProbeWidget* w[4]) { m.RemoveWidget(w[0]); }, {"a", "b", "c", "d"}},
        {"b to front", [](WidgetManager& m, ProbeWidget* w[4]) { m.BringToFront(w[1]); }, {"a", "b", "c", "d"}},
        {"b to back", [](WidgetManager& m, ProbeWidget* w[4]) { m.BringToBack(w[1]); }, {"a", "b", "c", "d"}},
        {"d to back", [](WidgetManager& m, ProbeWidget* w[4]) { m.BringToBack(w[3]); }, {"a", "b", "c"}},
    };
    // Each case adds a, b, c and d in that order, and b changes the list during its own update.
    // Removing b itself or a, both already updated, must not make the walk skip or repeat
    // anything. Removing c means c is never reached. Moving b to the front or back leaves each
    // widget updated once. Moving d to the back puts it below the finished a, so d is not reached
    // this frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        WidgetManager manager(nullptr);
        ProbeWidget a(&log, "a", {0, 0, 10, 10}), b(&log, "b", {0, 0, 10, 10}), cc(&log, "c", {0, 0, 10, 10}),
            d(&log, "d", {0, 0, 10, 10});
        ProbeWidget* w[4] = {&a, &b, &cc, &d};
        for (ProbeWidget* widget : w)
            manager.AddWidget(widget);
        b.mOnUpdate = [&] { c.change(manager, w); };
        manager.UpdateFrame();
        EXPECT_EQ(Only(log, "update"), c.updated);
        // The hook is cleared before this case's widgets go out of scope.
        b.mOnUpdate = nullptr;
    }
}

TEST(WidgetManagerTest, AWidgetAddedDuringTheWalkIsUpdatedInTheSameFrameOnce) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    ProbeWidget a(&log, "a", {0, 0, 10, 10}), late(&log, "late", {0, 0, 10, 10});
    manager.AddWidget(&a);
    // late joins the list during a's update. It is expected to be updated right after a, in the
    // same frame, and only once.
    a.mOnUpdate = [&] { manager.AddWidget(&late); };
    manager.UpdateFrame();
    EXPECT_EQ(Only(log, "update"), (std::vector<std::string>{"a", "late"}));
}

TEST(WidgetManagerTest, ClickOnADisabledWidgetReachesNeitherItNorTheWidgetBelow) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    ProbeWidget below(&log, "below", {0, 0, 100, 100}), top(&log, "top", {10, 10, 20, 20});
    manager.AddWidget(&below);
    manager.AddWidget(&top);
    top.SetDisabled(true);
    log.clear();
    // The disabled top swallows the click, so neither it nor below hears anything, and GetWidgetAt
    // reports no widget there.
    manager.MouseDown(15, 15, 1);
    manager.MouseUp(15, 15);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(manager.GetWidgetAt(15, 15), nullptr);
    // Beside the disabled widget the click goes through.
    manager.MouseDown(50, 50, 1);
    EXPECT_EQ(log.back(), "below down 50,50 1");
}

TEST(WidgetManagerTest, WidgetsBelowTheBaseModalWidgetNeverBecomeOverDownOrFocus) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    ProbeWidget below(&log, "below", {0, 0, 200, 200}), modal(&log, "modal", {50, 50, 50, 50});
    below.mWantsFocus = true;
    manager.AddWidget(&below);
    manager.AddWidget(&modal);
    manager.MouseDown(10, 10, 1); // below is over, down and focus now
    ASSERT_EQ(manager.mFocusWidget, &below);
    log.clear();
    // Making modal the base modal widget ends all three of below's roles in this order: the mouse
    // leaves, the held press is released at its last point, and the focus goes.
    manager.SetBaseModal(&modal);
    EXPECT_EQ(log, (std::vector<std::string>{"below leave", "below up 10,10", "below unfocus"}));
    EXPECT_EQ(manager.mOverWidget, nullptr);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    log.clear();
    manager.MouseMove(12, 12);
    manager.MouseDown(12, 12, 1);
    manager.MouseUp(12, 12);
    EXPECT_TRUE(log.empty());
    // (60, 70) lies inside modal at (50, 50). Modal first gets the enter, then the press at 10,20,
    // with the click count of -1 passed through unchanged.
    manager.MouseDown(60, 70, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"modal enter", "modal down 10,20 -1"}));
    // Removing the modal widget lets the one below take the mouse again.
    manager.RemoveWidget(&modal);
    // Removing the base modal widget clears mBaseModalWidget as well.
    EXPECT_EQ(manager.mBaseModalWidget, nullptr);
    EXPECT_EQ(manager.GetWidgetAt(12, 12), &below);
}

TEST(WidgetManagerTest, RightPressWhileLeftIsDownReleasesTheLeftPressFirst) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    ProbeWidget left(&log, "left", {0, 0, 50, 50}), right(&log, "right", {100, 0, 50, 50});
    manager.AddWidget(&left);
    manager.AddWidget(&right);
    manager.MouseDown(5, 5, 1);
    // The left press is still held while the mouse drags over right to (120, 10).
    manager.MouseDrag(120, 10);
    log.clear();
    manager.MouseDown(120, 10, -1);
    ASSERT_GE(log.size(), 2u);
    // The release comes relative to the widget that took the left press, before the right press.
    EXPECT_EQ(log[log.size() - 2], "left up 120,10");
    // left sits at the origin, so its release position equals the screen point. right sits at x
    // 100, so its press arrives as 20,10.
    EXPECT_EQ(log.back(), "right down 20,10 -1");
}

TEST(WidgetManagerTest, OverWidgetFollowsTheMouseAndPopupCloses) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    ProbeWidget a(&log, "a", {0, 0, 50, 50}), popup(&log, "popup", {100, 100, 20, 20});
    manager.AddWidget(&a);
    manager.AddWidget(&popup);
    // Set directly, so the manager treats this widget as the open popup.
    manager.mPopupWidget = &popup;
    manager.MouseMove(10, 10);
    // (60, 60) is over no widget, since a ends at 50 and popup starts at 100. So a gets a leave
    // and nothing enters.
    manager.MouseMove(60, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a leave"}));
    // A press away from the popup takes the popup out of the manager and clears mPopupWidget.
    manager.MouseDown(10, 10, 1);
    EXPECT_FALSE(manager.HasWidget(&popup));
    EXPECT_EQ(manager.mPopupWidget, nullptr);
}

TEST(WidgetManagerTest, HidingOrDisablingTheHoveredWidgetMovesTheMouseOnAtOnce) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    ProbeWidget below(&log, "below", {0, 0, 100, 100}), top(&log, "top", {10, 10, 20, 20});
    manager.AddWidget(&below);
    manager.AddWidget(&top);
    manager.MouseMove(15, 15);
    log.clear();
    // Hiding top moves the mouse to below at once, and showing it moves the mouse back. Disabling
    // top only ends its hover, since a disabled widget on top keeps the mouse from the one below.
    // Enabling it brings the enter back.
    top.SetVisible(false);
    top.SetVisible(true);
    top.SetDisabled(true);
    top.SetDisabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"top leave", "below enter", "below leave", "top enter", "top leave",
                                             "top enter"}));
}

TEST(WidgetManagerTest, MouseInsetsShrinkTheHitArea) {
    WidgetManager manager(nullptr);
    ProbeWidget a(nullptr, "a", {0, 0, 50, 50});
    // As the checks below show, this takes 5 off the left, 6 off the top, 7 off the right and 8
    // off the bottom. That leaves x 5 to 42 and y 6 to 41 hittable.
    a.mMouseInsets = Insets(5, 6, 7, 8);
    manager.AddWidget(&a);
    EXPECT_EQ(manager.GetWidgetAt(4, 20), nullptr);
    EXPECT_EQ(manager.GetWidgetAt(5, 6), &a);
    EXPECT_EQ(manager.GetWidgetAt(42, 41), &a); // 50 - 7 - 1, 50 - 8 - 1
    EXPECT_EQ(manager.GetWidgetAt(43, 20), nullptr);
    EXPECT_EQ(manager.GetWidgetAt(20, 42), nullptr);
}

TEST(WidgetManagerTest, KeysGoToTheFocusWidgetAndCtrlTabToTheDefaultTab) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    // Logs each character by its code, so 'x' shows as 120 and Tab as 9.
    struct KeyWidget : ProbeWidget {
        using ProbeWidget::ProbeWidget;
        void KeyChar(char c) override { Note("char " + std::to_string(int(c))); }
    };
    KeyWidget focus(&log, "focus", {0, 0, 10, 10}), tab(&log, "tab", {0, 0, 10, 10});
    manager.AddWidget(&focus);
    manager.AddWidget(&tab);
    manager.SetFocus(&focus);
    manager.mDefaultTab = &tab;
    log.clear();
    manager.KeyChar('x');
    manager.KeyDown(Key::CONTROL);
    // With Control held, the Tab character goes to mDefaultTab instead of the focus widget. After
    // the release, Tab goes to the focus widget again, and mKeyDown no longer marks Control as
    // held.
    manager.KeyChar(Key::TAB);
    manager.KeyUp(Key::CONTROL);
    manager.KeyChar(Key::TAB);
    EXPECT_EQ(log, (std::vector<std::string>{"focus char 120", "tab char 9", "focus char 9"}));
    EXPECT_FALSE(manager.mKeyDown[Key::CONTROL]);
}

TEST(WidgetManagerTest, TabMovesTheFocusAlongTheTabChain) {
    WidgetManager manager(nullptr);
    ProbeWidget a(nullptr, "a", {0, 0, 10, 10}), b(nullptr, "b", {0, 0, 10, 10});
    a.mTabNext = &b;
    b.mTabPrev = &a;
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    manager.SetFocus(&a);
    // A lone KeyDown of Tab is enough to move the focus, and the mHasFocus flags of both widgets
    // follow it.
    manager.KeyDown(Key::TAB);
    EXPECT_EQ(manager.mFocusWidget, &b);
    EXPECT_TRUE(b.mHasFocus);
    EXPECT_FALSE(a.mHasFocus);
    manager.KeyDown(Key::SHIFT);
    manager.KeyDown(Key::TAB);
    EXPECT_EQ(manager.mFocusWidget, &a);
}

TEST(WidgetManagerTest, AResizedWidgetRepaintsItsOldAndNewAreas) {
    WidgetManager manager(nullptr);
    MemoryImage screen(nullptr);
    DrawOn(manager, screen, 200, 200);
    // w shrinks from (0, 0, 100, 100) and moves to (120, 120, 50, 50).
    ProbeWidget underOld(nullptr, "underOld", {80, 0, 20, 20});
    ProbeWidget elsewhere(nullptr, "elsewhere", {0, 150, 20, 20});
    ProbeWidget w(nullptr, "w", {0, 0, 100, 100});
    ProbeWidget aboveOld(nullptr, "aboveOld", {0, 80, 10, 10});
    ProbeWidget aboveNew(nullptr, "aboveNew", {160, 160, 20, 20});
    w.mHasTransparencies = true;
    for (ProbeWidget* widget : {&underOld, &elsewhere, &w, &aboveOld, &aboveNew})
        manager.AddWidget(widget);
    manager.DrawScreen();
    for (ProbeWidget* widget : {&underOld, &elsewhere, &w, &aboveOld, &aboveNew})
        ASSERT_FALSE(widget->mDirty) << widget->mName;
    // Moving w marks w itself and every widget that overlaps its old or new area, below or above
    // it. elsewhere stays clean.
    w.Resize(120, 120, 50, 50);
    EXPECT_TRUE(w.mDirty);
    EXPECT_TRUE(underOld.mDirty);
    EXPECT_TRUE(aboveOld.mDirty);
    EXPECT_TRUE(aboveNew.mDirty);
    EXPECT_FALSE(elsewhere.mDirty);
    // Only the shrink, in place: the uncovered strip below is repainted.
    manager.DrawScreen();
    // Shrinking from 50 to 40 uncovers x and y 160 to 170, which aboveNew overlaps. underOld is
    // far from that strip and stays clean.
    w.Resize(120, 120, 40, 40);
    EXPECT_TRUE(aboveNew.mDirty);
    EXPECT_FALSE(underOld.mDirty);
}

TEST(WidgetManagerTest, AnOpaqueCoverStopsTheDownwardSearch) {
    WidgetManager manager(nullptr);
    ProbeWidget deep(nullptr, "deep", {0, 0, 100, 100});
    ProbeWidget cover(nullptr, "cover", {0, 0, 60, 60});
    ProbeWidget w(nullptr, "w", {10, 10, 20, 20});
    for (ProbeWidget* widget : {&deep, &cover, &w})
        manager.AddWidget(widget);
    for (ProbeWidget* widget : {&deep, &cover, &w})
        widget->mDirty = false;
    // cover is opaque and holds the whole of w, so marking w stops the search at cover and deep
    // stays clean. Once cover is see-through, the search goes on down to deep.
    manager.MarkDirtyFull(&w);
    EXPECT_TRUE(cover.mDirty);
    EXPECT_FALSE(deep.mDirty);
    cover.mHasTransparencies = true;
    cover.mDirty = false;
    manager.MarkDirtyFull(&w);
    EXPECT_TRUE(cover.mDirty);
    EXPECT_TRUE(deep.mDirty);
}

TEST(WidgetManagerTest, MarkDirtyReachesTheOverlappingWidgetsAboveOnly) {
    WidgetManager manager(nullptr);
    ProbeWidget below(nullptr, "below", {0, 0, 30, 30});
    ProbeWidget w(nullptr, "w", {10, 10, 10, 10});
    ProbeWidget above(nullptr, "above", {15, 15, 30, 30});
    ProbeWidget touching(nullptr, "touching", {0, 10, 10, 10}); // shares only an edge with w
    for (ProbeWidget* widget : {&below, &w, &above, &touching})
        manager.AddWidget(widget);
    for (ProbeWidget* widget : {&below, &w, &above, &touching})
        widget->mDirty = false;
    // Only widgets above w that overlap it are marked. above overlaps from (15, 15), below lies
    // under w, and touching meets w only along x 10.
    w.MarkDirty();
    EXPECT_TRUE(w.mDirty);
    EXPECT_TRUE(above.mDirty);
    EXPECT_FALSE(below.mDirty);
    EXPECT_FALSE(touching.mDirty);
}

TEST(WidgetManagerTest, DrawScreenNamesTheRectanglesItChanged) {
    WidgetManager manager(nullptr);
    MemoryImage screen(nullptr);
    DrawOn(manager, screen, 100, 100);
    ProbeWidget a(nullptr, "a", {0, 0, 30, 30});
    ProbeWidget b(nullptr, "b", {50, 50, 20, 20});
    ProbeWidget edge(nullptr, "edge", {90, 85, 20, 20}); // reaches past the screen
    for (ProbeWidget* widget : {&a, &b, &edge})
        manager.AddWidget(widget);
    // The first frame draws every widget and names each rectangle, with edge clipped to the screen
    // as 10 by 15. Next only the dirty b is named, and a frame with nothing dirty returns false
    // with an empty area.
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(manager.mDrawnArea.GetRects(),
              (std::vector<Rect>{Rect(0, 0, 30, 30), Rect(50, 50, 20, 20), Rect(90, 85, 10, 15)}));
    b.MarkDirty();
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(manager.mDrawnArea.GetRects(), std::vector<Rect>{Rect(50, 50, 20, 20)});
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(manager.mDrawnArea.IsEmpty());
    // Moved over a: what it left has no widget below to repaint it, so only its new place changes.
    b.Move(10, 10);
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(manager.mDrawnArea.GetRects(), std::vector<Rect>{Rect(10, 10, 20, 20)});
}

TEST(WidgetManagerTest, ADirtyAreaIsRepaintedAloneFromItsOpaqueCoverUpWhereNothingOpaqueHidesIt) {
    // Areas are in w's pixels and w sits at (40, 40), so (0, 0, 10, 10) is (40, 40, 10, 10) on
    // screen. That spot is on the opaque card and under no other widget, so only card and w are
    // drawn. (25, 25, 10, 10) falls wholly inside the opaque lid, so nothing is drawn and
    // DrawScreen returns false.
    struct Case {
        const char* mWhat;
        Rect mArea; ///< in w's pixels
        std::vector<Rect> mBase, mCard, mW, mLid, mGlass;
    };
    // On a 200 x 200 screen, bottom to top: base and card opaque, w and glass not, lid opaque over w.
    const std::vector<Case> cases = {
        {"on the card alone", {0, 0, 10, 10}, {}, {{40, 40, 10, 10}}, {{40, 40, 10, 10}}, {}, {}},
        {"hidden by the lid", {25, 25, 10, 10}, {}, {}, {}, {}, {}},
        {"beside the lid: (50, 60, 40, 10) without the lid's (60, 60, 20, 20)",
         {10, 20, 40, 10},
         {},
         {{50, 60, 10, 10}, {80, 60, 10, 10}},
         {{50, 60, 10, 10}, {80, 60, 10, 10}},
         {},
         {}},
        {"under the glass, on the card",
         {70, 70, 30, 30},
         {},
         {{110, 110, 30, 30}},
         {{110, 110, 30, 30}},
         {},
         {{110, 110, 30, 30}}},
        {"past the card's edge at 140: from the base up",
         {90, 0, 20, 10},
         {{130, 40, 20, 10}},
         {{130, 40, 10, 10}},
         {{130, 40, 20, 10}},
         {},
         {}},
        {"reaching out of w: clipped to it, past the card",
         {110, 110, 30, 30},
         {{150, 150, 10, 10}},
         {},
         {{150, 150, 10, 10}},
         {},
         {{150, 150, 10, 10}}},
    };
    for (const Case& c : cases) {
        WidgetManager manager(nullptr);
        MemoryImage screen(nullptr);
        DrawOn(manager, screen, 200, 200);
        ProbeWidget base(nullptr, "base", {0, 0, 200, 200});
        ProbeWidget card(nullptr, "card", {20, 20, 120, 120});
        ProbeWidget w(nullptr, "w", {40, 40, 120, 120});
        ProbeWidget lid(nullptr, "lid", {60, 60, 20, 20});
        ProbeWidget glass(nullptr, "glass", {100, 100, 60, 60});
        w.mHasTransparencies = true;
        glass.mHasTransparencies = true;
        for (ProbeWidget* widget : {&base, &card, &w, &lid, &glass})
            manager.AddWidget(widget);
        manager.DrawScreen();
        for (ProbeWidget* widget : {&base, &card, &w, &lid, &glass})
            widget->mClips.clear();
        // (90, 0, 20, 10) becomes (130, 40, 20, 10), and its right half lies past the card's edge
        // at 140. So the repaint starts at the base, and the card draws only its half. (110, 110,
        // 30, 30) reaches past w's edge at 160 and is cut to (150, 150, 10, 10), which only base,
        // w and glass cover.
        w.MarkDirtyArea(c.mArea);
        // Marking an area leaves w's whole-widget dirty flag unset.
        EXPECT_FALSE(w.mDirty) << c.mWhat;
        const bool expectDrawn = !c.mW.empty();
        EXPECT_EQ(manager.DrawScreen(), expectDrawn) << c.mWhat;
        EXPECT_EQ(base.mClips, c.mBase) << c.mWhat;
        EXPECT_EQ(card.mClips, c.mCard) << c.mWhat;
        EXPECT_EQ(w.mClips, c.mW) << c.mWhat;
        EXPECT_EQ(lid.mClips, c.mLid) << c.mWhat;
        EXPECT_EQ(glass.mClips, c.mGlass) << c.mWhat;
        // What was repainted is what changed on the screen.
        EXPECT_EQ(manager.mDrawnArea.GetRects(), c.mW) << c.mWhat;
        // The first DrawScreen uses up the area, so the next one has nothing to draw.
        EXPECT_FALSE(manager.DrawScreen()) << c.mWhat;
    }
}

TEST(WidgetManagerTest, RepaintAroundPaintsOnlyTheAreaAndWhatWasDrawnOverWhenAllItReachesMarkTheirChanges) {
    struct Case {
        const char* mWhat;
        bool mBaseMarks;
        bool mRepaintedAround;
        std::vector<Rect> mBase, mLabel, mHost;
    };
    // On a 200 x 200 screen, bottom to top: an opaque base, a label that calls itself opaque but was drawn over
    // its old picture, and a see-through host at (100, 20, 40, 40) that moves 10 to the right.
    const Rect label(20, 150, 60, 20);
    // The area covers the host's place before and after its 10-pixel move, so it reaches 10 past
    // the host's right edge. The host is still drawn only within its own rectangle.
    const Rect area(100, 20, 50, 40);
    const std::vector<Case> cases = {
        {"all mark their changes: the label's part from the base up, then the area",
         true,
         true,
         {label, area},
         {label},
         {{100, 20, 40, 40}}},
        {"the base does not: nothing marked, a whole repaint is left to the caller", false, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        WidgetManager manager(nullptr);
        MemoryImage screen(nullptr);
        DrawOn(manager, screen, 200, 200);
        ProbeWidget base(nullptr, "base", {0, 0, 200, 200});
        ProbeWidget text(nullptr, "label", label);
        ProbeWidget host(nullptr, "host", {100, 20, 40, 40});
        host.mHasTransparencies = true;
        base.mMarksItsChanges = c.mBaseMarks;
        text.mMarksItsChanges = true;
        for (ProbeWidget* widget : {&base, &text, &host})
            manager.AddWidget(widget);
        manager.DrawScreen();
        // These frames bring the label to the state described above. The clips are then cleared,
        // so only the call under test is seen.
        manager.RepaintAround(&host, host.GetRect());
        manager.DrawScreen();
        text.MarkDirty();
        manager.DrawScreen();
        for (ProbeWidget* widget : {&base, &text, &host})
            widget->mClips.clear();
        // RepaintAround marks no widget dirty and returns whether it queued the repaint itself. If
        // every widget it reaches marks its changes, the base is drawn over the label's rectangle
        // and then the area, the label over its own rectangle, and the host within its rectangle.
        // Otherwise it returns false, and the next frame draws nothing.
        EXPECT_EQ(manager.RepaintAround(&host, area), c.mRepaintedAround) << c.mWhat;
        EXPECT_FALSE(base.mDirty || text.mDirty || host.mDirty) << c.mWhat;
        EXPECT_EQ(manager.DrawScreen(), c.mRepaintedAround) << c.mWhat;
        EXPECT_EQ(base.mClips, c.mBase) << c.mWhat;
        EXPECT_EQ(text.mClips, c.mLabel) << c.mWhat;
        EXPECT_EQ(host.mClips, c.mHost) << c.mWhat;
    }
}

TEST(WidgetManagerTest, ADirtyAreaOfADirtyWidgetAddsNothingToItsWholeRepaint) {
    WidgetManager manager(nullptr);
    MemoryImage screen(nullptr);
    DrawOn(manager, screen, 100, 100);
    ProbeWidget base(nullptr, "base", {0, 0, 100, 100});
    ProbeWidget w(nullptr, "w", {10, 10, 50, 50});
    manager.AddWidget(&base);
    manager.AddWidget(&w);
    manager.DrawScreen();
    w.mClips.clear();
    base.mClips.clear();
    // w is wholly dirty, so the extra area inside it changes nothing. w is drawn once at its full
    // rectangle, and base, under opaque w there, is not drawn.
    w.MarkDirty();
    w.MarkDirtyArea(Rect(0, 0, 5, 5));
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(w.mClips, std::vector<Rect>{Rect(10, 10, 50, 50)});
    EXPECT_TRUE(base.mClips.empty());
    EXPECT_EQ(manager.mDrawnArea.GetRects(), std::vector<Rect>{Rect(10, 10, 50, 50)});
}

TEST(WidgetManagerTest, FloatingWidgetsAreDrawnOverTheLayerCacheEveryFrame) {
    WidgetManager manager(nullptr);
    MemoryImage screen(nullptr);
    DrawOn(manager, screen, 100, 100);
    ProbeWidget base(nullptr, "base", {0, 0, 100, 100});
    ProbeWidget floating(nullptr, "float", {10, 10, 10, 10});
    manager.AddWidget(&base);
    manager.AddWidget(&floating);
    // Floating is set after the widget is added, and the first frame still draws base and float
    // once each.
    floating.SetFloating(true);
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(base.mDraws, 1);
    EXPECT_EQ(floating.mDraws, 1);
    // The first frame over a new cache may differ anywhere.
    EXPECT_EQ(manager.mDrawnArea.GetRects(), std::vector<Rect>{Rect(0, 0, 100, 100)});
    // Nothing changed: nothing drawn.
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(manager.mDrawnArea.IsEmpty());
    // The floating widget moves: the layer below comes from the cache, not from base's Draw, and the
    // screen changed where it was and where it is.
    floating.Move(40, 40);
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(base.mDraws, 1);
    EXPECT_EQ(floating.mDraws, 2);
    // The drawn area lists the old place before the new one.
    EXPECT_EQ(manager.mDrawnArea.GetRects(), (std::vector<Rect>{Rect(10, 10, 10, 10), Rect(40, 40, 10, 10)}));
    // Without a screen image nothing is drawn.
    manager.mImage = nullptr;
    floating.Move(50, 50);
    EXPECT_FALSE(manager.DrawScreen());
}

TEST(WidgetManagerTest, DeletingAListedWidgetTakesItOutOfTheList) {
    WidgetManager manager(nullptr);
    auto* doomed = new ProbeWidget(nullptr, "doomed", {0, 0, 10, 10});
    manager.AddWidget(doomed);
    manager.MouseMove(5, 5);
    ASSERT_EQ(manager.mOverWidget, doomed);
    // Deleting the widget takes it out of the list and clears mOverWidget. The next update walk
    // then does not reach the freed widget.
    delete doomed;
    EXPECT_TRUE(manager.mWidgets.empty());
    EXPECT_EQ(manager.mOverWidget, nullptr);
    manager.UpdateFrame();
}

} // namespace
} // namespace Lumo
