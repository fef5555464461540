// SPDX-License-Identifier: MIT
#pragma once
#include "widgets/Widget.h"

namespace Lumo {

class Image;

/// Redraws the left bar, faded, and the floating logo over the game selector while it opens and
/// closes. Clicks pass through it; it always repaints what is under it.
class OverlayWidget : public Widget {
public:
    Image* mLeftBarImage = nullptr;   ///< drawn at (0, 0) in white with the fade as alpha; not owned
    Image* mFloatLogoImage = nullptr; ///< drawn plainly at (15, 8); not owned
    double mFade = 1.0;               ///< 0..1, the left bar's opacity

    OverlayWidget(Image* leftBarImage, Image* floatLogoImage);

    void Draw(Graphics* g) override;
};

} // namespace Lumo
