// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "game/MoneyDialog.h"

namespace Lumo {

class HighScoreWidget;
class OnlineTables;

/// The three all-time tables, opened from the options dialog. It reads them through a high-score
/// widget of its own that is never shown and writes them back when it goes. With a score server each
/// table is drawn in the left half and today's online table of its mode beside it, in the right half.
class HighScoreDialog : public MoneyDialog {
public:
    static constexpr int kPreferredHeight = 396;

    HighScoreWidget* mHighScoreWidget;           ///< owned
    std::unique_ptr<OnlineTables> mOnlineTables; ///< null without a score server
    bool mOnlineDrawn = false; ///< the online tables were drawn ready (no more redraws needed for them)

    explicit HighScoreDialog(WinMintoryApp* app);
    ~HighScoreDialog() override;

    int GetPreferredHeight(int width) override;
    void Update() override;
    void Draw(Graphics* g) override;
};

} // namespace Lumo
