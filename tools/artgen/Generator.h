// SPDX-License-Identifier: MIT
#pragma once

#include "Canvas.h"
#include "FontGen.h"
#include "Manifest.h"

#include <string>
#include <vector>

namespace Mintory::Art {

struct PaintedImage {
    const ImageSpec* item;
    Pixels pixels;
};

// Paints the whole image table and the fonts and writes them in the formats of the manifest.
class Generator {
public:
    // Every image of the table, once per file, in table order; false when a painting does not
    // match its manifest size (the message names it).
    static bool PaintImages(std::vector<PaintedImage>& out, std::vector<BitmapFont>& fonts, std::string& levelWidths);
    // Writes <folder>/images/* and <folder>/data/*.
    static bool WriteAll(const std::string& folder);
};

} // namespace Mintory::Art
