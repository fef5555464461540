// SPDX-License-Identifier: MIT
#include "game/StartButton.h"

#include <algorithm>

#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Lumo {

namespace {

// Sizes of cells in the arrow and text images: the text image holds the plain text in its top 50
// rows and the glowing text in the next 50.
constexpr int kArrowSize = 30;
constexpr int kTextWidth = 280;
constexpr int kTextHalfHeight = 50;

} // namespace

StartButton::StartButton(WinMintoryApp* app, int id, ButtonListener* listener) : ButtonWidget(id, listener), mApp(app) {
    mHasTransparencies = true;
}

void StartButton::Update() {
    ButtonWidget::Update();
    // The old values are kept so the button is redrawn only when the phase or glow changed.
    const double glow = mGlow;
    const int phase = mArrowPhase;
    if (!mIsOver && !mIsDown) {
        // One phase step every 16 updates over 0 to 7: phases 0 to 2 light one arrow, phase 5
        // lights all, the rest light none.
        if (mUpdateCnt % 16 == 0)
            mArrowPhase = (mArrowPhase + 1) % kNumPhases;
        // Glow moves 0.1 an update, so a full fade in or out takes ten updates.
        mGlow = std::max(mGlow - 0.1, 0.0);
    } else {
        mArrowPhase = kAllLitPhase;
        mGlow = std::min(mGlow + 0.1, 1.0);
    }
    if (glow != mGlow || phase != mArrowPhase)
        MarkDirty();
}

void StartButton::Draw(Graphics* g) {
    const bool down = IsButtonDown();
    // A pressed button is shifted one pixel with the strip under it; the shift is undone at the
    // end.
    if (down) {
        g->Translate(1, 1);
        g->DrawImage(mApp->mSelectorStripImage, 0, 0);
    }
    Image* text = mApp->GetGameImage(IMAGE_STARTTEXT);
    // A crossfade: at mGlow 0.5, a is 127, the glowing text at 127 and the plain one at 128.
    const int a = static_cast<int>(mGlow * 255);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, 255 - a));
    g->DrawImage(text, 87, -7, Rect(0, 0, kTextWidth, kTextHalfHeight));
    g->SetColor(Color(255, 255, 255, a));
    g->DrawImage(text, 87, -7, Rect(0, kTextHalfHeight, kTextWidth, kTextHalfHeight));
    g->SetColorizeImages(false);

    Image* arrows = mApp->GetGameImage(IMAGE_STARTARROWS);
    for (int i = 0; i < 3; ++i) {
        const bool lit = i == mArrowPhase || mArrowPhase == kAllLitPhase;
        const Rect cell(0, lit ? kArrowSize : 0, kArrowSize, kArrowSize);
        // Arrows at x 16, 38 and 60; the right set mirrors them from mWidth - 30 - x.
        const int x = 16 + 22 * i;
        g->DrawImage(arrows, x, 4, cell);
        g->DrawImage(mApp->mStartArrowsImage, mWidth - kArrowSize - x, 4, cell);
    }
    if (down)
        g->Translate(-1, -1);
}

} // namespace Lumo
