// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "widgets/Widget.h"

namespace Lumo {

class Font;
class LumoApp;

/// A floating text (a score or a bonus name) drawn in a rainbow colour that fades in. It has no
/// update of its own: its owner advances the count and the hue each tick. Clicks pass through it.
class Points : public Widget {
public:
    /// Counts after which the text is fully opaque.
    static constexpr int kFadeInCounts = 18;

    LumoApp* mApp = nullptr; ///< not owned
    std::string mText;
    Font* mFont = nullptr; ///< not owned
    int mCount = 0;        ///< the owner's life counter; also the fade-in clock
    int mHue = 0;          ///< 0..255

    /// Places the text with its baseline at y: justification 0 centres it on x, 1 ends it at x, any
    /// other value starts it at x. The widget is the text's width and the font's height.
    Points(LumoApp* app, Font* font, const std::string& text, int x, int y, int count, int justification);

    /// The text's colour: the hue at full saturation and middle lightness, alpha rising over the
    /// first kFadeInCounts counts.
    Color GetTextColor() const;
    /// The game's HSL colour (all arguments 0..255), worked in integers throughout, alpha 255. The
    /// framework's HSLToRGB takes its rising and falling steps in floating point and so can differ by one.
    static Color HslColor(int hue, int saturation, int lightness);

    void Draw(Graphics* g) override;
};

} // namespace Lumo
