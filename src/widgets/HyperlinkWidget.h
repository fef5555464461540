// SPDX-License-Identifier: MIT
#pragma once
#include "widgets/ButtonWidget.h"

namespace Lumo {

/// An underlined text button with the hand cursor; its colour changes while the mouse is over it.
class HyperlinkWidget : public ButtonWidget {
public:
    Color mColor = Color::White;     ///< text colour
    Color mOverColor = Color::White; ///< text colour while the mouse is over it
    int mUnderlineSize = 1;          ///< lines of underline, one pixel each
    int mUnderlineOffset = 3;        ///< pixels from the baseline to the first underline

    HyperlinkWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
};

} // namespace Lumo
