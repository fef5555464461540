// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "framework/LumoApp.h"

namespace Lumo {
namespace {

uint32_t Word(int b0, int b1, int b2) { return 0xFF000000u | uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16; }

TEST(ColorConversionTest, HSLToRGB) {
    struct Case {
        int h, s, l;
        uint32_t expected;
    };
    const Case cases[] = {
        // l < 128: m2 = (s + 255) * l / 255 = 510 * 100 / 255 = 200; m1 = 200 - 200 = 0. h 0: sector 0,
        // f = 0: (m2, m1 + 0, m1) = (200, 0, 0).
        {0, 255, 100, Word(200, 0, 0)},
        // l 150 >= 128: m2 = 150 + 255 - 150 * 255 / 255 = 255; m1 = 300 - 255 = 45. h 128: sector = 768 / 256
        // = 3; f = (128 - 768 / 6) * 6 = (128 - 128) * 6 = 0; falling = 255 - 0 = 255: (m1, 255, m2) = (45, 255, 255).
        {128, 255, 150, Word(45, 255, 255)},
        // h 20: sector 120 / 256 = 0; f = 20 * 6 = 120; m2 = 200, m1 = 0 (as the first case);
        // rising = 0 + 200 * 120 / 255.0 = 94.1 -> 94: (200, 94, 0).
        {20, 255, 100, Word(200, 94, 0)},
        // h 50: sector 300 / 256 = 1; f = (50 - 256 / 6) * 6 = (50 - 42) * 6 = 48;
        // falling = 200 - 200 * 48 / 255.0 = 162.35 -> 162: (162, 200, 0).
        {50, 255, 100, Word(162, 200, 0)},
        // s 0: m2 = 255 * 80 / 255 = 80 = m1: grey (80, 80, 80).
        {200, 0, 80, Word(80, 80, 80)},
        // h 255: sector 1530 / 256 = 5; f = (255 - 1280 / 6) * 6 = (255 - 213) * 6 = 252;
        // falling = 200 - 200 * 252 / 255.0 = 2.35 -> 2: (m2, m1, falling) = (200, 0, 2).
        {255, 255, 100, Word(200, 0, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LumoApp::HSLToRGB(c.h, c.s, c.l), c.expected) << c.h << " " << c.s << " " << c.l;
}

TEST(ColorConversionTest, RGBToHSL) {
    struct Case {
        int c0, c1, c2;
        uint32_t expected;
    };
    const Case cases[] = {
        // Grey: delta 0, hue and saturation 0; lightness (128 + 128) / 2 = 128.
        {128, 128, 128, Word(0, 0, 128)},
        // max 200 (c0), min 0 (c2), c1 94 is not the min: H = 256 - (200 - 94) * 256 / 200 = 256 - 135 = 121,
        // hue 121 / 6 = 20; lightness 100 <= 128: saturation = 200 * 256 / 200 = 256, held at 255.
        {200, 94, 0, Word(20, 255, 100)},
        // max 180 (c1), min 60 (c0), c2 100 is not the min: H = 768 - (180 - 100) * 256 / 120 = 768 - 170 = 598,
        // hue 99; sum 240, lightness 120: saturation = 120 * 256 / 240 = 128.
        {60, 180, 100, Word(99, 128, 120)},
        // max 250 (c2), min 50 (c0): H = 768 + (250 - 150) * 256 / 200 = 768 + 128 = 896, hue 149;
        // sum 300, lightness 150 > 128: saturation = 200 * 256 / (512 - 300) = 51200 / 212 = 241.
        {50, 150, 250, Word(149, 241, 150)},
        // c0 max, c1 = c2 min: H = 1280 + (200 - 100) * 256 / 100 = 1536, hue 256, held at 255;
        // sum 300, lightness 150: saturation = 100 * 256 / 212 = 120.
        {200, 100, 100, Word(255, 120, 150)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LumoApp::RGBToHSL(c.c0, c.c1, c.c2), c.expected) << c.c0 << " " << c.c1 << " " << c.c2;
}

TEST(ColorConversionTest, ArrayFormsKeepTheTopByte) {
    const uint32_t source[2] = {0x12000000u | 128u | 128u << 8 | 128u << 16,
                                0x00000000u | 60u | 180u << 8 | 100u << 16};
    uint32_t hsl[2];
    LumoApp::RGBToHSL(source, hsl, 2);
    EXPECT_EQ(hsl[0], 0x12000000u | (Word(0, 0, 128) & 0xFFFFFF));
    EXPECT_EQ(hsl[1], Word(99, 128, 120) & 0xFFFFFF);
    uint32_t back[2];
    LumoApp::HSLToRGB(hsl, back, 2);
    EXPECT_EQ(back[0], source[0]);
    EXPECT_EQ(back[1] >> 24, 0u);
}

} // namespace
} // namespace Lumo
