// SPDX-License-Identifier: MIT
#include "game/TitleDemo.h"

#include <vector>

#include "base/Rand.h"
#include "fonts/ImageFont.h"
#include "framework/InputPlayer.h"
#include "game/ReplaySession.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

constexpr const char* kPressWord = "press any key";
/// The dash between the two words, and the gaps beside it, in pixels.
constexpr int kDashWidth = 16;
constexpr int kDashGap = 6;
/// The band under the board where the line is written, and the line's baseline.
const Rect kBand(178, 446, 407, 30);
constexpr int kLineBaseline = 467;
const Color kBandColor(0, 0, 0, 160);

} // namespace

TitleDemo::TitleDemo(WinMintoryApp* app, const char* word)
    : mApp(app), mWord(word), mProfile(WinMintoryApp::kFolderName, app->mProfile.GetContentFolder()) {}

TitleDemo::~TitleDemo() {
    // The guest settles its game and writes its settings as it goes, into its own profile, and draws from its
    // own random state.
    AsGuest([&] { mGuest.reset(); });
}

template <class Fn>
void TitleDemo::AsGuest(Fn fn) {
    const uint32_t ours = GetRandState();
    SeedRand(mGuestRand);
    fn();
    mGuestRand = GetRandState();
    SeedRand(ours);
}

bool TitleDemo::Begin(const std::string& path, uint32_t from) {
    std::string error;
    if (!mProfile.IsReady() || !mReplay.Load(path, error))
        return false;
    AsGuest([&] {
        auto platform = std::make_unique<HeadlessPlatform>();
        platform->SetWallClock(mReplay.mClock);
        platform->LeaveSignalsToHost();
        mPlatform = platform.get();
        mGuest = std::make_unique<WinMintoryApp>(std::move(platform), mProfile.Get());
        ReplaySession::Prepare(*mGuest, mReplay);
        mGuest->mHost = mApp;
        mGuest->SetRandSeed(mReplay.mSeed);
        mPlayer = std::make_unique<InputPlayer>(mReplay.mEvents, mReplay.mEndTime, mReplay.mLoadedTime);
        mGuest->SetInputJournal(mPlayer.get());
        mGuest->Init();
        // The guest is drawn in the host's window, so it is drawn as the host's player asked.
        mGuest->mReduceMotion = mApp->mReduceMotion;
        mGuest->SetMuted(true);
        if (!mGuest->BeginLoop())
            return;
        // The title and the selector of the recording are passed over, unseen and unheard: the demo starts
        // with its game. Nothing the rules do depends on the drawing.
        mGuest->mOutcomeOnly = true;
        while (!mGuest->mShutdown && (mGuest->mBoard == nullptr || mGuest->GetLoopTime() < from))
            mGuest->LoopPass();
        mGuest->mOutcomeOnly = false;
        if (mGuest->mShutdown)
            return;
        mGuest->mWidgetManager->MarkAllDirty();
        mGuest->SetMusicVolume(mApp->GetMusicVolume() * kSoundLevel);
        mGuest->SetSfxVolume(mApp->GetSfxVolume() * kSoundLevel);
        mGuest->SetMuted(mApp->IsMuted());
        mShownFrom = mGuest->GetLoopTime();
        mGuest->LoopPass();
    });
    if (mGuest == nullptr || mGuest->mShutdown)
        return false;
    TakeFrame();
    return true;
}

bool TitleDemo::IsOver() const { return mGuest == nullptr || mGuest->mShutdown; }

void TitleDemo::Update() {
    Widget::Update();
    if (IsOver())
        return;
    mShownMs += uint32_t(mApp->mFrameTime);
    AsGuest([&] {
        while (!mGuest->mShutdown && mGuest->GetLoopTime() < mShownFrom + mShownMs)
            mGuest->LoopPass();
    });
    if (mPlatform->GetPresentedFrameCount() != mFramesTaken) {
        TakeFrame();
        MarkDirty();
    }
}

void TitleDemo::TakeFrame() {
    const std::vector<uint32_t>& frame = mPlatform->GetLastFrame();
    const int width = mPlatform->GetLastFrameWidth();
    const int height = mPlatform->GetLastFrameHeight();
    mFramesTaken = mPlatform->GetPresentedFrameCount();
    if (frame.empty())
        return;
    if (mFrame == nullptr || mFrame->GetWidth() != width || mFrame->GetHeight() != height) {
        mFrame = std::make_unique<MemoryImage>(nullptr);
        mFrame->Create(width, height);
    }
    // The window's words are 0x00RRGGBB; an image's hold red in the low byte, and these are opaque.
    uint32_t* pixels = mFrame->GetPixels();
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint32_t word = frame[i];
        pixels[i] = 0xFF000000u | (word >> 16 & 0xFFu) | (word & 0xFF00u) | (word & 0xFFu) << 16;
    }
    mFrame->PixelsChanged();
}

void TitleDemo::Draw(Graphics* g) {
    if (mFrame != nullptr)
        g->DrawImage(mFrame.get(), 0, 0);
    ImageFont* font = mApp->mTitleFontOutline;
    if (font == nullptr)
        return;
    g->SetColor(kBandColor);
    g->FillRect(kBand);
    const int demoWidth = font->StringWidth(mWord);
    const int width = demoWidth + kDashGap + kDashWidth + kDashGap + font->StringWidth(kPressWord);
    const int x = kBand.mX + (kBand.mWidth - width) / 2;
    g->SetFont(font);
    g->SetColor(Color::White);
    g->DrawString(mWord, x, kLineBaseline);
    // The font has no dash of its own: an em dash at the height of the small letters' middle.
    g->FillRect(x + demoWidth + kDashGap, kLineBaseline - font->GetAscent() / 3 - 1, kDashWidth, 2);
    g->DrawString(kPressWord, x + demoWidth + kDashGap + kDashWidth + kDashGap, kLineBaseline);
}

} // namespace Lumo
