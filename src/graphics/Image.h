// SPDX-License-Identifier: MIT
#pragma once
#include "base/Color.h"
#include "base/Rect.h"

namespace Lumo {

/// A horizontal run of pixels (row mY, from column mX, mWidth pixels).
struct Span {
    int mY = 0;
    int mX = 0;
    int mWidth = 0;
};

/// Draw modes passed to every primitive.
namespace DrawMode {
inline constexpr int Normal = 0;   ///< source over destination
inline constexpr int Additive = 1; ///< saturating add of colour, destination alpha kept
} // namespace DrawMode

/// Something that can be drawn and drawn onto: knows its size and offers the drawing primitives.
/// Primitives never clip: the Graphics hands them rectangles that already lie inside the image.
/// The base class draws nothing (FillRect, DrawLine, Blit, BlitRotated and StretchBlit are empty).
class Image {
public:
    int mWidth = 0;  ///< pixels, 0 when new
    int mHeight = 0; ///< pixels, 0 when new

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    /// Outline covering rect.mWidth + 1 by rect.mHeight + 1 pixels, as four FillRect calls.
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode);
    /// One FillRect of height 1 per span, in order.
    virtual void FillSpans(const Span* spans, int count, const Color& color, int drawMode);
    /// Draws srcRect of src with its top left corner at (x, y).
    virtual void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    /// Draws srcRect of src (relative to the unrotated image) rotated by angle radians about
    /// (centerX, centerY) of src; (x, y) is where srcRect's corner lands before rotation.
    virtual void BlitRotated(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                             double angle, int centerX, int centerY);
    /// Draws srcRect of src scaled onto destRect; fastStretch picks the nearest-pixel stretch.
    virtual void StretchBlit(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color, int drawMode,
                             bool fastStretch);

    /// The one shared 0 by 0 image: a Graphics without destination draws into it, without effect.
    static Image* GetEmptyImage();
};

} // namespace Lumo
