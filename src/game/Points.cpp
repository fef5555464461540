// SPDX-License-Identifier: MIT
#include "game/Points.h"

#include <algorithm>

#include "fonts/Font.h"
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
    if (justification == 0)
        left = x - width / 2;
    else if (justification == 1)
        left = x - width;
    Resize(left, y - mFont->GetAscent(), width, mFont->GetHeight());
}

Color Points::GetTextColor() const {
    const double t = std::min(static_cast<double>(mCount) / kFadeInCounts, 1.0);
    Color color(LumoApp::HSLToRGB(mHue, 255, 128));
    color.mAlpha = static_cast<int>(t * 255);
    return color;
}

void Points::Draw(Graphics* g) {
    if (mFont == nullptr)
        return;
    g->SetFont(mFont);
    g->SetColor(GetTextColor());
    g->DrawString(mText, 0, mFont->GetAscent());
}

} // namespace Lumo
