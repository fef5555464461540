// SPDX-License-Identifier: MIT
// The drawing paths of DDImage on its surface: fills, blits, lines and the rotated blit, all in the
// display's channel-mask arithmetic.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/BlendKernels.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"

namespace Lumo {

namespace {

/// The display's channels as the blitters use them.
struct Channels {
    // The three channel masks, indexed 0, 1 and 2 for red, green and blue; every blitter loops k
    // over these three.
    uint32_t m[3];
    // Each mask shifted down by one bit; the blenders add it as the rounding term before every >>
    // 8.
    uint32_t half[3];
    // Position of each channel's lowest bit, used to move a field down to the bottom of the word
    // and back up for the add tables.
    int shift[3];
    // Width of each channel field in bits; an 8-bit colour keeps its top bits[k] bits when it is
    // turned into a field.
    int bits[3];
    // Saturating add tables owned by the display; index dc + sc gives min(dc + sc, max), so a
    // 5-bit channel's table has 63 entries.
    const int* add[3];
    // Display bits per pixel, 16 or 32 (Init rejects any other depth); it picks uint16_t or
    // uint32_t pixels in every path below.
    int depth;

    // Copies the display's layout once per operation, so the loops read plain arrays instead of
    // the DDInterface members.
    explicit Channels(const DDInterface& dd)
        : m{dd.mRedMask, dd.mGreenMask, dd.mBlueMask}, half{dd.mRedMask >> 1, dd.mGreenMask >> 1, dd.mBlueMask >> 1},
          shift{dd.mRedShift, dd.mGreenShift, dd.mBlueShift}, bits{dd.mRedBits, dd.mGreenBits, dd.mBlueBits},
          add{dd.mRedAddTable.get(), dd.mGreenAddTable.get(), dd.mBlueAddTable.get()}, depth(dd.mRGBBits) {}

    uint32_t ColorMask() const { return m[0] | m[1] | m[2]; }
};

/// Locks a surface for the length of one drawing operation.
class SurfaceLock {
public:
    // A null surface, or a Lock that returns null, leaves mBits null; Ok then reports false and
    // the destructor does not unlock.
    explicit SurfaceLock(Surface* surface) : mSurface(surface), mBits(surface != nullptr ? surface->Lock() : nullptr) {}
    ~SurfaceLock() {
        if (mBits != nullptr)
            mSurface->Unlock();
    }
    // Not copyable, so exactly one destructor calls Unlock.
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    // Row offsets are in Pixel units, so GetPitch is used as a count of pixels per row, not of
    // bytes.
    template <typename Pixel>
    Pixel* Row(int y) const {
        return static_cast<Pixel*>(mBits) + size_t(y) * size_t(mSurface->GetPitch());
    }
    bool Ok() const { return mBits != nullptr; }

private:
    Surface* mSurface;
    void* mBits;
};

/// Source-over of one colour channel term: ((d and m) * v + half) >> 8 and m.
inline uint32_t KeepDest(uint64_t d, uint32_t m, uint32_t half, uint32_t v) {
    return uint32_t((((d & m) * v + half) >> 8) & m);
}

/// Cuts a blit to the source image and the destination surface (a stray request never leaves them).
bool CutBlit(int srcWidth, int srcHeight, int destWidth, int destHeight, int& x, int& y, Rect& srcRect) {
    // First cut to the source: any part of srcRect outside the image moves x and y by the same
    // amount, so the kept pixels stay where they would have landed.
    Rect s = srcRect.Intersection(Rect(0, 0, srcWidth, srcHeight));
    x += s.mX - srcRect.mX;
    y += s.mY - srcRect.mY;
    // Then cut to the destination, and shift the source origin by however far the destination
    // rectangle moved.
    Rect d = Rect(x, y, s.mWidth, s.mHeight).Intersection(Rect(0, 0, destWidth, destHeight));
    srcRect = Rect(s.mX + d.mX - x, s.mY + d.mY - y, d.mWidth, d.mHeight);
    x = d.mX;
    y = d.mY;
    return d.mWidth > 0 && d.mHeight > 0;
}

template <typename Pixel>
void FillNormal(const SurfaceLock& lock, const Rect& r, const Color& color, const Channels& ch) {
    uint32_t c[3] = {uint32_t(color.mRed & 0xFF), uint32_t(color.mGreen & 0xFF), uint32_t(color.mBlue & 0xFF)};
    uint32_t alpha = uint32_t(color.mAlpha & 0xFF);
    // An opaque fill computes one display value and stores it with fill_n, without reading the
    // destination.
    if (alpha == 255) {
        uint32_t value = 0;
        for (int k = 0; k < 3; ++k)
            value |= uint32_t((uint64_t(c[k]) * ch.m[k] + ch.half[k]) >> 8) & ch.m[k];
        for (int y = r.mY; y < r.mY + r.mHeight; ++y)
            std::fill_n(lock.Row<Pixel>(y) + r.mX, r.mWidth, Pixel(value));
        return;
    }
    uint32_t v = 256 - alpha;
    uint32_t source = 0;
    for (int k = 0; k < 3; ++k)
        source |= uint32_t(((uint64_t((c[k] * alpha + 128) >> 8)) * ch.m[k] + ch.half[k]) >> 8) & ch.m[k];
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        Pixel* p = lock.Row<Pixel>(y) + r.mX;
        for (int i = 0; i < r.mWidth; ++i) {
            uint32_t d = p[i];
            uint32_t out = source;
            // Each term is already masked to its own channel, so the three terms and the source
            // can be combined with + instead of |.
            for (int k = 0; k < 3; ++k)
                out += KeepDest(d, ch.m[k], ch.half[k], v);
            p[i] = Pixel(out);
        }
    }
}

/// Saturating add of one display value's channels (each shifted down to its own bits).
inline uint32_t AddChannels(uint32_t d, uint32_t s, const Channels& ch) {
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        uint32_t dc = (d & ch.m[k]) >> ch.shift[k];
        uint32_t sc = (s & ch.m[k]) >> ch.shift[k];
        out |= uint32_t(ch.add[k][dc + sc]) << ch.shift[k];
    }
    return out;
}

template <typename Pixel>
void FillAdditive(const SurfaceLock& lock, const Rect& r, const Color& color, const Channels& ch) {
    uint32_t c[3] = {uint32_t(color.mRed & 0xFF), uint32_t(color.mGreen & 0xFF), uint32_t(color.mBlue & 0xFF)};
    uint32_t source = 0;
    for (int k = 0; k < 3; ++k)
        source |= (c[k] >> (8 - ch.bits[k])) << ch.shift[k];
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        Pixel* p = lock.Row<Pixel>(y) + r.mX;
        for (int i = 0; i < r.mWidth; ++i)
            p[i] = Pixel(AddChannels(p[i], source, ch));
    }
}

/// Blends straight from the source's pixel words (images that asked for it).
template <typename Pixel>
void BlitFromPixels(const SurfaceLock& lock, const uint32_t* pixels, int pitch, int x, int y, const Rect& s,
                    const Channels& ch) {
    for (int j = 0; j < s.mHeight; ++j) {
        const uint32_t* in = pixels + size_t(s.mY + j) * size_t(pitch) + size_t(s.mX);
        Pixel* out = lock.Row<Pixel>(y + j) + x;
        for (int i = 0; i < s.mWidth; ++i) {
            uint64_t a = in[i] >> 24;
            // Fully transparent source pixels leave the destination untouched.
            if (a == 0)
                continue;
            uint64_t v = 256 - a;
            uint64_t d = out[i];
            uint32_t result = 0;
            for (int k = 0; k < 3; ++k) {
                uint64_t c = (in[i] >> (8 * k)) & 0xFF;
                // At depth 32 the channel is weighted by alpha before it meets the mask; at 16 the
                // full product is formed first and then shifted.
                uint64_t scaled = ch.depth == 32 ? ((c * a) >> 8) * ch.m[k] : (c * a * ch.m[k]) >> 8;
                result |= uint32_t(((scaled + ch.half[k] + (d & ch.m[k]) * v) >> 8) & ch.m[k]);
            }
            out[i] = Pixel(result);
        }
    }
}

/// Copies display data: every pixel, or only the visible ones.
template <typename Pixel>
void CopyDisplayData(const SurfaceLock& lock, const uint32_t* data, int pitch, int x, int y, const Rect& s,
                     bool skipTransparent) {
    for (int j = 0; j < s.mHeight; ++j) {
        const uint32_t* in = data + size_t(s.mY + j) * size_t(pitch) + size_t(s.mX);
        Pixel* out = lock.Row<Pixel>(y + j) + x;
        for (int i = 0; i < s.mWidth; ++i)
            if (!skipTransparent || (in[i] >> 24) != 0)
                out[i] = Pixel(in[i]);
    }
}

/// Run-by-run source-over from the display data and the alpha runs, white.
template <typename Pixel>
void BlendRunsWhite(const SurfaceLock& lock, const uint32_t* data, const uint8_t* runs, int pitch, int x, int y,
                    const Rect& s, const Channels& ch) {
    for (int j = 0; j < s.mHeight; ++j) {
        size_t rowStart = size_t(s.mY + j) * size_t(pitch) + size_t(s.mX);
        const uint32_t* in = data + rowStart;
        const uint8_t* run = runs + rowStart;
        Pixel* out = lock.Row<Pixel>(y + j) + x;
        int i = 0;
        while (i < s.mWidth) {
            // A run is clipped to what is left of the cut row, since it may reach past the right
            // edge of the source rectangle.
            int length = std::min<int>(run[i], s.mWidth - i);
            uint32_t a = in[i] >> 24;
            if (a == 255) {
                for (int k = 0; k < length; ++k)
                    out[i + k] = Pixel(in[i + k]);
            } else if (a != 0) {
                for (int k = 0; k < length; ++k) {
                    uint32_t p = in[i + k];
                    uint32_t v = 256 - (p >> 24);
                    uint32_t d = out[i + k];
                    // The source value goes in unscaled, so the result is source-over only if the
                    // display data's colour already carries its alpha's weight.
                    uint32_t result = p;
                    for (int c = 0; c < 3; ++c)
                        result += KeepDest(d, ch.m[c], ch.half[c], v);
                    out[i + k] = Pixel(result);
                }
            }
            i += length;
        }
    }
}

/// The same for 32-bit surfaces with the standard masks: long transparent runs are skipped and very long opaque
/// runs copied; everything between (the rim and body of a sprite) goes to the SIMD row kernel in one call,
/// which treats alpha 0 and 255 exactly as the runs would. Copying short opaque runs by themselves costs more
/// than letting the kernel pass them through.
void BlendRunsWhite32(const SurfaceLock& lock, const uint32_t* data, const uint8_t* runs, int pitch, int x, int y,
                      const Rect& s) {
    // For example, in a 200-wide row with 20 clear, 30 mixed, 100 opaque and then 50 clear pixels:
    // the first 20 are skipped, 20..49 are blended in one call, 50..149 are copied with memcpy,
    // and the last 50 are skipped.
    constexpr int kLongClearRun = 16;
    constexpr int kLongOpaqueRun = 64;
    // In narrow rows (sprites) only the leading transparent run is worth skipping; the rest is one kernel call.
    constexpr int kNarrowRow = 64;
    // The row kernel is fetched once per blit, not once per row.
    const BlendKernels::RowFunction blendRow = BlendKernels::Get().mBlendRow32;
    for (int j = 0; j < s.mHeight; ++j) {
        size_t rowStart = size_t(s.mY + j) * size_t(pitch) + size_t(s.mX);
        const uint32_t* in = data + rowStart;
        const uint8_t* run = runs + rowStart;
        uint32_t* out = lock.Row<uint32_t>(y + j) + x;
        if (s.mWidth <= kNarrowRow) {
            // Only a clear first pixel starts a skippable run; otherwise the whole narrow row goes
            // to the kernel.
            int start = (in[0] >> 24) == 0 ? std::min<int>(run[0], s.mWidth) : 0;
            if (start < s.mWidth)
                blendRow(out + start, in + start, s.mWidth - start);
            continue;
        }
        // pending marks the start of a stretch not yet blended, and is -1 while there is none.
        int pending = -1;
        int i = 0;
        while (i < s.mWidth) {
            int length = std::min<int>(run[i], s.mWidth - i);
            uint32_t a = in[i] >> 24;
            // A long run ends the pending stretch. Long clear runs are left untouched and long
            // opaque runs are copied.
            if ((a == 0 && length >= kLongClearRun) || (a == 255 && length >= kLongOpaqueRun)) {
                if (pending >= 0) {
                    blendRow(out + pending, in + pending, i - pending);
                    pending = -1;
                }
                if (a == 255)
                    std::memcpy(out + i, in + i, size_t(length) * 4);
            } else if (pending < 0) {
                pending = i;
            }
            i += length;
        }
        // Flushes a stretch that reaches the end of the row.
        if (pending >= 0)
            blendRow(out + pending, in + pending, s.mWidth - pending);
    }
}

/// Run-by-run source-over from the display data and the alpha runs, scaled by a colour.
template <typename Pixel>
void BlendRunsColor(const SurfaceLock& lock, const uint32_t* data, const uint8_t* runs, int pitch, int x, int y,
                    const Rect& s, const Color& color, const Channels& ch) {
    // kc holds the colour's channels weighted by its alpha. With alpha 128 and red 255, kc[0] =
    // 255 * 128 / 255 = 128.
    uint64_t ca = uint64_t(color.mAlpha & 0xFF);
    uint64_t kc[3] = {uint64_t(color.mRed & 0xFF) * ca / 255, uint64_t(color.mGreen & 0xFF) * ca / 255,
                      uint64_t(color.mBlue & 0xFF) * ca / 255};
    for (int j = 0; j < s.mHeight; ++j) {
        size_t rowStart = size_t(s.mY + j) * size_t(pitch) + size_t(s.mX);
        const uint32_t* in = data + rowStart;
        const uint8_t* run = runs + rowStart;
        Pixel* out = lock.Row<Pixel>(y + j) + x;
        int i = 0;
        while (i < s.mWidth) {
            int length = std::min<int>(run[i], s.mWidth - i);
            uint64_t a = in[i] >> 24;
            if (a == 0) {
                i += length;
                continue;
            }
            for (int k = 0; k < length; ++k) {
                uint64_t p = in[i + k];
                uint64_t d = out[i + k];
                uint32_t result = 0;
                // A source and colour that are both fully opaque skip the destination term
                // altogether.
                if (a == 255 && ca == 255) {
                    for (int c = 0; c < 3; ++c)
                        result |= uint32_t((((p & ch.m[c]) * kc[c] + ch.half[c]) >> 8) & ch.m[c]);
                } else {
                    // The pixel's alpha is scaled by the colour's alpha. For example, alpha 255
                    // under colour alpha 128 gives v = 256 - 128 = 128, so half of the destination
                    // is kept.
                    uint64_t v = 256 - ((p >> 24) * ca / 255);
                    for (int c = 0; c < 3; ++c)
                        result |= uint32_t((((p & ch.m[c]) * kc[c] + ch.half[c] + (d & ch.m[c]) * v) >> 8) & ch.m[c]);
                }
                out[i + k] = Pixel(result);
            }
            i += length;
        }
    }
}

template <typename Pixel>
void AddRuns(const SurfaceLock& lock, const uint32_t* data, const uint8_t* runs, int pitch, int x, int y, const Rect& s,
             const Color& color, const Channels& ch) {
    // White needs no scaling, and only white can take the SIMD saturating-add kernel.
    bool white = color == Color::White;
    uint32_t ca = uint32_t(color.mAlpha & 0xFF);
    uint32_t kc[3] = {uint32_t(color.mRed & 0xFF) * ca / 255, uint32_t(color.mGreen & 0xFF) * ca / 255,
                      uint32_t(color.mBlue & 0xFF) * ca / 255};
    bool fast = white && sizeof(Pixel) == 4 && BlendKernels::IsStandard32(ch.m[0], ch.m[1], ch.m[2]);
    const BlendKernels::RowFunction addRow = BlendKernels::Get().mAddSaturate32;
    for (int j = 0; j < s.mHeight; ++j) {
        size_t rowStart = size_t(s.mY + j) * size_t(pitch) + size_t(s.mX);
        const uint32_t* in = data + rowStart;
        const uint8_t* run = runs + rowStart;
        Pixel* out = lock.Row<Pixel>(y + j) + x;
        int i = 0;
        while (i < s.mWidth) {
            int length = std::min<int>(run[i], s.mWidth - i);
            // A run is skipped when its first pixel has no colour, since adding zero changes
            // nothing; the alpha byte is ignored here.
            if ((in[i] & 0xFFFFFF) == 0) {
                i += length;
                continue;
            }
            if (fast) {
                // The kernel adds a whole run of 32-bit values at once, saturating each channel.
                addRow(reinterpret_cast<uint32_t*>(out + i), in + i, length);
                i += length;
                continue;
            }
            for (int k = 0; k < length; ++k) {
                uint32_t p = in[i + k];
                if (!white) {
                    uint32_t scaled = 0;
                    for (int c = 0; c < 3; ++c) {
                        uint32_t sc = (p & ch.m[c]) >> ch.shift[c];
                        // Each field is scaled by kc/256. A 5-bit field of 31 under a kc of 128
                        // becomes 31 * 128 / 256 = 15 before the saturating add.
                        scaled |= (sc * kc[c] / 256) << ch.shift[c];
                    }
                    p = scaled;
                }
                out[i + k] = Pixel(AddChannels(out[i + k], p, ch));
            }
            i += length;
        }
    }
}

/// Source-over of one filtered sample (channels and alpha 0..255) onto a display value.
inline uint32_t BlendSample(uint32_t d, const uint32_t c[3], uint32_t alpha, const Channels& ch) {
    uint32_t out = 0;
    // An opaque sample is just converted to the display layout; d is not read.
    if (alpha == 255) {
        for (int k = 0; k < 3; ++k)
            out |= uint32_t((uint64_t(c[k]) * ch.m[k] + ch.half[k]) >> 8) & ch.m[k];
        return out;
    }
    uint32_t v = 256 - alpha;
    for (int k = 0; k < 3; ++k) {
        out += uint32_t(((uint64_t((c[k] * alpha + 128) >> 8)) * ch.m[k] + ch.half[k]) >> 8) & ch.m[k];
        out += KeepDest(d, ch.m[k], ch.half[k], v);
    }
    return out;
}

template <typename Pixel>
void Line(const SurfaceLock& lock, int width, int height, int x0, int y0, int x1, int y1, bool additive,
          const Color& color, uint32_t native, const Channels& ch) {
    // The additive source field is computed before the loop so each plotted pixel only does the
    // table add.
    uint32_t c[3] = {uint32_t(color.mRed & 0xFF), uint32_t(color.mGreen & 0xFF), uint32_t(color.mBlue & 0xFF)};
    uint32_t alpha = uint32_t(color.mAlpha & 0xFF);
    uint32_t addSource = 0;
    for (int k = 0; k < 3; ++k)
        addSource |= (c[k] >> (8 - ch.bits[k])) << ch.shift[k];
    // This is Bresenham's walk. error tracks dx - dy scaled by the steps taken; comparing 2 *
    // error against -dy and dx decides whether x, y or both advance. For example, (0,0) to (3,1)
    // plots (0,0), (1,0), (2,1) and (3,1).
    int dx = std::abs(x1 - x0);
    int dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    int error = dx - dy;
    for (;;) {
        // Each point is clipped by itself, so a line with endpoints off the surface still draws
        // its visible part. The walk still runs through every point, in or out of the surface.
        if (x0 >= 0 && y0 >= 0 && x0 < width && y0 < height) {
            Pixel& p = lock.Row<Pixel>(y0)[x0];
            if (additive)
                p = Pixel(AddChannels(p, addSource, ch));
            else
                p = Pixel(alpha == 255 ? native : BlendSample(p, c, alpha, ch));
        }
        // The end point is plotted before this test, so a zero-length line draws one pixel.
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * error;
        if (e2 > -dy) {
            error -= dy;
            x0 += sx;
        }
        if (e2 < dx) {
            error += dx;
            y0 += sy;
        }
    }
}

/// Cuts a fill to the surface, locks it and hands the rectangle to fill.
template <typename Fill>
void FillLockedSurface(Surface* surface, const DDInterface* dd, const Rect& rect, Fill fill) {
    // Without a surface or a display there is no layout to draw in, so the fill does nothing.
    if (surface == nullptr || dd == nullptr)
        return;
    Rect r = rect.Intersection(Rect(0, 0, surface->GetWidth(), surface->GetHeight()));
    SurfaceLock lock(surface);
    // The lock is taken even for an empty cut; returning here still releases it through the
    // destructor.
    if (!lock.Ok() || r.mWidth <= 0 || r.mHeight <= 0)
        return;
    // The channel layout is built only after the surface is locked and the rectangle is known to
    // be non-empty.
    fill(lock, r, Channels(*dd));
}

} // namespace

// Source-over fill on this image's surface, which is made on first use by GetSurface.
void DDImage::NormalFillRect(const Rect& rect, const Color& color) {
    FillLockedSurface(GetSurface(), mDDInterface, rect,
                      [&](const SurfaceLock& lock, const Rect& r, const Channels& ch) {
                          if (ch.depth == 16)
                              FillNormal<uint16_t>(lock, r, color, ch);
                          else
                              FillNormal<uint32_t>(lock, r, color, ch);
                      });
}

// Saturating add of the colour's channels, ignoring its alpha.
void DDImage::AdditiveFillRect(const Rect& rect, const Color& color) {
    FillLockedSurface(GetSurface(), mDDInterface, rect,
                      [&](const SurfaceLock& lock, const Rect& r, const Channels& ch) {
                          if (ch.depth == 16)
                              FillAdditive<uint16_t>(lock, r, color, ch);
                          else
                              FillAdditive<uint32_t>(lock, r, color, ch);
                      });
}

// Non-MemoryImage sources and images without a surface are ignored. The path taken depends on the
// source's flags and on whether the colour is white.
void DDImage::NormalBlit(Image* src, int x, int y, const Rect& srcRectIn, const Color& color) {
    auto* source = dynamic_cast<MemoryImage*>(src);
    Surface* surface = GetSurface();
    if (source == nullptr || surface == nullptr)
        return;
    // Refreshes mHasTranslucent and mHasTransparent, which choose the path below.
    source->CheckTransparency();
    Rect s = srcRectIn;
    if (!CutBlit(source->mWidth, source->mHeight, surface->GetWidth(), surface->GetHeight(), x, y, s))
        return;
    Channels ch(*mDDInterface);
    bool white = color == Color::White;
    bool wide = ch.depth == 32;
    // GetPixels runs before this surface is locked; for a source that has no memory pixels but has
    // a surface, it reads that surface back first.
    if (source->mBlendFromPixels && white) {
        const uint32_t* pixels = source->GetPixels();
        SurfaceLock lock(surface);
        if (!lock.Ok())
            return;
        if (wide)
            BlitFromPixels<uint32_t>(lock, pixels, source->mWidth, x, y, s, ch);
        else
            BlitFromPixels<uint16_t>(lock, pixels, source->mWidth, x, y, s, ch);
        return;
    }
    // Sources with no translucent pixels are copied, not blended.
    if (!source->mHasTranslucent && white) {
        auto* ddSource = dynamic_cast<DDImage*>(source);
        // Two different surfaces are blitted directly, with the colour key when the source has
        // transparent pixels. A source that is this image itself falls through to the copy from
        // its display data.
        if (ddSource != nullptr && ddSource->GetSurface() != nullptr && ddSource->GetSurface() != surface) {
            surface->Blt(Rect(x, y, s.mWidth, s.mHeight), ddSource->GetSurface(), s, ddSource->mHasTransparent);
            return;
        }
        const uint32_t* data = source->GetDisplayAlphaData(ch.depth, ch.m[0], ch.m[1], ch.m[2]);
        SurfaceLock lock(surface);
        if (!lock.Ok())
            return;
        if (wide)
            CopyDisplayData<uint32_t>(lock, data, source->mWidth, x, y, s, source->mHasTransparent);
        else
            CopyDisplayData<uint16_t>(lock, data, source->mWidth, x, y, s, source->mHasTransparent);
        return;
    }
    // Translucent or tinted sources blend run by run from the display-format data and its alpha
    // runs.
    const uint32_t* data = source->GetDisplayAlphaData(ch.depth, ch.m[0], ch.m[1], ch.m[2]);
    const uint8_t* runs = source->GetAlphaRuns();
    SurfaceLock lock(surface);
    if (!lock.Ok())
        return;
    if (white) {
        // Only 32-bit surfaces with the standard masks may use the SIMD row kernel; every other
        // layout uses the generic per-pixel blend.
        if (wide && BlendKernels::IsStandard32(ch.m[0], ch.m[1], ch.m[2]))
            BlendRunsWhite32(lock, data, runs, source->mWidth, x, y, s);
        else if (wide)
            BlendRunsWhite<uint32_t>(lock, data, runs, source->mWidth, x, y, s, ch);
        else
            BlendRunsWhite<uint16_t>(lock, data, runs, source->mWidth, x, y, s, ch);
    } else {
        if (wide)
            BlendRunsColor<uint32_t>(lock, data, runs, source->mWidth, x, y, s, color, ch);
        else
            BlendRunsColor<uint16_t>(lock, data, runs, source->mWidth, x, y, s, color, ch);
    }
}

void DDImage::AdditiveBlit(Image* src, int x, int y, const Rect& srcRectIn, const Color& color) {
    auto* source = dynamic_cast<MemoryImage*>(src);
    Surface* surface = GetSurface();
    if (source == nullptr || surface == nullptr)
        return;
    Rect s = srcRectIn;
    if (!CutBlit(source->mWidth, source->mHeight, surface->GetWidth(), surface->GetHeight(), x, y, s))
        return;
    Channels ch(*mDDInterface);
    const uint32_t* data = source->GetDisplayAlphaData(ch.depth, ch.m[0], ch.m[1], ch.m[2]);
    // Additive runs come from their own table, fetched for the display's layout, so the skipping
    // in AddRuns uses them and not the alpha runs.
    const uint8_t* runs = source->GetAdditiveRuns(ch.depth, ch.m[0], ch.m[1], ch.m[2]);
    SurfaceLock lock(surface);
    if (!lock.Ok())
        return;
    if (ch.depth == 32)
        AddRuns<uint32_t>(lock, data, runs, source->mWidth, x, y, s, color, ch);
    else
        AddRuns<uint16_t>(lock, data, runs, source->mWidth, x, y, s, color, ch);
}

// Coordinates are truncated toward zero by the int casts; there is no anti-aliasing.
void DDImage::NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color) {
    Surface* surface = GetSurface();
    SurfaceLock lock(surface);
    if (!lock.Ok())
        return;
    Channels ch(*mDDInterface);
    // The colour is converted to the display format once, and Line stores it as is when the colour
    // is opaque.
    uint32_t native = mDDInterface->ColorToNative(color.ToInt());
    if (ch.depth == 32)
        Line<uint32_t>(lock, surface->GetWidth(), surface->GetHeight(), int(startX), int(startY), int(endX), int(endY),
                       false, color, native, ch);
    else
        Line<uint16_t>(lock, surface->GetWidth(), surface->GetHeight(), int(startX), int(startY), int(endX), int(endY),
                       false, color, native, ch);
}

// Passes 0 as the native value, since the additive branch of Line never reads it.
void DDImage::AdditiveDrawLine(double startX, double startY, double endX, double endY, const Color& color) {
    Surface* surface = GetSurface();
    SurfaceLock lock(surface);
    if (!lock.Ok())
        return;
    Channels ch(*mDDInterface);
    if (ch.depth == 32)
        Line<uint32_t>(lock, surface->GetWidth(), surface->GetHeight(), int(startX), int(startY), int(endX), int(endY),
                       true, color, 0, ch);
    else
        Line<uint16_t>(lock, surface->GetWidth(), surface->GetHeight(), int(startX), int(startY), int(endX), int(endY),
                       true, color, 0, ch);
}

// Draws the source turned by angle about (centerX, centerY), given in source coordinates. Each
// destination pixel is sampled bilinearly from the source.
void DDImage::BlitRotated(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode, double angle,
                          int centerX, int centerY) {
    auto* source = dynamic_cast<MemoryImage*>(src);
    // Bilinear sampling needs a right and a lower neighbour, so sources narrower or shorter than 2
    // pixels, and images that do not draw on their surface, use the software path.
    if (source == nullptr || source->mWidth < 2 || source->mHeight < 2 || !DrawsOnSurface()) {
        MemoryImage::BlitRotated(src, x, y, srcRect, color, drawMode, angle, centerX, centerY);
        return;
    }
    Surface* surface = mSurface.get();
    Rect bounds(0, 0, surface->GetWidth(), surface->GetHeight());
    // The drawn area is srcRect's size placed at (x, y) and cut to the surface; rotated pixels
    // that fall outside it are not drawn.
    Rect dest = Rect(x, y, srcRect.mWidth, srcRect.mHeight).Intersection(bounds);
    const uint32_t* pixels = source->GetPixels();
    SurfaceLock lock(surface);
    if (!lock.Ok() || dest.mWidth <= 0 || dest.mHeight <= 0)
        return;
    Channels ch(*mDDInterface);
    bool white = color == Color::White;
    uint32_t ca = uint32_t(color.mAlpha & 0xFF);
    uint32_t kc[3] = {uint32_t(color.mRed & 0xFF), uint32_t(color.mGreen & 0xFF), uint32_t(color.mBlue & 0xFF)};
    // Destination pixel centres map back into the source by the inverse rotation, in 16.16 fixed point.
    const int64_t cosF = int64_t(std::llround(std::cos(angle) * 65536.0));
    const int64_t sinF = int64_t(std::llround(std::sin(angle) * 65536.0));
    const int64_t limitX = int64_t(source->mWidth - 1) << 16;
    const int64_t limitY = int64_t(source->mHeight - 1) << 16;
    for (int j = 0; j < dest.mHeight; ++j) {
        // The row's centre and the first column's centre, relative to the rotation centre, in
        // 16.16.
        int64_t py = int64_t(srcRect.mY + (dest.mY - y) + j - centerY) * 65536 + 32768;
        int64_t px0 = int64_t(srcRect.mX + (dest.mX - x) - centerX) * 65536 + 32768;
        // The inverse rotation takes the destination centre back into source space; subtracting
        // half a pixel makes the integer part the top-left sample of the 2 by 2 block.
        int64_t sx = ((px0 * cosF + py * sinF) >> 16) + (int64_t(centerX) << 16) - 32768;
        int64_t sy = ((py * cosF - px0 * sinF) >> 16) + (int64_t(centerY) << 16) - 32768;
        // Stepping one pixel right adds cos to sx and subtracts sin from sy, so each row needs
        // only one full transform.
        for (int i = 0; i < dest.mWidth; ++i, sx += cosF, sy -= sinF) {
            // The sample and its right and lower neighbours must lie inside the source.
            if (sx < 0 || sy < 0 || sx >= limitX || sy >= limitY)
                continue;
            int ix = int(sx >> 16);
            int iy = int(sy >> 16);
            uint32_t fx = uint32_t(sx & 0xFFFF);
            uint32_t fy = uint32_t(sy & 0xFFFF);
            const uint32_t* p = pixels + size_t(iy) * size_t(source->mWidth) + size_t(ix);
            const uint32_t* q = p + source->mWidth;
            // These are the four bilinear weights in 16.16 and add up to about 65536. At fx = fy =
            // 0x8000 each weight is 16384, a quarter.
            uint64_t w00 = (uint64_t(65536 - fx) * (65536 - fy)) >> 16;
            uint64_t w10 = (uint64_t(fx) * (65536 - fy)) >> 16;
            uint64_t w01 = (uint64_t(65536 - fx) * fy) >> 16;
            uint64_t w11 = (uint64_t(fx) * fy) >> 16;
            uint32_t sample[4];
            // Byte k of each source word fills sample[k]; byte 3 is the alpha. The sum is capped
            // at 255 against rounding drift.
            for (int k = 0; k < 4; ++k) {
                int shift = 8 * k;
                uint64_t sum = ((p[0] >> shift) & 0xFF) * w00 + ((p[1] >> shift) & 0xFF) * w10 +
                               ((q[0] >> shift) & 0xFF) * w01 + ((q[1] >> shift) & 0xFF) * w11;
                sample[k] = uint32_t(std::min<uint64_t>(sum >> 16, 255));
            }
            // A tinted draw scales the alpha by the colour's alpha and the channels by its
            // channels; samples that end up clear are skipped.
            uint32_t alpha = white ? sample[3] : sample[3] * ca / 255;
            if (alpha == 0)
                continue;
            if (!white)
                for (int k = 0; k < 3; ++k)
                    sample[k] = sample[k] * kc[k] / 255;
            int ox = dest.mX + i;
            if (ch.depth == 32) {
                uint32_t& d = lock.Row<uint32_t>(dest.mY + j)[ox];
                // The additive mode blends the sample against 0, which leaves only its
                // alpha-weighted source term, and then adds that term with saturation.
                d = drawMode == DrawMode::Additive ? AddChannels(d, BlendSample(0, sample, alpha, ch), ch)
                                                   : BlendSample(d, sample, alpha, ch);
            } else {
                uint16_t& d = lock.Row<uint16_t>(dest.mY + j)[ox];
                d = uint16_t(drawMode == DrawMode::Additive ? AddChannels(d, BlendSample(0, sample, alpha, ch), ch)
                                                            : BlendSample(d, sample, alpha, ch));
            }
        }
    }
    // Reached only after the surface was drawn on; the early returns above leave the memory pixels
    // in place.
    DropMemoryPixels();
}

} // namespace Lumo
