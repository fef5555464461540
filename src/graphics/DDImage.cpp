// SPDX-License-Identifier: MIT
#include "graphics/DDImage.h"

#include <algorithm>
#include <vector>

#include "graphics/DDInterface.h"

namespace Lumo {

// The image registers with the interface when one is given, and the destructor deregisters it.
DDImage::DDImage(DDInterface* ddInterface)
    : MemoryImage(ddInterface != nullptr ? ddInterface->mApp : nullptr), mDDInterface(ddInterface) {
    if (mDDInterface != nullptr)
        mDDInterface->AddDDImage(this);
}

DDImage::~DDImage() {
    if (mDDInterface != nullptr)
        mDDInterface->RemoveDDImage(this);
}

// True sends drawing to the display surface and drops the memory pixels; false lets MemoryImage
// draw into memory.
bool DDImage::DrawsOnSurface() {
    if (mDDInterface == nullptr || !mDDInterface->mInitialized)
        return false;
    // A colour-keyed surface is only a copy for blitting; the memory pixels stay the truth, or drawing onto the
    // image would turn its transparent pixels into the key colour for good.
    if (mSurface)
        return !mHasTransparent;
    // Without a surface yet, only opaque images qualify, and GetSurface may build one during this
    // test.
    return IsOpaque() && GetSurface() != nullptr;
}

void DDImage::DropMemoryPixels() {
    // The base class's PixelsChanged is called, not this override, which would discard the surface
    // just drawn on; afterwards the surface is the only copy until GetPixels reads it back.
    MemoryImage::PixelsChanged();
    mPixels.reset();
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
    if (!DrawsOnSurface()) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    if (drawMode == DrawMode::Additive)
        AdditiveFillRect(rect, color);
    else
        NormalFillRect(rect, color);
    DropMemoryPixels();
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode) {
    if (!DrawsOnSurface())
        return;
    // Horizontal and vertical lines become one-pixel fills covering both ends, so x from 2 to 5
    // gives width 4; FillRect drops the memory pixels itself.
    if (startY == endY) {
        int x0 = int(std::min(startX, endX));
        int x1 = int(std::max(startX, endX));
        FillRect(Rect(x0, int(startY), x1 - x0 + 1, 1), color, drawMode);
    } else if (startX == endX) {
        int y0 = int(std::min(startY, endY));
        int y1 = int(std::max(startY, endY));
        FillRect(Rect(int(startX), y0, 1, y1 - y0 + 1), color, drawMode);
    } else {
        if (drawMode == DrawMode::Additive)
            AdditiveDrawLine(startX, startY, endX, endY, color);
        else
            NormalDrawLine(startX, startY, endX, endY, color);
        // Only the diagonal branch drops the memory pixels here, because the fill branches already
        // do so.
        DropMemoryPixels();
    }
}

void DDImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
    if (!DrawsOnSurface()) {
        MemoryImage::Blit(src, x, y, srcRect, color, drawMode);
        return;
    }
    if (drawMode == DrawMode::Additive)
        AdditiveBlit(src, x, y, srcRect, color);
    else
        NormalBlit(src, x, y, srcRect, color);
    DropMemoryPixels();
}

void DDImage::StretchBlit(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color, int drawMode,
                          bool fastStretch) {
    auto* ddSource = dynamic_cast<DDImage*>(src);
    // Fast path: a direct surface-to-surface stretch, with the source's transparency flag telling
    // Blt whether to honour its colour key; the source rectangle is truncated to whole pixels.
    if (fastStretch && ddSource != nullptr && DrawsOnSurface() && ddSource->GetSurface() != nullptr) {
        Surface* from = ddSource->GetSurface();
        Rect s(int(srcRect.mX), int(srcRect.mY), int(srcRect.mWidth), int(srcRect.mHeight));
        mSurface->Blt(destRect, from, s, ddSource->mHasTransparent);
        DropMemoryPixels();
        return;
    }
    if (!DrawsOnSurface()) {
        MemoryImage::StretchBlit(src, destRect, srcRect, color, drawMode, fastStretch);
        return;
    }
    // Stretch in software into a transparent scratch image, then blend that onto the surface.
    MemoryImage scratch(nullptr);
    scratch.Create(destRect.mWidth, destRect.mHeight);
    scratch.StretchBlit(src, Rect(0, 0, destRect.mWidth, destRect.mHeight), srcRect, color, DrawMode::Normal,
                        fastStretch);
    // The stretch is done in Normal mode, so the requested draw mode is applied only in this
    // second step.
    Blit(&scratch, destRect.mX, destRect.mY, Rect(0, 0, destRect.mWidth, destRect.mHeight), color, drawMode);
}

void DDImage::PixelsChanged() {
    MemoryImage::PixelsChanged();
    // Any change to the memory pixels makes the surface stale; GetSurface rebuilds it on demand.
    mSurface.reset();
}

void DDImage::CheckTransparency() {
    // While a surface exists, the transparency flags stay as they were when it was built, since
    // the memory pixels may be absent.
    if (!mSurface)
        MemoryImage::CheckTransparency();
}

void DDImage::Create(int width, int height) {
    mPixels.reset();
    mSurface.reset();
    // Negative sizes clamp to 0; both pixel copies are gone until the image is drawn into again.
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    PixelsChanged();
}

uint32_t* DDImage::GetPixels() {
    // Memory pixels that were dropped for a surface are rebuilt from it first.
    if (!mPixels && mSurface)
        ReadBackSurface();
    return MemoryImage::GetPixels();
}

void DDImage::SetSurface(std::unique_ptr<Surface> surface) {
    mSurface = std::move(surface);
    if (mSurface) {
        // The image takes the surface's size; a null surface leaves the size unchanged.
        mWidth = mSurface->GetWidth();
        mHeight = mSurface->GetHeight();
    }
}

void DDImage::ReadBackSurface() {
    const PixelFormat& format = mSurface->GetFormat();
    uint32_t masks[3] = {format.mRedMask, format.mGreenMask, format.mBlueMask};
    int shifts[3];
    int bits[3];
    for (int c = 0; c < 3; ++c) {
        // The shift is the mask's lowest set bit and bits is its width; for example 0xF800 gives
        // shift 11 and 32 - 16 - 11 = 5 bits. A missing mask counts as 8 bits at shift 0.
        shifts[c] = masks[c] != 0 ? __builtin_ctz(masks[c]) : 0;
        bits[c] = masks[c] != 0 ? 32 - __builtin_clz(masks[c]) - shifts[c] : 8;
    }
    // 16-bit values read back half a step up, so 5-bit 31 becomes 252 rather than 248.
    bool halfStep = format.mBits == 16;
    size_t count = size_t(mWidth) * size_t(mHeight);
    // One extra word holds GUARD_WORD after the last pixel.
    mPixels = std::make_unique<uint32_t[]>(count + 1);
    mPixels[count] = GUARD_WORD;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            uint32_t value = mSurface->GetPixel(x, y);
            // Read-back pixels are always fully opaque.
            uint32_t word = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                int shiftUp = 8 - bits[c];
                uint32_t field = (value & masks[c]) >> shifts[c];
                // shiftUp widens a narrow field to 8 bits or narrows a wider one, and the result
                // is kept to one byte.
                uint32_t channel = (shiftUp >= 0 ? field << shiftUp : field >> -shiftUp) & 255;
                if (halfStep && bits[c] < 8)
                    channel += 1u << (7 - bits[c]);
                // Channel c goes into byte c, so the first mask's channel lands in the low byte;
                // min caps the half-step addition.
                word |= std::min(channel, 255u) << (8 * c);
            }
            mPixels[size_t(y) * size_t(mWidth) + size_t(x)] = word;
        }
}

void DDImage::DeleteSurface() {
    if (!mSurface)
        return;
    // The memory copy is rebuilt before the surface is freed, so no pixels are lost.
    if (!mPixels)
        ReadBackSurface();
    mSurface.reset();
}

Surface* DDImage::GetSurface() {
    if (!mSurface)
        GenerateSurface();
    return mSurface.get();
}

bool DDImage::Restore() {
    // True when no surface is needed (no ready interface, or an image that isn't opaque);
    // otherwise, whether one can be made.
    if (mDDInterface == nullptr || !mDDInterface->mInitialized || !IsOpaque())
        return true;
    return GetSurface() != nullptr;
}

bool DDImage::GenerateSurface() {
    if (mSurface)
        return true;
    if (mDDInterface == nullptr || !mDDInterface->mInitialized)
        return false;
    CheckTransparency();
    // Images with partial alpha get no surface and stay memory-only, because a colour key can
    // express only fully clear pixels.
    if (mHasTranslucent)
        return false;
    const PixelFormat format = mDDInterface->GetPixelFormat();
    std::unique_ptr<Surface> surface = Surface::Create(mWidth, mHeight, format);
    if (!surface)
        return false;
    // The base GetPixels is used because this class's override would read back from a surface.
    const uint32_t* pixels = MemoryImage::GetPixels();
    size_t count = size_t(mWidth) * size_t(mHeight);
    std::vector<uint32_t> native(count);
    bool haveKey = false;
    uint32_t key = 0;
    for (size_t i = 0; i < count; ++i) {
        native[i] = mDDInterface->ColorToNative(pixels[i]);
        // The first native value of a pixel that is not fully opaque becomes the key; all such
        // pixels are written as the key.
        if (!haveKey && (pixels[i] >> 24) < 255) {
            key = native[i];
            haveKey = true;
        }
    }
    if (mHasTransparent) {
        bool clash = false;
        for (size_t i = 0; i < count && !clash; ++i)
            clash = (pixels[i] >> 24) == 255 && native[i] == key;
        if (clash) {
            // Another key: the first value (16 bits: display value; 32: colour) no visible pixel uses.
            bool wide = format.mBits != 16;
            // A 16-bit table indexed by display value has 65536 entries; otherwise 2^24 entries
            // indexed by the 24-bit colour, converted to native form afterwards.
            std::vector<bool> used(wide ? size_t(1) << 24 : size_t(1) << 16);
            for (size_t i = 0; i < count; ++i)
                if ((pixels[i] >> 24) != 0)
                    used[wide ? (pixels[i] & 0xFFFFFF) : (native[i] & 0xFFFF)] = true;
            size_t free = 0;
            while (free < used.size() && used[free])
                ++free;
            key = wide ? mDDInterface->ColorToNative(uint32_t(free)) : uint32_t(free);
        }
    }
    void* bits = surface->Lock();
    for (size_t i = 0; i < count; ++i) {
        // Every pixel with alpha below 255 becomes the key.
        uint32_t value = (pixels[i] >> 24) < 255 ? key : native[i];
        if (format.mBits == 16)
            static_cast<uint16_t*>(bits)[i] = uint16_t(value);
        else
            static_cast<uint32_t*>(bits)[i] = value;
    }
    // A colour key is set only when the image has transparent pixels.
    if (mHasTransparent)
        surface->SetColorKey(key);
    surface->Unlock();
    mSurface = std::move(surface);
    return true;
}

} // namespace Lumo
