// SPDX-License-Identifier: MIT
#include "game/HighScoreDialog.h"

#include <cstdio>

#include "fonts/ImageFont.h"
#include "game/GameIds.h"
#include "game/HighScoreWidget.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"

namespace Lumo {

namespace {
constexpr int kBlockHeight = 94;
constexpr int kTitleY = 48;
constexpr int kFirstEntryY = 67;
constexpr int kEntrySpacing = 15;
constexpr int kSideMargin = 48;
constexpr Color kTitleColor(255, 255, 255);
constexpr Color kEntryColor(32, 255, 32);
constexpr const char* kTitles[HighScoreTable::kNumModes] = {"Action High Scores", "Strategy High Scores",
                                                            "Puzzle High Scores"};
} // namespace

HighScoreDialog::HighScoreDialog(WinMintoryApp* app)
    : MoneyDialog(app, app->GetGameImage(IMAGE_DIALOG), app->GetGameImage(IMAGE_DIALOGBUTTON),
                  WinMintoryApp::DIALOG_HIGH_SCORES, true, "", "", "DONE", 3),
      mHighScoreWidget(new HighScoreWidget(app)) {
    SetButtonFont(app->mTitleFont);
    SetHeaderFont(app->mMainFont);
    SetLinesFont(app->mTitleFont);
}

HighScoreDialog::~HighScoreDialog() { delete mHighScoreWidget; }

int HighScoreDialog::GetPreferredHeight(int width) {
    (void)width;
    return kPreferredHeight;
}

void HighScoreDialog::Draw(Graphics* g) {
    MoneyDialog::Draw(g);
    char score[32];
    for (int mode = 0; mode < HighScoreTable::kNumModes; ++mode) {
        const int top = kBlockHeight * mode;
        g->SetFont(mApp->mTitleFontUnderlined);
        g->SetColor(kTitleColor);
        WriteCenteredLine(g, top + kTitleY, kTitles[mode]);
        g->SetFont(mApp->mTitleFont);
        g->SetColor(kEntryColor);
        for (int i = 0; i < HighScoreTable::kNumEntries; ++i) {
            const HighScoreTable::Entry& entry = mHighScoreWidget->mTable.mEntries[size_t(mode)][size_t(i)];
            const int y = top + kFirstEntryY + kEntrySpacing * i;
            g->DrawString(entry.mName, kSideMargin, y);
            std::snprintf(score, sizeof score, "%d", entry.mScore);
            const int width = g->GetFont() != nullptr ? g->GetFont()->StringWidth(score) : 0;
            g->DrawString(score, mWidth - kSideMargin - width, y);
        }
    }
}

} // namespace Lumo
