// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Surface.h"

using namespace Lumo;

namespace {

// Collects row y left to right as raw pixel values, so a whole row can be checked in one
// comparison.
std::vector<uint32_t> Row(const Surface& s, int y) {
    std::vector<uint32_t> out;
    for (int x = 0; x < s.GetWidth(); ++x)
        out.push_back(s.GetPixel(x, y));
    return out;
}

} // namespace

TEST(SurfaceTest, BltCutsToBothSurfacesStretchesAndKeys) {
    auto src = Surface::Create(4, 1, PixelFormat::Rgb565());
    auto dest = Surface::Create(4, 3, PixelFormat::Rgb565());
    ASSERT_NE(src, nullptr);
    for (int x = 0; x < 4; ++x)
        src->SetPixel(x, 0, uint32_t(x + 1));
    // The destination rectangle starts at x = -1, so source column 0 falls off the left edge.
    // Columns 1..3 (values 2, 3, 4) land at x 0..2, and x 3 keeps its zero.
    EXPECT_TRUE(dest->Blt(Rect(-1, 0, 4, 1), src.get(), Rect(0, 0, 4, 1), false));
    EXPECT_EQ(Row(*dest, 0), (std::vector<uint32_t>{2, 3, 4, 0}));
    // A two-pixel source stretched over four destination pixels. Each source pixel is written
    // twice, giving {1, 1, 2, 2}.
    EXPECT_TRUE(dest->Blt(Rect(0, 1, 4, 1), src.get(), Rect(0, 0, 2, 1), false));
    EXPECT_EQ(Row(*dest, 1), (std::vector<uint32_t>{1, 1, 2, 2}));
    src->SetColorKey(3);
    dest->SetPixel(2, 2, 9);
    // With keying on, the source pixel equal to the key 3 is not copied. Destination x 2 therefore
    // keeps the 9 set just before.
    EXPECT_TRUE(dest->Blt(Rect(0, 2, 4, 1), src.get(), Rect(0, 0, 4, 1), true));
    EXPECT_EQ(Row(*dest, 2), (std::vector<uint32_t>{1, 2, 9, 4}));
    // Different formats, a locked surface or nothing left to copy: false.
    auto wide = Surface::Create(4, 1, PixelFormat::Xrgb8888());
    EXPECT_FALSE(dest->Blt(Rect(0, 0, 4, 1), wide.get(), Rect(0, 0, 4, 1), false));
    EXPECT_FALSE(dest->Blt(Rect(10, 10, 4, 1), src.get(), Rect(0, 0, 4, 1), false));
    ASSERT_NE(dest->Lock(), nullptr);
    // A second Lock while the surface is already locked gets null.
    EXPECT_EQ(dest->Lock(), nullptr);
    EXPECT_FALSE(dest->Blt(Rect(0, 0, 4, 1), src.get(), Rect(0, 0, 4, 1), false));
    dest->Unlock();
    // A zero width is refused at creation.
    EXPECT_EQ(Surface::Create(0, 5, PixelFormat::Rgb565()), nullptr);
    // A 24-bit format is refused at creation, even with plain channel masks.
    EXPECT_EQ(Surface::Create(5, 5, PixelFormat{24, 0xFF0000, 0xFF00, 0xFF}), nullptr);
}
