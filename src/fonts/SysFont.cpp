// SPDX-License-Identifier: MIT
#include "fonts/SysFont.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "platform/FontRasterizer.h"

namespace Lumo {

namespace {

/// One colour channel of a display pixel format: where it sits and how many bits it has.
struct Channel {
    // The bits of a display value that belong to this channel; zero when the format has no such
    // channel, which makes Read and Write both give 0.
    uint32_t mMask;
    int mShift;
    int mBits;

    // The shift is the lowest set bit and the bit count runs up to the highest, so the mask is
    // taken as one run: mask 0xF800 gives shift 11 and 5 bits.
    explicit Channel(uint32_t mask)
        : mMask(mask), mShift(mask ? __builtin_ctz(mask) : 0), mBits(mask ? 32 - __builtin_clz(mask) - mShift : 0) {}

    /// The channel of a display value scaled to 0..255.
    int Read(uint32_t value) const {
        if (mBits == 0)
            return 0;
        uint32_t field = (value & mMask) >> mShift;
        uint32_t max = (1u << mBits) - 1;
        // Rounds to nearest: with 5 bits max is 31, so field 16 gives (4080 + 15) / 31 = 132 and
        // field 31 gives 255.
        return int((field * 255 + max / 2) / max);
    }
    /// An 8-bit channel placed into this field.
    uint32_t Write(int channel) const {
        if (mBits == 0)
            return 0;
        uint32_t max = (1u << mBits) - 1;
        // The reverse scaling, also rounded: 255 into 5 bits gives (7905 + 127) / 255 = 31; the
        // shift runs before the mask, which keeps the result inside the field.
        return ((uint32_t(channel) * max + 127) / 255) << mShift & mMask;
    }
};

} // namespace

int SysFont::PointsToPixels(int pointSize) {
    // The product is taken in 64 bits so it cannot overflow; adding 36 (half of 72) rounds to
    // nearest: 14 points give (1344 + 36) / 72 = 19. The sign is put back after rounding, so -14
    // gives -19.
    int64_t product = int64_t(pointSize) * 96;
    int64_t magnitude = (std::llabs(product) + 36) / 72;
    return int(product < 0 ? -magnitude : magnitude);
}

SysFont::SysFont(FontHost* app, const std::string& faceName, int pointSize, bool bold, bool italics, bool underline)
    : mApp(app), mFaceName(faceName), mPixelHeight(PointsToPixels(pointSize)), mBold(bold), mItalics(italics),
      mUnderline(underline) {
    // When no rasterizer comes back, the Font metrics keep their defaults, StringWidth returns 0
    // and DrawString draws nothing.
    mHFont = CreateFontRasterizer(mFaceName, mPixelHeight, mBold ? 700 : 400, mItalics, mUnderline);
    if (mHFont) {
        mHeight = mHFont->GetHeight();
        mAscent = mHFont->GetAscent();
    }
}

SysFont::SysFont(const SysFont& other)
    : Font(other), mApp(other.mApp), mFaceName(other.mFaceName), mPixelHeight(other.mPixelHeight), mBold(other.mBold),
      mItalics(other.mItalics), mUnderline(other.mUnderline) {
    // Height and ascent arrive through Font(other); only the rasterizer is made again, because the
    // unique_ptr cannot be shared.
    mHFont = CreateFontRasterizer(mFaceName, mPixelHeight, mBold ? 700 : 400, mItalics, mUnderline);
}

SysFont::~SysFont() = default;

int SysFont::StringWidth(const std::string& text) { return mHFont ? mHFont->StringWidth(text) : 0; }

Font* SysFont::Duplicate() { return new SysFont(*this); }

void SysFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) {
    // Only a DDImage destination has a surface to write into; a null g or any other destination
    // draws nothing.
    auto* image = g ? dynamic_cast<DDImage*>(g->mDestImage) : nullptr;
    if (!image || !mHFont || text.empty())
        return;
    Surface* surface = image->GetSurface();
    if (!surface)
        return;
    FontRasterizer::Coverage coverage;
    mHFont->RenderText(text, coverage);
    // The line cell's top sits one row below baseline - ascent, as the text always has been placed.
    const int left = x + g->mTransX + coverage.mLeft;
    const int top = y - mAscent + g->mTransY + 1 + coverage.mTop;
    // The rectangle is clipped to both clip and the surface bounds, so every pixel visited lies
    // inside the coverage box and inside the surface.
    const Rect area = Rect(left, top, coverage.mWidth, coverage.mHeight)
                          .Intersection(clip)
                          .Intersection(Rect(0, 0, surface->GetWidth(), surface->GetHeight()));
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return;
    // The lock comes after the empty-area check, so text that is clipped away entirely never locks
    // the surface.
    void* bits = surface->Lock();
    if (!bits)
        return;
    const PixelFormat& format = surface->GetFormat();
    const Channel channels[3] = {Channel(format.mRedMask), Channel(format.mGreenMask), Channel(format.mBlueMask)};
    const int ink[3] = {std::clamp(color.mRed, 0, 255), std::clamp(color.mGreen, 0, 255),
                        std::clamp(color.mBlue, 0, 255)};
    // Bits outside the three colour masks, such as an alpha field, are carried over unchanged into
    // each written pixel.
    const uint32_t others = ~(format.mRedMask | format.mGreenMask | format.mBlueMask);
    for (int py = area.mY; py < area.mY + area.mHeight; py++) {
        // Coverage rows are indexed from the box's own top and left, because after clipping the
        // area may start inside the box.
        const uint8_t* row = &coverage.mAlpha[size_t(py - top) * size_t(coverage.mWidth)];
        for (int px = area.mX; px < area.mX + area.mWidth; px++) {
            int a = row[px - left];
            if (a == 0)
                continue;
            size_t offset = size_t(py) * size_t(surface->GetPitch()) + size_t(px);
            // A 16-bit format is read as uint16_t; any other format is read as a 32-bit word.
            uint32_t value =
                format.mBits == 16 ? static_cast<uint16_t*>(bits)[offset] : static_cast<uint32_t*>(bits)[offset];
            uint32_t result = value & others;
            for (int c = 0; c < 3; c++) {
                int d = channels[c].Read(value);
                // Ink is blended over the destination by coverage, rounded: ink 255 over 0 at
                // coverage 128 gives (32640 + 127) / 255 = 128.
                result |= channels[c].Write((ink[c] * a + d * (255 - a) + 127) / 255);
            }
            if (format.mBits == 16)
                static_cast<uint16_t*>(bits)[offset] = uint16_t(result);
            else
                static_cast<uint32_t*>(bits)[offset] = result;
        }
    }
    surface->Unlock();
    // The surface now holds the picture; the memory copy is stale (it is read back when asked for).
    image->MemoryImage::PixelsChanged();
    image->mPixels.reset();
}

} // namespace Lumo
