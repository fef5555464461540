// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "graphics/Image.h"

namespace Lumo {

class ImageRegistry;

/// An image whose pixels are 32-bit words in memory (red bits 0-7, green 8-15, blue 16-23, alpha 24-31,
/// not premultiplied), row after row, followed by one guard word. Draws in software. Any change of the
/// pixels must end with PixelsChanged(), which drops the derived buffers (display data, run tables).
/// Main thread only (the loading thread may make and fill images that nobody draws yet).
class MemoryImage : public Image {
public:
    static constexpr uint32_t GUARD_WORD = 0x4BEEFADE;

    std::unique_ptr<uint32_t[]> mPixels;           ///< mWidth * mHeight words + guard, null until asked for
    bool mTransparencyForced = false;              ///< flags set by hand, not recomputed
    bool mHasTransparent = false;                  ///< some pixel has alpha 0
    bool mHasTranslucent = false;                  ///< some pixel has alpha 1..254
    bool mBlendFromPixels = false;                 ///< display blits blend the pixel words directly
    std::unique_ptr<uint32_t[]> mDisplayAlphaData; ///< premultiplied, display channel layout
    /// The red, green and blue masks mDisplayAlphaData was built for: a display that changes format
    /// (window to full screen) must not blend data laid out for the old one.
    std::array<uint32_t, 3> mDisplayDataMasks{};
    std::unique_ptr<uint8_t[]> mAlphaRuns;    ///< run lengths of alpha classes 0 / 255 / other
    std::unique_ptr<uint8_t[]> mAdditiveRuns; ///< run lengths of black / non-black display words
    bool mPixelsChanged = false;
    ImageRegistry* mApp = nullptr; ///< the application's set of live images; may be null

    /// app may be null; otherwise the image joins the application's set of live memory images.
    explicit MemoryImage(ImageRegistry* app);
    ~MemoryImage() override;

    /// Writes opaque color (alpha forced to 255) into every pixel of rect; the mode is not used.
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    /// Mode 0: source over; mode 1: saturating add. src must be a MemoryImage, else nothing is drawn.
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    /// fastStretch: nearest pixel (white only); otherwise the smooth two-pass resampler.
    void StretchBlit(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color, int drawMode,
                     bool fastStretch) override;

    /// Premultiplied pixels in a display layout given by channel masks (bit depth 16 or 32), alpha in
    /// bits 24-31. Built once per change of the pixels.
    virtual uint32_t* GetDisplayAlphaData(int bitDepth, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    /// One byte a pixel: the pixels left (1..255) in its run of equal alpha class (0, 255, other).
    virtual uint8_t* GetAlphaRuns();
    /// As GetAlphaRuns over the display data with two classes: colour bits zero or not.
    virtual uint8_t* GetAdditiveRuns(int bitDepth, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    virtual void PixelsChanged();
    /// Recomputes the transparency flags after a change, unless they were forced.
    virtual void CheckTransparency();
    /// Frees the display data and the additive runs (the alpha runs stay).
    virtual void DeleteDisplayData();
    virtual void Clear();
    /// Copies width * height words (size bounded by the caller's buffer).
    virtual void SetPixels(const uint32_t* pixels, int width, int height);
    /// New size with zero pixels. Sizes below 0 count as 0.
    virtual void Create(int width, int height);
    /// The pixel words, allocated (zero) on first use; never null.
    virtual uint32_t* GetPixels();
    virtual void SetTransparencyFlags(bool hasTransparent, bool hasTranslucent);
    virtual void SetBlendFromPixels(bool blendFromPixels);

    /// Whether every pixel is opaque (after CheckTransparency).
    bool IsOpaque();

    /// The saturating add table: entry i is min(i, 255), 512 entries.
    static const uint8_t* ClampTable();

protected:
    /// A zeroed pixel buffer of the current size with the guard word after it.
    void AllocatePixels();
    void NormalBlitPixels(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
    void AdditiveBlitPixels(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
    void FastStretch(MemoryImage* src, const Rect& destRect, const FRect& srcRect);
    void SmoothStretch(MemoryImage* src, const Rect& destRect, const FRect& srcRect);
};

} // namespace Lumo
