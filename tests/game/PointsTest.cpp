// SPDX-License-Identifier: MIT
// Floating points: placement by justification, the rainbow colour and the fade-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Font.h"
#include "game/Points.h"
#include "graphics/Graphics.h"

namespace Lumo {
namespace {

/// Every character is 6 pixels wide; ascent 12, height 16. Records what it draws.
class FixedFont : public Font {
public:
    struct Call {
        std::string mText;
        int mX;
        int mY;
        Color mColor;
    };
    std::vector<Call> mCalls;

    FixedFont() {
        mAscent = 12;
        mHeight = 16;
    }
    int StringWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
    void DrawString(Graphics*, int x, int y, const std::string& text, const Color& color, const Rect&) override {
        mCalls.push_back({text, x, y, color});
    }
    Font* Duplicate() override { return new FixedFont(*this); }
};

TEST(Points, PlacedByJustification) {
    FixedFont font;
    struct Case {
        int mJustification;
        int mLeft;
    };
    // "+150" is 24 pixels wide, placed at (300, 200): top = 200 - 12.
    const Case cases[] = {{0, 300 - 12}, {1, 300 - 24}, {-1, 300}, {2, 300}};
    for (const Case& c : cases) {
        Points points(nullptr, &font, "+150", 300, 200, 0, c.mJustification);
        EXPECT_EQ(points.GetRect(), Rect(c.mLeft, 188, 24, 16)) << c.mJustification;
        EXPECT_FALSE(points.mMouseVisible);
    }
}

TEST(Points, FadesInOverEighteenCounts) {
    FixedFont font;
    Points points(nullptr, &font, "+5", 0, 0, 0, 0);
    struct Case {
        int mCount;
        int mAlpha;
    };
    // alpha = (int)(min(count / 18, 1) * 255): 9 -> 127.5 -> 127, 17 -> 240.83 -> 240.
    const Case cases[] = {{0, 0}, {9, 127}, {17, 240}, {18, 255}, {200, 255}};
    for (const Case& c : cases) {
        points.mCount = c.mCount;
        EXPECT_EQ(points.GetTextColor().mAlpha, c.mAlpha) << c.mCount;
    }
}

TEST(Points, RainbowHueAtFullSaturation) {
    FixedFont font;
    Points points(nullptr, &font, "+5", 0, 0, 18, 0);
    struct Case {
        int mHue;
        Color mColor;
    };
    // Saturation 255, lightness 128: m2 = 128 + 255 - 128 = 255, m1 = 256 - 255 = 1.
    // Hue 0: sector 0, f 0 -> (m2, rising = 1, m1). Hue 128: sector 3, 128 - 768 / 6 = 0 -> (m1, 255, m2).
    // Hue 50: sector 1, f = (50 - 42) * 6 = 48, falling = 255 - 254 * 48 / 255 = 255 - 47 (integer
    // division) = 208 -> (208, m2, m1).
    const Case cases[] = {{0, Color(255, 1, 1)}, {128, Color(1, 255, 255)}, {50, Color(208, 255, 1)}};
    for (const Case& c : cases) {
        points.mHue = c.mHue;
        EXPECT_EQ(points.GetTextColor(), c.mColor) << c.mHue;
    }
}

TEST(Points, HslColourWorksInIntegers) {
    struct Case {
        int mHue, mSaturation, mLightness;
        Color mColor;
    };
    const Case cases[] = {
        // l < 128: m2 = (255 + 255) * 64 / 255 = 128, m1 = 0; sector 1200 / 256 = 4,
        // f = (200 - 1024 / 6) * 6 = (200 - 170) * 6 = 180, rising = 0 + 128 * 180 / 255 = 90.
        {200, 255, 64, Color(90, 0, 128)},
        // m2 = 200 + 100 - 20000 / 255 = 222, m1 = 178; sector 5, f = (230 - 213) * 6 = 102,
        // falling = 222 - 44 * 102 / 255 = 222 - 17 = 205 (a floating step would give 204).
        {230, 100, 200, Color(222, 178, 205)},
        {0, 0, 0, Color(0, 0, 0)},
        {90, 0, 255, Color(255, 255, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Points::HslColor(c.mHue, c.mSaturation, c.mLightness), c.mColor) << c.mHue;
    }
}

TEST(Points, DrawsTheTextOnItsBaseline) {
    FixedFont font;
    Points points(nullptr, &font, "Speed Bonus!", 100, 100, 9, -1);
    points.mHue = 0;
    Graphics g;
    points.Draw(&g);
    ASSERT_EQ(font.mCalls.size(), 1u);
    EXPECT_EQ(font.mCalls[0].mText, "Speed Bonus!");
    EXPECT_EQ(font.mCalls[0].mX, 0);
    EXPECT_EQ(font.mCalls[0].mY, 12);
    EXPECT_EQ(font.mCalls[0].mColor, Color(255, 1, 1, 127));
}

} // namespace
} // namespace Lumo
