// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "base/CheckboxListener.h"
#include "base/SliderListener.h"
#include "game/MoneyDialog.h"

namespace Lumo {

class Checkbox;
class DialogButton;
class Slider;

/// The options and menu dialog behind the second side button: music and effects volume sliders that
/// act while dragged, full-screen and custom-cursor check boxes, buttons to the score tables, the
/// help, the update check, the credits and the maker's web site, and "DONE".
class OptionsDialog : public MoneyDialog, public SliderListener, public CheckboxListener {
public:
    enum ButtonId { BUTTON_SCORES = 2, BUTTON_LINK = 3, BUTTON_HELP = 4, BUTTON_UPDATES = 5, BUTTON_CREDITS = 6 };
    enum SliderId { SLIDER_MUSIC = 0, SLIDER_SFX = 1 };
    static constexpr int kCheckboxId = 0;     ///< the full-screen and custom-cursor boxes report this id
    static constexpr int kReduceMotionId = 1; ///< the reduce-motion box
    static constexpr int kPreferredHeight = 342;
    static constexpr int kRowSpacing = 34;
    static constexpr int kRowHeight = 36;

    DialogButton* mScoresButton = nullptr; ///< owned, like every child below
    DialogButton* mLinkButton = nullptr;   ///< null when the link is switched off
    DialogButton* mHelpButton = nullptr;
    DialogButton* mUpdatesButton = nullptr; ///< null when the update check is switched off
    DialogButton* mCreditsButton = nullptr;
    Slider* mMusicSlider = nullptr;
    Slider* mSfxSlider = nullptr;
    Checkbox* mFullscreenCheckbox = nullptr;
    Checkbox* mCustomCursorsCheckbox = nullptr;
    /// In the free middle cell between Help and Scores, so that nothing else moves.
    Checkbox* mReduceMotionCheckbox = nullptr;

    explicit OptionsDialog(WinMintoryApp* app);
    ~OptionsDialog() override;

    int GetPreferredHeight(int width) override;
    using Dialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    /// Index 3 (button text) also colours the labels of the dialog's own buttons.
    void SetColor(int index, const Color& color) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void SliderVal(int id, double value) override;
    /// The boxes act at once; a display that cannot run in a window keeps the full-screen box on; the
    /// reduce-motion box is the player's choice from then on.
    void CheckboxChecked(int id, bool checked) override;

private:
    DialogButton* MakeButton(int id, const std::string& label);
    std::vector<Widget*> Children();
    /// Chains every control and "DONE" into one Tab ring.
    void LinkTabOrder();
};

} // namespace Lumo
