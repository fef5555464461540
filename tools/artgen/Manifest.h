// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "game/ContentManifest.h"

// The game's image table as the art generator paints it, read from the game's content manifest (every row
// but the spare places), and the layouts its painters share. The test suite includes this header too.
namespace Mintory::Art {

using Format = Lumo::Content::ImageFormat;

struct ImageSpec {
    int id;                // index in the game's image table
    std::string_view name; // file name without extension, as the game names it
    Format format;
    int width; // whole image, pixels
    int height;
    int cellWidth; // one animation frame or cell; equal to the image size for single pictures
    int cellHeight;
};

constexpr int kImageCount = int(Lumo::Content::kImages.size());

// The images with a file: every place of the table but the spare ones.
constexpr size_t kPaintedCount = [] {
    size_t count = 0;
    for (const Lumo::Content::ImageEntry& entry : Lumo::Content::kImages)
        count += entry.mFormat != Format::None ? 1 : 0;
    return count;
}();

constexpr std::array<ImageSpec, kPaintedCount> kImages = [] {
    std::array<ImageSpec, kPaintedCount> images{};
    size_t next = 0;
    for (int id = 0; id < kImageCount; ++id) {
        const Lumo::Content::ImageEntry& entry = Lumo::Content::kImages[size_t(id)];
        if (entry.mFormat != Format::None)
            images[next++] = {
                id, entry.mName, entry.mFormat, entry.mWidth, entry.mHeight, entry.mCellWidth, entry.mCellHeight};
    }
    return images;
}();

// Coin spin frames in "coins" and "horzcoins" (29-pixel cells, one row per colour).
constexpr int kCoinFrames = 20;
constexpr int kCoinCell = 29;
constexpr int kCoinColors = 5;

// The host's face and its six mouth cells; the widget that shows it is 184 by 136.
constexpr int kHostWidth = 184;
constexpr int kHostHeight = 136;

// The entry of a file name (the first, for the mouths the game loads twice).
constexpr const ImageSpec& Spec(std::string_view name) {
    for (const ImageSpec& item : kImages)
        if (item.name == name)
            return item;
    return kImages[0];
}

static_assert(Spec("coins").width == kCoinFrames * kCoinCell && Spec("coins").height == kCoinColors * kCoinCell &&
              Spec("horzcoins").width == kCoinFrames * kCoinCell && Spec("horzcoins").cellWidth == kCoinCell);
static_assert(Spec("mrmoney").width == kHostWidth && Spec("mrmoney").height == kHostHeight &&
              Spec("mouths").width == kHostWidth && Spec("mouths").height == 6 * kHostHeight);

// Font descriptors written into data/ (from the content manifest). "levelfont.txt" is the widths file of the
// single-image font made from the "levelfont" image; the others are descriptor programs.
inline constexpr const auto& kFontDescriptors = Lumo::Content::kFontFiles;

} // namespace Mintory::Art
