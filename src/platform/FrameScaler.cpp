// SPDX-License-Identifier: MIT
#include "platform/FrameScaler.h"

#include <algorithm>
#include <cstdint>

namespace Lumo {

namespace {

/// Floor division that also rounds negative quotients down.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// One axis of ToFrame: drawable pixel p's centre, p + 1/2, scaled into the frame (all doubled so
/// that the half stays whole).
int ToFrameAxis(int p, int origin, int size, int frameSize) {
    if (size <= 0)
        return p;
    return int(FloorDiv((2 * int64_t(p - origin) + 1) * frameSize, 2 * int64_t(size)));
}

} // namespace

int FrameScaler::LargestWholeScale(int areaWidth, int areaHeight, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0)
        return 1;
    return std::max(1, std::min(areaWidth / frameWidth, areaHeight / frameHeight));
}

FrameViewport FrameScaler::Place(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight) {
    FrameViewport v;
    if (drawableWidth <= 0 || drawableHeight <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return v;
    const int whole = std::min(drawableWidth / frameWidth, drawableHeight / frameHeight);
    if (whole >= 1) {
        v.mWidth = frameWidth * whole;
        v.mHeight = frameHeight * whole;
        v.mWholeStep = true;
    } else if (int64_t(drawableWidth) * frameHeight <= int64_t(drawableHeight) * frameWidth) {
        // Narrower than the frame's shape: full width, bars above and below.
        v.mWidth = drawableWidth;
        v.mHeight = std::max(1, int(int64_t(drawableWidth) * frameHeight / frameWidth));
    } else {
        v.mHeight = drawableHeight;
        v.mWidth = std::max(1, int(int64_t(drawableHeight) * frameWidth / frameHeight));
    }
    v.mX = (drawableWidth - v.mWidth) / 2;
    v.mY = (drawableHeight - v.mHeight) / 2;
    return v;
}

void FrameScaler::ToFrame(const FrameViewport& viewport, int frameWidth, int frameHeight, int px, int py, int& x,
                          int& y) {
    x = ToFrameAxis(px, viewport.mX, viewport.mWidth, frameWidth);
    y = ToFrameAxis(py, viewport.mY, viewport.mHeight, frameHeight);
}

} // namespace Lumo
