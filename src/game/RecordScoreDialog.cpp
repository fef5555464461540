// SPDX-License-Identifier: MIT
#include "game/RecordScoreDialog.h"

#include "fonts/ImageFont.h"
#include "game/GameIds.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {
constexpr int kEditId = 0;
constexpr int kEditLeft = 48;
constexpr int kEditFromBottom = 110;
constexpr int kEditHeight = 24;
// Used both as header-line colour index 1 and for the "Enter Your Name" label.
constexpr Color kLabelColor(255, 173, 17);
constexpr int kLabelGap = 6;
// The frame is drawn this far outside the edit box on every side.
constexpr int kFrameMargin = 4; ///< the edit box frame's border width
} // namespace

RecordScoreDialog::RecordScoreDialog(WinMintoryApp* app, const std::string& message)
    : MoneyDialog(app, app->GetGameImage(IMAGE_DIALOG), app->GetGameImage(IMAGE_DIALOGBUTTON),
                  WinMintoryApp::DIALOG_RECORD_SCORE, true, "High Score", message, "", 2) {
    SetButtonFont(app->mTitleFont);
    SetHeaderFont(app->mMainFont);
    SetLinesFont(app->mTitleFont);
    // Sets 38 px insets on all sides, in place of the base dialog's. Draw's label placement tests
    // the left one.
    mContentInsets = Insets(38, 38, 38, 38);
    SetColor(1, kLabelColor);
    SetColor(3, Color(0, 255, 0));

    mEditWidget = new EditWidget(kEditId, this);
    mEditWidget->SetFont(app->mTitleFont);
    static const int kEditColors[5][4] = {
        {0, 0, 0, 0}, {0, 0, 0, 0}, {240, 240, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
    mEditWidget->SetColors(kEditColors, 5);
    // Names are limited by drawn width in the title font, not by character count.
    mEditWidget->mMaxPixels = kMaxNamePixels;
    // Pre-filled with the name recorded last time.
    mEditWidget->SetText(app->mLastScoreName);
}

RecordScoreDialog::~RecordScoreDialog() { delete mEditWidget; }

// Adds 56 px to the base layout's height for the edit box.
int RecordScoreDialog::GetPreferredHeight(int width) { return MoneyDialog::GetPreferredHeight(width) + kEditRoom; }

void RecordScoreDialog::Resize(int x, int y, int width, int height) {
    MoneyDialog::Resize(x, y, width, height);
    // The box sits 110 px above the dialog's bottom, 48 px in from each side; a dialog 400 px wide
    // gives a box 304 px wide.
    mEditWidget->Resize(mX + kEditLeft, mY + mHeight - kEditFromBottom, mWidth - 2 * kEditLeft, kEditHeight);
}

void RecordScoreDialog::AddedToManager(WidgetManager* manager) {
    MoneyDialog::AddedToManager(manager);
    manager->AddWidget(mEditWidget);
    // Focus goes to the edit box so typing reaches it without a click.
    manager->SetFocus(mEditWidget);
}

void RecordScoreDialog::RemovedFromManager(WidgetManager* manager) {
    MoneyDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mEditWidget);
}

void RecordScoreDialog::Draw(Graphics* g) {
    MoneyDialog::Draw(g);
    // The box's position converted to dialog coordinates, the space Draw works in.
    const int editX = mEditWidget->mX - mX;
    const int editY = mEditWidget->mY - mY;
    g->DrawTiledBox(Rect(editX - kFrameMargin, editY - kFrameMargin, mEditWidget->mWidth + 2 * kFrameMargin,
                         mEditWidget->mHeight + 2 * kFrameMargin),
                    mApp->GetGameImage(IMAGE_EDITBOX));
    Font* font = mApp->mTitleFont;
    if (font == nullptr)
        return;
    const std::string label = "Enter Your Name";
    g->SetFont(font);
    g->SetColor(kLabelColor);
    // Left of the edit box where it fits; in a narrow dialog the box leaves no room there, so the
    // label sits just above it instead of being cut off by the dialog's edge.
    const int width = font->StringWidth(label);
    // For example, with the box at 48, the left inset at 38 and the gap at 6, the label fits to
    // the left only if it is at most 4 px wide; any wider label goes above.
    if (editX - kLabelGap - width >= mContentInsets.mLeft) {
        // Centres the font's height on the box's height.
        const int baseline = editY + (mEditWidget->mHeight - font->GetHeight()) / 2 + font->GetAscent();
        g->DrawString(label, editX - kLabelGap - width, baseline);
    } else {
        // Places the baseline so the descenders end one pixel above the frame's top edge.
        g->DrawString(label, editX, editY - kFrameMargin - font->GetDescent() - 1);
    }
}

void RecordScoreDialog::EditWidgetText(int id, const std::string& text) {
    (void)id;
    (void)text;
    // Runs only while the dialog sits in a manager that has an app. It sends the yes button's id
    // to the app, which then reads the name from the box itself. That is why id and text are
    // ignored.
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
        mApp->ButtonDepress(mId + kYesIdOffset);
}

} // namespace Lumo
