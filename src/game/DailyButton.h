// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "widgets/ButtonWidget.h"

namespace Lumo {

class WinMintoryApp;

/// The selector's way to the daily game, in the empty box of its left bar: the chosen mode's daily game,
/// today's date, and whether today's game of that mode was played (with its score), or is practice.
class DailyButton : public ButtonWidget {
public:
    WinMintoryApp* mApp = nullptr; ///< not owned
    std::string mTitle;            ///< "DAILY PUZZLE"
    std::string mStatus;           ///< "2026-01-01  PLAY!", "2026-01-01  1234", "2026-01-01  PRACTICE"
    bool mOpen = false;            ///< today's game of the mode would count

    DailyButton(WinMintoryApp* app, int id, ButtonListener* listener);

    /// The texts for mode from today's date and the daily table.
    void ShowMode(int mode);

    void MouseEnter() override;
    void MouseLeave() override;
    void Draw(Graphics* g) override;
};

} // namespace Lumo
