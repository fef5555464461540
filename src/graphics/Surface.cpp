// SPDX-License-Identifier: MIT
#include "graphics/Surface.h"

#include <algorithm>
#include <cstring>

namespace Lumo {

namespace {
// Caps each side so the largest surface is 16384 * 16384 = 268435456 pixels, which bounds the one
// allocation made in the constructor.
constexpr int kMaxSide = 16384;
}

std::unique_ptr<Surface> Surface::Create(int width, int height, const PixelFormat& format) {
    // Every check happens before construction, so an invalid request never allocates.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        (format.mBits != 16 && format.mBits != 32))
        return nullptr;
    return std::unique_ptr<Surface>(new Surface(width, height, format));
}

Surface::Surface(int width, int height, const PixelFormat& format) : mWidth(width), mHeight(height), mFormat(format) {
    size_t count = size_t(width) * size_t(height);
    // Only the vector matching the bit depth is filled and the other stays empty, so every pixel
    // access must branch on mFormat.mBits the same way.
    if (format.mBits == 16)
        mData16.assign(count, 0);
    else
        mData32.assign(count, 0);
}

void* Surface::Lock() {
    // There is no lock count: a second Lock gets null, and one Unlock releases the surface
    // whatever came before.
    if (mLocked)
        return nullptr;
    mLocked = true;
    return mFormat.mBits == 16 ? static_cast<void*>(mData16.data()) : static_cast<void*>(mData32.data());
}

void Surface::Unlock() { mLocked = false; }

void Surface::SetColorKey(uint32_t key) {
    mHasColorKey = true;
    mColorKey = key;
}

uint32_t Surface::GetPixel(int x, int y) const {
    // Row-major with the pitch equal to mWidth; the index is not range-checked.
    size_t i = size_t(y) * size_t(mWidth) + size_t(x);
    return mFormat.mBits == 16 ? mData16[i] : mData32[i];
}

void Surface::SetPixel(int x, int y, uint32_t value) {
    size_t i = size_t(y) * size_t(mWidth) + size_t(x);
    // For 16-bit surfaces the upper 16 bits of value are dropped.
    if (mFormat.mBits == 16)
        mData16[i] = uint16_t(value);
    else
        mData32[i] = value;
}

namespace {

template <typename Pixel>
void CopyRows(Pixel* dest, int destPitch, const Pixel* src, int srcPitch, const Rect& d, const Rect& s, bool keyed,
              uint32_t key) {
    bool same = d.mWidth == s.mWidth && d.mHeight == s.mHeight;
    for (int j = 0; j < d.mHeight; ++j) {
        // Nearest source row; the 64-bit product keeps j * s.mHeight from overflowing. With a
        // source height of 10 and a destination height of 20, row j = 5 reads source row s.mY + 2.
        int sy = same ? s.mY + j : s.mY + int(int64_t(j) * s.mHeight / d.mHeight);
        Pixel* out = dest + size_t(d.mY + j) * size_t(destPitch) + size_t(d.mX);
        const Pixel* in = src + size_t(sy) * size_t(srcPitch);
        // With equal sizes and no key, a whole row is one memcpy starting at the source column
        // s.mX.
        if (same && !keyed) {
            std::memcpy(out, in + s.mX, size_t(d.mWidth) * sizeof(Pixel));
            continue;
        }
        for (int i = 0; i < d.mWidth; ++i) {
            int sx = same ? s.mX + i : s.mX + int(int64_t(i) * s.mWidth / d.mWidth);
            Pixel p = in[sx];
            // A keyed pixel leaves the destination untouched. The key is cast to Pixel, so on
            // 16-bit surfaces only its low 16 bits are compared.
            if (!keyed || p != Pixel(key))
                out[i] = p;
        }
    }
}

} // namespace

bool Surface::Blt(const Rect& destRect, Surface* src, const Rect& srcRect, bool keySrc) {
    if (src == nullptr || !(src->mFormat == mFormat) || mLocked || src->mLocked || destRect.mWidth <= 0 ||
        destRect.mHeight <= 0 || srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return false;
    // Cut the source to its surface, moving the destination edges in proportion.
    Rect s = srcRect.Intersection(Rect(0, 0, src->mWidth, src->mHeight));
    if (s.mWidth <= 0 || s.mHeight <= 0)
        return false;
    // Both scales use the caller's whole rectangles, so a clipped part keeps the stretch factor of
    // the full copy.
    auto scaleX = [&](int v) { return int(int64_t(v) * destRect.mWidth / srcRect.mWidth); };
    auto scaleY = [&](int v) { return int(int64_t(v) * destRect.mHeight / srcRect.mHeight); };
    // Example: srcRect x = -10 with width 40 onto a destination width of 80. After the cut, s.mX =
    // 0 and s.mWidth = 30, so d starts 10 * 80 / 40 = 20 pixels in and is 60 wide.
    Rect d(destRect.mX + scaleX(s.mX - srcRect.mX), destRect.mY + scaleY(s.mY - srcRect.mY), scaleX(s.mWidth),
           scaleY(s.mHeight));
    Rect cut = d.Intersection(Rect(0, 0, mWidth, mHeight));
    // d is checked too, because shrinking can round a scaled width or height down to 0. The
    // divisions below also rely on it.
    if (cut.mWidth <= 0 || cut.mHeight <= 0 || d.mWidth <= 0 || d.mHeight <= 0)
        return false;
    // The destination cut moves the source start by the matching amount.
    Rect s2(s.mX + int(int64_t(cut.mX - d.mX) * s.mWidth / d.mWidth),
            s.mY + int(int64_t(cut.mY - d.mY) * s.mHeight / d.mHeight),
            std::max(1, int(int64_t(cut.mWidth) * s.mWidth / d.mWidth)),
            std::max(1, int(int64_t(cut.mHeight) * s.mHeight / d.mHeight)));
    s2 = s2.Intersection(s);
    if (s2.mWidth <= 0 || s2.mHeight <= 0)
        return false;
    // A key is applied only when the caller asks for it and the source has one set.
    bool keyed = keySrc && src->mHasColorKey;
    if (mFormat.mBits == 16)
        CopyRows(mData16.data(), mWidth, src->mData16.data(), src->mWidth, cut, s2, keyed, src->mColorKey);
    else
        CopyRows(mData32.data(), mWidth, src->mData32.data(), src->mWidth, cut, s2, keyed, src->mColorKey);
    return true;
}

} // namespace Lumo
