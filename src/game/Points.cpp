// SPDX-License-Identifier: MIT
#include "game/Points.h"

#include <algorithm>

#include "base/Font.h"
#include "framework/LumoApp.h"
#include "graphics/Graphics.h"

namespace Lumo {

Points::Points(LumoApp* app, Font* font, const std::string& text, int x, int y, int count, int justification)
    : mApp(app), mText(text), mFont(font), mCount(count) {
    // Floating over the board, the text must not take the clicks meant for the coins below it.
    mMouseVisible = false;
    mHasTransparencies = true;
    if (mFont == nullptr)
        return;
    const int width = mFont->StringWidth(mText);
    int left = x;
    // For example, width 40 at x 100: justification 0 gives left 80, 1 gives left 60, and any
    // other value gives 100.
    if (justification == 0)
        left = x - width / 2;
    else if (justification == 1)
        left = x - width;
    // The top is the baseline minus the ascent, so Draw's baseline at the ascent lands back on y.
    Resize(left, y - mFont->GetAscent(), width, mFont->GetHeight());
}

Color Points::GetTextColor() const {
    // For example, count 9 gives t = 0.5 and alpha 127; from count 18 on, alpha is 255.
    const double t = std::min(static_cast<double>(mCount) / kFadeInCounts, 1.0);
    Color color = HslColor(mHue, 255, 128);
    color.mAlpha = static_cast<int>(t * 255);
    return color;
}

Color Points::HslColor(int hue, int saturation, int lightness) {
    const int h = std::clamp(hue, 0, 255);
    const int s = std::clamp(saturation, 0, 255);
    const int l = std::clamp(lightness, 0, 255);
    // Integer form of HSL's upper bound. With saturation 255 and lightness 128, as GetTextColor
    // passes, m2 = 255 and m1 = 1.
    const int m2 = l >= 128 ? l + s - l * s / 255 : (s + 255) * l / 255;
    const int m1 = 2 * l - m2;
    // Splits hue 0..255 into six sectors; for example, hue 100 gives sector 600 / 256 = 2.
    const int sector = h * 6 / 256;
    // The position inside the sector, scaled toward 0..255. For hue 100: 100 − 512 / 6 = 100 − 85
    // = 15, so f = 90 and step = 254 × 90 / 255 = 89. The result is Color(1, 255, 90).
    const int f = (h - sector * 256 / 6) * 6;
    const int step = (m2 - m1) * f / 255;
    // The clamps are needed because f can pass 255 at a sector's end. For example, hue 85 gives f
    // = (85 − 42) × 6 = 258.
    const int rising = std::min(m1 + step, 255);
    const int falling = std::max(m2 - step, 0);
    switch (sector) {
        case 0:
            return Color(m2, rising, m1);
        case 1:
            return Color(falling, m2, m1);
        case 2:
            return Color(m1, m2, rising);
        case 3:
            return Color(m1, falling, m2);
        case 4:
            return Color(rising, m1, m2);
        default:
            return Color(m2, m1, falling);
    }
}

void Points::Draw(Graphics* g) {
    if (mFont == nullptr)
        return;
    g->SetFont(mFont);
    g->SetColor(GetTextColor());
    // Drawn at the widget's own origin, with the baseline at the ascent.
    g->DrawString(mText, 0, mFont->GetAscent());
}

} // namespace Lumo
