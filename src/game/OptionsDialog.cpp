// SPDX-License-Identifier: MIT
#include "game/OptionsDialog.h"

#include <algorithm>

#include "fonts/ImageFont.h"
#include "game/GameIds.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"
#include "widgets/Slider.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {
// Equals one row spacing (34): the height the web-site link row takes up. Leaving that row out
// gives 342 − 34 = 308.
constexpr int kShorterWithoutLink = 34;
constexpr int kButtonGap = 3;
constexpr int kSliderLeft = 152;
// Written so that kSliderLeft plus this margin is 192: a slider is mWidth − 192 wide and ends 40
// px inside the right edge.
constexpr int kSliderRightMargin = 192 - kSliderLeft;
constexpr int kMusicSliderY = 68;
constexpr int kSfxSliderY = 100;
constexpr int kSliderHeight = 36;
// These offsets are from the dialog's top-left corner. Resize adds mX and mY to them, while Draw
// uses them as they are because it draws in dialog coordinates.
constexpr int kFullscreenBoxX = 48;
constexpr int kCursorsBoxX = 176;
constexpr int kBoxY = 138;
constexpr int kBoxSize = 20;
constexpr int kBoxLabelGap = 28;
constexpr int kLabelX = 48;
constexpr int kMusicLabelY = 88;
constexpr int kSfxLabelY = 120;
// The reduce-motion box's label, two lines beside it.
constexpr const char* kReduceLine1 = "Reduce";
constexpr const char* kReduceLine2 = "Motion";
// The distance between the two label lines' baselines. Draw raises the first line by half of it so
// the pair stays centred on the box.
constexpr int kReduceLineGap = 16;
} // namespace

OptionsDialog::OptionsDialog(WinMintoryApp* app)
    : MoneyDialog(app, app->GetGameImage(IMAGE_DIALOG), app->GetGameImage(IMAGE_DIALOGBUTTON),
                  WinMintoryApp::DIALOG_OPTIONS, true, "Options", "", "DONE", 3) {
    SetButtonFont(app->mTitleFont);
    SetHeaderFont(app->mMainFont);
    SetLinesFont(app->mTitleFont);

    // Creation order does not matter. Positions come from Resize and Tab order from LinkTabOrder.
    mScoresButton = MakeButton(BUTTON_SCORES, "Scores");
    mHelpButton = MakeButton(BUTTON_HELP, "Help");
    // With mDontUpdate set, mUpdatesButton stays null, and so does mLinkButton with
    // mNoQuillonLink. Resize, Children, SetColor and LinkTabOrder each check for null.
    if (!app->mDontUpdate)
        mUpdatesButton = MakeButton(BUTTON_UPDATES, "Check Updates");
    mCreditsButton = MakeButton(BUTTON_CREDITS, "Credits");
    if (!app->mNoQuillonLink)
        mLinkButton = MakeButton(BUTTON_LINK, std::string("Visit ") + WinMintoryApp::kWebSiteName + " For More Games");

    mMusicSlider =
        new Slider(app->GetGameImage(IMAGE_SLIDERTRACK), app->GetGameImage(IMAGE_SLIDERTHUMB), SLIDER_MUSIC, this);
    mMusicSlider->SetValue(app->GetMusicVolume());
    mSfxSlider =
        new Slider(app->GetGameImage(IMAGE_SLIDERTRACK), app->GetGameImage(IMAGE_SLIDERTHUMB), SLIDER_SFX, this);
    mSfxSlider->SetValue(app->GetSfxVolume());

    // The boxes show the current state; setting them through SetChecked would apply it again.
    mFullscreenCheckbox = new Checkbox(app->mCheckboxImages[0], app->mCheckboxImages[1], kCheckboxId, this);
    // The box is checked when the app is not windowed.
    mFullscreenCheckbox->mChecked = !app->mWindowed;
    mCustomCursorsCheckbox = new Checkbox(app->mCheckboxImages[0], app->mCheckboxImages[1], kCheckboxId, this);
    mCustomCursorsCheckbox->mChecked = app->mCustomCursorsEnabled;
    mReduceMotionCheckbox = new Checkbox(app->mCheckboxImages[0], app->mCheckboxImages[1], kReduceMotionId, this);
    mReduceMotionCheckbox->mChecked = app->mReduceMotion;
    // Must run after every child is made: the ring leaves out null members and includes the base
    // dialog's mYesButton.
    LinkTabOrder();
}

void OptionsDialog::LinkTabOrder() {
    // The children are added in drawing order; Tab goes as the eye reads: top to bottom, left to right.
    std::vector<Widget*> order;
    for (Widget* widget : std::initializer_list<Widget*>{
             mMusicSlider, mSfxSlider, mFullscreenCheckbox, mCustomCursorsCheckbox, mHelpButton, mReduceMotionCheckbox,
             mScoresButton, mUpdatesButton, mCreditsButton, mLinkButton, mYesButton})
        if (widget != nullptr)
            order.push_back(widget);
    for (size_t i = 0; i < order.size(); ++i) {
        // The modulo closes the ring. With 9 widgets (no Updates or Link), order[8]->mTabNext is
        // order[0] and order[0]->mTabPrev is order[8]. A single widget points to itself both ways.
        order[i]->mTabNext = order[(i + 1) % order.size()];
        order[i]->mTabPrev = order[(i + order.size() - 1) % order.size()];
    }
}

OptionsDialog::~OptionsDialog() {
    // Children lists each owned child once and leaves out mYesButton, so the base dialog's button
    // is not deleted here.
    for (Widget* child : Children())
        delete child;
}

DialogButton* OptionsDialog::MakeButton(int id, const std::string& label) {
    // Every button shares the dialog's button image and takes text colour index 3, the index
    // SetColor later passes on to them.
    auto* button = new DialogButton(mButtonComponentImage, id, this);
    button->mLabel = label;
    button->SetFont(mApp->mTitleFont);
    button->SetColor(0, GetColor(3));
    return button;
}

// The destructor, AddedToManager and RemovedFromManager all use this one list. A new child must be
// added here to be shown, removed and freed.
std::vector<Widget*> OptionsDialog::Children() {
    std::vector<Widget*> children;
    for (Widget* child : std::initializer_list<Widget*>{mScoresButton, mLinkButton, mHelpButton, mUpdatesButton,
                                                        mCreditsButton, mMusicSlider, mSfxSlider, mFullscreenCheckbox,
                                                        mCustomCursorsCheckbox, mReduceMotionCheckbox})
        if (child != nullptr)
            children.push_back(child);
    return children;
}

int OptionsDialog::GetPreferredHeight(int width) {
    (void)width;
    // The width is ignored; only the presence of the link row changes the height.
    return mApp->mNoQuillonLink ? kPreferredHeight - kShorterWithoutLink : kPreferredHeight;
}

void OptionsDialog::SetColor(int index, const Color& color) {
    MoneyDialog::SetColor(index, color);
    // The base colour is set first, so GetColor(3) stays in step with the buttons. Other indexes
    // reach only the base dialog.
    if (index != 3)
        return;
    for (DialogButton* button : {mScoresButton, mLinkButton, mHelpButton, mUpdatesButton, mCreditsButton})
        if (button != nullptr)
            button->SetColor(0, color);
}

void OptionsDialog::Resize(int x, int y, int width, int height) {
    MoneyDialog::Resize(x, y, width, height);
    const int left = mX + mContentInsets.mLeft;
    const int contentWidth = mWidth - mContentInsets.mLeft - mContentInsets.mRight;
    // Rows are placed from the bottom up, starting one spacing above DONE, or above the bottom
    // inset when there is no yes button.
    int rowY = (mYesButton != nullptr ? mYesButton->mY : mY + mHeight - mContentInsets.mBottom) - kRowSpacing;
    if (mLinkButton != nullptr) {
        mLinkButton->Resize(left, rowY, contentWidth, kRowHeight);
        // Rows step up 34 px while buttons are 36 px tall, so neighbouring rows overlap by 2 px.
        rowY -= kRowSpacing;
    }
    // For example, contentWidth 300 gives halfWidth (300 − 3) / 2 = 148, and Credits starts at
    // left + 151.
    const int halfWidth = (contentWidth - kButtonGap) / 2;
    if (mUpdatesButton != nullptr) {
        mUpdatesButton->Resize(left, rowY, halfWidth, kRowHeight);
        // mCreditsButton is always created, so it needs no null check. It takes the whole row when
        // there is no update button.
        mCreditsButton->Resize(left + halfWidth + kButtonGap, rowY, halfWidth, kRowHeight);
    } else {
        mCreditsButton->Resize(left, rowY, contentWidth, kRowHeight);
    }
    rowY -= kRowSpacing;
    // Three cells with two gaps: contentWidth 300 gives cellWidth (300 − 6) / 3 = 98. Help sits at
    // left, Scores at left + 202, and the middle cell at left + 101 holds the reduce-motion box.
    const int cellWidth = (contentWidth - 2 * kButtonGap) / 3;
    mHelpButton->Resize(left, rowY, cellWidth, kRowHeight);
    mScoresButton->Resize(left + 2 * (cellWidth + kButtonGap), rowY, cellWidth, kRowHeight);
    Font* font = mApp->mTitleFont;
    const int labelWidth =
        font != nullptr ? std::max(font->StringWidth(kReduceLine1), font->StringWidth(kReduceLine2)) : 0;
    const int middleCell = left + cellWidth + kButtonGap;
    // Box, gap and the wider label line are centred together in the middle cell. Vertically the
    // box is centred in the row, (36 − 20) / 2 = 8 px down. Without a font, labelWidth is 0.
    mReduceMotionCheckbox->Resize(middleCell + (cellWidth - kBoxLabelGap - labelWidth) / 2,
                                  rowY + (kRowHeight - kBoxSize) / 2, kBoxSize, kBoxSize);

    // The sliders and the upper boxes keep fixed offsets from the dialog's corner, unlike the
    // bottom rows, which follow the content insets.
    const int sliderWidth = mWidth - kSliderLeft - kSliderRightMargin;
    mMusicSlider->Resize(mX + kSliderLeft, mY + kMusicSliderY, sliderWidth, kSliderHeight);
    mSfxSlider->Resize(mX + kSliderLeft, mY + kSfxSliderY, sliderWidth, kSliderHeight);
    mFullscreenCheckbox->Resize(mX + kFullscreenBoxX, mY + kBoxY, kBoxSize, kBoxSize);
    mCustomCursorsCheckbox->Resize(mX + kCursorsBoxX, mY + kBoxY, kBoxSize, kBoxSize);
}

void OptionsDialog::AddedToManager(WidgetManager* manager) {
    // The dialog is registered first and its children after it.
    MoneyDialog::AddedToManager(manager);
    for (Widget* child : Children())
        manager->AddWidget(child);
}

void OptionsDialog::RemovedFromManager(WidgetManager* manager) {
    MoneyDialog::RemovedFromManager(manager);
    for (Widget* child : Children())
        manager->RemoveWidget(child);
}

void OptionsDialog::Draw(Graphics* g) {
    MoneyDialog::Draw(g);
    // Without the title font only the base dialog is drawn, with no labels.
    Font* font = mApp->mTitleFont;
    if (font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(GetColor(1));
    g->DrawString("Music", kLabelX, kMusicLabelY);
    g->DrawString("Sound Fx", kLabelX, kSfxLabelY);
    // A baseline that centres the ascent on the 20 px box. For example, ascent 14 gives 138 + (20
    // + 14) / 2 = 155.
    const int boxBaseline = kBoxY + (kBoxSize + font->GetAscent()) / 2;
    g->DrawString("Fullscreen", kFullscreenBoxX + kBoxLabelGap, boxBaseline);
    g->DrawString("Custom Cursors", kCursorsBoxX + kBoxLabelGap, boxBaseline);
    // The checkbox's position is absolute and drawing is relative to the dialog, so mX and mY are
    // subtracted. The label starts kBoxLabelGap right of the box's left edge.
    const int reduceX = mReduceMotionCheckbox->mX - mX + kBoxLabelGap;
    // The single-line baseline is raised by half a line gap, so the two lines sit evenly above and
    // below the box's middle.
    const int reduceBaseline = mReduceMotionCheckbox->mY - mY + (kBoxSize + font->GetAscent()) / 2 - kReduceLineGap / 2;
    g->DrawString(kReduceLine1, reduceX, reduceBaseline);
    g->DrawString(kReduceLine2, reduceX, reduceBaseline + kReduceLineGap);
}

void OptionsDialog::ButtonPress(int id) {
    MoneyDialog::ButtonPress(id);
    // Only ids below kYesIdOffset, this dialog's own buttons, get the click sound here.
    if (id < kYesIdOffset)
        mApp->PlaySample(SOUND_BUTTONCLICK);
}

void OptionsDialog::ButtonDepress(int id) {
    MoneyDialog::ButtonDepress(id);
    // The actions run on release rather than on press.
    switch (id) {
        case BUTTON_SCORES:
            mApp->ShowHighScores();
            break;
        case BUTTON_LINK:
            mApp->OpenURL(WinMintoryApp::kWebSiteURL, false);
            break;
        case BUTTON_HELP:
            mApp->ShowHelp();
            break;
        case BUTTON_UPDATES:
            // The player asked: the check starts without the question.
            mApp->CheckForUpdates();
            break;
        case BUTTON_CREDITS:
            mApp->ShowCredits();
            break;
        default:
            break;
    }
}

void OptionsDialog::SliderVal(int id, double value) {
    // Unknown slider ids are ignored.
    if (id == SLIDER_MUSIC)
        mApp->SetMusicVolume(value);
    else if (id == SLIDER_SFX)
        mApp->SetSfxVolume(value);
}

void OptionsDialog::CheckboxChecked(int id, bool checked) {
    // Reduce motion is applied on its own; ApplyOptions is not called for it.
    if (id == kReduceMotionId) {
        mApp->SetReduceMotion(checked);
        return;
    }
    // Applies only when the full-screen box itself was just cleared while full screen is forced.
    // The box is set again and the return keeps ApplyOptions from running with it off. Clearing
    // the cursor box in that state goes on as usual.
    if (!checked && mApp->mForceFullscreen && !mFullscreenCheckbox->IsChecked()) {
        mFullscreenCheckbox->SetChecked(true);
        return;
    }
    // Both boxes report kCheckboxId, so the id cannot tell them apart. The current states of both
    // are sent together, whichever one changed.
    mApp->ApplyOptions(mFullscreenCheckbox->IsChecked(), mCustomCursorsCheckbox->IsChecked());
}

} // namespace Lumo
