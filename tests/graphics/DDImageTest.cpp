// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/BlendKernels.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace Lumo;

namespace {

constexpr uint32_t Word(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return a << 24 | b << 16 | g << 8 | r; }

/// A display in the given format (640 by 480: without an application the game area keeps its default).
struct Display {
    DDInterface dd{nullptr};
    explicit Display(const PixelFormat& format) { EXPECT_EQ(dd.Init(nullptr, true, format), DDInterface::RESULT_OK); }
    Surface* Screen() { return dd.GetScreenImage()->mSurface.get(); }
};

} // namespace

TEST(DDInterfaceTest, ResultCodesAndTheirNames) {
    EXPECT_EQ(DDInterface::ResultToString(0), "RESULT_OK");
    EXPECT_EQ(DDInterface::ResultToString(1), "RESULT_FAIL");
    EXPECT_EQ(DDInterface::ResultToString(2), "RESULT_DD_CREATE_FAIL");
    EXPECT_EQ(DDInterface::ResultToString(3), "RESULT_SURFACE_FAIL");
    EXPECT_EQ(DDInterface::ResultToString(4), "RESULT_EXCLUSIVE_FAIL");
    EXPECT_EQ(DDInterface::ResultToString(5), "RESULT_DISPCHANGE_FAIL");
    EXPECT_EQ(DDInterface::ResultToString(6), "RESULT_INVALID_COLORDEPTH");
    EXPECT_EQ(DDInterface::ResultToString(7), "RESULT_UNKNOWN");
    DDInterface dd(nullptr);
    EXPECT_EQ(dd.Init(nullptr, true, PixelFormat{24, 0xFF0000, 0xFF00, 0xFF}), DDInterface::RESULT_INVALID_COLORDEPTH);
    EXPECT_FALSE(dd.mInitialized);
    EXPECT_FALSE(dd.Redraw());
}

TEST(DDInterfaceTest, DescribesTheFormatAndComposesAtItsDepth) {
    DDInterface dd(nullptr);
    ASSERT_EQ(dd.Init(nullptr, false), DDInterface::RESULT_OK); // full screen: 16 bits, 5-6-5
    EXPECT_EQ(dd.mRGBBits, 16);
    EXPECT_EQ(dd.mGreenShift, 5);
    EXPECT_EQ(dd.mGreenBits, 6);
    EXPECT_EQ(dd.mRedShift, 11);
    EXPECT_EQ(dd.mRedBits, 5);
    EXPECT_EQ(dd.mRedAddTable[31 + 31], 31);
    EXPECT_EQ(dd.mGreenAddTable[40], 40);
    ASSERT_EQ(dd.Init(nullptr, true), DDInterface::RESULT_OK); // windowed: 32 bits
    EXPECT_EQ(dd.mRGBBits, 32);
    EXPECT_EQ(dd.GetScreenImage()->GetWidth(), 640);
    // ColorToNative: c * mask / 255 and mask. 5-6-5 red 128: 128*0xF800/255 = 31867 = 0x7C7B & 0xF800 = 0x7800.
    ASSERT_EQ(dd.Init(nullptr, false, PixelFormat::Rgb565()), DDInterface::RESULT_OK);
    EXPECT_EQ(dd.ColorToNative(Word(128, 0, 0, 0)), 0x7800u);
    EXPECT_EQ(dd.ColorToNative(Word(255, 255, 255, 255)), 0xFFFFu);
}

TEST(DDImageTest, SixteenBitReadBackAddsHalfAStep) {
    struct Case {
        PixelFormat format;
        uint32_t white;
    };
    // 5 bits: (31 << 3) + 4 = 252; 6 bits: (63 << 2) + 2 = 254.
    const Case cases[] = {{PixelFormat::Rgb555(), Word(252, 252, 252, 255)},
                          {PixelFormat::Rgb565(), Word(252, 254, 252, 255)},
                          {PixelFormat::Xrgb8888(), Word(255, 255, 255, 255)}};
    for (const Case& c : cases) {
        Display display(c.format);
        DDImage image(&display.dd);
        uint32_t white = 0xFFFFFFFF;
        image.SetPixels(&white, 1, 1);
        ASSERT_TRUE(image.GenerateSurface());
        image.mPixels.reset();
        EXPECT_EQ(image.GetPixels()[0], c.white);
        EXPECT_EQ(image.GetPixels()[1], MemoryImage::GUARD_WORD);
    }
}

TEST(DDImageTest, KeyClashPicksAValueNoVisiblePixelUses) {
    for (const PixelFormat& format : {PixelFormat::Rgb565(), PixelFormat::Xrgb8888()}) {
        Display display(format);
        DDImage image(&display.dd);
        // The transparent pixel's key would be black, which the opaque pixel also is.
        const uint32_t pixels[2] = {Word(0, 0, 0, 0), Word(0, 0, 0, 255)};
        image.SetPixels(pixels, 2, 1);
        ASSERT_TRUE(image.GenerateSurface());
        // 16 bits: the first unused display value is 1; 32 bits: the first unused colour is red 1 -> 0x010000.
        uint32_t key = format.mBits == 16 ? 1u : 0x010000u;
        EXPECT_EQ(image.mSurface->GetColorKey(), key);
        EXPECT_EQ(image.mSurface->GetPixel(0, 0), key);
        EXPECT_EQ(image.mSurface->GetPixel(1, 0), 0u);
        // Drawn onto a white screen: the black pixel shows, the transparent one does not.
        display.dd.GetScreenImage()->FillRect(Rect(0, 0, 2, 1), Color::White, DrawMode::Normal);
        uint32_t before = display.Screen()->GetPixel(0, 0);
        Graphics g(display.dd.GetScreenImage());
        g.DrawImage(&image, 0, 0);
        EXPECT_EQ(display.Screen()->GetPixel(0, 0), before);
        EXPECT_EQ(display.Screen()->GetPixel(1, 0), 0u);
    }
}

TEST(DDImageTest, TranslucentImagesStayInSoftwareOpaqueOnesKeepTheirSurface) {
    Display display(PixelFormat::Xrgb8888());
    DDImage translucent(&display.dd);
    uint32_t half = Word(255, 255, 255, 128);
    translucent.SetPixels(&half, 1, 1);
    EXPECT_FALSE(translucent.GenerateSurface());
    Graphics g(display.dd.GetScreenImage());
    g.DrawImage(&translucent, 0, 0);
    g.DrawImage(&translucent, 0, 0);
    EXPECT_EQ(translucent.mSurface, nullptr);

    DDImage opaque(&display.dd);
    uint32_t red = Word(255, 0, 0, 255);
    opaque.SetPixels(&red, 1, 1);
    g.DrawImage(&opaque, 1, 0);
    Surface* first = opaque.mSurface.get();
    ASSERT_NE(first, nullptr);
    g.DrawImage(&opaque, 2, 0);
    EXPECT_EQ(opaque.mSurface.get(), first);
    EXPECT_EQ(opaque.mDisplayAlphaData, nullptr);
    EXPECT_EQ(display.Screen()->GetPixel(2, 0), 0xFF0000u);
}

TEST(DDImageTest, FillsUseTheMaskArithmetic) {
    Display display(PixelFormat::Rgb565());
    DDImage* screen = display.dd.GetScreenImage();
    // Alpha 255, white: red (255*0xF800 + 0x7C00) >> 8 = 0xF784 & 0xF800 = 0xF000; green (255*0x7E0 + 0x3F0) >> 8
    // = 0x7DC & 0x7E0 = 0x7C0; blue (255*31 + 15) >> 8 = 30.
    screen->FillRect(Rect(0, 0, 1, 1), Color::White, DrawMode::Normal);
    EXPECT_EQ(display.Screen()->GetPixel(0, 0), 0xF7DEu);
    // Additive: red field 30 + (255 >> 3) = 61 -> table 31; green 62 + 63 -> 63; blue 30 + 0 -> 30.
    screen->FillRect(Rect(0, 0, 1, 1), Color(255, 255, 0), DrawMode::Additive);
    EXPECT_EQ(display.Screen()->GetPixel(0, 0), 0xFFFEu);

    Display wide(PixelFormat::Xrgb8888());
    wide.Screen()->SetPixel(0, 0, 0x00C86432); // (200, 100, 50)
    // Alpha 128, colour (100, 0, 0), v 128: source red ((100*128 + 128) >> 8) = 50 -> (50*0xFF0000 + 0x7F8000) >> 8
    // = 0x324D80 & 0xFF0000 = 50; kept red ((0xC80000*128 + 0x7F8000) >> 8) & 0xFF0000 = 100.
    // green 0 + (100*128 + 127)/256 = 50, blue 0 + (50*128 + 127)/256 = 25.
    wide.dd.GetScreenImage()->FillRect(Rect(0, 0, 1, 1), Color(100, 0, 0, 128), DrawMode::Normal);
    EXPECT_EQ(wide.Screen()->GetPixel(0, 0), uint32_t((50 + 100) << 16 | 50 << 8 | 25));
}

TEST(DDImageTest, DrawingOntoAColourKeyedImageKeepsItsTransparency) {
    Display display(PixelFormat::Rgb565());
    DDImage image(&display.dd);
    const uint32_t pixels[2] = {Word(0, 0, 0, 0), Word(10, 20, 30, 255)};
    image.SetPixels(pixels, 2, 1);
    ASSERT_NE(image.GetSurface(), nullptr); // used as a source once: a keyed surface
    image.FillRect(Rect(1, 0, 1, 1), Color(200, 0, 0), DrawMode::Normal);
    EXPECT_EQ(image.GetPixels()[0] >> 24, 0u); // still transparent
    EXPECT_EQ(image.GetPixels()[1], Word(200, 0, 0, 255));
    // The next blit of it draws only the opaque pixel.
    DDImage* screen = display.dd.GetScreenImage();
    screen->FillRect(Rect(0, 0, 2, 1), Color(0, 0, 255), DrawMode::Normal);
    const uint32_t under = screen->GetPixels()[0];
    screen->Blit(&image, 0, 0, Rect(0, 0, 2, 1), Color::White, DrawMode::Normal);
    EXPECT_EQ(screen->GetPixels()[0], under); // the blue under the transparent pixel shows through
}

TEST(DDImageTest, TranslucentRunsBlendOntoTheSurface) {
    Display display(PixelFormat::Xrgb8888());
    for (int x = 0; x < 20; ++x)
        display.Screen()->SetPixel(x, 0, 0x00C86432);
    MemoryImage coin(nullptr);
    std::vector<uint32_t> row(20, Word(255, 255, 255, 128));
    row[0] = Word(10, 20, 30, 0);
    row[19] = Word(255, 255, 255, 255);
    coin.SetPixels(row.data(), 20, 1);
    Graphics g(display.dd.GetScreenImage());
    g.DrawImage(&coin, 0, 0);
    // Alpha 0 skipped.
    EXPECT_EQ(display.Screen()->GetPixel(0, 0), 0x00C86432u);
    // Display data of white at 128: 127 premultiplied, 127*255/256 = 126 (0x7E) a channel, alpha byte 0x80.
    // Kept: red (200*128 + 127) >> 8 = 100, green (100*128 + 127) >> 8 = 50, blue (50*128 + 127) >> 8 = 25.
    for (int x = 1; x < 19; ++x)
        EXPECT_EQ(display.Screen()->GetPixel(x, 0), 0x80E2B097u) << x;
    // Alpha 255 run: copied display data, 255 -> 254 -> 253.
    EXPECT_EQ(display.Screen()->GetPixel(19, 0), 0xFFFDFDFDu);
}

TEST(DDImageTest, ColourisedRunsScaleTheSource) {
    Display display(PixelFormat::Xrgb8888());
    display.Screen()->SetPixel(0, 0, 0x00000000);
    display.Screen()->SetPixel(1, 0, 0x00000064); // blue 100
    MemoryImage img(nullptr);
    const uint32_t pixels[2] = {Word(255, 255, 255, 255), Word(255, 255, 255, 128)};
    img.SetPixels(pixels, 2, 1);
    Graphics g(display.dd.GetScreenImage());
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 0, 128));
    g.DrawImage(&img, 0, 0);
    // Colour alpha 255: kr 255, kg 0, kb 128. Pixel 0 (display 253 a channel, alpha 255): red
    // (0xFD0000*255 + 0x7F8000) >> 8 & 0xFF0000 = 252; blue (253*128 + 127) >> 8 = 126.
    EXPECT_EQ(display.Screen()->GetPixel(0, 0), uint32_t(252 << 16 | 126));
    // Pixel 1 (display 126 a channel, alpha 128): a' = 128, v = 128. red ((126 << 16)*255 + 0x7F8000) >> 8 =
    // 8257920 = 0x7E0180 & 0xFF0000 = 126; blue (126*128 + 127 + 100*128) >> 8 = 29055 >> 8 = 113.
    EXPECT_EQ(display.Screen()->GetPixel(1, 0), uint32_t(126 << 16 | 113));
}

TEST(DDImageTest, AdditiveBlitSaturatesThroughTheTables) {
    Display display(PixelFormat::Xrgb8888());
    display.Screen()->SetPixel(0, 0, 100 << 16 | 50 << 8);
    display.Screen()->SetPixel(1, 0, 7);
    MemoryImage glow(nullptr);
    const uint32_t pixels[2] = {Word(200, 200, 200, 255), Word(0, 0, 0, 255)};
    glow.SetPixels(pixels, 2, 1);
    Graphics g(display.dd.GetScreenImage());
    g.SetDrawMode(DrawMode::Additive);
    g.DrawImage(&glow, 0, 0);
    // Display data 200 -> 199 -> 198: red 100 + 198 -> 255, green 50 + 198 = 248, blue 0 + 198.
    EXPECT_EQ(display.Screen()->GetPixel(0, 0), uint32_t(255 << 16 | 248 << 8 | 198));
    EXPECT_EQ(display.Screen()->GetPixel(1, 0), 7u); // black run skipped
}

TEST(DDImageTest, KernelsAgreeWithTheScalarFormula) {
    std::mt19937 random(7);
    int count = 0;
    const BlendKernels* kernels = BlendKernels::Available(count);
    for (int trial = 0; trial < 20; ++trial) {
        int n = 1 + int(random() % 37);
        std::vector<uint32_t> src(static_cast<size_t>(n)), dest(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            MemoryImage pixel(nullptr);
            uint32_t word = uint32_t(random());
            if (i % 5 == 0)
                word |= 0xFF000000u; // some opaque and some clear pixels among the translucent ones
            if (i % 7 == 0)
                word &= 0x00FFFFFFu;
            pixel.SetPixels(&word, 1, 1);
            src[size_t(i)] = pixel.GetDisplayAlphaData(32, 0xFF0000, 0xFF00, 0xFF)[0];
            dest[size_t(i)] = uint32_t(random());
        }
        std::vector<uint32_t> expectBlend = dest, expectAdd = dest;
        BlendKernels::Scalar().mBlendRow32(expectBlend.data(), src.data(), n);
        BlendKernels::Scalar().mAddSaturate32(expectAdd.data(), src.data(), n);
        for (int k = 0; k < count; ++k) {
            std::vector<uint32_t> blend = dest, add = dest;
            kernels[k].mBlendRow32(blend.data(), src.data(), n);
            kernels[k].mAddSaturate32(add.data(), src.data(), n);
            EXPECT_EQ(blend, expectBlend) << kernels[k].mName;
            EXPECT_EQ(add, expectAdd) << kernels[k].mName;
        }
    }
}

TEST(DDImageTest, OpaqueImagesDrawOnTheirSurfaceAndReadBack) {
    Display display(PixelFormat::Xrgb8888());
    DDImage image(&display.dd);
    image.Create(2, 2);
    image.FillRect(Rect(0, 0, 2, 2), Color(10, 20, 30), DrawMode::Normal); // no surface yet: memory
    ASSERT_TRUE(image.IsOpaque());
    image.FillRect(Rect(0, 0, 1, 1), Color::White, DrawMode::Normal); // now onto a surface
    ASSERT_NE(image.mSurface, nullptr);
    EXPECT_EQ(image.mPixels, nullptr);
    // White fill: 254 a channel (see the mask arithmetic); the untouched pixel keeps its exact colour.
    EXPECT_EQ(image.GetPixels()[0], Word(254, 254, 254, 255));
    EXPECT_EQ(image.GetPixels()[3], Word(10, 20, 30, 255));
}

TEST(DDImageTest, ReInitMovesSurfacesToTheNewFormat) {
    DDInterface dd(nullptr);
    ASSERT_EQ(dd.Init(nullptr, true, PixelFormat::Xrgb8888()), DDInterface::RESULT_OK);
    DDImage image(&dd);
    uint32_t white = 0xFFFFFFFF;
    image.SetPixels(&white, 1, 1);
    ASSERT_TRUE(image.GenerateSurface());
    ASSERT_EQ(dd.Init(nullptr, false, PixelFormat::Rgb565()), DDInterface::RESULT_OK);
    ASSERT_NE(image.mSurface, nullptr);
    EXPECT_EQ(image.mSurface->GetFormat(), PixelFormat::Rgb565());
    EXPECT_EQ(image.mSurface->GetPixel(0, 0), 0xFFFFu);
    EXPECT_TRUE(image.Restore());
}

TEST(DDImageTest, RotatedBlitStaysInsideTheSource) {
    Display display(PixelFormat::Xrgb8888());
    MemoryImage img(nullptr);
    std::vector<uint32_t> pixels(16 * 8, Word(255, 0, 0, 255));
    img.SetPixels(pixels.data(), 16, 8);
    Graphics g(display.dd.GetScreenImage());
    g.DrawImageRotated(&img, 100, 100, 0.3);
    g.DrawImageRotated(&img, -5, -3, 2.0); // partly off the screen
    // At angle 0 the inner pixels map onto themselves: full red, filtered alpha 255.
    g.DrawImageRotated(&img, 200, 200, 0.0);
    EXPECT_EQ(display.Screen()->GetPixel(205, 204) & 0xFFFFFF, 0xFE0000u);
    EXPECT_EQ(display.Screen()->GetPixel(199, 204) & 0xFFFFFF, 0u);
}

TEST(DDImageTest, LinesAndPresent) {
    HeadlessPlatform platform;
    ASSERT_TRUE(platform.CreateWindow("test", 640, 480, true));
    DDInterface dd(nullptr);
    ASSERT_EQ(dd.Init(&platform, true, PixelFormat::Xrgb8888()), DDInterface::RESULT_OK);
    DDImage* screen = dd.GetScreenImage();
    screen->DrawLine(0, 0, 3, 3, Color(255, 0, 0), DrawMode::Normal);
    screen->DrawLine(0, 5, 3, 5, Color(0, 255, 0), DrawMode::Normal);
    ASSERT_TRUE(dd.Redraw());
    ASSERT_EQ(platform.GetLastFrameWidth(), 640);
    const std::vector<uint32_t>& frame = platform.GetLastFrame();
    // The opaque diagonal writes the display value; the horizontal line is a fill (0xFE a channel).
    EXPECT_EQ(frame[2 * 640 + 2] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame[5 * 640 + 3] & 0xFFFFFF, 0x00FE00u);
    EXPECT_EQ(frame[5 * 640 + 4] & 0xFFFFFF, 0u);

    ASSERT_EQ(dd.Init(&platform, false, PixelFormat::Rgb565()), DDInterface::RESULT_OK);
    dd.GetScreenImage()->mSurface->SetPixel(0, 0, 0xFFFF);
    ASSERT_TRUE(dd.Redraw());
    EXPECT_EQ(platform.GetLastFrame()[0] & 0xFFFFFF, 0xFFFFFFu);
    platform.SetDisplayLost(true);
    EXPECT_FALSE(dd.Redraw());
}

TEST(DDImageTest, BlendFromPixelsUsesTheStraightWords) {
    Display display(PixelFormat::Xrgb8888());
    display.Screen()->SetPixel(0, 0, 200); // blue 200
    MemoryImage img(nullptr);
    uint32_t pixel = Word(200, 100, 50, 128);
    img.SetPixels(&pixel, 1, 1);
    img.SetBlendFromPixels(true);
    Graphics g(display.dd.GetScreenImage());
    g.DrawImage(&img, 0, 0);
    // v 128. red ((200*128) >> 8) = 100: (100*0xFF0000 + 0x7F8000) >> 8 = 6560640 & 0xFF0000 -> 100;
    // green 50: (50*0xFF00 + 0x7F80) >> 8 = 12877 & 0xFF00 -> 50; blue 25: (25*255 + 127 + 200*128) >> 8 = 125.
    EXPECT_EQ(display.Screen()->GetPixel(0, 0), uint32_t(100 << 16 | 50 << 8 | 125));
}

TEST(DDImageTest, FastStretchOfAnOpaqueImageIsASurfaceCopy) {
    Display display(PixelFormat::Xrgb8888());
    DDImage img(&display.dd);
    const uint32_t pixels[2] = {Word(255, 0, 0, 255), Word(0, 0, 255, 255)};
    img.SetPixels(pixels, 2, 1);
    Graphics g(display.dd.GetScreenImage());
    g.SetFastStretch(true);
    g.DrawImage(&img, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1));
    EXPECT_EQ(display.Screen()->GetPixel(1, 0), 0xFF0000u);
    EXPECT_EQ(display.Screen()->GetPixel(2, 0), 0x0000FFu);
    // The smooth stretch goes through a scratch image and the display data: red 255 -> 255*255/256 = 254 in the
    // stretch, premultiplied 254*255/256 = 253, in the display layout 253*0xFF00 & 0xFF0000 -> 252.
    g.SetFastStretch(false);
    g.DrawImage(&img, Rect(0, 1, 4, 1), Rect(0, 0, 2, 1));
    EXPECT_EQ(display.Screen()->GetPixel(0, 1) & 0xFF00FFu, 0xFC0000u);
}

TEST(DDImageTest, SimdRowsMatchTheMaskArithmeticOfAnyLayout) {
    // The standard layout runs through the SIMD kernels, the swapped one through the generic mask formula.
    const PixelFormat swapped{32, 0x0000FF, 0x00FF00, 0xFF0000};
    std::mt19937 random(11);
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 40 * 6; ++i) {
        int column = i % 40;
        uint32_t alpha = column < 18 ? 0 : column < 20 ? uint32_t(random() % 256) : column < 38 ? 255 : 77;
        pixels.push_back(alpha << 24 | (uint32_t(random()) & 0xFFFFFF));
    }
    std::vector<uint32_t> backdrop;
    for (int i = 0; i < 48 * 8; ++i)
        backdrop.push_back(uint32_t(random()) & 0xFFFFFF);
    auto compose = [&](const PixelFormat& format, bool swap) {
        Display display(format);
        for (int i = 0; i < 48 * 8; ++i) {
            uint32_t c = backdrop[size_t(i)];
            display.Screen()->SetPixel(i % 48, i / 48, swap ? (c & 0xFF) << 16 | (c & 0xFF00) | c >> 16 : c);
        }
        MemoryImage sprite(nullptr);
        sprite.SetPixels(pixels.data(), 40, 6);
        Graphics g(display.dd.GetScreenImage());
        g.DrawImage(&sprite, 3, 1);
        std::vector<uint32_t> out;
        for (int i = 0; i < 48 * 8; ++i) {
            uint32_t c = display.Screen()->GetPixel(i % 48, i / 48);
            out.push_back(swap ? (c & 0xFF000000) | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF) : c);
        }
        return out;
    };
    EXPECT_EQ(compose(PixelFormat::Xrgb8888(), false), compose(swapped, true));
}

TEST(DDImageTest, SixteenBitBlendsAndAdds) {
    struct Case {
        uint32_t source;
        uint32_t dest;
        int drawMode;
        uint32_t expected;
    };
    const Case cases[] = {
        // White at 128: premultiplied 127; display red 127*0xF800/256 & 0xF800 = 0x7800, green 0x3E0, blue 15.
        // Onto 0: kept terms ((0*128 + half) >> 8) & m are 0.
        {Word(255, 255, 255, 128), 0x0000, DrawMode::Normal, 0x7BEF},
        // Onto 0xFFFF: red (0xF800*128 + 0x7C00) >> 8 = 0x7C7C & 0xF800 = 0x7800; green (0x7E0*128 + 0x3F0) >> 8 =
        // 0x3F3 & 0x7E0 = 0x3E0; blue (31*128 + 15) >> 8 = 15. Sums: 30, 62, 30.
        {Word(255, 255, 255, 128), 0xFFFF, DrawMode::Normal, 0xF7DE},
        // Additive white: premultiplied 254; red 254*248 = 0xF610 & 0xF800 -> 30; green 2000 & 0x7E0 -> 62;
        // blue 254*31/256 -> 30. Onto red 1, green 1, blue 2: 31, 63, 32 -> 31.
        {Word(255, 255, 255, 255), 0x0822, DrawMode::Additive, 0xFFFF},
        {Word(255, 255, 255, 255), 0x0000, DrawMode::Additive, 0xF7DE},
    };
    for (const Case& c : cases) {
        Display display(PixelFormat::Rgb565());
        display.Screen()->SetPixel(0, 0, c.dest);
        MemoryImage img(nullptr);
        img.SetPixels(&c.source, 1, 1);
        Graphics g(display.dd.GetScreenImage());
        g.SetDrawMode(c.drawMode);
        g.DrawImage(&img, 0, 0);
        EXPECT_EQ(display.Screen()->GetPixel(0, 0), c.expected) << std::hex << c.source << " on " << c.dest;
    }
}

TEST(DDImageTest, TranslucentImagesBlendInTheNewFormatAfterAModeSwitch) {
    DDInterface dd(nullptr);
    ASSERT_EQ(dd.Init(nullptr, true, PixelFormat::Xrgb8888()), DDInterface::RESULT_OK);
    MemoryImage coin(nullptr);
    std::vector<uint32_t> row(8, Word(255, 255, 255, 128));
    coin.SetPixels(row.data(), 8, 1);
    Graphics(dd.GetScreenImage()).DrawImage(&coin, 0, 0);

    // Window to full screen: the coin's display data was laid out for 8-8-8 and must be rebuilt for 5-6-5.
    ASSERT_EQ(dd.Init(nullptr, false, PixelFormat::Rgb565()), DDInterface::RESULT_OK);
    dd.GetScreenImage()->mSurface->SetPixel(0, 0, 0);
    Graphics(dd.GetScreenImage()).DrawImage(&coin, 0, 0);
    MemoryImage fresh(nullptr);
    fresh.SetPixels(row.data(), 8, 1);
    dd.GetScreenImage()->mSurface->SetPixel(1, 0, 0);
    Graphics(dd.GetScreenImage()).DrawImage(&fresh, 1, 0, Rect(0, 0, 1, 1));
    EXPECT_EQ(dd.GetScreenImage()->mSurface->GetPixel(0, 0), dd.GetScreenImage()->mSurface->GetPixel(1, 0));
    EXPECT_NE(dd.GetScreenImage()->mSurface->GetPixel(0, 0), 0u);
}
