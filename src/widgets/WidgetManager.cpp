// SPDX-License-Identifier: MIT
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "base/KeyCodes.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "widgets/CursorWidget.h"
#include "widgets/Widget.h"
#include "widgets/WidgetHost.h"

namespace Lumo {

// The cursor widget belongs to the manager, unlike the other widgets, and is listed only while a
// custom cursor is shown.
WidgetManager::WidgetManager(WidgetHost* app) : mApp(app), mCursorWidget(std::make_unique<CursorWidget>()) {}

WidgetManager::~WidgetManager() {
    // Widgets that outlive the manager must not call back into it.
    for (Widget* widget : mWidgets)
        widget->mWidgetManager = nullptr;
    mWidgets.clear();
}

std::list<Widget*>::iterator WidgetManager::Find(Widget* widget) {
    // Linear search; the list runs from bottom to top in z-order, since BringToFront appends and
    // drawing walks front to back of the list.
    for (auto it = mWidgets.begin(); it != mWidgets.end(); ++it)
        if (*it == widget)
            return it;
    return mWidgets.end();
}

bool WidgetManager::Unlink(Widget* widget) {
    auto it = Find(widget);
    if (it == mWidgets.end())
        return false;
    // Erasing a list entry invalidates only its own iterator, so only the entry UpdateFrame is
    // standing on needs its walk position moved; mWidgetsChanged then tells UpdateFrame not to
    // advance again.
    if (mUpdating && mUpdateIterator == it) {
        // The walk continues with the entry after the one that left.
        mUpdateIterator = std::next(it);
        mWidgetsChanged = true;
    }
    mWidgets.erase(it);
    return true;
}

void WidgetManager::AddWidget(Widget* widget) {
    if (!widget)
        return;
    // A widget already listed is not added twice, but it still triggers the cursor reordering and
    // the mouse rehup below.
    if (Find(widget) == mWidgets.end()) {
        mWidgets.push_back(widget);
        widget->AddedToManager(this);
        MarkDirty(widget);
    }
    // This keeps the custom cursor above every widget added after it.
    if (mShowCustomCursor && widget != mCursorWidget.get())
        BringToFront(mCursorWidget.get());
    RehupMouse();
}

void WidgetManager::RemoveWidget(Widget* widget) {
    if (!widget || Find(widget) == mWidgets.end())
        return;
    // The full mark needs the widget's place in the list to find its neighbours, so it must come
    // before Unlink; after that, Find fails and nothing would be repainted.
    MarkDirtyFull(widget);
    Unlink(widget);
    // This drops any hover, press, focus or base-modal reference to the widget, with the matching
    // callbacks.
    DisableWidget(widget);
    widget->RemovedFromManager(this);
}

bool WidgetManager::HasWidget(Widget* widget) { return Find(widget) != mWidgets.end(); }

void WidgetManager::BringToFront(Widget* widget) {
    if (!Unlink(widget))
        return;
    // The back of the list is the top, drawn last and hit-tested first.
    mWidgets.push_back(widget);
    // The recursive call moves the cursor to the top; inside it, the widget is the cursor itself,
    // so it does not recurse again.
    if (mShowCustomCursor && widget != mCursorWidget.get())
        BringToFront(mCursorWidget.get());
    widget->OrderInManagerChanged();
}

void WidgetManager::BringToBack(Widget* widget) {
    if (!Unlink(widget))
        return;
    mWidgets.push_front(widget);
    widget->OrderInManagerChanged();
}

void WidgetManager::PutInfront(Widget* widget, Widget* reference) {
    if (!Unlink(widget))
        return;
    auto it = Find(reference);
    // An unlisted reference puts the widget at the top.
    if (it == mWidgets.end())
        mWidgets.push_back(widget);
    else
        mWidgets.insert(std::next(it), widget);
    widget->OrderInManagerChanged();
}

void WidgetManager::DisableWidget(Widget* widget) {
    if (!widget)
        return;
    if (mOverWidget == widget) {
        mOverWidget = nullptr;
        widget->MouseLeave();
    }
    if (mLastDownWidget == widget) {
        mLastDownWidget = nullptr;
        widget->MouseUp(mLastMouseX - widget->mX, mLastMouseY - widget->mY);
    }
    if (mFocusWidget == widget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (mBaseModalWidget == widget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::SetBaseModal(Widget* widget) {
    mBaseModalWidget = widget;
    if (!widget)
        return;
    // isBelow is true when other comes before widget in the list; reaching widget first means
    // other is above it or not listed.
    auto isBelow = [&](Widget* other) {
        if (!other || other == widget)
            return false;
        for (Widget* entry : mWidgets) {
            if (entry == widget)
                return false;
            if (entry == other)
                return true;
        }
        return false;
    };
    // Widgets below the modal one lose hover, press and focus at once, because GetWidgetAt and
    // GetTabStops will not reach them again.
    if (isBelow(mOverWidget)) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        over->MouseLeave();
    }
    if (isBelow(mLastDownWidget)) {
        Widget* down = mLastDownWidget;
        mLastDownWidget = nullptr;
        down->MouseUp(mLastMouseX - down->mX, mLastMouseY - down->mY);
    }
    if (isBelow(mFocusWidget)) {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::RemovePopup() {
    if (!mPopupWidget)
        return;
    Widget* popup = mPopupWidget;
    // Cleared before removal, so re-entry during RemoveWidget finds no popup to remove a second
    // time.
    mPopupWidget = nullptr;
    RemoveWidget(popup);
}

void WidgetManager::Resize(int width, int height) {
    if (width == mWidth && height == mHeight)
        return;
    mWidth = width;
    mHeight = height;
    // The area trackers take the new bounds, and dropping the layer cache makes DrawScreen build a
    // new one at the new size, which then redraws every layer.
    mDrawnArea.SetBounds(width, height);
    mDirtyAreas.SetBounds(width, height);
    mDrawnOver.SetBounds(width, height);
    mLayerCache.reset();
}

void WidgetManager::SetFocus(Widget* widget) {
    if (mFocusWidget) {
        Widget* old = mFocusWidget;
        // The old widget is detached before LostFocus, so a handler that asks for the focus sees
        // none.
        mFocusWidget = nullptr;
        old->LostFocus();
        // Its focus mark goes away.
        if (mShowFocusRing)
            old->MarkDirty();
    }
    // A widget that is not listed, or null, leaves no widget focused.
    if (widget && HasWidget(widget)) {
        mFocusWidget = widget;
        // GotFocus is held back while the application lacks the focus; the manager's GotFocus
        // delivers it later.
        if (mHasFocus)
            widget->GotFocus();
        if (mShowFocusRing)
            widget->MarkDirty();
    }
}

std::vector<Widget*> WidgetManager::GetTabStops() {
    std::vector<Widget*> stops;
    for (Widget* widget : mWidgets) {
        // Nothing below the base modal widget can take input.
        if (widget == mBaseModalWidget)
            stops.clear();
        if (widget->mVisible && !widget->mDisabled && widget->IsTabStop())
            stops.push_back(widget);
    }
    return stops;
}

void WidgetManager::FocusNext(bool backwards) {
    std::vector<Widget*> stops = GetTabStops();
    if (stops.empty())
        return;
    auto at = std::find(stops.begin(), stops.end(), mFocusWidget);
    if (at == stops.end()) {
        // From outside the tab order: the first stop above the focus widget in list order.
        Widget* next = stops.front();
        // With no focus, passed starts true, so the first tab stop in list order is taken.
        bool passed = mFocusWidget == nullptr;
        for (Widget* widget : mWidgets) {
            if (widget == mFocusWidget)
                passed = true;
            else if (passed && std::find(stops.begin(), stops.end(), widget) != stops.end()) {
                next = widget;
                break;
            }
        }
        // Backwards with no focus starts at the last stop; a focus outside the tab order always
        // moves to the next stop above it.
        SetFocus(backwards && mFocusWidget == nullptr ? stops.back() : next);
        return;
    }
    const size_t count = stops.size();
    const size_t index = size_t(at - stops.begin());
    // The index wraps both ways; with 4 stops, backwards from 0 gives (0 + 3) % 4 = 3 and forwards
    // from 3 gives 0.
    SetFocus(stops[backwards ? (index + count - 1) % count : (index + 1) % count]);
}

void WidgetManager::FocusToward(int dx, int dy) {
    std::vector<Widget*> stops = GetTabStops();
    if (!mFocusWidget) {
        FocusFirstTabStop();
        return;
    }
    // Twice the centres, so that halves stay exact.
    const int fromX = 2 * mFocusWidget->mX + mFocusWidget->mWidth;
    const int fromY = 2 * mFocusWidget->mY + mFocusWidget->mHeight;
    Widget* best = nullptr;
    long bestScore = 0;
    for (Widget* widget : stops) {
        if (widget == mFocusWidget)
            continue;
        const long offX = 2L * widget->mX + widget->mWidth - fromX;
        const long offY = 2L * widget->mY + widget->mHeight - fromY;
        // along is the offset projected on the key's direction; zero or less means level with the
        // focus or behind it.
        const long along = offX * dx + offY * dy;
        if (along <= 0)
            continue;
        // Straight ahead beats a nearer widget off to the side.
        const long across = dx != 0 ? std::labs(offY) : std::labs(offX);
        // Moving right, a widget 40 ahead in line scores 40, while one 20 ahead and 30 off to the
        // side scores 20 + 60 = 80, so the first wins.
        const long score = along + 2 * across;
        if (!best || score < bestScore) {
            best = widget;
            bestScore = score;
        }
    }
    // With nothing in that direction, the focus stays where it is.
    if (best)
        SetFocus(best);
}

bool WidgetManager::FocusFirstTabStop() {
    std::vector<Widget*> stops = GetTabStops();
    if (stops.empty())
        return false;
    SetFocus(stops.front());
    return true;
}

void WidgetManager::SetShowFocusRing(bool show) {
    if (show == mShowFocusRing)
        return;
    mShowFocusRing = show;
    // The focused widget repaints so that its ring appears or goes away.
    if (mFocusWidget)
        mFocusWidget->MarkDirty();
}

void WidgetManager::GotFocus() {
    // Repeated notices are ignored, so the focused widget hears each change once.
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus() {
    if (!mHasFocus)
        return;
    mHasFocus = false;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
}

void WidgetManager::MarkDirty(Widget* widget) {
    // An already dirty widget ends the recursion; this is why DrawScreen must clear the flag of
    // every widget, hidden ones included.
    if (widget->mDirty)
        return;
    widget->mDirty = true;
    // A floating widget is redrawn whole each frame over the layer cache, so nothing around it
    // needs marking.
    if (widget->mFloating)
        return;
    if (widget->mDirtyFull) {
        MarkDirtyFull(widget);
        return;
    }
    // Only intersecting widgets above it, and recursively those above them, are marked; the layers
    // below are untouched, since the widget covers the same area as before.
    bool passed = false;
    for (Widget* other : mWidgets) {
        if (other == widget)
            passed = true;
        else if (passed && other->Intersects(widget))
            MarkDirty(other);
    }
}

void WidgetManager::MarkDirtyFull(Widget* widget) {
    // Unlike MarkDirty there is no early return on a dirty flag; the neighbours are marked every
    // time.
    widget->mDirty = true;
    if (widget->mFloating)
        return;
    auto it = Find(widget);
    if (it == mWidgets.end())
        return;
    int right = widget->mX + widget->mWidth - 1;
    int bottom = widget->mY + widget->mHeight - 1;
    // The walk goes downward and stops at the first opaque widget containing this one's whole
    // rectangle: nothing below it shows through, but it must repaint itself.
    for (auto below = it; below != mWidgets.begin();) {
        --below;
        Widget* other = *below;
        // Holding both the top-left and bottom-right pixels means the whole rectangle lies inside.
        if (!other->HasTransparencies() && other->Contains(widget->mX, widget->mY) && other->Contains(right, bottom)) {
            // Nothing under an opaque cover needs repainting.
            other->MarkDirty();
            break;
        }
        if (other->Intersects(widget))
            MarkDirty(other);
    }
    for (auto above = std::next(it); above != mWidgets.end(); ++above)
        if ((*above)->Intersects(widget))
            MarkDirty(*above);
}

void WidgetManager::MarkAllDirty() {
    // Only the flags are set; no neighbours are marked and no areas are recorded.
    for (Widget* widget : mWidgets)
        widget->mDirty = true;
}

void WidgetManager::DrawWidget(Graphics* target, Widget* widget, const Rect* clip) {
    Graphics g(*target);
    // The clip is the widget's rectangle, narrowed by clip when one is given; the translation lets
    // Draw work in the widget's own coordinates.
    g.ClipRect(widget->mX, widget->mY, widget->mWidth, widget->mHeight);
    if (clip)
        g.ClipRect(*clip);
    g.Translate(widget->mX, widget->mY);
    widget->Draw(&g);
    if (mShowFocusRing && widget == mFocusWidget)
        widget->DrawFocusRing(&g);
    // The flag is cleared even after a clipped, partial draw.
    widget->mDirty = false;
}

namespace {

/// Where DrawWidget may change the screen: the widget's clip.
Rect DrawnRect(const Widget* widget) { return Rect(widget->mX, widget->mY, widget->mWidth, widget->mHeight); }

bool IsEmpty(const Rect& rect) { return rect.mWidth <= 0 || rect.mHeight <= 0; }

/// Appends to out what of piece lies outside hole: up to four bands.
void Subtract(const Rect& piece, const Rect& hole, std::vector<Rect>* out) {
    const Rect overlap = piece.Intersection(hole);
    if (IsEmpty(overlap)) {
        out->push_back(piece);
        return;
    }
    const int right = piece.mX + piece.mWidth;
    const int bottom = piece.mY + piece.mHeight;
    const int overlapRight = overlap.mX + overlap.mWidth;
    const int overlapBottom = overlap.mY + overlap.mHeight;
    // Top and bottom bands span the piece's full width, and the side bands fill the overlap's
    // rows; for piece (0,0,100,100) and hole (20,30,10,10) they are (0,0,100,30), (0,40,100,60),
    // (0,30,20,10) and (30,30,70,10).
    const Rect bands[] = {
        Rect(piece.mX, piece.mY, piece.mWidth, overlap.mY - piece.mY),
        Rect(piece.mX, overlapBottom, piece.mWidth, bottom - overlapBottom),
        Rect(piece.mX, overlap.mY, overlap.mX - piece.mX, overlap.mHeight),
        Rect(overlapRight, overlap.mY, right - overlapRight, overlap.mHeight),
    };
    for (const Rect& band : bands)
        if (!IsEmpty(band))
            out->push_back(band);
}

/// Past this many pieces the opaque widgets above stop being cut out of an area: it is drawn whole.
constexpr size_t kMaxVisiblePieces = 8;

} // namespace

void WidgetManager::MarkDirtyArea(Widget* widget, const Rect& area) {
    // A dirty widget will be drawn whole anyway, and a hidden one shows nothing.
    if (widget->mDirty || !widget->mVisible)
        return;
    auto it = Find(widget);
    // The change is limited to the widget's own rectangle on screen.
    const Rect changed = area.Intersection(DrawnRect(widget));
    if (it == mWidgets.end() || IsEmpty(changed))
        return;
    // The floating widgets and those above them are drawn whole, over the layer cache.
    if (std::any_of(mWidgets.begin(), std::next(it), [](const Widget* w) { return w->mFloating; })) {
        MarkDirty(widget);
        return;
    }
    // What opaque widgets above hide is neither seen nor drawn.
    std::vector<Rect> visible{changed};
    // The loop also stops once the opaque widgets above have hidden everything.
    for (auto above = std::next(it); above != mWidgets.end() && !visible.empty(); ++above) {
        Widget* other = *above;
        if (!other->mVisible || other->mFloating)
            continue;
        const Rect opaque = other->GetOpaqueRect();
        if (IsEmpty(opaque))
            continue;
        const Rect hole(other->mX + opaque.mX, other->mY + opaque.mY, opaque.mWidth, opaque.mHeight);
        std::vector<Rect> rest;
        for (const Rect& piece : visible)
            Subtract(piece, hole, &rest);
        // Breaking before the assignment keeps the pieces from the last cut that stayed within the
        // limit.
        if (rest.size() > kMaxVisiblePieces)
            break;
        visible = std::move(rest);
    }
    for (const Rect& piece : visible)
        mDirtyAreas.Add(piece);
}

// area is already in screen coordinates and is added as it is.
void WidgetManager::MarkScreenArea(const Rect& area) { mDirtyAreas.Add(area); }

void WidgetManager::ReachDirty(Widget* widget, std::vector<Widget*>* reached) {
    // ReachDirty mirrors MarkDirty without setting any flag: it collects the widgets a MarkDirty
    // would dirty, and reached also stops the recursion from revisiting a widget.
    if (widget->mDirty || std::find(reached->begin(), reached->end(), widget) != reached->end())
        return;
    reached->push_back(widget);
    if (widget->mFloating)
        return;
    if (widget->mDirtyFull) {
        ReachDirtyFull(widget, reached);
        return;
    }
    bool passed = false;
    for (Widget* other : mWidgets) {
        if (other == widget)
            passed = true;
        else if (passed && other->Intersects(widget))
            ReachDirty(other, reached);
    }
}

void WidgetManager::ReachDirtyFull(Widget* widget, std::vector<Widget*>* reached) {
    // This mirrors MarkDirtyFull's walk below and above, collecting the widgets instead of marking
    // them.
    if (std::find(reached->begin(), reached->end(), widget) == reached->end())
        reached->push_back(widget);
    if (widget->mFloating)
        return;
    auto it = Find(widget);
    if (it == mWidgets.end())
        return;
    const int right = widget->mX + widget->mWidth - 1;
    const int bottom = widget->mY + widget->mHeight - 1;
    for (auto below = it; below != mWidgets.begin();) {
        --below;
        Widget* other = *below;
        if (!other->HasTransparencies() && other->Contains(widget->mX, widget->mY) && other->Contains(right, bottom)) {
            ReachDirty(other, reached);
            break;
        }
        if (other->Intersects(widget))
            ReachDirty(other, reached);
    }
    for (auto above = std::next(it); above != mWidgets.end(); ++above)
        if ((*above)->Intersects(widget))
            ReachDirty(*above, reached);
}

// RepaintAround decides whether a change confined to area can be repainted as an area, rather than
// repainting the widget whole, and on success records what TakeDrawnOver and DrawScreen need.
bool WidgetManager::RepaintAround(Widget* widget, const Rect& area) {
    auto it = Find(widget);
    if (it == mWidgets.end() || widget->mFloating)
        return false;
    std::vector<Widget*> reached;
    ReachDirtyFull(widget, &reached);
    // Widgets above whose rectangles touch area are reached as well, even when they do not meet
    // the widget.
    for (auto above = std::next(it); above != mWidgets.end(); ++above)
        if (DrawnRect(*above).Intersects(area))
            ReachDirty(*above, &reached);
    for (Widget* other : reached)
        if (other != widget && other->mVisible && !other->mFloating && !other->mMarksItsChanges)
            return false;
    mDirtyAreas.Add(area);
    for (Widget* other : reached)
        if (other != widget && other->mVisible)
            mWholeRepaintReach.push_back(DrawnRect(other));
    // The whole repaint would start at the opaque widget found beneath, or at the bottom.
    mWholeRepaintFloor = nullptr;
    const int right = widget->mX + widget->mWidth - 1;
    const int bottom = widget->mY + widget->mHeight - 1;
    // The floor uses the same opaque-cover test as MarkDirtyFull; with none found it stays null,
    // which DrawScreen reads as the bottom of the list.
    for (auto below = it; below != mWidgets.begin() && mWholeRepaintFloor == nullptr;) {
        Widget* other = *--below;
        if (!other->HasTransparencies() && other->Contains(widget->mX, widget->mY) && other->Contains(right, bottom))
            mWholeRepaintFloor = other;
    }
    return true;
}

ChangedArea WidgetManager::TakeDrawnOver() {
    ChangedArea clean(mWidth, mHeight);
    if (mWholeRepaintReach.empty())
        return clean;
    // Repainted whole, the widgets reached would have covered the old pictures of the widgets drawn over
    // them (text, say, blended twice), and those drawn now would be drawn over a fresh picture.
    for (Widget* widget : mWidgets)
        if (widget->mDirty && widget->mVisible && !widget->mFloating)
            mDrawnOver.Add(DrawnRect(widget));
    std::vector<Rect> kept;
    // Drawn-over rectangles touching any reach rectangle move into clean, to be repainted from the
    // floor; the rest stay recorded for later frames.
    for (const Rect& drawn : mDrawnOver.GetRects()) {
        const bool reached = std::any_of(mWholeRepaintReach.begin(), mWholeRepaintReach.end(),
                                         [&](const Rect& rect) { return rect.Intersects(drawn); });
        if (reached)
            clean.Add(drawn);
        else
            kept.push_back(drawn);
    }
    mDrawnOver.Clear();
    for (const Rect& drawn : kept)
        mDrawnOver.Add(drawn);
    mWholeRepaintReach.clear();
    return clean;
}

bool WidgetManager::DrawScreen() {
    // Without a target image nothing is drawn and the dirty flags and areas are left for a later
    // call.
    if (!mImage)
        return false;
    int dirtyCount = 0;
    bool hasFloating = false;
    bool floatingDirty = false;
    size_t cleanCount = 0;
    for (Widget* widget : mWidgets) {
        if (widget->mDirty)
            ++dirtyCount;
        if (widget->mFloating) {
            hasFloating = true;
            floatingDirty = floatingDirty || widget->mDirty;
        }
    }
    // The parts RepaintAround cleans come first: they are repainted from where its whole repaint would
    // start, not from a widget over them that calls itself opaque but was drawn over its old picture.
    const ChangedArea clean = TakeDrawnOver();
    // The floor is taken and reset, so it applies to this frame's clean areas only.
    Widget* cleanFloor = mWholeRepaintFloor;
    mWholeRepaintFloor = nullptr;
    // Apart, so that no widget is drawn twice over the same pixel: a see-through one would blend twice.
    std::vector<Rect> areas;
    // Clean areas come first and dirty areas are cut by them; cleanCount marks where the clean
    // ones end in areas.
    for (const ChangedArea* source : {&clean, static_cast<const ChangedArea*>(&mDirtyAreas)}) {
        for (const Rect& area : source->GetRects()) {
            std::vector<Rect> pieces{area};
            for (const Rect& held : areas) {
                std::vector<Rect> rest;
                for (const Rect& piece : pieces)
                    Subtract(piece, held, &rest);
                pieces = std::move(rest);
            }
            areas.insert(areas.end(), pieces.begin(), pieces.end());
        }
        if (source == &clean)
            cleanCount = areas.size();
    }
    mDirtyAreas.Clear();

    mDrawnArea.Clear();
    Graphics screen(mImage);
    bool drewSomething = false;
    bool floatingChanged = hasFloating != mHadFloating;
    bool newCache = false;
    // Nothing is drawn unless a widget is dirty, an area is pending, or floating widgets appeared
    // or went away.
    if (dirtyCount > 0 || floatingChanged || !areas.empty()) {
        Graphics cache;
        Graphics* target = &screen;
        bool drawAll = floatingChanged;
        // With floating widgets, the layers under them are drawn into the cache, which is then
        // copied to the screen below the floating widgets.
        if (hasFloating) {
            if (!mLayerCache) {
                // The cache has the manager's size and lives on the application's display, or on
                // none when there is no application.
                mLayerCache = std::make_unique<DDImage>(mApp ? mApp->GetDisplay() : nullptr);
                mLayerCache->Create(mWidth, mHeight);
                // A new cache holds nothing yet: every layer below the floating widgets goes into it.
                drawAll = true;
                newCache = true;
            }
            cache = Graphics(mLayerCache.get());
            target = &cache;
        }
        // Every layer is redrawn, so the drawn-over record starts afresh.
        if (drawAll)
            mDrawnOver.Clear();
        // Each area is repainted from the topmost widget that covers it opaquely: what lies below that
        // one does not show there.
        std::vector<size_t> areaFloor(areas.size(), 0);
        size_t index = 0;
        for (Widget* widget : mWidgets) {
            if (widget->mFloating)
                break;
            // Clean areas take the index of cleanFloor; when it is null or sits past the first
            // floating widget, they stay at the bottom.
            if (widget == cleanFloor)
                std::fill(areaFloor.begin(), areaFloor.begin() + std::ptrdiff_t(cleanCount), index);
            if (widget->mVisible) {
                const Rect opaque = widget->GetOpaqueRect();
                const Rect cover(widget->mX + opaque.mX, widget->mY + opaque.mY, opaque.mWidth, opaque.mHeight);
                for (size_t i = cleanCount; i < areas.size(); ++i)
                    if (!IsEmpty(opaque) && cover.Intersection(areas[i]) == areas[i])
                        areaFloor[i] = index;
            }
            ++index;
        }
        index = 0;
        for (Widget* widget : mWidgets) {
            // The layer walk stops at the first floating widget, and everything from there up is
            // drawn straight to the screen below.
            if (widget->mFloating)
                break;
            const size_t at = index++;
            if (!widget->mVisible) {
                // A hidden widget must not stay dirty: its next MarkDirty would stop early.
                widget->mDirty = false;
                continue;
            }
            // A dirty widget is drawn whole, which covers its share of any area, so the area pass
            // is skipped for it.
            if (widget->mDirty || drawAll) {
                if (!drawAll)
                    mDrawnOver.Add(DrawnRect(widget));
                DrawWidget(target, widget);
                mDrawnArea.Add(DrawnRect(widget));
                drewSomething = true;
                continue;
            }
            for (size_t i = 0; i < areas.size(); ++i) {
                const Rect part = areas[i].Intersection(DrawnRect(widget));
                // Widgets below the area's floor are hidden there and are not drawn.
                if (at < areaFloor[i] || IsEmpty(part))
                    continue;
                DrawWidget(target, widget, &part);
                mDrawnArea.Add(part);
                drewSomething = true;
            }
        }
    }

    // The screen is recomposited when a layer changed, a floating widget changed, or floating
    // widgets have just appeared.
    if (hasFloating && mLayerCache && (dirtyCount > 0 || drewSomething || floatingDirty || !mHadFloating)) {
        screen.DrawImage(mLayerCache.get(), 0, 0);
        // The whole cache went onto the screen, but it differs from what was there only where layers were
        // drawn into it above and where floating widgets were and are now; a new cache may differ anywhere.
        if (newCache || !mHadFloating)
            mDrawnArea.AddAll();
        // Last frame's floating rectangles are counted as drawn, since the cache has just replaced
        // those pictures.
        for (const Rect& rect : mFloatingRects)
            mDrawnArea.Add(rect);
        mFloatingRects.clear();
        bool reached = false;
        for (Widget* widget : mWidgets) {
            // From the first visible floating widget upward, every widget is drawn directly on the
            // screen, non-floating ones above it included.
            reached = reached || (widget->mFloating && widget->mVisible);
            if (!reached)
                continue;
            if (widget->mVisible) {
                DrawWidget(&screen, widget);
                mFloatingRects.push_back(DrawnRect(widget));
                mDrawnArea.Add(DrawnRect(widget));
            } else {
                // Hidden widgets are cleared as in the layer walk, so their next MarkDirty is not
                // cut short.
                widget->mDirty = false;
            }
        }
        drewSomething = true;
    }
    // Kept so the next frame can tell whether floating widgets appeared or went away.
    mHadFloating = hasFloating;
    return drewSomething;
}

void WidgetManager::DrawWidgetsTo(Graphics* g) {
    // Each visible widget is drawn whole, without focus ring or area tracking, and dirty flags are
    // left as they are.
    for (Widget* widget : mWidgets) {
        if (!widget->mVisible)
            continue;
        Graphics copy(*g);
        copy.ClipRect(widget->mX, widget->mY, widget->mWidth, widget->mHeight);
        copy.Translate(widget->mX, widget->mY);
        widget->Draw(&copy);
    }
}

void WidgetManager::UpdateFrame() {
    ++mUpdateCnt;
    mUpdating = true;
    // A widget moved by BringToFront during the walk can be met again; its stamp keeps it to one
    // Update per frame.
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end()) {
        mWidgetsChanged = false;
        Widget* widget = *mUpdateIterator;
        if (widget->mUpdateStamp != mUpdateCnt) {
            widget->mUpdateStamp = mUpdateCnt;
            widget->Update();
        }
        // When the list changed under the current entry, the walk position already moved on.
        if (!mWidgetsChanged)
            ++mUpdateIterator;
    }
    mUpdating = false;
}

Widget* WidgetManager::GetWidgetAt(int x, int y) {
    // Hit testing runs from the top of the list down.
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it) {
        Widget* widget = *it;
        if (widget->mVisible && widget->mMouseVisible && widget->GetInsetRect().Contains(x, y))
            return widget->mDisabled ? nullptr : widget;
        // Nothing below the base modal widget can be hit; the modal widget itself is still tested.
        if (widget == mBaseModalWidget)
            break;
    }
    return nullptr;
}

void WidgetManager::MoveCursorToMouse() {
    Point hotspot = mCursorWidget->GetHotspot();
    // The cursor image is placed so that its hotspot sits on the pointer.
    mCursorWidget->Move(mLastMouseX - hotspot.mX, mLastMouseY - hotspot.mY);
}

bool WidgetManager::MouseMove(int x, int y) {
    int oldX = mLastMouseX;
    int oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    mMouseIn = true;
    Widget* widget = GetWidgetAt(x, y);
    if (widget != mOverWidget) {
        Widget* old = mOverWidget;
        // Cleared before MouseLeave, so a handler that re-enters the manager does not see the old
        // widget as hovered.
        mOverWidget = nullptr;
        if (old)
            old->MouseLeave();
        mOverWidget = widget;
        if (widget) {
            widget->MouseEnter();
            // A newly hovered widget gets MouseEnter followed by a move in its own coordinates.
            widget->MouseMove(x - widget->mX, y - widget->mY);
        }
    } else if ((x != oldX || y != oldY) && widget) {
        widget->MouseMove(x - widget->mX, y - widget->mY);
    }
    // The cursor follows every move, also the one that changes the hovered widget.
    if (mShowCustomCursor)
        MoveCursorToMouse();
    return true;
}

bool WidgetManager::RehupMouse() {
    // A mouse outside the window is not re-tested.
    if (mMouseIn)
        MouseMove(mLastMouseX, mLastMouseY);
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCount) {
    mLastDownTick = mApp ? mApp->GetGameClock() : 0;
    // Hover is brought up to date first, so the pressed widget has had its MouseEnter.
    MouseMove(x, y);
    // Contains uses screen coordinates; a press anywhere outside the popup dismisses it.
    if (mPopupWidget && !mPopupWidget->Contains(x, y))
        RemovePopup();
    if (mLastDownWidget) {
        // Another button is still down on this widget: it gets its release before the new press.
        Widget* down = mLastDownWidget;
        mLastDownWidget = nullptr;
        down->MouseUp(x - down->mX, y - down->mY);
    }
    // The widget is looked up again after the popup may have been removed.
    Widget* widget = GetWidgetAt(x, y);
    mLastDownWidget = widget;
    if (widget) {
        // Only widgets that want the focus take it on a click; other clicks leave the focus where
        // it is.
        if (widget->WantsFocus())
            SetFocus(widget);
        widget->MouseDown(x - widget->mX, y - widget->mY, clickCount);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y) {
    // The release goes to the pressed widget wherever the pointer now is.
    if (mLastDownWidget) {
        Widget* down = mLastDownWidget;
        mLastDownWidget = nullptr;
        down->MouseUp(x - down->mX, y - down->mY);
    }
    // The hover is updated after the release, so a widget under the pointer gets its MouseEnter
    // only once the press is over.
    MouseMove(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y) {
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    // During a drag only the pressed widget can count as hovered; any other widget loses the
    // hover.
    if (mOverWidget && mOverWidget != mLastDownWidget) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        over->MouseLeave();
    }
    if (Widget* down = mLastDownWidget) {
        down->MouseDrag(x - down->mX, y - down->mY);
        // The drag handler may have let go of the widget; only a still-held widget can become "over".
        if (mLastDownWidget == down) {
            // Hover follows the pressed widget's own rectangle rather than GetWidgetAt, so widgets
            // above it do not interrupt the drag.
            bool inside = down->Contains(x, y);
            if (inside && !mOverWidget) {
                mOverWidget = down;
                down->MouseEnter();
            } else if (!inside && mOverWidget) {
                Widget* over = mOverWidget;
                mOverWidget = nullptr;
                over->MouseLeave();
            }
        }
    }
    if (mShowCustomCursor)
        MoveCursorToMouse();
    return true;
}

bool WidgetManager::MouseExit(int x, int y) {
    (void)x;
    (void)y;
    mMouseIn = false;
    if (mOverWidget) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        over->MouseLeave();
    }
    return true;
}

bool WidgetManager::KeyChar(char c) {
    // Ctrl+Tab goes to mDefaultTab, never to the focused widget.
    if (c == Key::TAB && mKeyDown[Key::CONTROL]) {
        if (mDefaultTab)
            mDefaultTab->KeyChar(c);
        return true;
    }
    if (mFocusWidget)
        mFocusWidget->KeyChar(c);
    return true;
}

bool WidgetManager::KeyDown(int keyCode) {
    // Codes outside 0 to 255 are still passed on but are not recorded as held.
    if (keyCode >= 0 && keyCode < 256)
        mKeyDown[keyCode] = true;
    if (mFocusWidget) {
        mFocusWidget->KeyDown(keyCode);
        return true;
    }
    // Nothing has the focus (a modal dialog just took it away): the keys that work buttons find a tab
    // stop first; the next press then acts on it.
    if (keyCode == Key::TAB)
        FocusNext(mKeyDown[Key::SHIFT]);
    else if (Key::IsArrow(keyCode) || keyCode == Key::RETURN || keyCode == Key::SPACE)
        FocusFirstTabStop();
    return true;
}

bool WidgetManager::KeyUp(int keyCode) {
    if (keyCode >= 0 && keyCode < 256)
        mKeyDown[keyCode] = false;
    // The release of Ctrl+Tab is kept from the focused widget, matching KeyChar.
    if (keyCode == Key::TAB && mKeyDown[Key::CONTROL])
        return true;
    if (mFocusWidget)
        mFocusWidget->KeyUp(keyCode);
    return true;
}

void WidgetManager::SetCustomCursor(Image* image) {
    bool showing = image != nullptr;
    if (showing != mShowCustomCursor) {
        mShowCustomCursor = showing;
        // AddWidget places the cursor widget at the top.
        if (showing)
            AddWidget(mCursorWidget.get());
        else
            RemoveWidget(mCursorWidget.get());
    }
    if (showing && image != mCursorWidget->mImage) {
        mCursorWidget->SetImage(image);
        // A fresh move places the new image by its own hotspot.
        MouseMove(mLastMouseX, mLastMouseY);
    }
}

} // namespace Lumo
