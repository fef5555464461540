// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "base/Color.h"
#include "base/Rect.h"

namespace Lumo {

class Font;
class Image;

/// The drawing context handed to every Draw: a destination image, a translation, a clip rectangle
/// (in destination coordinates, already translated), a colour, a font and a draw mode. Every request is
/// translated and clipped before it reaches the image's primitives. Copy it (or Create) to narrow the
/// clip or move the origin for a part of the drawing; copies share the destination and the font.
class Graphics {
public:
    Image* mDestImage; ///< not owned; the shared empty image when none was given
    int mTransX = 0;   ///< added to every x
    int mTransY = 0;   ///< added to every y
    Rect mClipRect;    ///< drawing never leaves it
    Color mColor = Color::Black;
    Font* mFont = nullptr;        ///< not owned
    int mDrawMode = 0;            ///< DrawMode::Normal or DrawMode::Additive
    bool mColorizeImages = false; ///< images are drawn with mColor instead of white
    bool mFastStretch = false;    ///< stretched images use the nearest-pixel stretch

    /// destImage may be null: the Graphics then draws into the shared empty image (no effect).
    explicit Graphics(Image* destImage = nullptr);
    Graphics(const Graphics&) = default;
    Graphics& operator=(const Graphics&) = default;
    virtual ~Graphics() = default;

    /// A new copy of this Graphics, owned by the caller.
    Graphics* Create() const;

    Font* GetFont() const { return mFont; }
    void SetFont(Font* font) { mFont = font; }
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    int GetDrawMode() const { return mDrawMode; }
    void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
    void SetFastStretch(bool fastStretch) { mFastStretch = fastStretch; }

    /// Fills with mColor (nothing when its alpha is 0).
    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect);
    /// Outlines width + 1 by height + 1 pixels with mColor (nothing when its alpha is 0).
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect);
    /// Draws text with mFont, its baseline at y; nothing without a font.
    void DrawString(const std::string& text, int x, int y);
    /// The whole image with its top left corner at (x, y).
    void DrawImage(Image* img, int x, int y);
    /// srcRect of the image at (x, y); nothing when srcRect reaches beyond the image.
    void DrawImage(Image* img, int x, int y, const Rect& srcRect);
    /// srcRect of the image stretched onto destRect.
    void DrawImage(Image* img, const Rect& destRect, const Rect& srcRect);
    /// The image rotated by angle radians about its centre, its unrotated corner at (x, y).
    void DrawImageRotated(Image* img, int x, int y, double angle);
    /// A box from the image's three by three cells: corners once, edges and centre tiled. Images
    /// narrower or lower than 3 pixels draw nothing.
    void DrawTiledBox(const Rect& rect, Image* img);
    /// Narrows the clip to its overlap with the translated rectangle.
    void ClipRect(int x, int y, int width, int height);
    void ClipRect(const Rect& rect);
    /// Moves the origin; the clip rectangle stays where it is.
    void Translate(int dx, int dy);

private:
    const Color& ImageColor() const { return mColorizeImages ? mColor : Color::White; }
};

} // namespace Lumo
