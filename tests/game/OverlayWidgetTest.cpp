// SPDX-License-Identifier: MIT
// The selector's overlay: the faded left bar, then the logo.
#include <gtest/gtest.h>

#include <vector>

#include "game/OverlayWidget.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Lumo {
namespace {

struct Draw {
    Image* mSource;
    int mX;
    int mY;
    Color mColor;
};

// A 640 by 480 screen whose Blit only records each call in order (source, corner and tint), so the
// test checks what the overlay drew, where and how faded, without pixels.
class RecordingImage : public Image {
public:
    std::vector<Draw> mDraws;
    RecordingImage() {
        mWidth = 640;
        mHeight = 480;
    }
    void Blit(Image* src, int x, int y, const Rect&, const Color& color, int) override {
        mDraws.push_back({src, x, y, color});
    }
};

// An image with nothing but a size, which is all the overlay reads from the bar and the logo here.
class SizedImage : public Image {
public:
    SizedImage(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
};

TEST(OverlayWidget, FadedBarThenPlainLogo) {
    SizedImage leftBar(177, 480);
    SizedImage logo(140, 60);
    OverlayWidget overlay(&leftBar, &logo);
    EXPECT_FALSE(overlay.mMouseVisible);
    EXPECT_TRUE(overlay.mDirtyFull);
    overlay.mFade = 0.5;
    RecordingImage screen;
    Graphics g(&screen);
    overlay.Draw(&g);
    // Exactly two blits, bar first: the logo drawn second lands over the bar.
    ASSERT_EQ(screen.mDraws.size(), 2u);
    EXPECT_EQ(screen.mDraws[0].mSource, &leftBar);
    EXPECT_EQ(screen.mDraws[0].mX, 0);
    EXPECT_EQ(screen.mDraws[0].mColor, Color(255, 255, 255, 127)); // (int)(255 * 0.5)
    EXPECT_EQ(screen.mDraws[1].mSource, &logo);
    EXPECT_EQ(screen.mDraws[1].mX, 15);
    EXPECT_EQ(screen.mDraws[1].mY, 8);
    // The fade reaches only the bar; the logo keeps the plain white tint at any fade.
    EXPECT_EQ(screen.mDraws[1].mColor, Color::White);
    // Draw leaves image colourizing off in the graphics it was given.
    EXPECT_FALSE(g.GetColorizeImages());
}

} // namespace
} // namespace Lumo
