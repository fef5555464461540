// SPDX-License-Identifier: MIT
#include "graphics/DDInterface.h"

#include <algorithm>
#include <vector>

#include "graphics/BlendKernels.h"
#include "graphics/DDImage.h"
#include "platform/Platform.h"

namespace Lumo {

namespace {

void DescribeMask(uint32_t mask, int& shift, int& bits) {
    shift = mask != 0 ? __builtin_ctz(mask) : 0;
    bits = mask != 0 ? 32 - __builtin_clz(mask) - shift : 0;
}

/// Saturating add table of one channel. Two channel values of up to max each add up to 2 * max, so the
/// table needs 2 * max + 1 entries.
std::unique_ptr<int[]> MakeAddTable(int bits) {
    int max = (1 << bits) - 1;
    auto table = std::make_unique<int[]>(size_t(2 * max + 1));
    for (int i = 0; i <= 2 * max; ++i)
        table[size_t(i)] = std::min(i, max);
    return table;
}

/// A channel field of the given width as 8 bits, its top bits repeated below it (5-bit 31 gives 255).
uint32_t Widen(uint32_t field, int bits) {
    if (bits >= 8)
        return field >> (bits - 8);
    uint32_t wide = field << (8 - bits);
    return bits >= 4 ? wide | (field >> (2 * bits - 8)) : wide;
}

} // namespace

DDInterface::DDInterface(ImageRegistry* app, int width, int height) : mApp(app), mWidth(width), mHeight(height) {}

DDInterface::~DDInterface() {
    Cleanup();
    // Images that outlive the display keep drawing in software.
    std::lock_guard<std::mutex> lock(mDDImageSetMutex);
    for (DDImage* image : mDDImageSet)
        image->mDDInterface = nullptr;
}

std::string DDInterface::ResultToString(int result) {
    switch (result) {
        case RESULT_OK:
            return "RESULT_OK";
        case RESULT_FAIL:
            return "RESULT_FAIL";
        case RESULT_DD_CREATE_FAIL:
            return "RESULT_DD_CREATE_FAIL";
        case RESULT_SURFACE_FAIL:
            return "RESULT_SURFACE_FAIL";
        case RESULT_EXCLUSIVE_FAIL:
            return "RESULT_EXCLUSIVE_FAIL";
        case RESULT_DISPCHANGE_FAIL:
            return "RESULT_DISPCHANGE_FAIL";
        case RESULT_INVALID_COLORDEPTH:
            return "RESULT_INVALID_COLORDEPTH";
        default:
            return "RESULT_UNKNOWN";
    }
}

int DDInterface::Init(Platform* platform, bool windowed) {
    return Init(platform, windowed, windowed ? PixelFormat::Xrgb8888() : PixelFormat::Rgb565());
}

int DDInterface::Init(Platform* platform, bool windowed, const PixelFormat& displayFormat) {
    mInitialized = false;
    // Pictures on surfaces move back into memory; they get surfaces in the new format at the end.
    // The screen image is not among them: Cleanup deletes it and a new one wraps the new draw surface.
    std::vector<DDImage*> hadSurfaces;
    {
        std::lock_guard<std::mutex> lock(mDDImageSetMutex);
        for (DDImage* image : mDDImageSet)
            if (image->mSurface && image != mScreenImage.get())
                hadSurfaces.push_back(image);
    }
    for (DDImage* image : hadSurfaces)
        image->DeleteSurface();
    Cleanup();

    mPlatform = platform;
    mIsWindowed = windowed;
    if (displayFormat.mBits != 16 && displayFormat.mBits != 32)
        return RESULT_INVALID_COLORDEPTH;
    std::unique_ptr<Surface> drawSurface = Surface::Create(mWidth, mHeight, displayFormat);
    if (!drawSurface)
        return RESULT_SURFACE_FAIL;

    mRGBBits = displayFormat.mBits;
    mRedMask = displayFormat.mRedMask;
    mGreenMask = displayFormat.mGreenMask;
    mBlueMask = displayFormat.mBlueMask;
    DescribeMask(mRedMask, mRedShift, mRedBits);
    DescribeMask(mGreenMask, mGreenShift, mGreenBits);
    DescribeMask(mBlueMask, mBlueShift, mBlueBits);
    mRedAddTable = MakeAddTable(mRedBits);
    mGreenAddTable = MakeAddTable(mGreenBits);
    mBlueAddTable = MakeAddTable(mBlueBits);
    mInitialized = true;

    for (DDImage* image : hadSurfaces)
        image->GenerateSurface();
    mDrawSurface = drawSurface.get();
    mScreenImage = std::make_unique<DDImage>(this);
    mScreenImage->SetSurface(std::move(drawSurface));
    return RESULT_OK;
}

void DDInterface::Cleanup() {
    mScreenImage.reset();
    mDrawSurface = nullptr;
    mPresentBuffer.reset();
    mInitialized = false;
}

void DDInterface::AddDDImage(DDImage* image) {
    std::lock_guard<std::mutex> lock(mDDImageSetMutex);
    mDDImageSet.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image) {
    std::lock_guard<std::mutex> lock(mDDImageSetMutex);
    mDDImageSet.erase(image);
}

uint32_t DDInterface::ColorToNative(uint32_t pixel) const {
    uint64_t r = pixel & 0xFF;
    uint64_t g = (pixel >> 8) & 0xFF;
    uint64_t b = (pixel >> 16) & 0xFF;
    return uint32_t(((r * mRedMask / 255) & mRedMask) | ((g * mGreenMask / 255) & mGreenMask) |
                    ((b * mBlueMask / 255) & mBlueMask));
}

bool DDInterface::Redraw(const std::vector<Rect>& changed) {
    if (!mInitialized || mDrawSurface == nullptr)
        return false;
    if (mPlatform == nullptr)
        return true;
    void* bits = mDrawSurface->Lock();
    if (bits == nullptr)
        return false;
    size_t count = size_t(mWidth) * size_t(mHeight);
    const uint32_t* frame = static_cast<const uint32_t*>(bits);
    if (!(mRGBBits == 32 && BlendKernels::IsStandard32(mRedMask, mGreenMask, mBlueMask))) {
        // Other layouts are widened to 8 bits a channel, the top bits repeated in the low ones so that
        // full channels show as 255.
        // Only the changed rectangles: the rest of the buffer still holds the last frame's words.
        const bool whole = changed.empty() || !mPresentBuffer;
        if (!mPresentBuffer)
            mPresentBuffer = std::make_unique<uint32_t[]>(count);
        uint32_t masks[3] = {mRedMask, mGreenMask, mBlueMask};
        int shifts[3] = {mRedShift, mGreenShift, mBlueShift};
        int widths[3] = {mRedBits, mGreenBits, mBlueBits};
        const std::vector<Rect> all{Rect(0, 0, mWidth, mHeight)};
        for (const Rect& rect : whole ? all : changed) {
            const Rect r = rect.Intersection(Rect(0, 0, mWidth, mHeight));
            for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
                for (int x = r.mX; x < r.mX + r.mWidth; ++x) {
                    const size_t i = size_t(y) * size_t(mWidth) + size_t(x);
                    uint32_t value = mRGBBits == 16 ? static_cast<const uint16_t*>(bits)[i] : frame[i];
                    uint32_t word = 0;
                    for (int c = 0; c < 3; ++c) {
                        uint32_t field = (value & masks[c]) >> shifts[c];
                        uint32_t channel = Widen(field, widths[c]);
                        word |= (channel & 0xFF) << (16 - 8 * c);
                    }
                    mPresentBuffer[i] = word;
                }
            }
        }
        frame = mPresentBuffer.get();
    }
    bool shown = mPlatform->PresentFrame(frame, mWidth, mHeight, changed);
    mDrawSurface->Unlock();
    return shown;
}

} // namespace Lumo
