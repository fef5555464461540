// SPDX-License-Identifier: MIT
#pragma once
#include "widgets/ButtonWidget.h"

namespace Lumo {

class WinMintoryApp;

/// The selector's start button: a strip with the start text and three running arrows at each end.
/// While the mouse is over it or it is pressed, all arrows light and the text glows.
class StartButton : public ButtonWidget {
public:
    static constexpr int kNumPhases = 8;
    static constexpr int kAllLitPhase = 5; ///< the phase while over or down: every arrow lit

    WinMintoryApp* mApp = nullptr; ///< not owned
    int mArrowPhase = 0;           ///< 0..7; the lit arrow when it is below 3
    double mGlow = 0.0;            ///< 0..1, the glowing text's opacity

    StartButton(WinMintoryApp* app, int id, ButtonListener* listener);

    void Update() override;
    void Draw(Graphics* g) override;
};

} // namespace Lumo
