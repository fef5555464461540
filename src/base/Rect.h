// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>

namespace Lumo {

/// A rectangle in pixels, y downwards.
class Rect {
public:
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;

    constexpr Rect() = default;
    constexpr Rect(int x, int y, int width, int height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    /// Overlap of two rectangles; (0, 0, 0, 0) when they do not overlap (right < left or bottom < top).
    constexpr Rect Intersection(const Rect& other) const {
        int left = std::max(mX, other.mX);
        int right = std::min(mX + mWidth, other.mX + other.mWidth);
        int top = std::max(mY, other.mY);
        int bottom = std::min(mY + mHeight, other.mY + other.mHeight);
        if (right < left || bottom < top)
            return Rect();
        return Rect(left, top, right - left, bottom - top);
    }

    /// True when the two rectangles share at least one pixel (touching edges do not count).
    constexpr bool Intersects(const Rect& other) const {
        return other.mX < mX + mWidth && mX < other.mX + other.mWidth && other.mY < mY + mHeight &&
               mY < other.mY + other.mHeight;
    }

    constexpr bool Contains(int x, int y) const { return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight; }

    constexpr bool operator==(const Rect&) const = default;
};

/// A rectangle with fractional coordinates: the source of stretched drawing.
class FRect {
public:
    double mX = 0;
    double mY = 0;
    double mWidth = 0;
    double mHeight = 0;

    constexpr FRect() = default;
    constexpr FRect(double x, double y, double width, double height) : mX(x), mY(y), mWidth(width), mHeight(height) {}
    constexpr explicit FRect(const Rect& r) : mX(r.mX), mY(r.mY), mWidth(r.mWidth), mHeight(r.mHeight) {}
};

} // namespace Lumo
