// SPDX-License-Identifier: MIT
#include "game/TitleScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fonts/ImageFont.h"
#include "framework/LumoApp.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

constexpr const char* kPlayText = "CLICK HERE TO PLAY!";
constexpr const char* kUnpackingText = "Please wait, unpacking sounds...";
const Color kLinkColor(32, 255, 32);
// Where the glowing parts sit: the cigar tip and the eyes from the top of the host picture, the flash
// over the logo. Every other strip of dollars is drawn this far to the right.
constexpr int kCigarTipX = 26;
constexpr int kCigarTipY = 184;
constexpr int kEyeGlowX = 122;
constexpr int kEyeGlowY = 90;
constexpr int kFlashX = 478;
constexpr int kFlashY = 18;
constexpr int kStripStagger = 13;

int HeightOf(Image* image) { return image != nullptr ? image->GetHeight() : 0; }
int WidthOf(Image* image) { return image != nullptr ? image->GetWidth() : 0; }

/// A glow phase as an alpha: bright at both ends of its cycle, dark in the middle.
int GlowAlpha(double phase) { return static_cast<int>(std::fabs(phase - 0.5) * 2 * 255); }

/// The still form of a slide: the picture rests in place and fades in as it would have slid in.
int SlideFade(double angle) {
    if (angle >= TitleScreen::kSlideEndAngle)
        return 255;
    return std::clamp(static_cast<int>(255 * std::sin(angle)), 0, 255);
}

/// Runs draw with images faded to alpha (plainly when that is full strength).
template <class Fn>
void Faded(Graphics* g, int alpha, Fn draw) {
    if (alpha >= 255) {
        draw();
        return;
    }
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    draw();
    g->SetColorizeImages(false);
}

void AdvancePhase(double& phase, double step) {
    phase += step;
    if (phase > 1.0)
        phase -= 1.0;
}

/// One slide-in step: the angle grows until the quarter turn, then the offset rests at 0.
void Slide(double& angle, int& offset, double step, int height, bool fromBelow) {
    if (angle >= TitleScreen::kSlideEndAngle)
        return;
    angle += step;
    offset = TitleScreen::SlideOffset(angle, height, fromBelow);
}

} // namespace

TitleScreen::TitleScreen(WinMintoryApp* app) : mApp(app) {
    mLogoOffset = -HeightOf(mApp->GetGameImage(IMAGE_MINTORYLOGO));
    mHostOffset = HeightOf(mApp->GetGameImage(IMAGE_MRMONEYBAGS));
    mBarOffset = HeightOf(mApp->GetGameImage(IMAGE_BARANDLOGO));
    mShowUnpacking = mApp->SoundsNeedUnpacking();

    mPlayLink = std::make_unique<HyperlinkWidget>(LINK_PLAY, this);
    mPlayLink->SetFont(mApp->mMainFontOutlineUnderlined);
    mPlayLink->mLabel = kPlayText;
    mPlayLink->mColor = kLinkColor;
    mPlayLink->SetVisible(false);

    // The flash starts from the logo's own pixels, kept as HSL words.
    auto* logo = dynamic_cast<MemoryImage*>(mApp->GetGameImage(IMAGE_VADOZED));
    if (logo != nullptr && logo->GetPixels() != nullptr) {
        const int count = logo->GetWidth() * logo->GetHeight();
        mFlashHSL.resize(size_t(count));
        LumoApp::RGBToHSL(logo->GetPixels(), mFlashHSL.data(), count);
        mFlashImage = std::make_unique<MemoryImage>(nullptr);
        mFlashImage->Create(logo->GetWidth(), logo->GetHeight());
    }
}

TitleScreen::~TitleScreen() = default;

int TitleScreen::GoldBarWidth(double progress) { return static_cast<int>(318 * progress + 25); }

int TitleScreen::SlideOffset(double angle, int height, bool fromBelow) {
    if (angle >= kSlideEndAngle)
        return 0;
    const double s = std::sin(angle);
    return fromBelow ? static_cast<int>((1 - s) * height) : static_cast<int>((s - 1) * height);
}

void TitleScreen::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->AddWidget(mPlayLink.get());
}

void TitleScreen::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    manager->RemoveWidget(mPlayLink.get());
}

void TitleScreen::ButtonDepress(int id) {
    if (id == LINK_PLAY)
        mApp->TitleScreenIsFinished();
}

void TitleScreen::Update() {
    // Under the demo the title stands still, so that it comes back as it was.
    if (mApp->mTitleDemo != nullptr)
        return;
    Widget::Update();
    const int n = mUpdateCnt;
    if (n % 8 == 0) {
        AdvancePhase(mGlowPhase1, 0.05);
        AdvancePhase(mGlowPhase2, 0.06);
        mScroll = mScroll == 0 ? 64 : mScroll - 1;
        if (n >= 180) {
            if (!mFlashBegun || mFlashLevel > 0)
                mFlashRebuild = true;
            mFlashBegun = true;
            mFlashLevel = std::max(mFlashLevel - 16, 0);
        }
        // With reduce motion the slides fade in place a little every update without asking for a repaint:
        // the whole picture is repainted until it has been once with every slide in.
        if (mApp->mReduceMotion && !mStillSlidesShown) {
            mStillSlidesShown =
                mLogoAngle >= kSlideEndAngle && mHostAngle >= kSlideEndAngle && mBarAngle >= kSlideEndAngle;
            MarkDirty();
        } else {
            MarkGlowsAndStrip();
        }
    }
    UpdateSlides();

    const int w = mPlayLink->mFont != nullptr ? mPlayLink->mFont->StringWidth(kPlayText) : 0;
    mPlayLink->Resize(308 - (w + 8) / 2, 438, w + 8, 26);

    if (n % 4 == 0 && !mReady)
        UpdateProgress();
}

void TitleScreen::MarkGlowsAndStrip() {
    // The rest of the picture stands still between these steps; with reduce motion the strip does too.
    const bool still = mApp->mReduceMotion;
    if (!still)
        MarkDirtyArea(Rect(0, 0, kStripStagger + WidthOf(mApp->GetGameImage(IMAGE_DOLLARSTRIP)), mHeight));
    const int top = HostTop(still ? 0 : mHostOffset);
    Image* tip = mApp->GetGameImage(IMAGE_TITLECIGARTIP);
    MarkDirtyArea(Rect(kCigarTipX, top + kCigarTipY, WidthOf(tip), HeightOf(tip)));
    Image* eyes = mApp->GetGameImage(IMAGE_TITLEEYEGLOW);
    MarkDirtyArea(Rect(kEyeGlowX, top + kEyeGlowY, WidthOf(eyes), HeightOf(eyes)));
    if (mFlashRebuild)
        MarkDirtyArea(Rect(kFlashX, kFlashY, WidthOf(mFlashImage.get()), HeightOf(mFlashImage.get())));
}

int TitleScreen::HostTop(int offset) { return mHeight - HeightOf(mApp->GetGameImage(IMAGE_MRMONEYBAGS)) + offset; }

void TitleScreen::UpdateSlides() {
    const int n = mUpdateCnt;
    const int logoOffset = mLogoOffset;
    const int hostOffset = mHostOffset;
    const int barOffset = mBarOffset;
    if (n > 24)
        Slide(mLogoAngle, mLogoOffset, 0.016, HeightOf(mApp->GetGameImage(IMAGE_MINTORYLOGO)), false);
    Slide(mHostAngle, mHostOffset, 0.02, HeightOf(mApp->GetGameImage(IMAGE_MRMONEYBAGS)), true);
    if (n > 49)
        Slide(mBarAngle, mBarOffset, 0.025, HeightOf(mApp->GetGameImage(IMAGE_BARANDLOGO)), true);
    if (logoOffset != mLogoOffset || hostOffset != mHostOffset || barOffset != mBarOffset)
        MarkDirty();
}

void TitleScreen::UpdateProgress() {
    const double progress = mApp->GetLoadingThreadProgress();
    if (progress != mProgress)
        MarkDirty();
    mProgress = progress;
    // A failed load also ends the loading thread; the program is shutting down then. The loop's taking of the
    // thread's end is asked, not the thread: it happens at an update, the same in a replay as in its recording.
    if (mProgress == 1.0 && mApp->mLoadingCompletedHandled && !mApp->mLoadingFailed) {
        mReady = true;
        if (Platform* platform = mApp->GetPlatform())
            platform->DebugOutput("Play link shown after " +
                                  std::to_string(int32_t(platform->TickCount() - mApp->mTimeLoaded)) + " ms\r\n");
        mPlayLink->SetVisible(true);
        mPlayLink->MarkDirty();
        // Enter or Space follows the link.
        if (mWidgetManager != nullptr)
            mWidgetManager->SetFocus(mPlayLink.get());
        MarkDirty();
    }
}

void TitleScreen::RebuildFlash() {
    mFlashRebuild = false;
    if (mFlashImage == nullptr)
        return;
    std::vector<uint32_t> lit(mFlashHSL.size());
    for (size_t i = 0; i < mFlashHSL.size(); ++i) {
        const uint32_t word = mFlashHSL[i];
        const uint32_t lightness = std::min<uint32_t>(((word >> 16) & 0xFF) + uint32_t(mFlashLevel), 255);
        lit[i] = (word & 0xFF00FFFFu) | lightness << 16;
    }
    LumoApp::HSLToRGB(lit.data(), mFlashImage->GetPixels(), int(lit.size()));
    mFlashImage->PixelsChanged();
}

void TitleScreen::Draw(Graphics* g) {
    g->DrawImage(mApp->GetGameImage(IMAGE_TITLEBACK), 0, 0);

    // With reduce motion the strip stands still and the slides are drawn in place, fading in.
    const bool still = mApp->mReduceMotion;
    const int scroll = still ? 0 : mScroll;
    Image* strip = mApp->GetGameImage(IMAGE_DOLLARSTRIP);
    for (int k = 0; k <= (mHeight + 31) / 32 + 1; ++k)
        g->DrawImage(strip, k % 2 == 1 ? kStripStagger : 0, 32 * k - 64 + scroll);

    DrawHost(g, still ? 0 : mHostOffset, still ? SlideFade(mHostAngle) : 255);

    const int barOffset = still ? 0 : mBarOffset;
    const int barFade = still ? SlideFade(mBarAngle) : 255;
    Image* bar = mApp->GetGameImage(IMAGE_BARANDLOGO);
    Faded(g, barFade, [&] { g->DrawImage(bar, mWidth - WidthOf(bar), mHeight - HeightOf(bar) + barOffset); });
    Faded(g, still ? SlideFade(mLogoAngle) : 255,
          [&] { g->DrawImage(mApp->GetGameImage(IMAGE_MINTORYLOGO), 84, (still ? 0 : mLogoOffset) - 8); });

    DrawProgressBar(g, barOffset, barFade);

    if (mFlashBegun) {
        if (mFlashRebuild)
            RebuildFlash();
        if (mFlashImage != nullptr)
            g->DrawImage(mFlashImage.get(), kFlashX, kFlashY);
    }

    if (mShowUnpacking && mProgress < 1.0 && mApp->mTitleFontOutline != nullptr) {
        g->SetFont(mApp->mTitleFontOutline);
        g->SetColor(Color::White);
        const int w = mApp->mTitleFontOutline->StringWidth(kUnpackingText);
        g->DrawString(kUnpackingText, 308 - w / 2, 397 + barOffset);
    }

    if (mApp->mTitleFont != nullptr) {
        const std::string version = "Version " + mApp->mProductVersion;
        g->SetFont(mApp->mTitleFont);
        g->SetColor(Color::White);
        g->DrawString(version, mWidth - 16 - mApp->mTitleFont->StringWidth(version), 211);
    }
}

void TitleScreen::DrawHost(Graphics* g, int offset, int fade) {
    const int top = HostTop(offset);
    Faded(g, fade, [&] { g->DrawImage(mApp->GetGameImage(IMAGE_MRMONEYBAGS), 0, top + 6); });

    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, GlowAlpha(mGlowPhase1) * fade / 255));
    g->DrawImage(mApp->GetGameImage(IMAGE_TITLECIGARTIP), kCigarTipX, top + kCigarTipY);
    g->SetDrawMode(DrawMode::Additive);
    g->SetColor(Color(0, 200, 0, GlowAlpha(mGlowPhase2) * fade / 255));
    g->DrawImage(mApp->GetGameImage(IMAGE_TITLEEYEGLOW), kEyeGlowX, top + kEyeGlowY);
    g->SetDrawMode(DrawMode::Normal);
    g->SetColorizeImages(false);
}

void TitleScreen::DrawProgressBar(Graphics* g, int offset, int fade) {
    Image* gold = mApp->GetGameImage(IMAGE_GOLDBAR);
    const int y = offset + kGoldBarY;
    if (mProgress >= 1.0) {
        Faded(g, fade, [&] { g->DrawImage(gold, kGoldBarX, y); });
        return;
    }
    if (mProgress <= 0.0)
        return;
    const int w = GoldBarWidth(mProgress);
    Faded(g, fade, [&] { g->DrawImage(gold, kGoldBarX, y, Rect(0, 0, w, kGoldBarHeight)); });
    // The front fades out over a few columns; its first column works out fully opaque.
    g->SetColorizeImages(true);
    for (int i = 0; i < kSoftFrontColumns; ++i) {
        const int alpha = std::min(static_cast<int>(std::cos(i * 3.14159 / 32) * 256), 255) * fade / 255;
        g->SetColor(Color(255, 255, 255, alpha));
        g->DrawImage(gold, kGoldBarX + w + i, y, Rect(w + i, 0, 1, kGoldBarHeight));
    }
    g->SetColorizeImages(false);
}

} // namespace Lumo
