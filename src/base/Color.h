// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace Lumo {

/// A colour as four channels, each 0..255 (not premultiplied).
class Color {
public:
    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
    int mAlpha = 255;

    constexpr Color() = default;
    /// Opaque colour (alpha 255).
    constexpr Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue), mAlpha(255) {}
    constexpr Color(int red, int green, int blue, int alpha) : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
    /// From a packed word: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    explicit constexpr Color(uint32_t packed)
        : mRed(int(packed & 0xFF)), mGreen(int((packed >> 8) & 0xFF)), mBlue(int((packed >> 16) & 0xFF)),
          mAlpha(int(packed >> 24)) {}

    /// The packed pixel word of this colour (same layout as the constructor's).
    constexpr uint32_t ToInt() const {
        return uint32_t(mRed & 0xFF) | (uint32_t(mGreen & 0xFF) << 8) | (uint32_t(mBlue & 0xFF) << 16) |
               (uint32_t(mAlpha & 0xFF) << 24);
    }

    constexpr bool operator==(const Color&) const = default;

    static const Color Black;
    static const Color White;
};

inline constexpr Color Color::Black{0, 0, 0, 255};
inline constexpr Color Color::White{255, 255, 255, 255};

} // namespace Lumo
