// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>

#include "base/Point.h"
#include "base/Rect.h"

namespace Lumo {

/// One character of one font layer.
class CharData {
public:
    Rect mImageRect; ///< the character's cell in the layer image
    Point mOffset;   ///< where the cell is drawn relative to the pen
    /// Added to the advance when this character is followed by the indexed one (byte value).
    std::array<uint8_t, 256> mKerningOffsets{};
    int mWidth = 0; ///< advance of the pen after this character
    int mOrder = 0; ///< draw order within the layer
};

} // namespace Lumo
