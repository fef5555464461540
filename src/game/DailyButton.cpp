// SPDX-License-Identifier: MIT
#include "game/DailyButton.h"

#include <algorithm>

#include "fonts/ImageFont.h"
#include "game/DailyGame.h"
#include "game/DailyTable.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"

namespace Lumo {

namespace {

/// The selector's colours: the gold of the game's buttons, yellow under the mouse, green for what is open.
constexpr Color kTitleColor(224, 183, 40);
// The title turns kOverColor while hovered or focused. The status line is kOpenColor while today's
// game would count, and kDoneColor otherwise.
constexpr Color kOverColor(220, 220, 0);
constexpr Color kOpenColor(120, 255, 0);
constexpr Color kDoneColor(180, 180, 180);
constexpr int kTitleY = 15;
constexpr int kStatusY = 31;
// Indexed by mode, which ShowMode clamps into range first.
constexpr const char* kModeNames[DailyTable::kNumModes] = {"ACTION", "STRATEGY", "PUZZLE"};

} // namespace

DailyButton::DailyButton(WinMintoryApp* app, int id, ButtonListener* listener) : ButtonWidget(id, listener), mApp(app) {
    mHasTransparencies = true;
    mDoFinger = true;
}

// Clamping keeps kModeNames indexed within its entries; 5 becomes 2 and -1 becomes 0.
void DailyButton::ShowMode(int mode) {
    mode = std::clamp(mode, 0, DailyTable::kNumModes - 1);
    const int64_t today = mApp->DailyToday();
    // The table and date are read at each call, so the texts are only as fresh as the last
    // ShowMode.
    const DailyTable table = mApp->ReadDailyTable();
    mTitle = std::string("DAILY ") + kModeNames[mode];
    mStatus = DailyGame::DateText(today) + "  ";
    mOpen = table.Counts(mode, today);
    // A recorded result for today shows its score, whatever mOpen is. Without one, the status
    // reads PLAY! when the game would count and PRACTICE otherwise.
    if (const DailyTable::Result* result = table.Find(mode, today))
        mStatus += std::to_string(result->mScore);
    else
        mStatus += mOpen ? "PLAY!" : "PRACTICE";
    MarkDirty();
}

// The title colour depends on mIsOver, so entering or leaving must redraw.
void DailyButton::MouseEnter() {
    ButtonWidget::MouseEnter();
    MarkDirty();
}

void DailyButton::MouseLeave() {
    ButtonWidget::MouseLeave();
    MarkDirty();
}

void DailyButton::Draw(Graphics* g) {
    // While the button is held down both lines drop one pixel.
    const int shift = IsButtonDown() ? 1 : 0;
    const bool lit = mIsOver || mHasFocus;
    g->SetFont(mApp->mTitleFont);
    g->SetColor(lit ? kOverColor : kTitleColor);
    WriteCenteredLine(g, kTitleY + shift, mTitle);
    g->SetColor(mOpen ? kOpenColor : kDoneColor);
    WriteCenteredLine(g, kStatusY + shift, mStatus);
}

} // namespace Lumo
