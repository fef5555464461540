// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/ChangedArea.h"

namespace Lumo {

class CursorWidget;
class DDImage;
class Graphics;
class Image;
class WidgetHost;
class Widget;

/// The flat list of on-screen widgets in z-order (first = bottom), with input routing, focus, the
/// fixed-rate update walk and the redraw of dirty widgets. Lists widgets without owning them.
/// Main thread only; widgets may change the list from inside Update and input handlers.
class WidgetManager {
public:
    int mUpdateCnt = 0;                   ///< number of UpdateFrame calls
    Widget* mDefaultTab = nullptr;        ///< receives Tab typed while Ctrl is held
    WidgetHost* mApp = nullptr;           ///< the application; may be null (tests)
    Image* mImage = nullptr;              ///< the screen (back buffer), set by the application
    std::unique_ptr<DDImage> mLayerCache; ///< the layers below the floating widgets, made on demand
    bool mHadFloating = false;
    /// Where the floating widgets were drawn last time: moved away, the layers below show there again.
    std::vector<Rect> mFloatingRects;
    /// What the last DrawScreen changed on the screen.
    ChangedArea mDrawnArea;
    /// Parts of the screen the next DrawScreen repaints although no widget there is dirty (MarkDirtyArea).
    ChangedArea mDirtyAreas;
    /// Where widgets were drawn whole over what was there, which may have been their own old picture, since
    /// RepaintAround last had such parts repainted.
    ChangedArea mDrawnOver;
    /// The rectangles of the widgets that RepaintAround found a whole repaint would reach, and the widget it
    /// would start at (null: the bottom), until DrawScreen.
    std::vector<Rect> mWholeRepaintReach;
    Widget* mWholeRepaintFloor = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    Widget* mPopupWidget = nullptr; ///< removed when the mouse goes down outside it
    std::unique_ptr<CursorWidget> mCursorWidget;
    bool mShowCustomCursor = false;
    std::list<Widget*> mWidgets;
    bool mHasFocus = true; ///< the program is active
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    bool mMouseIn = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    bool mWidgetsChanged = false;
    std::list<Widget*>::iterator mUpdateIterator;
    bool mUpdating = false;  ///< UpdateFrame is walking the list
    bool mKeyDown[256] = {}; ///< keys held, by virtual key code
    uint32_t mLastDownTick = 0;
    bool mShowFocusRing = false; ///< the keyboard is in use: the focus widget shows its focus mark

    explicit WidgetManager(WidgetHost* app);
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;
    virtual ~WidgetManager();

    // --- the list ---
    void AddWidget(Widget* widget);
    void RemoveWidget(Widget* widget);
    bool HasWidget(Widget* widget);
    void BringToFront(Widget* widget);
    void BringToBack(Widget* widget);
    /// Moves widget directly above reference (to the top when reference is not listed).
    void PutInfront(Widget* widget, Widget* reference);
    /// Forgets every reference to widget (over, down, focus, base modal), telling it so.
    void DisableWidget(Widget* widget);
    /// Widgets below widget take no mouse input from now on; null clears.
    void SetBaseModal(Widget* widget);
    void RemovePopup();
    void Resize(int width, int height);

    // --- focus ---
    void SetFocus(Widget* widget);
    /// The program became active / inactive.
    void GotFocus();
    void LostFocus();
    /// The widgets the keyboard can reach now, bottom to top: listed, visible and enabled tab stops,
    /// none below the base modal widget.
    std::vector<Widget*> GetTabStops();
    /// Moves the focus to the next tab stop in list order (the previous when backwards), wrapping;
    /// from a widget that is not a tab stop, to the first one above it.
    void FocusNext(bool backwards);
    /// Moves the focus to the nearest tab stop whose centre lies in the direction (dx, dy) (one of
    /// them -1 or 1, the other 0) from the focus widget's centre; nothing when there is none there.
    void FocusToward(int dx, int dy);
    /// Focuses the lowest tab stop (a new dialog's first button); false when there is none.
    bool FocusFirstTabStop();
    /// Shows or hides the focus mark of the focus widget.
    void SetShowFocusRing(bool show);

    // --- drawing ---
    void MarkDirty(Widget* widget);
    void MarkDirtyFull(Widget* widget);
    void MarkAllDirty();
    /// Only area (screen pixels) of widget's picture changed. Where no opaque widget above hides it, that
    /// part of the screen is repainted by the next DrawScreen, clipped to it: every widget there, bottom to
    /// top, from the topmost one that covers it opaquely. Nothing for a widget already dirty or hidden.
    void MarkDirtyArea(Widget* widget, const Rect& area);
    /// That part of the screen is repainted by the next DrawScreen, whatever lies there, as for MarkDirtyArea.
    void MarkScreenArea(const Rect& area);
    /// The see-through widget, about to move from its rectangle to one inside area (screen pixels), changed
    /// within area, where it was drawn and where it goes. MarkDirtyFull(widget) would repaint whole every
    /// widget it reaches, and when that widget moves, MarkDirty at its new place those above it there. When
    /// each of them marks its own changes, only area is repainted, with the widgets that were drawn over
    /// their own old picture where those widgets lie (from where the whole repaint would start), and true is
    /// returned: the screen is then what the whole repaint gives. Otherwise nothing is marked, false.
    bool RepaintAround(Widget* widget, const Rect& area);
    /// Draws the dirty widgets (and what overlaps them) into mImage; true when anything was drawn. What
    /// changed is in mDrawnArea.
    bool DrawScreen();
    /// Draws every visible widget into g, bottom to top; dirty flags are left alone.
    void DrawWidgetsTo(Graphics* g);

    void UpdateFrame();

    // --- input, screen coordinates ---
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseDown(int x, int y, int clickCount);
    bool MouseUp(int x, int y);
    bool MouseExit(int x, int y);
    bool RehupMouse();
    bool KeyChar(char c);
    bool KeyDown(int keyCode);
    bool KeyUp(int keyCode);
    Widget* GetWidgetAt(int x, int y);

    /// Shows image as the mouse cursor (drawn as the top widget); null hides it.
    void SetCustomCursor(Image* image);

private:
    /// Unlinks widget, keeping the update walk on the entry after it; false when not listed.
    bool Unlink(Widget* widget);
    std::list<Widget*>::iterator Find(Widget* widget);
    /// Adds to reached the widgets MarkDirty(widget) would mark that are not dirty yet, marking none.
    void ReachDirty(Widget* widget, std::vector<Widget*>* reached);
    /// As ReachDirty, for MarkDirtyFull(widget).
    void ReachDirtyFull(Widget* widget, std::vector<Widget*>* reached);
    /// The parts of mDrawnOver, and of the dirty widgets about to be drawn, that RepaintAround's whole
    /// repaint would have reached; those are taken out of mDrawnOver.
    ChangedArea TakeDrawnOver();
    /// Draws widget into target; with a clip, only that part of the screen.
    void DrawWidget(Graphics* target, Widget* widget, const Rect* clip = nullptr);
    void MoveCursorToMouse();
};

} // namespace Lumo
