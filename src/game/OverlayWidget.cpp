// SPDX-License-Identifier: MIT
#include "game/OverlayWidget.h"

#include "graphics/Graphics.h"

namespace Lumo {

OverlayWidget::OverlayWidget(Image* leftBarImage, Image* floatLogoImage)
    : mLeftBarImage(leftBarImage), mFloatLogoImage(floatLogoImage) {
    // Hidden from the mouse so clicks reach the selector below. With transparencies and a full
    // dirty flag, it repaints over what lies beneath.
    mMouseVisible = false;
    mHasTransparencies = true;
    mDirtyFull = true;
}

void OverlayWidget::Draw(Graphics* g) {
    if (mLeftBarImage != nullptr) {
        g->SetColorizeImages(true);
        // White with the fade as alpha leaves the bar's colours and scales only its opacity: mFade
        // 0.5 gives alpha 127.
        g->SetColor(Color(255, 255, 255, static_cast<int>(255 * mFade)));
        g->DrawImage(mLeftBarImage, 0, 0);
        // Colourizing is switched off again so the logo and any later drawing are not tinted.
        g->SetColorizeImages(false);
    }
    if (mFloatLogoImage != nullptr)
        g->DrawImage(mFloatLogoImage, 15, 8);
}

} // namespace Lumo
