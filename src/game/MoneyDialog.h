// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "base/Point.h"
#include "base/Rect.h"
#include "widgets/Dialog.h"

namespace Lumo {

class WinMintoryApp;

/// The game's dialog look: a black panel inside the frame with a chain of 40 lights running clockwise
/// around it; the lights outside the header and button bands glow.
class MoneyDialog : public Dialog {
public:
    static constexpr int kNumLights = 40;
    /// How far the chain moves per update, as a part of one round.
    static constexpr double kLightStep = 0.0005;

    WinMintoryApp* mApp;
    double mLightPhase = 0.0; ///< 0..1

    MoneyDialog(WinMintoryApp* app, Image* componentImage, Image* buttonComponentImage, int id, bool modal,
                const std::string& header, const std::string& lines, const std::string& footer, int buttonMode);

    /// The chain moves: only the ring the lights run in is repainted.
    void Update() override;
    void Draw(Graphics* g) override;
    /// The black panel inside the frame.
    Rect GetOpaqueRect() override;
    /// Where the lights and their glows can be, as four bands along the edges (the dialog's pixels);
    /// none without the light image.
    std::vector<Rect> GetLightRing() const;

    /// The centre of light i for the current phase in a dialog of width by height.
    Point GetLightCentre(int i, int width, int height) const;
    /// Whether a light centred at y gets its glow: outside the header band and the button band.
    static bool LightGlows(int y, int height);
};

} // namespace Lumo
