// SPDX-License-Identifier: MIT
// One board frame composed by our blitters and by pixman, and one 640x480 GIF decoded by our decoder and by
// giflib. Compare BM_FrameOurs with BM_FramePixman and BM_GifOurs with BM_GifGiflib (ratio = ours / theirs).
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/BlendKernels.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

using namespace Lumo;

namespace {

// The backdrop and the screen are 640x480, so each full-screen pass covers 307200 pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The coin is a 29-pixel square centred on (14, 14), so a circle of radius 14 just fits. Coins are
// placed 29 apart, so neighbours touch without overlapping.
constexpr int kCoin = 29;
constexpr int kGlow = 64;

// Packs red into the low byte, then green, blue and alpha, so Word(1, 2, 3, 255) is 0xFF030201.
// Premultiplied and the giflib palette read channels in this same order.
uint32_t Word(int r, int g, int b, int a) {
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}

/// The same pictures for both sides, as straight (not premultiplied) pixel words.
struct Art {
    // Row-major, kWidth by kHeight words.
    std::vector<uint32_t> mBackdrop;
    std::vector<uint32_t> mCoin;
    std::vector<uint32_t> mGlow; // additive: colour fades out, alpha 255
    std::vector<std::pair<int, int>> mCoinPositions;
    std::vector<std::pair<int, int>> mGlowPositions;

    Art() {
        // Red ramps with x and green with y, so x = 320 gives red 127. Blue is the low byte of x
        // xor y, which adds fine detail.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                mBackdrop.push_back(Word(x * 255 / kWidth, y * 255 / kHeight, (x ^ y) & 0xFF, 255));
        for (int y = 0; y < kCoin; ++y)
            for (int x = 0; x < kCoin; ++x) {
                // A round coin with a one-pixel anti-aliased rim.
                double d = std::hypot(x - 14.0, y - 14.0);
                // Alpha is 255 for d <= 13 and 0 for d >= 14, so d = 13.5 gives 127; this
                // one-pixel band is the anti-aliased rim.
                int alpha = int(std::clamp((14.0 - d) * 255.0, 0.0, 255.0));
                // Red falls from 230 to 146 at y = 28, and green rises from 180 to 208 at x = 28.
                mCoin.push_back(Word(230 - y * 3, 180 + x, 40, alpha));
            }
        for (int y = 0; y < kGlow; ++y)
            for (int x = 0; x < kGlow; ++x) {
                // The distance is scaled so that 32 pixels becomes 1. The corner (0, 0) is about
                // 1.39 and clamps to level 0.
                double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
                // Peaks near the centre: at (31, 31), d is about 0.022, giving level 195.
                int level = int(std::clamp((1.0 - d) * 200.0, 0.0, 200.0));
                mGlow.push_back(Word(level, level * 3 / 4, level / 3, 255));
            }
        // 15 rows by 14 columns makes 210 coins. They span x 177..583 and y 3..438, inside the
        // screen.
        for (int row = 0; row < 15; ++row)
            for (int column = 0; column < 14; ++column)
                mCoinPositions.emplace_back(177 + column * kCoin, 3 + row * kCoin);
        // 30 glows with x in 150..569 and y in 10..409, so every 64-pixel square ends inside
        // 640x480.
        for (int i = 0; i < 30; ++i)
            mGlowPositions.emplace_back(150 + (i * 97) % 420, 10 + (i * 61) % 400);
    }
};

// The art is built on the first call and shared by both sides, so construction stays outside every
// timed loop.
const Art& TheArt() {
    static const Art art;
    return art;
}

void FrameOurs(benchmark::State& state) {
    const Art& art = TheArt();
    DDInterface display(nullptr);
    if (display.Init(nullptr, true) != DDInterface::RESULT_OK) {
        state.SkipWithError("no display");
        return;
    }
    DDImage backdrop(&display);
    backdrop.SetPixels(art.mBackdrop.data(), kWidth, kHeight);
    MemoryImage coin(nullptr);
    coin.SetPixels(art.mCoin.data(), kCoin, kCoin);
    MemoryImage glow(nullptr);
    glow.SetPixels(art.mGlow.data(), kGlow, kGlow);
    // Each iteration draws a full frame onto the screen image: the backdrop covering it, 210 coins
    // in the default mode, then 30 glows.
    for (auto _ : state) {
        Graphics g(display.GetScreenImage());
        g.DrawImage(&backdrop, 0, 0);
        for (const auto& [x, y] : art.mCoinPositions)
            g.DrawImage(&coin, x, y);
        // This is set after the coins so that only the glows are added.
        g.SetDrawMode(DrawMode::Additive);
        for (const auto& [x, y] : art.mGlowPositions)
            g.DrawImage(&glow, x, y);
        // These keep the compiler from treating the frame's writes as dead and dropping them.
        benchmark::DoNotOptimize(display.mDrawSurface);
        benchmark::ClobberMemory();
    }
    // Names the blend kernel set that ran, so a ratio is read against the right kernels.
    state.SetLabel(BlendKernels::Get().mName);
}
BENCHMARK(FrameOurs)->Unit(benchmark::kMicrosecond);

/// Premultiplied a8r8g8b8 for pixman.
std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& words) {
    std::vector<uint32_t> out;
    for (uint32_t w : words) {
        uint32_t a = w >> 24;
        // Each channel is scaled by a/255 with truncation, so r = 200 at a = 128 gives 100.
        uint32_t r = (w & 0xFF) * a / 255, g = ((w >> 8) & 0xFF) * a / 255, b = ((w >> 16) & 0xFF) * a / 255;
        // Repacks with red in byte 2 and blue in the low byte, which is pixman's a8r8g8b8 order
        // and the reverse of Word.
        out.push_back(a << 24 | r << 16 | g << 8 | b);
    }
    return out;
}

void FramePixman(benchmark::State& state) {
    const Art& art = TheArt();
    std::vector<uint32_t> backdropBits = Premultiplied(art.mBackdrop);
    std::vector<uint32_t> coinBits = Premultiplied(art.mCoin);
    std::vector<uint32_t> glowBits = Premultiplied(art.mGlow);
    std::vector<uint32_t> screenBits(size_t(kWidth) * kHeight);
    // The pixman images wrap the vectors' storage, so the vectors must outlive them until the
    // unrefs below. The x8 formats ignore the alpha byte.
    pixman_image_t* backdrop =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, backdropBits.data(), kWidth * 4);
    pixman_image_t* coin = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCoin, kCoin, coinBits.data(), kCoin * 4);
    pixman_image_t* glow = pixman_image_create_bits(PIXMAN_a8r8g8b8, kGlow, kGlow, glowBits.data(), kGlow * 4);
    pixman_image_t* screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, screenBits.data(), kWidth * 4);
    for (auto _ : state) {
        // SRC copies the backdrop like the first DrawImage, OVER blends the coins, and ADD matches
        // the Additive glows.
        pixman_image_composite32(PIXMAN_OP_SRC, backdrop, nullptr, screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        for (const auto& [x, y] : art.mCoinPositions)
            pixman_image_composite32(PIXMAN_OP_OVER, coin, nullptr, screen, 0, 0, 0, 0, x, y, kCoin, kCoin);
        for (const auto& [x, y] : art.mGlowPositions)
            pixman_image_composite32(PIXMAN_OP_ADD, glow, nullptr, screen, 0, 0, 0, 0, x, y, kGlow, kGlow);
        benchmark::DoNotOptimize(screenBits.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(screen);
    pixman_image_unref(glow);
    pixman_image_unref(coin);
    pixman_image_unref(backdrop);
}
BENCHMARK(FramePixman)->Unit(benchmark::kMicrosecond);

/// A 640x480 GIF of 256 colours made with giflib's encoder: soft bands with some noise, like painted art.
const std::vector<uint8_t>& TheGif() {
    // The GIF is encoded in memory once, on first use, outside the timed loops.
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> out;
        int error = 0;
        GifFileType* gif = EGifOpen(
            &out,
            [](GifFileType* g, const GifByteType* data, int n) {
                // The write callback appends each chunk to the vector passed as user data.
                // Returning n reports every byte as written.
                auto* v = static_cast<std::vector<uint8_t>*>(g->UserData);
                v->insert(v->end(), data, data + n);
                return n;
            },
            &error);
        GifColorType colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
        ColorMapObject* map = GifMakeMapObject(256, colours);
        EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
        // A single full-screen frame, not interlaced, using the global colour map.
        EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
        std::vector<GifPixelType> row(kWidth);
        uint32_t noise = 1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // A linear congruential step in wrapping 32-bit arithmetic. Bits 16 and up, taken
                // mod 3, add a jitter of 0..2.
                noise = noise * 1103515245u + 12345u;
                // Bands grow by one index every 6 columns and every 5 rows: x = 600, y = 400 gives
                // 180..182 before the mask.
                row[size_t(x)] = GifPixelType((x / 6 + y / 5 + ((noise >> 16) % 3)) & 0xFF);
            }
            EGifPutLine(gif, row.data(), kWidth);
        }
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
        return out;
    }();
    return file;
}

void GifOurs(benchmark::State& state) {
    const std::vector<uint8_t>& file = TheGif();
    for (auto _ : state) {
        // The decode and the free of the image both fall inside each timed iteration.
        std::unique_ptr<MemoryImage> image(DecodeGIFImage(file));
        benchmark::DoNotOptimize(image->GetPixels());
    }
    state.SetLabel(std::to_string(file.size()) + " bytes");
}
BENCHMARK(GifOurs)->Unit(benchmark::kMicrosecond);

// A read cursor over the GIF bytes; mPos advances by each read's count.
struct MemoryInput {
    const std::vector<uint8_t>* mData;
    size_t mPos;
};

/// giflib's decode to indices plus the palette lookup to pixel words, which our decoder also does.
void GifGiflib(benchmark::State& state) {
    const std::vector<uint8_t>& file = TheGif();
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        MemoryInput input{&file, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(
            &input,
            [](GifFileType* g, GifByteType* out, int n) {
                auto* in = static_cast<MemoryInput*>(g->UserData);
                int left = int(in->mData->size() - in->mPos);
                // Near the end a read returns fewer bytes than asked, and once mPos reaches the
                // end it returns 0.
                n = std::min(n, left);
                std::memcpy(out, in->mData->data() + in->mPos, size_t(n));
                in->mPos += size_t(n);
                return n;
            },
            &error);
        // Reads every record, which places the decoded indices in SavedImages.
        DGifSlurp(gif);
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map = gif->SColorMap;
        // Zero-filled, so any index beyond ColorCount maps to 0.
        uint32_t palette[256] = {};
        for (int i = 0; i < map->ColorCount && i < 256; ++i)
            palette[i] = 0xFF000000u | uint32_t(map->Colors[i].Blue) << 16 | uint32_t(map->Colors[i].Green) << 8 |
                         map->Colors[i].Red;
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = palette[image.RasterBits[i]];
        // Closed inside the loop, so giflib's setup and teardown are timed along with the decode.
        DGifCloseFile(gif, &error);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(GifGiflib)->Unit(benchmark::kMicrosecond);

} // namespace
