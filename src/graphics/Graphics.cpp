// SPDX-License-Identifier: MIT
#include "graphics/Graphics.h"

#include <cmath>

#include "base/Font.h"
#include "graphics/Image.h"

namespace Lumo {

// The clip starts as the whole destination. It reads mDestImage, which is set first because it is
// declared before mClipRect, so a null destImage gives a 0 by 0 clip.
Graphics::Graphics(Image* destImage)
    : mDestImage(destImage != nullptr ? destImage : Image::GetEmptyImage()),
      mClipRect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight()) {}

Graphics* Graphics::Create() const { return new Graphics(*this); }

void Graphics::FillRect(int x, int y, int width, int height) {
    if (mColor.mAlpha == 0)
        return;
    // The clip is in destination coordinates, so the rectangle is translated before it is
    // intersected.
    Rect r = Rect(x + mTransX, y + mTransY, width, height).Intersection(mClipRect);
    if (r.mWidth > 0 && r.mHeight > 0)
        mDestImage->FillRect(r, mColor, mDrawMode);
}

void Graphics::FillRect(const Rect& rect) { FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Graphics::DrawRect(int x, int y, int width, int height) {
    if (mColor.mAlpha == 0)
        return;
    // The outline is one pixel wider and higher than asked. When all of it lies inside the clip,
    // the image draws it in one call. Otherwise it becomes four clipped fills: DrawRect(0, 0, 10,
    // 5) gives rows 0 and 5, 11 pixels each, and columns 0 and 10 over rows 1 to 4.
    Rect outline(x + mTransX, y + mTransY, width + 1, height + 1);
    if (outline.Intersection(mClipRect) == outline) {
        mDestImage->DrawRect(Rect(x + mTransX, y + mTransY, width, height), mColor, mDrawMode);
        return;
    }
    // These FillRect calls translate for themselves, so they take the untranslated coordinates.
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawRect(const Rect& rect) { DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Graphics::DrawString(const std::string& text, int x, int y) {
    if (mFont != nullptr)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

void Graphics::DrawImage(Image* img, int x, int y) {
    if (img == nullptr)
        return;
    DrawImage(img, x, y, Rect(0, 0, img->GetWidth(), img->GetHeight()));
}

void Graphics::DrawImage(Image* img, int x, int y, const Rect& srcRect) {
    if (img == nullptr || srcRect.mX + srcRect.mWidth > img->GetWidth() ||
        srcRect.mY + srcRect.mHeight > img->GetHeight())
        return;
    Rect dest(x + mTransX, y + mTransY, srcRect.mWidth, srcRect.mHeight);
    Rect clipped = dest.Intersection(mClipRect);
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return;
    // The source start moves by as much as the clip cut off the destination's left and top. Drawn
    // at x = -3 with the clip starting at 0, the source starts 3 pixels in.
    Rect src(srcRect.mX + clipped.mX - dest.mX, srcRect.mY + clipped.mY - dest.mY, clipped.mWidth, clipped.mHeight);
    mDestImage->Blit(img, clipped.mX, clipped.mY, src, ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* img, const Rect& destRect, const Rect& srcRect) {
    if (img == nullptr || destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return;
    Rect dest(destRect.mX + mTransX, destRect.mY + mTransY, destRect.mWidth, destRect.mHeight);
    Rect clipped = dest.Intersection(mClipRect);
    // sx and sy are source pixels per destination pixel, so what the clip trims is scaled into
    // source units. Take 100 source pixels onto 50 with 10 clipped on the left: sx = 2, the source
    // x moves 20 and its width becomes 100 + (40 - 50) * 2 = 80.
    double sx = double(srcRect.mWidth) / destRect.mWidth;
    double sy = double(srcRect.mHeight) / destRect.mHeight;
    FRect src(srcRect.mX + (clipped.mX - dest.mX) * sx, srcRect.mY + (clipped.mY - dest.mY) * sy,
              srcRect.mWidth + (clipped.mWidth - destRect.mWidth) * sx,
              srcRect.mHeight + (clipped.mHeight - destRect.mHeight) * sy);
    if (src.mWidth > 0 && src.mHeight > 0 && clipped.mWidth > 0 && clipped.mHeight > 0)
        mDestImage->StretchBlit(img, clipped, src, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageRotated(Image* img, int x, int y, double angle) {
    if (img == nullptr)
        return;
    int w = img->GetWidth();
    int h = img->GetHeight();
    double c = std::fabs(std::cos(angle));
    double s = std::fabs(std::sin(angle));
    // dx and dy are half of how much the rotated image's bounding box outgrows the image, rounded.
    // For a 100 by 100 image at pi/4: (141.42 - 100 + 1) / 2 gives 21, so the box is 142 by 142.
    int dx = int((w * c + h * s - w + 1.0) / 2.0);
    int dy = int((w * s + h * c - h + 1.0) / 2.0);
    int left = x + mTransX;
    int top = y + mTransY;
    Rect clipped = Rect(left - dx, top - dy, w + 2 * dx, h + 2 * dy).Intersection(mClipRect);
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return;
    // region is relative to the unrotated corner and may start negative, for example at -21.
    Rect region(clipped.mX - left, clipped.mY - top, clipped.mWidth, clipped.mHeight);
    mDestImage->BlitRotated(img, clipped.mX, clipped.mY, region, ImageColor(), mDrawMode, angle, w / 2, h / 2);
}

void Graphics::DrawTiledBox(const Rect& rect, Image* img) {
    if (img == nullptr || img->GetWidth() < 3 || img->GetHeight() < 3)
        return;
    // Each cell is a third of a side, rounded down. A 10 pixel wide image has 3 pixel cells, and
    // its last column is never drawn.
    int cw = img->GetWidth() / 3;
    int ch = img->GetHeight() / 3;
    int right = rect.mX + rect.mWidth - cw;
    int bottom = rect.mY + rect.mHeight - ch;
    DrawImage(img, rect.mX, rect.mY, Rect(0, 0, cw, ch));
    DrawImage(img, right, rect.mY, Rect(2 * cw, 0, cw, ch));
    DrawImage(img, rect.mX, bottom, Rect(0, 2 * ch, cw, ch));
    DrawImage(img, right, bottom, Rect(2 * cw, 2 * ch, cw, ch));

    // This is the number of tiles needed to cover the gap between the corners, rounded up. A width
    // of 20 with cw 3 gives (20 - 3 - 1) / 3 = 5 tiles for a 14 pixel gap, and the clip cuts the
    // last tile.
    int columns = (rect.mWidth - cw - 1) / cw;
    int rows = (rect.mHeight - ch - 1) / ch;
    // Each run narrows the clip of its own copy, so this Graphics keeps its clip. The copy's
    // ClipRect translates too, so untranslated coordinates are passed.
    Graphics edges(*this);
    edges.ClipRect(rect.mX + cw, rect.mY, rect.mWidth - 2 * cw, rect.mHeight);
    for (int i = 0; i < columns; ++i) {
        edges.DrawImage(img, rect.mX + cw + i * cw, rect.mY, Rect(cw, 0, cw, ch));
        edges.DrawImage(img, rect.mX + cw + i * cw, bottom, Rect(cw, 2 * ch, cw, ch));
    }
    Graphics sides(*this);
    sides.ClipRect(rect.mX, rect.mY + ch, rect.mWidth, rect.mHeight - 2 * ch);
    for (int j = 0; j < rows; ++j) {
        sides.DrawImage(img, rect.mX, rect.mY + ch + j * ch, Rect(0, ch, cw, ch));
        sides.DrawImage(img, right, rect.mY + ch + j * ch, Rect(2 * cw, ch, cw, ch));
    }
    Graphics centre(*this);
    centre.ClipRect(rect.mX + cw, rect.mY + ch, rect.mWidth - 2 * cw, rect.mHeight - 2 * ch);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            centre.DrawImage(img, rect.mX + cw + i * cw, rect.mY + ch + j * ch, Rect(cw, ch, cw, ch));
}

void Graphics::ClipRect(int x, int y, int width, int height) {
    // Intersection can only shrink the clip. Widening it again takes a copy made before narrowing.
    mClipRect = mClipRect.Intersection(Rect(x + mTransX, y + mTransY, width, height));
}

void Graphics::ClipRect(const Rect& rect) { ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Graphics::Translate(int dx, int dy) {
    mTransX += dx;
    mTransY += dy;
}

} // namespace Lumo
