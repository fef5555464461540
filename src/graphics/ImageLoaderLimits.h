// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>

namespace Lumo {

/// Bounds every image decoder applies to untrusted files.
class ImageLoaderLimits {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 22;
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

    static constexpr bool SizeAllowed(uint64_t width, uint64_t height) {
        return width > 0 && height > 0 && width <= uint64_t(kMaxSide) && height <= uint64_t(kMaxSide) &&
               width * height <= kMaxPixels;
    }
};

} // namespace Lumo
