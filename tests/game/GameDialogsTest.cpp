// SPDX-License-Identifier: MIT
// The game's dialogs without the rest of the program: the running lights, the options dialog's
// layouts and its sliders and boxes, the name dialog's edit box.
#include <gtest/gtest.h>

#include <memory>

#include "game/MoneyDialog.h"
#include "game/OptionsDialog.h"
#include "game/RecordScoreDialog.h"
#include "game/WinMintoryApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"
#include "widgets/EditWidget.h"
#include "widgets/Slider.h"

namespace Lumo {
namespace {

class GameDialogs : public ::testing::Test {
protected:
    WinMintoryApp mApp{std::make_unique<HeadlessPlatform>()};
};

TEST_F(GameDialogs, LightsRunClockwiseAroundTheFrame) {
    MoneyDialog dialog(&mApp, nullptr, nullptr, 1, true, "", "", "", 0);
    struct Case {
        int mLight;
        Point mCentre;
    };
    // 388 by 342: the top row spans 388 - 39 = 349 pixels from x 18, the sides 342 - 34 = 308 from y 14.
    const Case cases[] = {
        {0, {18, 14}},    // p 0
        {5, {192, 14}},   // p 0.125: 0.5 * 349 = 174.5, truncated
        {10, {367, 14}},  // p 0.25: down the right side at x 388 - 21
        {20, {367, 322}}, // p 0.5: along the bottom at y 342 - 20, leftwards from 349 + 18
        {30, {18, 322}},  // p 0.75: up the left side
        {35, {18, 168}},  // p 0.875: 0.5 * 308 + 14
    };
    for (const Case& c : cases) {
        const Point centre = dialog.GetLightCentre(c.mLight, 388, 342);
        EXPECT_EQ(centre.mX, c.mCentre.mX) << c.mLight;
        EXPECT_EQ(centre.mY, c.mCentre.mY) << c.mLight;
    }
    dialog.mLightPhase = 0.9998;
    dialog.Update();
    EXPECT_NEAR(dialog.mLightPhase, 0.0003, 1e-12);

    // No glow in the header band (28..54) nor in the button band (h - 56 .. h - 30).
    const std::pair<int, bool> glows[] = {{14, true},  {27, true},   {28, false},  {54, false}, {55, true},
                                          {285, true}, {286, false}, {312, false}, {313, true}, {322, true}};
    for (const auto& [y, glow] : glows)
        EXPECT_EQ(MoneyDialog::LightGlows(y, 342), glow) << y;
}

TEST_F(GameDialogs, OptionsWithoutLinkAndUpdateCheck) {
    mApp.mNoQuillonLink = true;
    mApp.mDontUpdate = true;
    OptionsDialog dialog(&mApp);
    mApp.StyleDialog(&dialog, 186, 26, 388);
    // 34 pixels shorter: "DONE" at 26 + 308 - 36 (no button image here, so no button height);
    // "Credits" alone across the row 34 above it.
    EXPECT_EQ(dialog.mHeight, 308);
    EXPECT_EQ(dialog.mLinkButton, nullptr);
    EXPECT_EQ(dialog.mUpdatesButton, nullptr);
    ASSERT_NE(dialog.mYesButton, nullptr);
    EXPECT_EQ(dialog.mYesButton->mLabel, "DONE");
    EXPECT_EQ(dialog.mYesButton->mY, 298);
    EXPECT_EQ(dialog.mCreditsButton->GetRect(), Rect(222, 264, 316, 36));
    EXPECT_EQ(dialog.mHelpButton->GetRect(), Rect(222, 230, 103, 36));
    // Colour 3 reaches every button's text.
    dialog.SetColor(3, Color(1, 2, 3));
    EXPECT_EQ(dialog.mScoresButton->GetColor(0).mBlue, 3);
    EXPECT_EQ(dialog.mYesButton->GetColor(0).mBlue, 3);
}

TEST_F(GameDialogs, OptionsSlidersSetVolumesAndFullScreenStaysWhenForced) {
    mApp.mWindowed = false;
    mApp.mForceFullscreen = true;
    mApp.mCustomCursorsEnabled = true;
    OptionsDialog dialog(&mApp);
    EXPECT_TRUE(dialog.mFullscreenCheckbox->IsChecked());
    EXPECT_TRUE(dialog.mCustomCursorsCheckbox->IsChecked());
    EXPECT_EQ(dialog.mMusicSlider->mVal, mApp.GetMusicVolume());
    dialog.SliderVal(OptionsDialog::SLIDER_MUSIC, 0.25);
    dialog.SliderVal(OptionsDialog::SLIDER_SFX, 0.75);
    EXPECT_EQ(mApp.GetMusicVolume(), 0.25);
    EXPECT_EQ(mApp.GetSfxVolume(), 0.75);

    // Both boxes report id 0; the display cannot run in a window, so the full-screen box comes back on.
    dialog.mFullscreenCheckbox->MouseDown(5, 5, 1);
    EXPECT_TRUE(dialog.mFullscreenCheckbox->IsChecked());
    EXPECT_FALSE(mApp.mWindowed);
    dialog.mCustomCursorsCheckbox->MouseDown(5, 5, 1);
    EXPECT_FALSE(dialog.mCustomCursorsCheckbox->IsChecked());
    EXPECT_FALSE(mApp.mCustomCursorsEnabled);
}

TEST_F(GameDialogs, RecordScoreDialogPlacesItsEditBox) {
    mApp.mLastScoreName = "Previous";
    RecordScoreDialog dialog(&mApp, "You got 2nd place of all time!");
    EXPECT_EQ(dialog.mId, WinMintoryApp::DIALOG_RECORD_SCORE);
    EXPECT_EQ(dialog.mYesButton->mLabel, "OK");
    EXPECT_EQ(dialog.mNoButton->mLabel, "CANCEL");
    EXPECT_EQ(dialog.GetPreferredHeight(316), dialog.MoneyDialog::GetPreferredHeight(316) + 56);
    dialog.Resize(250, 32, 316, 200);
    EXPECT_EQ(dialog.mEditWidget->GetRect(), Rect(298, 122, 220, 24)); // (x + 48, y + 200 - 110)
    EXPECT_EQ(dialog.mEditWidget->mString, "Previous");
    EXPECT_EQ(dialog.mEditWidget->mHilitePos, 0); // selected: typing replaces it
    EXPECT_EQ(dialog.mEditWidget->mMaxPixels, 140);
    EXPECT_EQ(dialog.mEditWidget->GetColor(EditWidget::COLOR_BKG).mAlpha, 0);
}

} // namespace
} // namespace Lumo
