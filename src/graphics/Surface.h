// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Rect.h"

namespace Lumo {

/// A display pixel layout: 16 or 32 bits a pixel, channels given by masks (5-6-5: 0xF800, 0x07E0,
/// 0x001F; 5-5-5: 0x7C00, 0x03E0, 0x001F; 32 bits: 0xFF0000, 0xFF00, 0xFF).
struct PixelFormat {
    int mBits = 32;
    uint32_t mRedMask = 0xFF0000;
    uint32_t mGreenMask = 0x00FF00;
    uint32_t mBlueMask = 0x0000FF;

    static constexpr PixelFormat Rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
    static constexpr PixelFormat Rgb555() { return {16, 0x7C00, 0x03E0, 0x001F}; }
    static constexpr PixelFormat Xrgb8888() { return {32, 0xFF0000, 0x00FF00, 0x0000FF}; }
    constexpr bool operator==(const PixelFormat&) const = default;
};

/// An off-screen picture in system memory in a display pixel format (16-bit pixels as uint16_t words,
/// 32-bit as uint32_t), rows mPitch pixels apart. Drawing code locks it, writes, unlocks. Main thread.
class Surface {
public:
    /// A zeroed surface; null when the size is not positive, too large (over 16384 a side), or the format
    /// is neither 16 nor 32 bits.
    static std::unique_ptr<Surface> Create(int width, int height, const PixelFormat& format);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    /// Pixels from one row to the next.
    int GetPitch() const { return mWidth; }
    const PixelFormat& GetFormat() const { return mFormat; }

    /// Start of the pixels (uint16_t or uint32_t words by format); null when already locked.
    void* Lock();
    void Unlock();
    bool IsLocked() const { return mLocked; }

    /// The colour key (a display value) of keyed copies; pixels equal to it are not copied.
    void SetColorKey(uint32_t key);
    bool HasColorKey() const { return mHasColorKey; }
    uint32_t GetColorKey() const { return mColorKey; }

    /// Copies srcRect of src (same pixel format) onto destRect of this surface, nearest pixel when the
    /// sizes differ; keySrc skips source pixels equal to src's colour key. Both rectangles are cut to
    /// their surfaces (a cut source shrinks the destination in proportion). False when the formats
    /// differ, a surface is locked, or nothing remains to copy.
    bool Blt(const Rect& destRect, Surface* src, const Rect& srcRect, bool keySrc);

    /// One display value (no lock needed; for read-back and tests). Coordinates must lie inside.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t value);

private:
    Surface(int width, int height, const PixelFormat& format);

    int mWidth;
    int mHeight;
    PixelFormat mFormat;
    std::vector<uint32_t> mData32;
    std::vector<uint16_t> mData16;
    bool mLocked = false;
    bool mHasColorKey = false;
    uint32_t mColorKey = 0;
};

} // namespace Lumo
