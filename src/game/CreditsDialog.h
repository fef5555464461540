// SPDX-License-Identifier: MIT
#pragma once
#include "widgets/Dialog.h"

namespace Lumo {

class WinMintoryApp;

/// The credits: who made the game, over clouds that drift and turn, and "DONE".
class CreditsDialog : public Dialog {
public:
    static constexpr int kPreferredHeight = 396;
    static constexpr double kAngleStep = 0.004;
    static constexpr double kScrollStep1 = 0.2;
    static constexpr double kScrollStep2 = 0.3;
    static constexpr double kCloudSize = 512.0;

    WinMintoryApp* mApp;
    double mCloudAngle = 0.0;
    double mCloudScroll1 = -kCloudSize / 2; ///< -512..0
    double mCloudScroll2 = -kCloudSize;     ///< -512..0

    explicit CreditsDialog(WinMintoryApp* app);

    int GetPreferredHeight(int width) override;
    void Update() override;
    void Draw(Graphics* g) override;
};

} // namespace Lumo
