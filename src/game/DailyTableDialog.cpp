// SPDX-License-Identifier: MIT
#include "game/DailyTableDialog.h"

#include <algorithm>
#include <string>

#include "fonts/ImageFont.h"
#include "game/DailyGame.h"
#include "game/GameIds.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"

namespace Lumo {

namespace {
constexpr int kTitleY = 48;
constexpr int kStreakY = 67;
constexpr int kFirstEntryY = 90;
constexpr int kEntrySpacing = 15;
constexpr int kSideMargin = 48;
constexpr int kColumnGap = 12;
constexpr int kRowsPerColumn = DailyTableDialog::kDaysShown / 2;
constexpr Color kTitleColor(255, 255, 255);
constexpr Color kEntryColor(32, 255, 32);
/// The streak and the days without a result, in the gold of the game's buttons.
constexpr Color kStreakColor(224, 183, 40);
constexpr const char* kTitles[DailyTable::kNumModes] = {"Daily Action", "Daily Strategy", "Daily Puzzle"};
} // namespace

// The mode is clamped to 0..2. Today and the table are read once here, so the dialog shows them as
// they were when it opened.
DailyTableDialog::DailyTableDialog(WinMintoryApp* app, int mode)
    : MoneyDialog(app, app->GetGameImage(IMAGE_DIALOG), app->GetGameImage(IMAGE_DIALOGBUTTON),
                  WinMintoryApp::DIALOG_DAILY_TABLE, true, "", "", "DONE", 3),
      mMode(std::clamp(mode, 0, DailyTable::kNumModes - 1)), mToday(app->DailyToday()), mTable(app->ReadDailyTable()) {
    SetButtonFont(app->mTitleFont);
    SetHeaderFont(app->mMainFont);
    SetLinesFont(app->mTitleFont);
}

int DailyTableDialog::GetPreferredHeight(int width) {
    (void)width;
    return kPreferredHeight;
}

std::string DailyTableDialog::StreakText(int days) {
    // Singular only for exactly 1, so 0 reads "Streak: 0 days".
    return "Streak: " + std::to_string(days) + (days == 1 ? " day" : " days");
}

void DailyTableDialog::Draw(Graphics* g) {
    MoneyDialog::Draw(g);
    g->SetFont(mApp->mTitleFontUnderlined);
    g->SetColor(kTitleColor);
    WriteCenteredLine(g, kTitleY, kTitles[mMode]);
    g->SetFont(mApp->mTitleFont);
    g->SetColor(kStreakColor);
    WriteCenteredLine(g, kStreakY, StreakText(mTable.Streak(mMode, mToday)));
    // Each of the two columns takes half of the width left after both side margins and the gap.
    const int columnWidth = (mWidth - 2 * kSideMargin - kColumnGap) / 2;
    for (int i = 0; i < kDaysShown; ++i) {
        const int64_t day = mToday - i;
        // Rows stop at day 0, so when today is below 29 only today + 1 rows appear.
        if (day < 0)
            break;
        // The first kRowsPerColumn (15) days fill the left column and the rest fill the right. For
        // example, i = 17 lands in column 1, row 2, at y 90 + 30 = 120.
        const int left = kSideMargin + (i / kRowsPerColumn) * (columnWidth + kColumnGap);
        const int y = kFirstEntryY + kEntrySpacing * (i % kRowsPerColumn);
        const DailyTable::Result* result = mTable.Find(mMode, day);
        const std::string score = result != nullptr ? std::to_string(result->mScore) : "-";
        // A day without a result shows a dash in the gold colour instead of the green of a score.
        g->SetColor(result != nullptr ? kEntryColor : kStreakColor);
        g->DrawString(DailyGame::DateText(day), left, y);
        // The score is right-aligned on the column's edge; without a font its width counts as 0.
        const int width = g->GetFont() != nullptr ? g->GetFont()->StringWidth(score) : 0;
        g->DrawString(score, left + columnWidth - width, y);
    }
}

} // namespace Lumo
