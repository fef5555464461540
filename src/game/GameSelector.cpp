// SPDX-License-Identifier: MIT
#include "game/GameSelector.h"

#include <algorithm>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/DailyButton.h"
#include "game/LockableButton.h"
#include "game/MrMoney.h"
#include "game/OverlayWidget.h"
#include "game/StartButton.h"
#include "game/WinMintoryApp.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

constexpr int kTypeButtonX = 178;
constexpr int kTypeButtonY = 58;
constexpr int kTypeButtonWidth = 154;
constexpr int kTypeButtonHeight = 266;
constexpr int kSkillButtonX[3] = {202, 359, 512};
constexpr int kSkillButtonY = 359;
constexpr int kSkillButtonWidth = 113;
constexpr int kSkillButtonHeight = 52;
const Rect kStartButtonRect(180, 429, 455, 38);
constexpr int kOffsetStep = 2;
constexpr int kBandStep = 8;
constexpr double kFadeStep = 0.05;

} // namespace

GameSelector::GameSelector(WinMintoryApp* app) : mApp(app) {
    mHasTransparencies = true;
    mMarksItsChanges = true;
    for (int t = 0; t < 3; ++t) {
        mTypeButtons[size_t(t)] = std::make_unique<LockableButton>(mApp, BUTTON_TYPE_FIRST + t, this);
        mSkillButtons[size_t(t)] = std::make_unique<ButtonWidget>(BUTTON_SKILL_FIRST + t, this);
    }
    mStartButton = std::make_unique<StartButton>(mApp, BUTTON_START, this);
    mDailyButton = std::make_unique<DailyButton>(mApp, BUTTON_DAILY, this);
    mDailyTableButton = std::make_unique<DailyButton>(mApp, BUTTON_DAILY_TABLE, this);
    mDailyTableButton->mTitle = "DAILY TABLE";
    // The daily buttons get mMarksItsChanges here because Buttons() leaves them out until
    // mDailyShown is set.
    mDailyButton->mMarksItsChanges = true;
    mDailyTableButton->mMarksItsChanges = true;
    for (ButtonWidget* button : Buttons()) {
        button->mDoFinger = true;
        button->mMarksItsChanges = true;
    }
    mOverlay = std::make_unique<OverlayWidget>(mApp->GetGameImage(IMAGE_LEFTBAR), mApp->GetGameImage(IMAGE_FLOATLOGO));
    mOverlay->mMarksItsChanges = true;
    // The stored choice is shown from the first frame; the voices wait for the first update.
    SetGameType(mApp->mGameType);
    SetSkill(mApp->mSkillLevel);
}

GameSelector::~GameSelector() = default;

// The order matters: OrderInManagerChanged stacks the buttons in this order, each in front of the
// one before. Every loop over them sees the daily pair only after mDailyShown.
std::vector<ButtonWidget*> GameSelector::Buttons() const {
    std::vector<ButtonWidget*> buttons = {mTypeButtons[0].get(),  mTypeButtons[1].get(),  mTypeButtons[2].get(),
                                          mSkillButtons[0].get(), mSkillButtons[1].get(), mSkillButtons[2].get(),
                                          mStartButton.get()};
    if (mDailyShown) {
        buttons.push_back(mDailyButton.get());
        buttons.push_back(mDailyTableButton.get());
    }
    return buttons;
}

void GameSelector::SetGameType(int type) {
    mGameType = type;
    for (int i = 0; i < 3; ++i) {
        const auto& images = mApp->mGameTypeImages[size_t(i)];
        LockableButton& button = *mTypeButtons[size_t(i)];
        // The chosen button shows its chosen image for normal and hover alike, so hovering it
        // changes nothing. With type -1 no button is chosen.
        button.mButtonImage = images[i == type ? STATE_CHOSEN : STATE_NORMAL];
        button.mOverImage = images[i == type ? STATE_CHOSEN : STATE_OVER];
        button.mDownImage = images[STATE_CHOSEN];
        button.MarkDirty();
    }
    if (mDailyShown)
        mDailyButton->ShowMode(type);
    // No voice plays on update count 0, for an out-of-range type, or while the host is on the
    // welcome or love-it phrase, so a choice does not talk over them. The range check also keeps
    // the two table lookups below in bounds.
    if (mUpdateCnt == 0 || type < 0 || type > 2)
        return;
    MrMoney* host = mApp->mMrMoney;
    if (host != nullptr && (host->mPhrase == PHRASE_WELCOME || host->mPhrase == PHRASE_LOVE_IT))
        return;
    static constexpr SoundId kTypeSounds[3] = {SOUND_ACTION, SOUND_STRATEGY, SOUND_PUZZLE};
    static constexpr HostPhrase kTypePhrases[3] = {PHRASE_ACTION, PHRASE_STRATEGY, PHRASE_PUZZLE};
    mApp->PlaySample(kTypeSounds[type]);
    mApp->Say(kTypePhrases[type]);
}

void GameSelector::SetSkill(int skill) {
    mSkill = skill;
    for (int i = 0; i < 3; ++i) {
        const auto& images = mApp->mSkillImages[size_t(i)];
        ButtonWidget& button = *mSkillButtons[size_t(i)];
        // Skills are 1-based, so skill 2 marks button index 1.
        const bool chosen = i == skill - 1;
        button.mButtonImage = images[chosen ? STATE_CHOSEN : STATE_NORMAL];
        button.mOverImage = images[chosen ? STATE_CHOSEN : STATE_OVER];
        button.mDownImage = images[STATE_CHOSEN];
        button.MarkDirty();
    }
}

void GameSelector::Start() {
    if (mGameType < 0)
        mGameType = 0;
    if (mSkill < 0)
        mSkill = 1;
    mApp->mGameType = mGameType;
    mApp->mSkillLevel = mSkill;
    mApp->mNextGameDaily = false;
    mApp->StartChosenGame();
    // This also disables the start button, which Update checks, so the daily pair does not arrive
    // while it stays disabled.
    for (ButtonWidget* button : Buttons())
        button->SetDisabled(true);
}

void GameSelector::StartDaily() {
    // Buttons are disabled before the daily game starts; with no type chosen yet, type 0 is used.
    for (ButtonWidget* button : Buttons())
        button->SetDisabled(true);
    mApp->StartDailyGame(mGameType < 0 ? 0 : mGameType);
}

void GameSelector::ButtonDepress(int id) {
    if (id == BUTTON_START) {
        Start();
    } else if (id == BUTTON_DAILY) {
        StartDaily();
    } else if (id == BUTTON_DAILY_TABLE) {
        mApp->ShowDailyTable(mGameType < 0 ? 0 : mGameType);
    } else if (id >= BUTTON_SKILL_FIRST && id < BUTTON_SKILL_FIRST + 3) {
        const int skill = id - BUTTON_SKILL_FIRST + 1;
        // Clicking the skill or type that is already chosen starts the game. With type 1 chosen,
        // id 21 gives type 1 and calls Start, while id 22 only chooses type 2.
        if (skill == mSkill)
            Start();
        else
            SetSkill(skill);
    } else if (id >= BUTTON_TYPE_FIRST && id < BUTTON_TYPE_FIRST + 3) {
        const int type = id - BUTTON_TYPE_FIRST;
        if (type == mGameType)
            Start();
        else
            SetGameType(type);
    }
}

void GameSelector::Resize(int x, int y, int width, int height) {
    Widget::Resize(x, y, width, height);
    // Type buttons sit side by side at x 178, 332 and 486. These, the skill buttons and the start
    // button follow mOffset with the panel, while the daily pair stays fixed in the left bar.
    for (int t = 0; t < 3; ++t)
        mTypeButtons[size_t(t)]->Resize(kTypeButtonX + kTypeButtonWidth * t, mOffset + kTypeButtonY, kTypeButtonWidth,
                                        kTypeButtonHeight);
    for (int k = 0; k < 3; ++k)
        mSkillButtons[size_t(k)]->Resize(kSkillButtonX[k], mOffset + kSkillButtonY, kSkillButtonWidth,
                                         kSkillButtonHeight);
    mStartButton->Resize(kStartButtonRect.mX, mOffset + kStartButtonRect.mY, kStartButtonRect.mWidth,
                         kStartButtonRect.mHeight);
    mDailyButton->Resize(kDailyX, kDailyY, kDailyWidth, kDailyHeight);
    mDailyTableButton->Resize(kDailyTableX, kDailyTableY, kDailyTableWidth, kDailyTableHeight);
    mOverlay->Resize(mX, mY, mWidth, mHeight);
}

void GameSelector::AddButtons() {
    if (mWidgetManager == nullptr)
        return;
    // The HasWidget check keeps a button from being added twice, since Update and UpdateOpening
    // both call this.
    for (ButtonWidget* button : Buttons())
        if (!mWidgetManager->HasWidget(button))
            mWidgetManager->AddWidget(button);
}

void GameSelector::RemoveButtons() {
    if (mWidgetManager == nullptr)
        return;
    for (ButtonWidget* button : Buttons())
        if (mWidgetManager->HasWidget(button))
            mWidgetManager->RemoveWidget(button);
}

void GameSelector::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->AddWidget(mOverlay.get());
    AddButtons();
}

void GameSelector::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    for (ButtonWidget* button : Buttons())
        if (manager->HasWidget(button))
            manager->RemoveWidget(button);
    if (manager->HasWidget(mOverlay.get()))
        manager->RemoveWidget(mOverlay.get());
}

void GameSelector::OrderInManagerChanged() {
    Widget::OrderInManagerChanged();
    if (mWidgetManager == nullptr)
        return;
    // Builds the stack upward from the selector: the overlay goes just in front of it, then each
    // button in front of the last one placed, so all buttons draw over the overlay. A button not
    // in the manager is skipped, and the next one goes on the previous.
    Widget* below = this;
    mWidgetManager->PutInfront(mOverlay.get(), below);
    if (mWidgetManager->HasWidget(mOverlay.get()))
        below = mOverlay.get();
    for (ButtonWidget* button : Buttons()) {
        if (!mWidgetManager->HasWidget(button))
            continue;
        mWidgetManager->PutInfront(button, below);
        below = button;
    }
}

void GameSelector::Open() { BeginTransition(true); }

void GameSelector::Close() { BeginTransition(false); }

void GameSelector::BeginTransition(bool opening) {
    // A second Open or Close during a transition, or before the selector is in a manager, does
    // nothing.
    if (mOpening || mClosing || mWidgetManager == nullptr)
        return;
    // The picture that moves: the screen as it is now, without the overlay, the host and the board
    // the selector is about to cover, with everything the board put beside itself (its tables and buttons).
    mCapture = std::make_unique<DDImage>(mApp->mDDInterface);
    mCapture->Create(mWidth, mHeight);
    Graphics g(mCapture.get());
    Board* board = mApp->mBoard;
    // Each widget draws through its own copy of g, clipped and translated to its rectangle, so it
    // paints at its screen place in the picture. mOpening and mClosing are still false here, so
    // the selector's own Draw, where it is among the widgets, puts its static panel in.
    for (Widget* widget : mWidgetManager->mWidgets) {
        if (!widget->mVisible || widget == mOverlay.get() || widget == mApp->mMrMoney ||
            widget == static_cast<Widget*>(board) || (board != nullptr && board->IsOwnWidget(widget)))
            continue;
        Graphics copy(g);
        copy.ClipRect(widget->mX, widget->mY, widget->mWidth, widget->mHeight);
        copy.Translate(widget->mX, widget->mY);
        widget->Draw(&copy);
    }
    mOverlay->mFade = 0.0;
    // The buttons leave the manager while the picture moves and return in UpdateOpening.
    RemoveButtons();
    mOpening = opening;
    mClosing = !opening;
    // Opening starts 100 rows up with no middle band; closing starts in place with the full band.
    mOffset = opening ? kOpenStartOffset : 0;
    mMiddleBand = opening ? 0 : kMiddleRows;
    // While it moves, clicks go to what is below.
    mMouseVisible = false;
    MarkDirtyFull();
}

void GameSelector::Update() {
    Widget::Update();
    // The daily pair arrives once, at tick kDailyTick, only while nothing moves and no game is
    // being started.
    if (mUpdateCnt >= kDailyTick && !mDailyShown && !mOpening && !mClosing && !mStartButton->mDisabled) {
        mDailyShown = true;
        mDailyButton->ShowMode(mGameType);
        AddButtons();
        OrderInManagerChanged();
    }
    if (mUpdateCnt == kWelcomeTick) {
        if (!mApp->mSelectorWelcomed) {
            mApp->mSelectorWelcomed = true;
            mApp->PlaySample(SOUND_WELCOME);
            mApp->Say(PHRASE_WELCOME);
        } else if (Rand() % 10 == 0) {
            mApp->PlaySample(SOUND_LOVEIT);
            mApp->Say(PHRASE_LOVE_IT);
        }
    }
    if (mOpening)
        UpdateOpening();
    else if (mClosing)
        UpdateClosing();
}

void GameSelector::UpdateOpening() {
    // Each tick the fade rises 0.05 (full after about 20 ticks), the band grows 8 rows (full after
    // 46) and the panel drops 2 rows. From -100 the offset passes 0 on the 51st tick, when the
    // opening ends.
    mOverlay->mFade = std::min(mOverlay->mFade + kFadeStep, 1.0);
    mOffset += kOffsetStep;
    mMiddleBand = std::min(mMiddleBand + kBandStep, kMiddleRows);
    MarkDirtyFull();
    if (mOffset <= 0)
        return;
    // The offset goes back to 0, and Resize runs so the buttons take their resting places before
    // they return.
    mOffset = 0;
    mMiddleBand = kMiddleRows;
    mOpening = false;
    mMouseVisible = true;
    mCapture.reset();
    Resize(mX, mY, mWidth, mHeight);
    AddButtons();
    // The keyboard starts on the chosen game type.
    if (mWidgetManager != nullptr)
        mWidgetManager->SetFocus(mTypeButtons[size_t(mGameType)].get());
    OrderInManagerChanged();
    // The board is removed only after the panel fully covers it.
    mApp->RemoveBoard();
    mApp->RaiseSideButtonsAndHost();
}

void GameSelector::UpdateClosing() {
    // Closing shrinks the middle band 8 rows per tick while lifting the panel 2, which takes 46
    // ticks in all. After that it lowers the fade 0.05 per tick, and the app removes the selector
    // once both are at 0.
    if (mMiddleBand > 0) {
        mOffset -= kOffsetStep;
        mMiddleBand = std::max(mMiddleBand - kBandStep, 0);
    } else {
        mOverlay->mFade = std::max(mOverlay->mFade - kFadeStep, 0.0);
    }
    MarkDirtyFull();
    if (mMiddleBand == 0 && mOverlay->mFade <= 0.0)
        mApp->RemoveGameSelector();
}

void GameSelector::Draw(Graphics* g) {
    if (!mOpening && !mClosing) {
        Image* panel = mApp->GetGameImage(IMAGE_SELECTBACK);
        g->DrawImage(panel, kPanelX, mOffset);
        // The panel is a few rows short of the window; what the last screen left there goes.
        const int panelBottom = mOffset + (panel != nullptr ? panel->GetHeight() : 0);
        g->SetColor(Color::Black);
        g->FillRect(kPanelX, panelBottom, mWidth - kPanelX, mHeight - panelBottom);
        return;
    }
    if (mCapture == nullptr)
        return;
    // The picture is cut into three bands: the top 58 rows at the offset, the 362 middle rows
    // squeezed into mMiddleBand rows, and the bottom 57 rows right under them. Closing at offset
    // -40 with a 200-row band draws them at -40, 18 and 218.
    const int top = mOffset;
    const int middle = top + kTopBandRows;
    const int bottom = middle + mMiddleBand;
    g->DrawImage(mCapture.get(), kPanelX, top, Rect(kPanelX, 0, kPanelWidth, kTopBandRows));
    if (mMiddleBand > 0)
        g->DrawImage(mCapture.get(), Rect(kPanelX, middle, kPanelWidth, mMiddleBand),
                     Rect(kPanelX, kTopBandRows, kPanelWidth, kMiddleRows));
    g->DrawImage(mCapture.get(), kPanelX, bottom, Rect(kPanelX, kTopBandRows + kMiddleRows, kPanelWidth, kBottomRows));
}

} // namespace Lumo
