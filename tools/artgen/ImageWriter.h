// SPDX-License-Identifier: MIT
#pragma once

#include "Canvas.h"

#include <string>

namespace Mintory::Art {

// Writers for the three formats the game reads. Each returns false when the file cannot be
// written. Output depends only on the pixels, so two runs give the same bytes.
class ImageWriter {
public:
    static bool WritePng(const std::string& path, const Pixels& pixels);
    // Opaque JPEG of the colour channels (alpha ignored), quality 0..100.
    static bool WriteJpeg(const std::string& path, const Pixels& pixels, int quality);
    // Palette GIF (at most 256 colours); pixels with alpha below 128 become the transparent index.
    static bool WriteGif(const std::string& path, const Pixels& pixels);
    // A JPEG of the colours plus "_" + name as a grey PNG whose red channel carries the alpha.
    // Colours under transparent pixels are spread outward first so that JPEG blur does not pull
    // dark fringes into the visible edges.
    static bool WriteJpegWithAlpha(const std::string& folder, const std::string& name, const Pixels& pixels,
                                   int quality);
};

} // namespace Mintory::Art
