// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Point.h"
#include "fonts/CharData.h"

namespace Lumo {

class FontData;
class Image;

/// One layer of a descriptor font: an image cut into character cells, drawn with its own colour,
/// offset and order. Layers are drawn on top of each other (a shadow under a face, for instance).
class FontLayer {
public:
    FontData* mFontData;                    ///< the owner
    std::vector<std::string> mRequiredTags; ///< upper case; all must be set on the font
    std::vector<std::string> mExcludedTags; ///< upper case; none may be set on the font
    std::array<CharData, 256> mCharData{};  ///< indexed by byte value
    Color mColorMult = Color::White;
    Color mColorAdd = Color(0, 0, 0, 0);
    Image* mImage = nullptr; ///< shared through the owner's image cache
    int mDrawMode = -1;      ///< -1: the caller's draw mode
    Point mOffset;
    int mSpacing = 0;       ///< added between two characters
    int mMinPointSize = -1; ///< -1: no lower bound
    int mMaxPointSize = -1; ///< -1: no upper bound
    int mPointSize = 0;     ///< size the cells were drawn for; 0: never scaled
    int mAscent = 0;
    int mHeight = 0; ///< tallest cell
    int mBaseOrder = 0;

    explicit FontLayer(FontData* fontData) : mFontData(fontData) {}
};

} // namespace Lumo
