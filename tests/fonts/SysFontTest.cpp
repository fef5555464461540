// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fonts/SysFont.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "graphics/Surface.h"

using namespace Lumo;

namespace {

/// A windowed display without a platform: its screen image lives on a 32-bit surface, filled white.
struct Screen {
    // The display is made with no platform; it is initialised in the constructor body, and the
    // screen image is read only after that initialisation.
    DDInterface mDisplay{nullptr};
    DDImage* mImage = nullptr;

    Screen() {
        EXPECT_EQ(mDisplay.Init(nullptr, true), DDInterface::RESULT_OK);
        mImage = mDisplay.GetScreenImage();
        Graphics g(mImage);
        g.SetColor(Color::White);
        // Filling the whole screen image gives a known background, so any pixel that later differs
        // from White() was written by the text drawing.
        g.FillRect(0, 0, mImage->GetWidth(), mImage->GetHeight());
    }

    // Returns the surface's raw pixel value, so tests compare it against White() rather than
    // against a fixed constant.
    uint32_t Pixel(int x, int y) { return mImage->GetSurface()->GetPixel(x, y); }
    /// The background as filled (the display's own rendering of white).
    uint32_t White() { return Pixel(mImage->GetWidth() - 1, mImage->GetHeight() - 1); }
};

} // namespace

TEST(SysFontTest, PointSizesBecomePixelsAt96DotsPerInch) {
    // 14 * 96 / 72 = 18.67 -> 19; 12 * 96 / 72 = 16; 10 * 96 / 72 = 13.33 -> 13.
    EXPECT_EQ(SysFont::PointsToPixels(14), 19);
    EXPECT_EQ(SysFont::PointsToPixels(12), 16);
    EXPECT_EQ(SysFont::PointsToPixels(10), 13);
    // A negative size keeps its sign and has the same magnitude as the positive case, -14 becoming
    // -19 as 14 becomes 19.
    EXPECT_EQ(SysFont::PointsToPixels(-14), -19);
}

TEST(SysFontTest, SameArgumentsMeasureTheSame) {
    // The arguments after the size set bold, a flag left false in every test here, and underline,
    // so this is a bold 12-point font.
    SysFont first(nullptr, "SansSerif", 12, true, false, false);
    SysFont second(nullptr, "SansSerif", 12, true, false, false);
    const std::string text = "Continue your game?";
    EXPECT_GT(first.StringWidth(text), 0);
    EXPECT_EQ(first.StringWidth(text), second.StringWidth(text));
    EXPECT_GT(first.GetAscent(), 0);
    EXPECT_GT(first.GetHeight(), first.GetAscent());
    EXPECT_EQ(first.GetHeight(), second.GetHeight());

    // Duplicate returns a new Font that the caller owns, so it is held in a unique_ptr and deleted
    // at the end of the test.
    std::unique_ptr<Font> copy(first.Duplicate());
    EXPECT_EQ(copy->StringWidth(text), first.StringWidth(text));
    EXPECT_EQ(copy->GetAscent(), first.GetAscent());
    EXPECT_EQ(copy->GetHeight(), first.GetHeight());
    // The width of one character by itself must equal the measured width of a one-character
    // string.
    EXPECT_EQ(copy->CharWidth('W'), first.StringWidth("W"));
}

TEST(SysFontTest, WeightAndSizeChangeTheMeasure) {
    SysFont regular(nullptr, "SansSerif", 10, false, false, false);
    SysFont bold(nullptr, "SansSerif", 10, true, false, false);
    SysFont large(nullptr, "SansSerif", 14, false, false, false);
    const std::string text = "Mintory Deluxe";
    // Bold at the same size and a larger size at the same weight must both measure wider than the
    // regular 10-point font.
    EXPECT_GT(bold.StringWidth(text), regular.StringWidth(text));
    EXPECT_GT(large.StringWidth(text), regular.StringWidth(text));
    // An empty string measures zero, whatever the font.
    EXPECT_EQ(regular.StringWidth(""), 0);
}

TEST(SysFontTest, PlainMemoryImageIsLeftUnchanged) {
    MemoryImage image(nullptr);
    image.Create(120, 40);
    Graphics g(&image);
    g.SetColor(Color::White);
    g.FillRect(0, 0, 120, 40);
    SysFont font(nullptr, "SansSerif", 12, false, false, false);
    // The image is a plain MemoryImage rather than a display screen image, and the test expects
    // DrawString to write nothing into it.
    font.DrawString(&g, 4, 30, "Hello", Color::Black, g.mClipRect);
    const uint32_t* pixels = image.GetPixels();
    // All 120 * 40 = 4800 pixels must still be opaque white; ASSERT stops at the first changed
    // pixel and prints its index.
    for (int i = 0; i < 120 * 40; i++)
        ASSERT_EQ(pixels[i], 0xFFFFFFFFu) << i;
}

TEST(SysFontTest, TextIsDrawnInsideTheClipOnly) {
    Screen screen;
    SysFont font(nullptr, "SansSerif", 14, true, false, false);
    Graphics g(screen.mImage);
    // The translation moves the pen from x 10 to x 15, which is the clip's left edge.
    g.Translate(5, 0);
    // Baseline at y 40 (+ the translation 5 in x); the clip cuts the text after 30 pixels.
    const Rect clip(15, 15, 30, 35);
    // The clip spans x 15 to 44 and y 15 to 49, and every pixel is checked in screen coordinates,
    // so the clip is expected to act on already translated positions.
    font.DrawString(&g, 10, 40, "MMMMMMMM", Color::Black, clip);
    int changed = 0;
    const uint32_t white = screen.White();
    // The 200 by 80 region is larger than the clip on every side, so ink leaking out of the clip
    // in any direction is found.
    for (int y = 0; y < 80; y++) {
        for (int x = 0; x < 200; x++) {
            if (screen.Pixel(x, y) == white)
                continue;
            ASSERT_TRUE(clip.Contains(x, y)) << x << "," << y;
            changed++;
        }
    }
    // Requiring more than 50 changed pixels keeps a call that draws nothing from passing the clip
    // check.
    EXPECT_GT(changed, 50);
    // The first glyph starts at the pen (10 + 5) and stands on the baseline.
    bool inkNearBaseline = false;
    // Row 39 is the row just above the baseline; the scan covers the clip's 30-pixel width,
    // starting at the translated pen.
    for (int x = 15; x < 45; x++)
        inkNearBaseline |= screen.Pixel(x, 39) != white;
    EXPECT_TRUE(inkNearBaseline);
}

TEST(SysFontTest, ColourWithAlphaZeroStillDrawsOpaqueText) {
    Screen screen;
    SysFont font(nullptr, "SansSerif", 14, true, false, false);
    Graphics g(screen.mImage);
    font.DrawString(&g, 10, 40, "H", Color(0, 0, 0, 0), g.mClipRect);
    int darkest = 255;
    for (int y = 20; y < 45; y++)
        for (int x = 10; x < 30; x++)
            darkest = std::min(darkest, int(screen.Pixel(x, y) & 0xFF));
    EXPECT_EQ(darkest, 0) << "a fully covered pixel takes the text colour";
}

TEST(SysFontTest, UnderlineAddsAFullRow) {
    Screen screen;
    // The last constructor argument turns the underline on.
    SysFont font(nullptr, "SansSerif", 12, false, false, true);
    Graphics g(screen.mImage);
    font.DrawString(&g, 10, 40, "ab", Color::Black, g.mClipRect);
    const int width = font.StringWidth("ab");
    const uint32_t white = screen.White();
    bool fullRow = false;
    // Rows 40 to 47, from the baseline down, are searched for one row that is non-white across the
    // string's full measured width; the search stops at the first such row.
    for (int y = 40; y < 48 && !fullRow; y++) {
        bool all = true;
        for (int x = 10; x < 10 + width; x++)
            all &= screen.Pixel(x, y) != white;
        fullRow = all;
    }
    EXPECT_TRUE(fullRow);
}
