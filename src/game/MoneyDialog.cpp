// SPDX-License-Identifier: MIT
#include "game/MoneyDialog.h"

#include <algorithm>

#include "game/GameIds.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {
constexpr Color kPanel(0, 0, 0);
// The black panel and the opaque rectangle both begin this many pixels inside the dialog's edges,
// leaving the frame outside them.
constexpr int kPanelInset = 8;
constexpr int kLightHalf = 6; ///< the light image is centred on its point
// Glows are drawn this far up and left of a light's centre.
constexpr int kGlowHalf = 10;
// The lights' centres run around the rectangle from (kRingLeft, kRingTop) to (width - kRingRightInset,
// height - kRingBottomInset), both included.
constexpr int kRingLeft = 18;
constexpr int kRingTop = 14;
// For a 300 by 200 dialog the ring's corners are (18, 14) and (279, 180).
constexpr int kRingRightInset = 21;
constexpr int kRingBottomInset = 20;
} // namespace

// Everything but the application goes to the plain dialog; the application is only asked for the
// light and glow images.
MoneyDialog::MoneyDialog(WinMintoryApp* app, Image* componentImage, Image* buttonComponentImage, int id, bool modal,
                         const std::string& header, const std::string& lines, const std::string& footer, int buttonMode)
    : Dialog(componentImage, buttonComponentImage, id, modal, header, lines, footer, buttonMode), mApp(app) {}

void MoneyDialog::Update() {
    Dialog::Update();
    // Light centres are taken before and after the phase step, and the ring is marked only if one
    // moved by a whole pixel. In a 300-wide dialog, a top-edge light moves 0.0005 * 4 * 261 ≈ 0.52
    // pixels per step, so a step often moves none.
    std::vector<Point> before;
    before.reserve(kNumLights);
    for (int i = 0; i < kNumLights; ++i)
        before.push_back(GetLightCentre(i, mWidth, mHeight));
    // The phase wraps back into 0..1, so the chain makes one full round every 2000 updates.
    mLightPhase += kLightStep;
    if (mLightPhase > 1.0)
        mLightPhase -= 1.0;
    bool moved = false;
    // Stops at the first light that moved, since one is enough to repaint the whole ring.
    for (int i = 0; i < kNumLights && !moved; ++i)
        moved = GetLightCentre(i, mWidth, mHeight) != before[size_t(i)];
    if (moved)
        for (const Rect& band : GetLightRing())
            MarkDirtyArea(band);
    if (mWidgetManager == nullptr)
        return;
    // Around the panel the screen is repainted every update, as ever while a dialog is open: widgets there
    // that repaint themselves only now and then (the host's swing) are seen at every update's state.
    const int screenWidth = mWidgetManager->mWidth;
    const int screenHeight = mWidgetManager->mHeight;
    // The four strips cover the screen outside the black area: the full width above and below it,
    // and the sides between its top and bottom.
    const int left = mX + kPanelInset;
    const int top = mY + kPanelInset;
    const int right = mX + mWidth - kPanelInset;
    const int bottom = mY + mHeight - kPanelInset;
    for (const Rect& around : {Rect(0, 0, screenWidth, top), Rect(0, bottom, screenWidth, screenHeight - bottom),
                               Rect(0, top, left, bottom - top), Rect(right, top, screenWidth - right, bottom - top)})
        mWidgetManager->MarkScreenArea(around);
}

// This is the same area Draw fills black, in the dialog's own coordinates; the frame around it is
// left out.
Rect MoneyDialog::GetOpaqueRect() {
    return Rect(kPanelInset, kPanelInset, mWidth - 2 * kPanelInset, mHeight - 2 * kPanelInset);
}

std::vector<Rect> MoneyDialog::GetLightRing() const {
    // Without the application or the light image no light is drawn, so there is no ring to
    // repaint.
    Image* light = mApp != nullptr ? mApp->GetGameImage(IMAGE_DIALOGLIGHT) : nullptr;
    if (light == nullptr)
        return {};
    Image* glow = mApp->GetGameImage(IMAGE_DIALOGGLOW);
    // How far a light's pictures reach from its centre: [near, far) on both axes.
    int nearX = -kLightHalf;
    int farX = light->GetWidth() - kLightHalf;
    int nearY = -kLightHalf;
    int farY = light->GetHeight() - kLightHalf;
    // A glow can reach further than its light, so each bound takes the wider of the two.
    if (glow != nullptr) {
        nearX = std::min(nearX, -kGlowHalf);
        farX = std::max(farX, glow->GetWidth() - kGlowHalf);
        nearY = std::min(nearY, -kGlowHalf);
        farY = std::max(farY, glow->GetHeight() - kGlowHalf);
    }
    const int left = kRingLeft;
    const int top = kRingTop;
    const int right = mWidth - kRingRightInset;
    const int bottom = mHeight - kRingBottomInset;
    // Suppose a 12-pixel light and no glow: near is -6 and far is 6. In a 300 by 200 dialog, the
    // top band is then 273 wide and 12 high at (12, 8).
    const int across = right - left + farX - nearX;
    const int down = bottom - top + farY - nearY;
    // The bands are top, bottom, left and right; each corner square lies in two of them.
    return {Rect(left + nearX, top + nearY, across, farY - nearY),
            Rect(left + nearX, bottom + nearY, across, farY - nearY),
            Rect(left + nearX, top + nearY, farX - nearX, down), Rect(right + nearX, top + nearY, farX - nearX, down)};
}

// Light i sits i/40 of a round ahead of the phase. The quarters of p run along the top edge, the
// right edge, the bottom edge and the left edge. At phase 0, light 15 has p 0.375, which in 300 by
// 200 is (279, 14 + 0.5 * 166) = (279, 97).
Point MoneyDialog::GetLightCentre(int i, int width, int height) const {
    double p = double(i) / kNumLights + mLightPhase;
    // i/40 is below 1 and the phase is at most 1, so one subtraction brings p back below 1.
    if (p > 1.0)
        p -= 1.0;
    const int right = width - kRingRightInset;
    const int bottom = height - kRingBottomInset;
    if (p < 0.25)
        return {int(p * 4 * (right - kRingLeft)) + kRingLeft, kRingTop};
    if (p < 0.5)
        return {right, int((p - 0.25) * 4 * (bottom - kRingTop)) + kRingTop};
    if (p < 0.75)
        return {int((0.75 - p) * 4 * (right - kRingLeft)) + kRingLeft, bottom};
    return {kRingLeft, int((1 - p) * 4 * (bottom - kRingTop)) + kRingTop};
}

// Lights at y 28 to 54, and from height-56 to height-30 inclusive, get no glow; in a 200-high
// dialog the second range is y 144 to 170.
bool MoneyDialog::LightGlows(int y, int height) {
    return (y < 28 || y >= 55) && !(y >= height - 56 && y <= height - 30);
}

void MoneyDialog::Draw(Graphics* g) {
    // The drawing order is panel first, then the lights, then the plain dialog over them, and the
    // glows last so they brighten everything beneath.
    g->SetColor(kPanel);
    g->FillRect(kPanelInset, kPanelInset, mWidth - 2 * kPanelInset, mHeight - 2 * kPanelInset);
    Image* light = mApp != nullptr ? mApp->GetGameImage(IMAGE_DIALOGLIGHT) : nullptr;
    Image* glow = mApp != nullptr ? mApp->GetGameImage(IMAGE_DIALOGGLOW) : nullptr;
    if (light != nullptr)
        for (int i = 0; i < kNumLights; ++i) {
            const Point centre = GetLightCentre(i, mWidth, mHeight);
            g->DrawImage(light, centre.mX - kLightHalf, centre.mY - kLightHalf);
        }
    Dialog::Draw(g);
    if (glow == nullptr)
        return;
    // The draw mode is saved and restored so that additive blending ends with the glows.
    const int oldMode = g->GetDrawMode();
    g->SetDrawMode(DrawMode::Additive);
    for (int i = 0; i < kNumLights; ++i) {
        const Point centre = GetLightCentre(i, mWidth, mHeight);
        if (LightGlows(centre.mY, mHeight))
            g->DrawImage(glow, centre.mX - kGlowHalf, centre.mY - kGlowHalf);
    }
    g->SetDrawMode(oldMode);
}

} // namespace Lumo
