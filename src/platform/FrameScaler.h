// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// Where the frame lies in the window's drawable, in drawable pixels.
struct FrameViewport {
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mWholeStep = false; ///< a whole multiple of the frame: drawn crisp (nearest pixel), else smooth
};

/// The arithmetic of showing the game's fixed-size frame in a window of any size: whole steps (crisp
/// pixels) when at least one fits, else the largest size that keeps the aspect (smooth), centred with
/// black bars; and the way back from a window pixel to the frame pixel drawn there.
class FrameScaler {
public:
    /// The largest whole multiple of the frame that fits the area, at least 1.
    static int LargestWholeScale(int areaWidth, int areaHeight, int frameWidth, int frameHeight);
    /// Where the frame goes in a drawable of the given size.
    static FrameViewport Place(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight);
    /// The frame pixel shown at drawable pixel (px, py): the one whose scaled cell holds that pixel's
    /// centre. Points in the bars give coordinates outside the frame (negative left of and above it).
    static void ToFrame(const FrameViewport& viewport, int frameWidth, int frameHeight, int px, int py, int& x, int& y);
};

} // namespace Lumo
