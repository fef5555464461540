// SPDX-License-Identifier: MIT
#include "base/ChangedArea.h"

#include <algorithm>

namespace Lumo {

namespace {

// Edges that touch still count as inside.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.mX >= outer.mX && inner.mY >= outer.mY && inner.mX + inner.mWidth <= outer.mX + outer.mWidth &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight;
}

// Smallest rectangle covering both; e.g. (0,0,10,10) and (20,5,5,5) give (0,0,25,10).
Rect Bounding(const Rect& a, const Rect& b) {
    const int left = std::min(a.mX, b.mX);
    const int top = std::min(a.mY, b.mY);
    const int right = std::max(a.mX + a.mWidth, b.mX + b.mWidth);
    const int bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Rect(left, top, right - left, bottom - top);
}

} // namespace

void ChangedArea::SetBounds(int width, int height) {
    mWidth = width;
    mHeight = height;
}

void ChangedArea::Add(const Rect& rect) {
    // Anything wholly outside the frame clips to nothing and is ignored.
    const Rect clipped = rect.Intersection(Rect(0, 0, mWidth, mHeight));
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return;
    // Already covered: adding it would change nothing.
    for (const Rect& held : mRects)
        if (Inside(clipped, held))
            return;
    // Removing the rectangles the new one covers keeps the rule that none lies inside another.
    std::erase_if(mRects, [&](const Rect& held) { return Inside(held, clipped); });
    mRects.push_back(clipped);
    // Past 16, all merge into one box.
    if (mRects.size() <= kMaxRects)
        return;
    Rect all = mRects.front();
    for (const Rect& held : mRects)
        all = Bounding(all, held);
    mRects.assign(1, all);
}

// Each rectangle is clipped to this area's own bounds.
void ChangedArea::Add(const ChangedArea& other) {
    for (const Rect& rect : other.mRects)
        Add(rect);
}

} // namespace Lumo
