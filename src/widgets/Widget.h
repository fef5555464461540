// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Insets.h"
#include "base/Rect.h"

namespace Lumo {

class Graphics;
class Image;
class WidgetManager;

/// An on-screen element: a rectangle in screen pixels with flags, a colour table and virtual
/// operations for drawing, updating and input. Widgets are owned by whoever created them; a
/// WidgetManager lists them without owning them. Main thread only.
class Widget {
public:
    int mUpdateStamp = 0; ///< the manager's update count when this widget was last updated
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mDirty = true;
    bool mVisible = true;
    bool mMouseVisible = true; ///< can be the target of the mouse
    bool mFloating = false;    ///< redrawn every frame over a cached copy of the layers below
    bool mDisabled = false;    ///< takes no mouse input and keeps clicks from the widgets below
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false; ///< does not cover its whole rectangle with opaque pixels
    bool mDirtyFull = false;         ///< MarkDirty behaves as MarkDirtyFull
    /// Every change of its picture is marked (MarkDirty, MarkDirtyArea) when it happens: a repaint of the
    /// whole widget would draw what the screen already shows (see WidgetManager::RepaintAround).
    bool mMarksItsChanges = false;
    WidgetManager* mWidgetManager = nullptr; ///< set while listed in a manager
    std::vector<Color> mColors;              ///< colour table, sized by SetColors
    Insets mMouseInsets;                     ///< shrink the rectangle for hit testing
    bool mDoFinger = false;                  ///< hand cursor while the mouse is over it
    int mUpdateCnt = 0;                      ///< number of Update calls so far
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;

    Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget();

    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    /// Called after the manager moved this widget in z-order.
    virtual void OrderInManagerChanged();
    virtual void SetVisible(bool visible);
    /// Replaces the colour table with count rows of (r, g, b, a); each goes through SetColor.
    virtual void SetColors(const int (*colors)[4], int count);
    /// Replaces the colour table with count rows of (r, g, b), alpha 255.
    virtual void SetColors(const int (*colors)[3], int count);
    /// Stores colour index; an index past the table grows it (new entries black).
    virtual void SetColor(int index, const Color& color);
    /// Colour index of the table; black for an index outside it.
    virtual const Color& GetColor(int index);
    virtual void SetFloating(bool floating);
    virtual bool HasTransparencies();
    virtual void SetDisabled(bool disabled);
    /// Asks the application for the hand (true) or arrow (false) cursor.
    virtual void ShowFinger(bool on);
    virtual void Resize(const Rect& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    /// Whether Tab and the arrow keys may move the keyboard focus here (the manager also asks that the
    /// widget is visible and enabled); by default the widgets that take the focus when clicked.
    virtual bool IsTabStop();
    /// Draws the keyboard focus mark while the keyboard is in use; g is set up as for Draw. By default
    /// a two-pixel ring just inside the widget's rectangle.
    virtual void DrawFocusRing(Graphics* g);
    /// g is clipped to the widget and translated so that (0, 0) is its top left corner.
    virtual void Draw(Graphics* g);
    virtual void Update();
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char c);
    /// keyCode: Windows virtual-key numbering (9 Tab, 16 Shift, 17 Ctrl). Tab moves the focus along
    /// mTabNext/mTabPrev, or without them to the manager's next tab stop; unless this widget takes the
    /// focus by a click (WantsFocus: it edits with the arrows), the arrow keys move it to the nearest
    /// tab stop in their direction.
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void MouseEnter();
    virtual void MouseLeave();
    /// Mouse coordinates here are relative to the widget's top left corner.
    virtual void MouseMove(int x, int y);
    /// clickCount: 1 left, 2 left double, -1 right, -2 right double.
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y);
    virtual void MouseDrag(int x, int y);
    /// Text centred in the widget's width, first in shadow at (+1, +2), then in color.
    virtual void WriteCenteredLine(Graphics* g, int y, const std::string& line, Color color, Color shadow);
    /// Text centred in the widget's width in g's colour.
    virtual void WriteCenteredLine(Graphics* g, int y, const std::string& line);
    /// Draws text with colour markup ("^RRGGBB" plus one skipped character switches colour, "^^" is
    /// a caret). justification 0 centres in width, 1 right-aligns, others leave x. Returns the width
    /// in pixels; draw false only measures.
    virtual int WriteString(Graphics* g, const std::string& text, int x, int y, int width, int justification,
                            bool draw = true);
    /// Word-wraps text into rect (its height is not used); lineSpacing -1 means the font's height.
    /// Returns the height of the text block in pixels.
    virtual int WriteWordWrapped(Graphics* g, const Rect& rect, const std::string& text, int lineSpacing,
                                 int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int width, const std::string& text, int lineSpacing);
    /// Decimal digits of value (0 has one).
    virtual int GetNumDigits(int value);
    /// Draws number with digit cells cut from strip (digits 0-9 side by side), spacing pixels apart.
    virtual void WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing);
    virtual bool Contains(int x, int y);
    virtual Rect GetInsetRect();
    virtual Rect GetRect();
    /// The two rectangles share a pixel (touching edges do not count).
    virtual bool Intersects(Widget* other);
    virtual void MarkDirtyFull();
    virtual void MarkDirty();
    /// Only area (the widget's own pixels) of its picture changed: the manager repaints that part of the
    /// screen alone. Outside a manager, as MarkDirty.
    virtual void MarkDirtyArea(const Rect& area);
    /// The part of the widget (its own pixels) that every Draw covers with opaque pixels, whatever lies
    /// below: all of it unless HasTransparencies, otherwise none.
    virtual Rect GetOpaqueRect();

protected:
    /// Asks the application for a cursor shape (WidgetHost::CURSOR_...); nothing outside a manager.
    void SetAppCursor(int cursorNum);
};

} // namespace Lumo
