// SPDX-License-Identifier: MIT
#include "widgets/HyperlinkWidget.h"

#include "base/Font.h"
#include "graphics/Graphics.h"

namespace Lumo {

// With mDoFinger set, the inherited MouseEnter and MouseLeave switch to the hand cursor and back.
HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener) { mDoFinger = true; }

void HyperlinkWidget::Draw(Graphics* g) {
    // The default font is made on the first draw; if that fails, nothing is drawn.
    if (mFont == nullptr)
        mFont = MakeDefaultFont(10, false);
    if (mFont == nullptr)
        return;

    const int labelWidth = mFont->StringWidth(mLabel);
    const int x = (mWidth - labelWidth) / 2;
    // Centred by label width and font ascent: a label 60 wide in a 100 by 30 widget with ascent 10
    // is drawn at x 20 on baseline 19.
    const int y = (mFont->GetAscent() + mHeight) / 2 - 1;

    g->SetFont(mFont);
    g->SetColor(mIsOver ? mOverColor : mColor);
    g->DrawString(mLabel, x, y);
    for (int i = 0; i < mUnderlineSize; ++i)
        g->FillRect(x, y + mUnderlineOffset + i, labelWidth, 1);
}

// The text changes colour with the mouse, so every enter and leave repaints it.
void HyperlinkWidget::MouseEnter() {
    ButtonWidget::MouseEnter();
    MarkDirty();
}

void HyperlinkWidget::MouseLeave() {
    ButtonWidget::MouseLeave();
    MarkDirty();
}

} // namespace Lumo
