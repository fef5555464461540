// SPDX-License-Identifier: MIT
#include "widgets/DialogButton.h"

#include "base/Font.h"
#include "graphics/Graphics.h"

namespace Lumo {

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage) {
    // mDoFinger is set so the hand cursor shows over the button.
    mDoFinger = true;
    SetColor(0, Color::White);
}

void DialogButton::Draw(Graphics* g) {
    // A font still missing at draw time is made here; if none can be made, the label is skipped
    // below.
    if (mFont == nullptr)
        mFont = MakeDefaultFont(12, true);

    // The pressed look is the same box one pixel down and to the right.
    const int offset = IsButtonDown() ? 1 : 0;
    g->Translate(offset, offset);

    if (mComponentImage != nullptr)
        g->DrawTiledBox(Rect(0, 0, mWidth, mHeight), mComponentImage);

    if (mFont != nullptr) {
        int labelX = 0;
        int labelY = 0;
        GetLabelPosition(labelX, labelY);
        g->SetFont(mFont);
        // Colourizing is on only while the label is drawn, so the box keeps its own colours and
        // the label takes colour 0.
        g->SetColorizeImages(true);
        g->SetColor(GetColor(0));
        g->DrawString(mLabel, labelX, labelY);
        g->SetColorizeImages(false);
    }

    // Undoes the pressed offset, so the caller gets g back unshifted.
    g->Translate(-offset, -offset);
}

} // namespace Lumo
