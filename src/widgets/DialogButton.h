// SPDX-License-Identifier: MIT
#pragma once
#include "widgets/ButtonWidget.h"

namespace Lumo {

/// The button inside dialogs: a stretchable nine-cell box cut from one component image, with a white
/// label by default and the hand cursor.
class DialogButton : public ButtonWidget {
public:
    Image* mComponentImage = nullptr; ///< 3 x 3 cells; not owned

    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
};

} // namespace Lumo
