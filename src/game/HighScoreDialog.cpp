// SPDX-License-Identifier: MIT
#include "game/HighScoreDialog.h"

#include <cstdio>

#include "fonts/ImageFont.h"
#include "game/GameIds.h"
#include "game/HighScoreWidget.h"
#include "game/OnlineTables.h"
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
/// Today's online entries, in the gold of the game's buttons.
constexpr Color kOnlineColor(224, 183, 40);
/// The gap between the local half and the online half.
constexpr int kColumnGap = 12;
constexpr const char* kOnlineHeading = "Online today";
constexpr const char* kTitles[HighScoreTable::kNumModes] = {"Action High Scores", "Strategy High Scores",
                                                            "Puzzle High Scores"};
} // namespace

HighScoreDialog::HighScoreDialog(WinMintoryApp* app)
    : MoneyDialog(app, app->GetGameImage(IMAGE_DIALOG), app->GetGameImage(IMAGE_DIALOGBUTTON),
                  WinMintoryApp::DIALOG_HIGH_SCORES, true, "", "", "DONE", 3),
      mHighScoreWidget(new HighScoreWidget(app)) {
    if (!app->mScoreServer.empty())
        mOnlineTables = std::make_unique<OnlineTables>(app->mScoreServer);
    SetButtonFont(app->mTitleFont);
    SetHeaderFont(app->mMainFont);
    SetLinesFont(app->mTitleFont);
}

HighScoreDialog::~HighScoreDialog() { delete mHighScoreWidget; }

int HighScoreDialog::GetPreferredHeight(int width) {
    (void)width;
    return kPreferredHeight;
}

void HighScoreDialog::Update() {
    MoneyDialog::Update();
    // The online tables arrive from their worker: drawn again once they are there.
    if (mOnlineTables != nullptr && !mOnlineDrawn && mOnlineTables->GetStage() != OnlineTables::Stage::Loading)
        MarkDirty();
}

void HighScoreDialog::Draw(Graphics* g) {
    MoneyDialog::Draw(g);
    char score[32];
    const auto drawEntry = [&](const std::string& name, int value, int left, int right, int y) {
        g->DrawString(name, left, y);
        std::snprintf(score, sizeof score, "%d", value);
        const int width = g->GetFont() != nullptr ? g->GetFont()->StringWidth(score) : 0;
        g->DrawString(score, right - width, y);
    };
    const int middle = mWidth / 2;
    const int localRight = mOnlineTables != nullptr ? middle - kColumnGap / 2 : mWidth - kSideMargin;
    const OnlineTables::Stage stage =
        mOnlineTables != nullptr ? mOnlineTables->GetStage() : OnlineTables::Stage::Loading;
    for (int mode = 0; mode < HighScoreTable::kNumModes; ++mode) {
        const int top = kBlockHeight * mode;
        g->SetFont(mApp->mTitleFontUnderlined);
        g->SetColor(kTitleColor);
        WriteCenteredLine(g, top + kTitleY, kTitles[mode]);
        g->SetFont(mApp->mTitleFont);
        g->SetColor(kEntryColor);
        for (int i = 0; i < HighScoreTable::kNumEntries; ++i) {
            const HighScoreTable::Entry& entry = mHighScoreWidget->mTable.mEntries[size_t(mode)][size_t(i)];
            drawEntry(entry.mName, entry.mScore, kSideMargin, localRight, top + kFirstEntryY + kEntrySpacing * i);
        }
        if (mOnlineTables == nullptr)
            continue;
        const int left = middle + kColumnGap / 2;
        g->SetColor(kOnlineColor);
        g->DrawString(kOnlineHeading, left, top + kFirstEntryY);
        if (stage != OnlineTables::Stage::Ready) {
            g->DrawString(stage == OnlineTables::Stage::Loading ? OnlineTables::kLoadingText
                                                                : OnlineTables::kUnreachableText,
                          left, top + kFirstEntryY + kEntrySpacing);
            continue;
        }
        const std::vector<OnlineTables::Entry> entries = mOnlineTables->GetEntries(mode);
        // The heading takes the first line: four online entries fit beside the five local ones.
        for (size_t i = 0; i + 1 < size_t(HighScoreTable::kNumEntries) && i < entries.size(); ++i)
            drawEntry(entries[i].mName, entries[i].mScore, left, mWidth - kSideMargin,
                      top + kFirstEntryY + kEntrySpacing * int(i + 1));
    }
    mOnlineDrawn = stage != OnlineTables::Stage::Loading;
}

} // namespace Lumo
