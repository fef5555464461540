// SPDX-License-Identifier: MIT
#pragma once
#include "game/MoneyDialog.h"

namespace Lumo {

class HighScoreWidget;

/// The three all-time tables, opened from the options dialog. It reads them through a high-score
/// widget of its own that is never shown and writes them back when it goes.
class HighScoreDialog : public MoneyDialog {
public:
    static constexpr int kPreferredHeight = 396;

    HighScoreWidget* mHighScoreWidget; ///< owned

    explicit HighScoreDialog(WinMintoryApp* app);
    ~HighScoreDialog() override;

    int GetPreferredHeight(int width) override;
    void Draw(Graphics* g) override;
};

} // namespace Lumo
