// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// Margins in pixels on the four sides of a rectangle.
class Insets {
public:
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;

    constexpr Insets() = default;
    constexpr Insets(int left, int top, int right, int bottom)
        : mLeft(left), mTop(top), mRight(right), mBottom(bottom) {}
};

} // namespace Lumo
