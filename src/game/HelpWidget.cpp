// SPDX-License-Identifier: MIT
#include "game/HelpWidget.h"

#include <algorithm>

#include "fonts/ImageFont.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

// Game type 2 is Puzzle here, the one type with its own part of the circles picture and its own
// text.
constexpr int kPuzzle = 2;
constexpr int kLinkCentreX = 406;
constexpr int kStartLinkY = 411;
constexpr int kDontShowLinkY = 446;
constexpr int kLinkHeight = 26;
const Color kStartColor(0, 249, 183);
const Color kDontShowColor(98, 98, 98);
const Color kDontShowOverColor(212, 212, 212);
const Color kStripColor(77, 77, 77);
constexpr int kStripY = 404;
constexpr int kStripHeight = 40;
constexpr int kCirclesHeight = 330;
constexpr int kCirclesWidth = 104;
constexpr int kArrowX = 154;
constexpr int kLineX = 194;
// Block b puts its arrow at kBlockArrowY[b] and its two lines at kBlockLineY[b] and 20 rows below.
constexpr int kBlockArrowY[3] = {52, 162, 272};
constexpr int kBlockLineY[3] = {93, 203, 313};
constexpr int kLineSpacing = 20;

const HelpWidget::Texts kActionTexts = {
    "^FFFF51^How to play Mintory: Action",
    {"^6CD308^Click on groups of ^FACD18^3 or more", "^6CD308^coins to collect them",
     "^6CD308^Collecting coins will fill up", "^6CD308^the ^FACD18^money meter ^6CD308^on the right",
     "^6CD308^when meter is full a ^FACD18^moneybag", "^6CD308^will drop. Grab it to advance!"}};
// Strategy shares Action's six lines and differs only in its title.
const HelpWidget::Texts kStrategyTexts = {"^FFFF51^How to play Mintory: Strategy",
                                          {kActionTexts.mLines[0], kActionTexts.mLines[1], kActionTexts.mLines[2],
                                           kActionTexts.mLines[3], kActionTexts.mLines[4], kActionTexts.mLines[5]}};
const HelpWidget::Texts kPuzzleTexts = {
    "^FFFF51^How to play Mintory: Puzzle",
    {"^6CD308^Click on groups of ^FACD18^2 or more", "^6CD308^coins to collect them",
     "^6CD308^You must drop moneybags off", "^6CD308^the ^FACD18^bottom ^6CD308^to collect them!",
     "^6CD308^The game ends when you ^FACD18^cannot", "^FACD18^collect ^6CD308^any more coins"}};

/// A link centred on the page's right part, as wide as its text plus a margin.
std::unique_ptr<HyperlinkWidget> MakeLink(int id, ButtonListener* listener, ImageFont* font, const std::string& text,
                                          int y, const Color& color, const Color& overColor) {
    auto link = std::make_unique<HyperlinkWidget>(id, listener);
    link->SetFont(font);
    link->mLabel = text;
    link->mColor = color;
    link->mOverColor = overColor;
    link->mDoFinger = true;
    link->mMarksItsChanges = true;
    const int w = font != nullptr ? font->StringWidth(text) : 0;
    // The link is the text's width plus 4, centred on x 406. A 100-wide text gives a 104-wide link
    // starting at x 354; with no font the link is 4 wide.
    link->Resize(kLinkCentreX - (w + 4) / 2, y, w + 4, kLinkHeight);
    return link;
}

} // namespace

const HelpWidget::Texts& HelpWidget::TextsFor(int gameType) {
    // Type 1 is Strategy and 2 is Puzzle; any other value, -1 included, falls back to Action.
    switch (gameType) {
        case 1:
            return kStrategyTexts;
        case kPuzzle:
            return kPuzzleTexts;
        default:
            return kActionTexts;
    }
}

HelpWidget::HelpWidget(WinMintoryApp* app) : mApp(app) {
    mMarksItsChanges = true;
    // Opened over a board, the help offers the continue text and hides the don't-show link.
    // Otherwise it shows the start text with both links.
    const bool boardExists = mApp->mBoard != nullptr;
    mStartLink = MakeLink(LINK_START, this, mApp->mMainFont, boardExists ? kContinueText : kStartText, kStartLinkY,
                          kStartColor, Color::White);
    mDontShowLink = MakeLink(LINK_DONT_SHOW, this, mApp->mMainFont, kDontShowText, kDontShowLinkY, kDontShowColor,
                             kDontShowOverColor);
    if (boardExists)
        mDontShowLink->SetVisible(false);
}

HelpWidget::~HelpWidget() = default;

void HelpWidget::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->AddWidget(mStartLink.get());
    manager->AddWidget(mDontShowLink.get());
}

void HelpWidget::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    manager->RemoveWidget(mStartLink.get());
    manager->RemoveWidget(mDontShowLink.get());
}

void HelpWidget::OrderInManagerChanged() {
    Widget::OrderInManagerChanged();
    if (mWidgetManager == nullptr)
        return;
    // Both links go in front of the help so they draw above its black page.
    mWidgetManager->PutInfront(mDontShowLink.get(), this);
    mWidgetManager->PutInfront(mStartLink.get(), this);
}

void HelpWidget::ButtonPress(int id) {
    // The click sound plays for any id, before the id is checked.
    mApp->PlaySample(SOUND_BUTTONCLICK);
    if (id != LINK_START && id != LINK_DONT_SHOW)
        return;
    if (id == LINK_DONT_SHOW) {
        // The type is clamped to 0..2 so it can index mDontShowHelp even when no type is chosen.
        const int type = std::clamp(mApp->mGameType, 0, 2);
        mApp->mDontShowHelp[size_t(type)] = true;
    }
    // With a board the help just closes; without one the game starts.
    if (mApp->mBoard != nullptr)
        mApp->HideHelp();
    else
        mApp->StartGame();
}

void HelpWidget::Draw(Graphics* g) {
    g->SetColor(Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(kStripColor);
    // A grey strip, rows 404 to 443, runs behind the two links.
    g->FillRect(0, kStripY, mWidth, kStripHeight);

    const int type = std::clamp(mApp->mGameType, 0, 2);
    const Texts& texts = TextsFor(type);
    g->SetFont(mApp->mMainFontUnderlined);
    WriteString(g, texts.mTitle, 210, 28, -1, -1);

    // The circles image holds two 330-row pictures. Puzzle uses the lower one, rows 330 to 659,
    // and the other types use the upper.
    const int circlesY = type == kPuzzle ? kCirclesHeight : 0;
    g->DrawImage(mApp->GetGameImage(IMAGE_HELPCIRCLES), 527, 40, Rect(0, circlesY, kCirclesWidth, kCirclesHeight));

    g->SetFont(mApp->mMainFont);
    for (int block = 0; block < 3; ++block) {
        g->DrawImage(mApp->GetGameImage(IMAGE_BIGARROW), kArrowX, kBlockArrowY[block]);
        WriteString(g, texts.mLines[block * 2], kLineX, kBlockLineY[block], -1, -1);
        WriteString(g, texts.mLines[block * 2 + 1], kLineX, kBlockLineY[block] + kLineSpacing, -1, -1);
    }

    g->SetColor(Color::White);
    // The left bar and the logo are drawn last, over the page.
    g->DrawImage(mApp->GetGameImage(IMAGE_LEFTBAR), 0, 0);
    g->DrawImage(mApp->GetGameImage(IMAGE_FLOATLOGO), 15, 8);
}

} // namespace Lumo
