// SPDX-License-Identifier: MIT
// The game's own dialogs: options, score tables, credits and the name of a new high score.
#include "fonts/ImageFont.h"
#include "game/CreditsDialog.h"
#include "game/DailyTableDialog.h"
#include "game/HighScoreDialog.h"
#include "game/OptionsDialog.h"
#include "game/RecordScoreDialog.h"
#include "game/WinMintoryApp.h"
#include "widgets/Dialog.h"

namespace Lumo {

namespace {
// Window positions and widths of the dialogs; each height is derived from the dialog's preferred
// height at that width.
constexpr int kOptionsX = 186;
constexpr int kOptionsY = 26;
constexpr int kOptionsWidth = 388;
constexpr int kTablesX = 196;
constexpr int kTablesY = 16;
constexpr int kTablesWidth = 388;
constexpr int kRecordX = 250;
constexpr int kRecordY = 32;
constexpr int kRecordWidth = 316;
} // namespace

// Colour slots 0, 1 and 3 are set, and slot 2 is left as the dialog made it. The height comes from
// GetPreferredHeight at the final width, so it measures whatever the constructor put in, and
// styling must come before AddDialog.
void WinMintoryApp::StyleDialog(Dialog* dialog, int x, int y, int width) {
    dialog->SetColor(0, Color(255, 255, 255));
    dialog->SetColor(1, Color(0, 255, 0));
    dialog->SetColor(3, Color(0, 255, 0));
    dialog->mContentInsets = Insets(36, 36, 36, 36);
    dialog->Resize(x, y, width, dialog->GetPreferredHeight(width));
}

void WinMintoryApp::ShowOptions() {
    auto* dialog = new OptionsDialog(this);
    StyleDialog(dialog, kOptionsX, kOptionsY, kOptionsWidth);
    AddDialog(DIALOG_OPTIONS, dialog);
}

void WinMintoryApp::ShowHighScores() {
    auto* dialog = new HighScoreDialog(this);
    StyleDialog(dialog, kTablesX, kTablesY, kTablesWidth);
    AddDialog(DIALOG_HIGH_SCORES, dialog);
}

void WinMintoryApp::ShowCredits() {
    auto* dialog = new CreditsDialog(this);
    StyleDialog(dialog, kTablesX, kTablesY, kTablesWidth);
    AddDialog(DIALOG_CREDITS, dialog);
}

void WinMintoryApp::ShowDailyTable(int mode) {
    auto* dialog = new DailyTableDialog(this, mode);
    StyleDialog(dialog, kTablesX, kTablesY, kTablesWidth);
    AddDialog(DIALOG_DAILY_TABLE, dialog);
}

// The name dialog keeps its own colours and insets; only its place and height are set.
void WinMintoryApp::ShowRecordScore(const std::string& message) {
    auto* dialog = new RecordScoreDialog(this, message);
    dialog->Resize(kRecordX, kRecordY, kRecordWidth, dialog->GetPreferredHeight(kRecordWidth));
    AddDialog(DIALOG_RECORD_SCORE, dialog);
}

void WinMintoryApp::ApplyOptions(bool fullscreen, bool customCursors) {
    // mWindowed equal to fullscreen means the current mode differs from the one asked: windowed
    // with fullscreen asked calls SwitchScreenMode(false), and a match switches nothing. Cursors
    // are set either way.
    if (fullscreen == mWindowed)
        SwitchScreenMode(!fullscreen);
    SetCustomCursorsEnabled(customCursors);
}

} // namespace Lumo
