// SPDX-License-Identifier: MIT
#include "game/MoneyDialog.h"

#include "game/GameIds.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Lumo {

namespace {
constexpr Color kPanel(0, 0, 0);
constexpr int kPanelInset = 8;
constexpr int kLightHalf = 6; ///< the light image is centred on its point
constexpr int kGlowHalf = 10;
} // namespace

MoneyDialog::MoneyDialog(WinMintoryApp* app, Image* componentImage, Image* buttonComponentImage, int id, bool modal,
                         const std::string& header, const std::string& lines, const std::string& footer, int buttonMode)
    : Dialog(componentImage, buttonComponentImage, id, modal, header, lines, footer, buttonMode), mApp(app) {}

void MoneyDialog::Update() {
    Dialog::Update();
    mLightPhase += kLightStep;
    if (mLightPhase > 1.0)
        mLightPhase -= 1.0;
    MarkDirty();
}

Point MoneyDialog::GetLightCentre(int i, int width, int height) const {
    double p = double(i) / kNumLights + mLightPhase;
    if (p > 1.0)
        p -= 1.0;
    if (p < 0.25)
        return {int(p * 4 * (width - 39)) + 18, 14};
    if (p < 0.5)
        return {width - 21, int((p - 0.25) * 4 * (height - 34)) + 14};
    if (p < 0.75)
        return {int((0.75 - p) * 4 * (width - 39)) + 18, height - 20};
    return {18, int((1 - p) * 4 * (height - 34)) + 14};
}

bool MoneyDialog::LightGlows(int y, int height) {
    return (y < 28 || y >= 55) && !(y >= height - 56 && y <= height - 30);
}

void MoneyDialog::Draw(Graphics* g) {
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
