// SPDX-License-Identifier: MIT
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/ImageRegistry.h"

namespace Lumo {

namespace {

// Keeps an image as 32-bit pixels, with alpha in the top byte, blue above green, and red in the
// low byte. The pixel buffer is allocated on first use from mWidth and mHeight, with one guard
// word after the last pixel. Every drawing primitive writes pixels and then calls PixelsChanged.
// That call drops the cached display data and run tables and marks the transparency flags stale,
// so the next getter or CheckTransparency rebuilds them. Normal blits blend source-over through a
// precomputed weight table, additive blits add and clamp, and stretches take either the nearest
// sample or a two-pass fixed-point resample.
constexpr uint32_t kAlphaMask = 0xFF000000u;

// Negative sides count as zero, so width -3 and height 10 give 0 pixels; the product is taken in
// size_t so large sides do not overflow int.
size_t PixelCount(int width, int height) { return size_t(std::max(width, 0)) * size_t(std::max(height, 0)); }

/// The source-over weights by (source alpha a, destination alpha da): the blended alpha
/// na = da + (255 - da) * a / 255 in the low byte and w = a * 255 / na in the high byte, so that the
/// blit needs no division per pixel. Entry 0 (a = 0, da = 0) is never used.
const std::array<uint16_t, 65536>& BlendWeights() {
    // Built once on first use. Example: a = 128, da = 128 gives na = 128 + 127 * 128 / 255 = 191
    // and w = 128 * 255 / 191 = 170. Since na is never below a, w never exceeds 255 and the
    // division never meets zero.
    static const std::array<uint16_t, 65536> table = [] {
        std::array<uint16_t, 65536> t{};
        for (int a = 1; a < 256; ++a)
            for (int da = 0; da < 256; ++da) {
                int na = da + (255 - da) * a / 255;
                int w = a * 255 / na;
                t[size_t(a << 8 | da)] = uint16_t(w << 8 | na);
            }
        return t;
    }();
    return table;
}

/// One source-over pixel; a is the effective alpha (1..255), k the colour factors (256 for white).
inline uint32_t BlendPixel(uint32_t s, uint32_t d, uint32_t a, uint32_t kr, uint32_t kg, uint32_t kb) {
    // The index pairs the effective alpha with the destination's alpha byte.
    uint32_t weights = BlendWeights()[a << 8 | (d >> 24)];
    uint32_t na = weights & 0xFF;
    uint32_t w = weights >> 8;
    // w + v is always 256, so the source and destination shares together make a whole.
    uint32_t v = 256 - w;
    // The three channel forms are what computing on the masked fields in place gives.
    uint32_t r = (s & 0xFF) * w * kr / 65536 + (d & 0xFF) * v / 256;
    uint32_t g = (((s >> 8) & 0xFF) * w * kg / 256 + ((d >> 8) & 0xFF) * v) / 256;
    uint32_t b = (((s >> 16) & 0xFF) * w * kb + ((d >> 16) & 0xFF) * v * 256) / 65536;
    // The result takes the blended alpha na from the table, not the source alpha.
    return na << 24 | b << 16 | g << 8 | r;
}

/// Builds one run table: for each pixel the count of pixels left in its run of equal class, capped.
template <typename ClassOf>
void BuildRuns(uint8_t* runs, int width, int height, ClassOf classOf) {
    // Scans each row from right to left, so each count is the run length from that pixel to the
    // run's end. Classes 0,0,1 give 2,1,1. In a run of 300 pixels, the leftmost 46 all read 255.
    for (int y = 0; y < height; ++y) {
        uint8_t* row = runs + size_t(y) * size_t(width);
        // -1 matches no class, so the rightmost pixel of every row starts a new run of 1.
        int nextClass = -1;
        int count = 0;
        for (int x = width - 1; x >= 0; --x) {
            int c = classOf(size_t(y) * size_t(width) + size_t(x));
            count = c == nextClass ? std::min(count + 1, 255) : 1;
            nextClass = c;
            row[x] = uint8_t(count);
        }
    }
}

/// rect cut to the image (the primitives trust their callers, but a stray rectangle must never write
/// outside the pixel buffer).
Rect CutToImage(const Rect& rect, int width, int height) { return rect.Intersection(Rect(0, 0, width, height)); }

} // namespace

// A null registry leaves the image unregistered (the loaders make theirs this way).
MemoryImage::MemoryImage(ImageRegistry* app) : mApp(app) {
    if (mApp != nullptr)
        mApp->AddMemoryImage(this);
}

// Leaves the registry it joined, so the registry never keeps a pointer to a destroyed image.
MemoryImage::~MemoryImage() {
    if (mApp != nullptr)
        mApp->RemoveMemoryImage(this);
}

// Maps 0..511 to min(i, 255). Additive sums of two bytes reach at most 510, so every index stays
// inside the table.
const uint8_t* MemoryImage::ClampTable() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 512> t{};
        for (int i = 0; i < 512; ++i)
            t[size_t(i)] = uint8_t(std::min(i, 255));
        return t;
    }();
    return table.data();
}

// make_unique value-initialises the words, so new pixels are transparent black. Calling this again
// discards the old pixels. An empty image still gets the guard word.
void MemoryImage::AllocatePixels() {
    size_t count = PixelCount(mWidth, mHeight);
    mPixels = std::make_unique<uint32_t[]>(count + 1);
    mPixels[count] = GUARD_WORD;
}

// Uses the current mWidth and mHeight, so a caller must set the size before the first call.
uint32_t* MemoryImage::GetPixels() {
    if (!mPixels)
        AllocatePixels();
    return mPixels.get();
}

// Rescans first, so a stale result is never returned.
bool MemoryImage::IsOpaque() {
    CheckTransparency();
    return !mHasTransparent && !mHasTranslucent;
}

// The display masks are kept; only the data built from them is dropped.
void MemoryImage::PixelsChanged() {
    mPixelsChanged = true;
    mDisplayAlphaData.reset();
    mAlphaRuns.reset();
    mAdditiveRuns.reset();
}

// Skips the scan when nothing changed or when SetTransparencyFlags fixed the flags. A forced image
// keeps mPixelsChanged set.
void MemoryImage::CheckTransparency() {
    if (!mPixelsChanged || mTransparencyForced)
        return;
    if (mPixels) {
        mHasTransparent = false;
        mHasTranslucent = false;
        size_t count = PixelCount(mWidth, mHeight);
        // Stops as soon as both kinds of alpha have been seen.
        for (size_t i = 0; i < count && !(mHasTransparent && mHasTranslucent); ++i) {
            uint32_t a = mPixels[i] >> 24;
            if (a == 0)
                mHasTransparent = true;
            else if (a != 255)
                mHasTranslucent = true;
        }
    } else {
        // With no buffer allocated yet, the image counts as wholly transparent.
        mHasTransparent = true;
        mHasTranslucent = false;
    }
    mPixelsChanged = false;
}

// Alpha runs stay, because they depend only on the pixels and not on the display format.
void MemoryImage::DeleteDisplayData() {
    mDisplayAlphaData.reset();
    mAdditiveRuns.reset();
}

void MemoryImage::Clear() {
    uint32_t* pixels = GetPixels();
    std::fill_n(pixels, PixelCount(mWidth, mHeight), 0u);
    PixelsChanged();
}

// Reallocates even when the size is unchanged. A null source leaves the new buffer zeroed;
// otherwise the caller's buffer must hold width * height words.
void MemoryImage::SetPixels(const uint32_t* pixels, int width, int height) {
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    AllocatePixels();
    if (pixels != nullptr)
        std::copy_n(pixels, PixelCount(mWidth, mHeight), mPixels.get());
    PixelsChanged();
    CheckTransparency();
}

// Gives a zeroed image, so the scan finds it transparent unless it is empty.
void MemoryImage::Create(int width, int height) {
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    AllocatePixels();
    PixelsChanged();
    CheckTransparency();
}

// Makes CheckTransparency leave these values untouched.
void MemoryImage::SetTransparencyFlags(bool hasTransparent, bool hasTranslucent) {
    mHasTransparent = hasTransparent;
    mHasTranslucent = hasTranslucent;
    mTransparencyForced = true;
}

void MemoryImage::SetBlendFromPixels(bool blendFromPixels) { mBlendFromPixels = blendFromPixels; }

// The cache is keyed only on the three masks; the bit depth does not enter it. Each channel is
// premultiplied by a / 256 and then scaled into its mask. Example: red 255 at alpha 255 with mask
// 0xFF gives 254 * 255 / 256 = 253. The 64-bit arithmetic keeps the product with high masks from
// overflowing.
uint32_t* MemoryImage::GetDisplayAlphaData(int, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    const std::array<uint32_t, 3> masks{redMask, greenMask, blueMask};
    if (mDisplayAlphaData && mDisplayDataMasks == masks)
        return mDisplayAlphaData.get();
    DeleteDisplayData();
    mDisplayDataMasks = masks;
    CheckTransparency();
    const uint32_t* pixels = GetPixels();
    size_t count = PixelCount(mWidth, mHeight);
    // At least one word, so an empty image still returns a non-null buffer.
    mDisplayAlphaData = std::make_unique<uint32_t[]>(std::max<size_t>(count, 1));
    for (size_t i = 0; i < count; ++i) {
        uint64_t p = pixels[i];
        uint64_t a = p >> 24;
        uint64_t pr = (p & 0xFF) * a / 256;
        uint64_t pg = ((p >> 8) & 0xFF) * a / 256;
        uint64_t pb = ((p >> 16) & 0xFF) * a / 256;
        mDisplayAlphaData[i] = uint32_t(a << 24 | ((pr * redMask / 256) & redMask) |
                                        ((pg * greenMask / 256) & greenMask) | ((pb * blueMask / 256) & blueMask));
    }
    return mDisplayAlphaData.get();
}

uint8_t* MemoryImage::GetAlphaRuns() {
    if (mAlphaRuns)
        return mAlphaRuns.get();
    const uint32_t* pixels = GetPixels();
    mAlphaRuns = std::make_unique<uint8_t[]>(std::max<size_t>(PixelCount(mWidth, mHeight), 1));
    BuildRuns(mAlphaRuns.get(), mWidth, mHeight, [pixels](size_t i) {
        uint32_t a = pixels[i] >> 24;
        // Class 0 is transparent, 1 is opaque and 2 is translucent.
        return a == 0 ? 0 : (a == 255 ? 1 : 2);
    });
    return mAlphaRuns.get();
}

uint8_t* MemoryImage::GetAdditiveRuns(int bitDepth, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    // Fetching the display data first drops runs that were built for another display format.
    const uint32_t* data = GetDisplayAlphaData(bitDepth, redMask, greenMask, blueMask);
    if (mAdditiveRuns)
        return mAdditiveRuns.get();
    mAdditiveRuns = std::make_unique<uint8_t[]>(std::max<size_t>(PixelCount(mWidth, mHeight), 1));
    // A pixel is in class 1 when any of its colour bits in the display data are set, whatever its
    // alpha.
    BuildRuns(mAdditiveRuns.get(), mWidth, mHeight, [data](size_t i) { return (data[i] & 0xFFFFFF) != 0 ? 1 : 0; });
    return mAdditiveRuns.get();
}

void MemoryImage::FillRect(const Rect& rect, const Color& color, int) {
    Rect r = CutToImage(rect, mWidth, mHeight);
    // The colour's alpha is ignored, so the filled pixels are always opaque.
    uint32_t word = kAlphaMask | uint32_t(color.mBlue & 0xFF) << 16 | uint32_t(color.mGreen & 0xFF) << 8 |
                    uint32_t(color.mRed & 0xFF);
    uint32_t* pixels = GetPixels();
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        std::fill_n(pixels + size_t(y) * size_t(mWidth) + size_t(r.mX), r.mWidth, word);
    PixelsChanged();
}

void MemoryImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
    // A source that is not a MemoryImage, or a mode other than Normal or Additive, draws nothing,
    // yet the image is still marked changed.
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source != nullptr) {
        if (drawMode == DrawMode::Normal)
            NormalBlitPixels(source, x, y, srcRect, color);
        else if (drawMode == DrawMode::Additive)
            AdditiveBlitPixels(source, x, y, srcRect, color);
    }
    PixelsChanged();
}

namespace {

/// The part of a blit that lies inside both images: the source rectangle is cut to the source and the
/// destination position moves along; then both are cut to the destination.
bool CutBlit(int srcWidth, int srcHeight, int destWidth, int destHeight, int& x, int& y, Rect& srcRect) {
    // Example: srcRect (-2,0,10,10) from an 8x8 source at x = 5 onto a 10x10 image. s becomes
    // (0,0,8,8) and x moves to 7; d becomes (7,0,3,8), so srcRect ends as (0,0,3,8) drawn at x =
    // 7.
    Rect s = srcRect.Intersection(Rect(0, 0, srcWidth, srcHeight));
    x += s.mX - srcRect.mX;
    y += s.mY - srcRect.mY;
    Rect d = Rect(x, y, s.mWidth, s.mHeight).Intersection(Rect(0, 0, destWidth, destHeight));
    srcRect = Rect(s.mX + d.mX - x, s.mY + d.mY - y, d.mWidth, d.mHeight);
    x = d.mX;
    y = d.mY;
    return d.mWidth > 0 && d.mHeight > 0;
}

} // namespace

void MemoryImage::NormalBlitPixels(MemoryImage* src, int x, int y, const Rect& srcRectIn, const Color& color) {
    Rect srcRect = srcRectIn;
    if (!CutBlit(src->mWidth, src->mHeight, mWidth, mHeight, x, y, srcRect))
        return;
    const uint32_t* srcPixels = src->GetPixels();
    uint32_t* destPixels = GetPixels();
    // White uses factors of 256, which leave source channels exact. Otherwise each factor is the
    // colour channel premultiplied by the colour alpha: red 255 at alpha 128 gives kr = 128, about
    // half.
    bool white = color == Color::White;
    uint32_t ca = uint32_t(color.mAlpha & 0xFF);
    uint32_t kr = white ? 256 : uint32_t(color.mRed & 0xFF) * ca / 255;
    uint32_t kg = white ? 256 : uint32_t(color.mGreen & 0xFF) * ca / 255;
    uint32_t kb = white ? 256 : uint32_t(color.mBlue & 0xFF) * ca / 255;
    for (int row = 0; row < srcRect.mHeight; ++row) {
        const uint32_t* s = srcPixels + size_t(srcRect.mY + row) * size_t(src->mWidth) + size_t(srcRect.mX);
        uint32_t* d = destPixels + size_t(y + row) * size_t(mWidth) + size_t(x);
        for (int i = 0; i < srcRect.mWidth; ++i) {
            uint32_t a = s[i] >> 24;
            // Scaling by the colour alpha can bring a to zero. Zero pixels are skipped, which also
            // keeps the unused table entry 0 out of reach.
            if (!white)
                a = a * ca / 255;
            if (a != 0)
                d[i] = BlendPixel(s[i], d[i], a, kr, kg, kb);
        }
    }
}

void MemoryImage::AdditiveBlitPixels(MemoryImage* src, int x, int y, const Rect& srcRectIn, const Color& color) {
    Rect srcRect = srcRectIn;
    if (!CutBlit(src->mWidth, src->mHeight, mWidth, mHeight, x, y, srcRect))
        return;
    const uint8_t* clamp = ClampTable();
    const uint32_t* srcPixels = src->GetPixels();
    uint32_t* destPixels = GetPixels();
    bool white = color == Color::White;
    uint32_t ca = uint32_t(color.mAlpha & 0xFF);
    uint32_t k[3] = {uint32_t(color.mRed & 0xFF) * ca / 255, uint32_t(color.mGreen & 0xFF) * ca / 255,
                     uint32_t(color.mBlue & 0xFF) * ca / 255};
    for (int row = 0; row < srcRect.mHeight; ++row) {
        const uint32_t* s = srcPixels + size_t(srcRect.mY + row) * size_t(src->mWidth) + size_t(srcRect.mX);
        uint32_t* d = destPixels + size_t(y + row) * size_t(mWidth) + size_t(x);
        for (int i = 0; i < srcRect.mWidth; ++i) {
            // The destination keeps its alpha; the source alpha takes no part in the sum.
            uint32_t result = d[i] & kAlphaMask;
            for (int c = 0; c < 3; ++c) {
                uint32_t sc = (s[i] >> (8 * c)) & 0xFF;
                uint32_t dc = (d[i] >> (8 * c)) & 0xFF;
                // With a colour, the source byte is scaled by k / 256 first. k is at most 255, so
                // the index stays below 510.
                result |= uint32_t(clamp[white ? sc + dc : dc + sc * k[c] / 256]) << (8 * c);
            }
            d[i] = result;
        }
    }
}

void MemoryImage::StretchBlit(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color, int,
                              bool fastStretch) {
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source != nullptr && source->mWidth > 0 && source->mHeight > 0 && destRect.mWidth > 0 && destRect.mHeight > 0 &&
        srcRect.mWidth > 0 && srcRect.mHeight > 0) {
        if (fastStretch) {
            // A fast stretch with any colour other than white draws nothing.
            if (color == Color::White)
                FastStretch(source, destRect, srcRect);
        } else {
            SmoothStretch(source, destRect, srcRect);
        }
    }
    PixelsChanged();
}

void MemoryImage::FastStretch(MemoryImage* src, const Rect& destRect, const FRect& srcRect) {
    const uint32_t* srcPixels = src->GetPixels();
    uint32_t* destPixels = GetPixels();
    // Each destination step moves stepX source pixels, and the sample is found by truncation. A
    // source width of 4 onto 8 gives 0.5, so i = 3 reads srcRect.mX + 1.5 truncated. The clamp
    // keeps rounding at the edges inside the source.
    double stepX = srcRect.mWidth / destRect.mWidth;
    double stepY = srcRect.mHeight / destRect.mHeight;
    for (int j = 0; j < destRect.mHeight; ++j) {
        int dy = destRect.mY + j;
        if (dy < 0 || dy >= mHeight)
            continue;
        int sy = std::clamp(int(srcRect.mY + j * stepY), 0, src->mHeight - 1);
        for (int i = 0; i < destRect.mWidth; ++i) {
            int dx = destRect.mX + i;
            if (dx < 0 || dx >= mWidth)
                continue;
            int sx = std::clamp(int(srcRect.mX + i * stepX), 0, src->mWidth - 1);
            uint32_t s = srcPixels[size_t(sy) * size_t(src->mWidth) + size_t(sx)];
            uint32_t& d = destPixels[size_t(dy) * size_t(mWidth) + size_t(dx)];
            if ((s >> 24) != 0)
                d = BlendPixel(s, d, s >> 24, 256, 256, 256);
        }
    }
}

namespace {

/// Four channel sums per pixel (red, green, blue, alpha).
struct Accum {
    // Fixed-point sums: the weights are about 257 in the first pass and 256 in the second, so a
    // full-weight byte 200 sums to 200 * 257 * 256, and >> 16 recovers 200.
    int32_t c[4] = {0, 0, 0, 0};
};

/// One resampling pass along a line of `count` source samples into `outCount` + 3 accumulator cells
/// (cell 1 is output 0). base is 257 for the first pass, 256 for the second. sample(i, k) returns the
/// weight k times source sample i (indices relative to the widened area start `first`).
struct PassSetup {
    double srcPos;  // srcRect.x (or y)
    double srcSize; // srcRect.width (or height)
    int first;      // floor(srcPos)
    int count;      // samples in the widened area
    int outCount;   // destination size
};

// When shrinking, source sample i covers output cells [left, right) of width scale. It goes wholly
// to one cell or is split at the boundary r. When enlarging, each output interpolates linearly
// between samples at and at + 1.
template <typename AddWeighted>
void ResamplePass(const PassSetup& p, double base, bool floorFirst, AddWeighted add) {
    // std::floor and int() differ only below zero, where int() truncates toward zero.
    auto weight = [&](double value) { return int(floorFirst ? std::floor(value) : value); };
    if (p.outCount <= p.srcSize) {
        double scale = p.outCount / p.srcSize;
        // The + 1.0 shifts results to start at cell 1, so cells 0 and beyond outCount + 1 absorb
        // spill from the widened area.
        double offset = (p.first - p.srcPos) * scale + 1.0;
        for (int i = 0; i < p.count; ++i) {
            double left = i * scale + offset;
            double right = left + scale;
            int l = int(left);
            int r = int(right);
            if (l == r) {
                // Example: srcSize 4, outCount 2, base 257 gives scale 0.5. Sample 0 spans 1 to
                // 1.5 and puts 128 into cell 1; sample 1 spans 1.5 to 2, giving cell 1 128 and
                // cell 2 0.
                add(l, i, weight(base * scale), i, 0);
            } else {
                add(l, i, weight((r - left) * base), i, 0);
                add(r, i, weight((right - r) * base), i, 0);
            }
        }
    } else {
        // The first and last outputs land on srcPos and srcPos + srcSize - 1. A single output gets
        // step 0 and samples srcPos.
        double step = p.outCount > 1 ? (p.srcSize - 1.0) / (p.outCount - 1) : 0.0;
        int fullWeight = int(base);
        for (int j = 1; j <= p.outCount; ++j) {
            double pos = (j - 1) * step + p.srcPos;
            int at = int(pos);
            int f = weight((1.0 - (pos - at)) * base);
            // The two weights always add up to base. Example: pos 2.25 gives 0.75 * base to sample
            // 2 and the rest to sample 3.
            add(j, at - p.first, f, at + 1 - p.first, fullWeight - f);
        }
    }
}

} // namespace

void MemoryImage::SmoothStretch(MemoryImage* src, const Rect& destRect, const FRect& srcRect) {
    // The widened area starts at the floor of the source origin and covers the fractional edges.
    // mX 1.5 with width 2 gives fx = 1 and a count of ceil(0.5 + 2) = 3.
    int fx = int(std::floor(srcRect.mX));
    int fy = int(std::floor(srcRect.mY));
    PassSetup horizontal{srcRect.mX, srcRect.mWidth, fx, int(std::ceil(srcRect.mX - fx + srcRect.mWidth)),
                         destRect.mWidth};
    PassSetup vertical{srcRect.mY, srcRect.mHeight, fy, int(std::ceil(srcRect.mY - fy + srcRect.mHeight)),
                       destRect.mHeight};
    int accWidth = destRect.mWidth + 3;
    int accHeight = destRect.mHeight + 3;
    const uint32_t* srcPixels = src->GetPixels();
    // Samples outside the source image repeat its edge, so a wide area never reads outside it.
    auto srcPixel = [&](int column, int row) {
        column = std::clamp(column, 0, src->mWidth - 1);
        row = std::clamp(row, 0, src->mHeight - 1);
        return srcPixels[size_t(row) * size_t(src->mWidth) + size_t(column)];
    };

    // The first pass keeps one line of accWidth cells for each source row of the widened area.
    std::vector<Accum> first(size_t(vertical.count) * size_t(accWidth));
    for (int row = 0; row < vertical.count; ++row) {
        Accum* line = &first[size_t(row) * size_t(accWidth)];
        ResamplePass(horizontal, 257.0, false, [&](int cell, int i0, int w0, int i1, int w1) {
            // Cells that fall outside the accumulator line are dropped.
            if (cell < 0 || cell >= accWidth)
                return;
            uint32_t p0 = srcPixel(fx + i0, fy + row);
            // A zero second weight skips the second read entirely.
            uint32_t p1 = w1 != 0 ? srcPixel(fx + i1, fy + row) : 0;
            for (int c = 0; c < 4; ++c)
                line[cell].c[c] += int32_t((p0 >> (8 * c)) & 0xFF) * w0 + int32_t((p1 >> (8 * c)) & 0xFF) * w1;
        });
    }

    std::vector<Accum> second(size_t(accWidth) * size_t(accHeight));
    // A row index past the widened area reads its nearest edge row.
    auto firstRow = [&](int r) { return &first[size_t(std::clamp(r, 0, vertical.count - 1)) * size_t(accWidth)]; };
    ResamplePass(vertical, 256.0, true, [&](int cell, int r0, int w0, int r1, int w1) {
        if (cell < 0 || cell >= accHeight)
            return;
        Accum* out = &second[size_t(cell) * size_t(accWidth)];
        const Accum* in0 = firstRow(r0);
        const Accum* in1 = firstRow(r1);
        for (int column = 0; column < accWidth; ++column)
            for (int c = 0; c < 4; ++c)
                out[column].c[c] += in0[column].c[c] * w0 + (w1 != 0 ? in1[column].c[c] * w1 : 0);
    });

    uint32_t* destPixels = GetPixels();
    for (int j = 0; j < destRect.mHeight; ++j) {
        int dy = destRect.mY + j;
        if (dy < 0 || dy >= mHeight)
            continue;
        // Cell 1 holds output 0, so row j and column i are read at j + 1 and i + 1.
        const Accum* line = &second[size_t(j + 1) * size_t(accWidth)];
        for (int i = 0; i < destRect.mWidth; ++i) {
            int dx = destRect.mX + i;
            if (dx < 0 || dx >= mWidth)
                continue;
            const Accum& acc = line[i + 1];
            // The >> 16 divides by 65536 rather than by 257 * 256, so a full-weight byte can come
            // out one high; the min caps it at 255.
            uint32_t a = std::min(uint32_t(acc.c[3]) >> 16, 255u);
            if (a == 0)
                continue;
            uint32_t& d = destPixels[size_t(dy) * size_t(mWidth) + size_t(dx)];
            uint32_t da = d >> 24;
            // a is at least 1, so a + da is never zero. Example: a = 128, da = 128 gives w = 127
            // and v = 129, with output alpha 128 + 127 * 128 / 255 = 191.
            uint32_t w = a * 255 / (a + da);
            uint32_t v = 256 - w;
            uint32_t result = (da + (255 - da) * a / 255) << 24;
            for (int c = 0; c < 3; ++c) {
                uint32_t dc = (d >> (8 * c)) & 0xFF;
                uint32_t sc = std::min(uint32_t(acc.c[c]) >> 16, 255u);
                // The min caps rounding overshoot at 255, so it cannot spill into the next
                // channel.
                result |= std::min(dc * v / 256 + sc * w / 256, 255u) << (8 * c);
            }
            d = result;
        }
    }
}

} // namespace Lumo
