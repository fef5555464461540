// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "game/DailyTable.h"
#include "game/MoneyDialog.h"

namespace Lumo {

/// The player's daily results of one mode, drawn as the Scores dialog draws its tables: the mode's title,
/// its streak, and the last 30 days, newest first, each with its score or a dash. Read from the daily file
/// when made; it writes nothing.
class DailyTableDialog : public MoneyDialog {
public:
    static constexpr int kPreferredHeight = 396;
    static constexpr int kDaysShown = 30;

    int mMode;
    int64_t mToday;
    DailyTable mTable;

    DailyTableDialog(WinMintoryApp* app, int mode);

    int GetPreferredHeight(int width) override;
    void Draw(Graphics* g) override;

    /// "Streak: 1 day", "Streak: 2 days".
    static std::string StreakText(int days);
};

} // namespace Lumo
