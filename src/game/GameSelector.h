// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "base/ButtonListener.h"
#include "widgets/Widget.h"

namespace Lumo {

class ButtonWidget;
class DailyButton;
class DDImage;
class LockableButton;
class OverlayWidget;
class StartButton;
class WinMintoryApp;

/// The panel on which the player picks a game type and a skill and starts the game. It slides open
/// over a finished board and slides shut when a game starts, drawing a captured picture of itself in
/// three bands while it moves.
class GameSelector : public Widget, public ButtonListener {
public:
    enum ButtonId {
        BUTTON_START = 0,
        BUTTON_SKILL_FIRST = 11, ///< skills 1..3: ids 11..13
        BUTTON_TYPE_FIRST = 20,  ///< types 0..2: ids 20..22
        BUTTON_DAILY = 30,
        BUTTON_DAILY_TABLE = 31
    };
    enum ImageState { STATE_NORMAL = 0, STATE_OVER = 1, STATE_CHOSEN = 2 };
    static constexpr int kPanelX = 173;
    static constexpr int kPanelWidth = 467;
    static constexpr int kTopBandRows = 58; ///< rows 0..57 of the picture
    static constexpr int kMiddleRows = 362; ///< rows 58..419, squeezed into the middle band
    static constexpr int kBottomRows = 57;  ///< rows 420..476
    static constexpr int kOpenStartOffset = -100;
    static constexpr int kWelcomeTick = 100;
    /// The daily control comes into its box with the welcome, once the panel has settled.
    static constexpr int kDailyTick = kWelcomeTick;
    /// The empty box of the left bar that the daily control fills.
    static constexpr int kDailyX = 15;
    static constexpr int kDailyY = 84;
    static constexpr int kDailyWidth = 138;
    static constexpr int kDailyHeight = 33;
    /// The box under the New Game button: the way to the daily table.
    static constexpr int kDailyTableX = 31;
    static constexpr int kDailyTableY = 158;
    static constexpr int kDailyTableWidth = 107;
    static constexpr int kDailyTableHeight = 18;

    WinMintoryApp* mApp = nullptr; ///< not owned
    int mGameType = -1;            ///< the chosen type 0..2, -1 for none
    int mSkill = -1;               ///< the chosen skill 1..3, -1 for none
    std::array<std::unique_ptr<LockableButton>, 3> mTypeButtons;
    std::array<std::unique_ptr<ButtonWidget>, 3> mSkillButtons;
    std::unique_ptr<StartButton> mStartButton;
    std::unique_ptr<DailyButton> mDailyButton;
    std::unique_ptr<DailyButton> mDailyTableButton;
    bool mDailyShown = false; ///< the daily control has come (kDailyTick)
    std::unique_ptr<OverlayWidget> mOverlay;

    bool mOpening = false;
    bool mClosing = false;
    std::unique_ptr<DDImage> mCapture; ///< the screen as it was when the transition began
    int mOffset = 0;                   ///< vertical offset of the panel
    int mMiddleBand = kMiddleRows;     ///< height of the squeezed middle band

    /// Applies the application's stored type and skill, so no voice plays for them.
    explicit GameSelector(WinMintoryApp* app);
    ~GameSelector() override;

    /// Stores the choice (type 0 and skill 1 when none was made) and asks the application to start
    /// the game; the buttons take no more clicks.
    virtual void Start();
    /// Slides in over the current screen; ignored during a transition.
    virtual void Open();
    /// Slides away, then the application removes the selector; ignored during a transition.
    virtual void Close();
    /// The daily control: today's game of the chosen type (Action when none is chosen) at Medium.
    virtual void StartDaily();

    void SetGameType(int type);
    void SetSkill(int skill);
    bool IsClosing() const { return mClosing; }

    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    using Widget::Resize;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void OrderInManagerChanged() override;
    void ButtonDepress(int id) override;

private:
    /// The seven buttons, start button last, and the daily controls once they have come.
    std::vector<ButtonWidget*> Buttons() const;
    void BeginTransition(bool opening);
    void UpdateOpening();
    void UpdateClosing();
    void AddButtons();
    void RemoveButtons();
};

} // namespace Lumo
