// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>

#include "framework/LumoApp.h"
#include "graphics/DDImage.h"
#include "graphics/MemoryImage.h"
#include "platform/headless/HeadlessPlatform.h"

namespace Lumo {
namespace {

/// A 4x2 opaque image whose red channel numbers the pixels 1..8 row by row.
std::unique_ptr<MemoryImage> Numbered() {
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->Create(4, 2);
    uint32_t* pixels = image->GetPixels();
    for (int i = 0; i < 8; ++i)
        pixels[i] = 0xFF000000u | uint32_t(i + 1);
    image->PixelsChanged();
    return image;
}

TEST(AppImagesTest, MirrorImageFlipsTheRectangleLeftToRight) {
    LumoApp app(std::make_unique<HeadlessPlatform>());
    auto source = Numbered();
    std::unique_ptr<DDImage> mirrored(app.MirrorImage(source.get(), Rect(1, 0, 3, 2)));
    ASSERT_NE(mirrored, nullptr);
    ASSERT_EQ(mirrored->GetWidth(), 3);
    const uint32_t* pixels = mirrored->GetPixels();
    // Row 0 of the rectangle holds 2 3 4, row 1 holds 6 7 8.
    const int expected[6] = {4, 3, 2, 8, 7, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(int(pixels[i] & 0xFF), expected[i]) << i;
    EXPECT_EQ(app.MirrorImage(source.get(), Rect(2, 0, 3, 2)), nullptr); // reaches past the right edge
    EXPECT_EQ(app.MirrorImage(source.get(), Rect(-1, 0, 2, 2)), nullptr);
}

TEST(AppImagesTest, CopyImageTakesTheRectangle) {
    LumoApp app(std::make_unique<HeadlessPlatform>());
    auto source = Numbered();
    std::unique_ptr<DDImage> copy(app.CopyImage(source.get(), Rect(2, 1, 2, 1)));
    ASSERT_EQ(copy->GetWidth(), 2);
    ASSERT_EQ(copy->GetHeight(), 1);
    // Opaque source over an empty image: pixels 7 and 8 (blending may round a channel by one).
    const uint32_t* pixels = copy->GetPixels();
    EXPECT_NEAR(int(pixels[0] & 0xFF), 7, 1);
    EXPECT_NEAR(int(pixels[1] & 0xFF), 8, 1);
    std::unique_ptr<DDImage> whole(app.CopyImage(source.get()));
    EXPECT_EQ(whole->GetWidth(), 4);
    EXPECT_EQ(whole->GetHeight(), 2);
}

TEST(AppImagesTest, LoadDisplayImageOfAMissingFileIsNull) {
    LumoApp app(std::make_unique<HeadlessPlatform>());
    EXPECT_EQ(app.LoadDisplayImage("images\\no_such_image"), nullptr);
}

} // namespace
} // namespace Lumo
