// SPDX-License-Identifier: MIT
#pragma once
#include <array>

#include "base/Rect.h"

namespace Lumo {

class FontLayer;
class Image;

/// One descriptor layer prepared for one point size: its image (or a scaled copy it owns) and each
/// character's cell in that image.
class ActiveFontLayer {
public:
    FontLayer* mBaseFontLayer = nullptr;
    Image* mScaledImage = nullptr; ///< the layer image, or a scaled copy; may be null (nothing drawn)
    bool mOwnsImage = false;       ///< mScaledImage is a copy deleted with this object
    std::array<Rect, 256> mScaledCharImageRects{};

    ActiveFontLayer() = default;
    /// Copies an owned image too.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer& other);
    virtual ~ActiveFontLayer();
};

} // namespace Lumo
