// SPDX-License-Identifier: MIT
// The game's resources: the image table, the images made from it, the fonts, the sounds and the
// music, and the loading thread that prepares what the title screen does not need.
#include "game/WinMintoryApp.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "game/TitleScreen.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/Files.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

/// Images made here are plain memory images: the loading thread makes most of them, and they never
/// live on a display surface that could be lost.
MemoryImage* NewImage(int width, int height) {
    auto* image = new MemoryImage(nullptr);
    image->Create(std::max(width, 0), std::max(height, 0));
    return image;
}

/// The rectangle of src as a new image (src drawn at minus the rectangle's corner).
MemoryImage* CopyRect(Image* src, const Rect& rect) {
    MemoryImage* image = NewImage(rect.mWidth, rect.mHeight);
    if (src != nullptr) {
        Graphics g(image);
        g.DrawImage(src, -rect.mX, -rect.mY);
    }
    return image;
}

/// Covers the whole image with black of the given alpha, blended over what is there as a fill on an
/// opaque display image blends (each channel (c * (256 - alpha) + 127) >> 8); a memory image's own fill
/// would overwrite the picture with opaque black.
void ShadeBlack(MemoryImage* image, int alpha) {
    const uint32_t keep = uint32_t(256 - alpha);
    uint32_t* pixels = image->GetPixels();
    for (size_t i = 0, n = size_t(image->GetWidth()) * size_t(image->GetHeight()); i < n; ++i) {
        const uint32_t p = pixels[i];
        uint32_t shaded = p & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            shaded |= (((p >> shift & 0xFF) * keep + 127) >> 8) << shift;
        pixels[i] = shaded;
    }
    image->PixelsChanged();
}

/// Draws src's rectangle at (x, y) in color, colourised.
void DrawTinted(Graphics& g, Image* src, int x, int y, const Rect& srcRect, const Color& color) {
    g.SetColorizeImages(true);
    g.SetColor(color);
    g.DrawImage(src, x, y, srcRect);
    g.SetColorizeImages(false);
}

/// The pixels of a memory image, or null for any other image.
uint32_t* PixelsOf(Image* image) {
    auto* memory = dynamic_cast<MemoryImage*>(image);
    return memory != nullptr ? memory->GetPixels() : nullptr;
}

/// A font file of the data folder.
std::string FontFile(Content::FontFile file) {
    return std::string(Content::kDataFolder) + "/" + Content::kFontFiles[size_t(file)];
}

ImageFont* Variant(ImageFont* base, std::initializer_list<const char*> tags, bool prepare) {
    auto* font = new ImageFont(*base);
    for (const char* tag : tags)
        font->AddTag(tag);
    if (prepare)
        font->Prepare();
    return font;
}

} // namespace

Image* WinMintoryApp::GetGameImage(int index) const {
    if (index < 0 || index >= int(mImages.size()))
        return nullptr;
    return mImages[size_t(index)];
}

bool WinMintoryApp::LoadImageByIndex(int index) {
    if (index < 0 || index >= NUM_IMAGES)
        return false;
    const std::string name = kImageNames[size_t(index)];
    // The places no screen uses stay empty.
    if (name.empty())
        return true;
    const std::string file = std::string(Content::kImageFolder) + "\\" + name;
    DDImage* image = LoadDisplayImage(mProfile.ContentPath(file));
    if (image == nullptr) {
        Popup("Failed to load " + file);
        mLoadingFailed = true;
        return false;
    }
    mImages[size_t(index)] = image;
    return true;
}

void WinMintoryApp::Init() {
    LumoApp::Init();
    if (mShutdown)
        return;
    // With a score server, or keeping the replays of its games, the run is recorded from here on, so that
    // a finished game can be replayed (by the server, or by the player); a run recorded or replayed already
    // has its journal. What the run starts from goes with every claim.
    if ((!mScoreServer.empty() || mKeepReplays) && !mRepeatable && mInputJournal == nullptr)
        EnableClaims();
    if (mClaimRecorder != nullptr)
        TakeRunStart();
    mImages.assign(NUM_IMAGES, nullptr);
    for (int i = 0; i < NUM_IMAGES; ++i) {
        if (!LoadImageByIndex(i)) {
            mExitCode = 1;
            Shutdown();
            return;
        }
    }
    MakeBrightCoins();
    if (!CreateFonts()) {
        mLoadingFailed = true;
        mExitCode = 1;
        Shutdown();
        return;
    }
    mTitleScreen = new TitleScreen(this);
    mTitleScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mTitleScreen);
    // Without a sound device (a run for its outcome only) or without the module the game plays silent, as
    // it does with the music turned down.
    for (int song = 0; song < NUM_SONGS; ++song)
        (void)mMusicInterface->LoadMusic(
            song, mProfile.ContentPath(std::string(Content::kMusicFolder) + "/" + Content::kMusicFile));
    mMusicInterface->PlayMusic(SONG_TITLE, kTitleSongOrder);
    mCursorImages[CURSOR_POINTER] = mImages[IMAGE_CURSOR_POINTER];
    mCursorImages[CURSOR_HAND] = mImages[IMAGE_CURSOR_HAND];
    mCursorImages[CURSOR_DRAGGING] = mImages[IMAGE_CURSOR_DRAGGING];
    mCursorImages[CURSOR_TEXT] = mImages[IMAGE_CURSOR_TEXT];
}

bool WinMintoryApp::CreateFonts() {
    mMainFont = new ImageFont(this, mProfile.ContentPath(FontFile(Content::FONT_MAIN)));
    mMainFontNoShadow = Variant(mMainFont, {"noshadow"}, false);
    mMainFontOutline = Variant(mMainFont, {"outline", "noshadow"}, false);
    mMainFontUnderlined = Variant(mMainFont, {"underlined"}, true);
    mMainFontOutlineUnderlined = Variant(mMainFont, {"outline", "underlined"}, true);
    mTitleFont = new ImageFont(this, mProfile.ContentPath(FontFile(Content::FONT_TITLE)));
    mTitleFontOutline = Variant(mTitleFont, {"outline"}, true);
    mTitleFontUnderlined = Variant(mTitleFont, {"underlined"}, true);
    mTitleFontOutlineUnderlined = Variant(mTitleFont, {"outline", "underlined"}, true);
    mScoreFont = new ImageFont(this, mProfile.ContentPath(FontFile(Content::FONT_SCORE)));
    mScoreFontSmall = new ImageFont(*mScoreFont);
    mScoreFontSmall->SetPointSize(20);
    mLevelFont = new ImageFont(mImages[IMAGE_LEVELFONT], mProfile.ContentPath(FontFile(Content::FONT_LEVEL_WIDTHS)));
    mFloatFont = new ImageFont(this, mProfile.ContentPath(FontFile(Content::FONT_FLOAT)));
    // A font that did not load would draw nothing: the texts in it would silently vanish.
    const std::pair<ImageFont*, Content::FontFile> loaded[] = {{mMainFont, Content::FONT_MAIN},
                                                               {mTitleFont, Content::FONT_TITLE},
                                                               {mScoreFont, Content::FONT_SCORE},
                                                               {mLevelFont, Content::FONT_LEVEL_WIDTHS},
                                                               {mFloatFont, Content::FONT_FLOAT}};
    for (const auto& [font, file] : loaded) {
        if (!font->IsUsable()) {
            // A descriptor error has been shown already, with its line.
            if (!font->mFontData->mErrorReported)
                Popup(std::string("Failed to load ") + Content::kDataFolder + "\\" + Content::kFontFiles[file]);
            return false;
        }
    }
    return true;
}

MemoryImage* WinMintoryApp::MakeBrightImage(Image* src) {
    const uint32_t* source = PixelsOf(src);
    if (source == nullptr)
        return nullptr;
    MemoryImage* bright = NewImage(src->GetWidth(), src->GetHeight());
    uint32_t* dest = bright->GetPixels();
    const size_t count = size_t(src->GetWidth()) * size_t(src->GetHeight());
    for (size_t i = 0; i < count; ++i) {
        uint32_t pixel = source[i];
        uint32_t out = pixel & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            int c = int((pixel >> shift) & 0xFF);
            out |= uint32_t(std::min(255, c * 280 / 255 + 48)) << shift;
        }
        dest[i] = out;
    }
    bright->PixelsChanged();
    return bright;
}

void WinMintoryApp::MakeBrightCoins() { mBrightCoinsImage = MakeBrightImage(mImages[IMAGE_COINS]); }

void WinMintoryApp::LoadingThreadProc() {
    mNumLoadingThreadTasks = kLoadingTasks;
    if (mSoundManager == nullptr || !mSoundManager->Initialized()) {
        mCompletedLoadingThreadTasks += NUM_SOUNDS;
    } else {
        for (int id = 0; id < NUM_SOUNDS; ++id) {
            const std::string file = std::string(Content::kSoundFolder) + "\\" + kSoundNames[size_t(id)];
            if (!mSoundManager->LoadSound(unsigned(id), NativePath(file))) {
                // Shown by the main thread once loading has ended (LoadingThreadCompleted).
                mLoadingFailure = "Failed to load " + file;
                mLoadingFailed = true;
                return;
            }
            ++mCompletedLoadingThreadTasks;
        }
    }
    MakeCountdownImages();
    MakeSelectorImages();
    MakeHostFaces();
    MakeBillImages();
}

void WinMintoryApp::MakeCountdownImages() {
    Image* countdown = mImages[IMAGE_COUNTDOWN];
    const int w = countdown->GetWidth();
    const int h = countdown->GetHeight() / 3;
    for (int i = 0; i < 8; ++i) {
        const double s = 1.0 - (i + 1) / 9.0;
        const int sw = int(w * s) | 1;
        const int sh = int(h * s) | 1;
        for (int j = 0; j < 3; ++j) {
            MemoryImage* image = NewImage(w, h);
            Graphics g(image);
            g.DrawImage(countdown, Rect((w - sw) / 2, (h - sh) / 2, sw, sh), Rect(0, j * h, w, h));
            mCountdownImages[size_t(i)][size_t(j)] = image;
        }
        ++mCompletedLoadingThreadTasks;
    }
}

void WinMintoryApp::MakeSelectorImages() {
    Image* back = mImages[IMAGE_SELECTBACK];
    Image* text = mImages[IMAGE_GAMETYPESTEXT];
    Image* illustrations = mImages[IMAGE_ILLUSTRATIONS];
    // The grey illustrations: each channel the mean of the three, alpha kept.
    std::unique_ptr<MemoryImage> grey(
        CopyRect(illustrations, Rect(0, 0, illustrations->GetWidth(), illustrations->GetHeight())));
    uint32_t* pixels = grey->GetPixels();
    for (size_t i = 0, n = size_t(grey->GetWidth()) * size_t(grey->GetHeight()); i < n; ++i) {
        uint32_t p = pixels[i];
        uint32_t mean = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3;
        pixels[i] = (p & 0xFF000000u) | mean | mean << 8 | mean << 16;
    }
    grey->PixelsChanged();

    struct Look {
        int mFillAlpha; ///< 0: not filled
        Color mTextColor;
        bool mGrey;
        Color mIllustrationColor;
    };
    const Look looks[3] = {{128, Color(120, 120, 120), true, Color(120, 120, 120)},
                           {64, Color(220, 220, 0), true, Color(180, 180, 180)},
                           {0, Color(120, 255, 0), false, Color::White}};
    for (int t = 0; t < 3; ++t) {
        for (int state = 0; state < 3; ++state) {
            const Look& look = looks[state];
            MemoryImage* image = CopyRect(back, Rect(154 * t + 5, 58, 154, 266));
            if (look.mFillAlpha > 0)
                ShadeBlack(image, look.mFillAlpha);
            Graphics g(image);
            DrawTinted(g, text, 0, 10, Rect(154 * t, 0, 154, 248), look.mTextColor);
            DrawTinted(g, look.mGrey ? grey.get() : illustrations, 10, 42, Rect(154 * t, 0, 144, 128),
                       look.mIllustrationColor);
            mGameTypeImages[size_t(t)][size_t(state)] = image;
        }
        ++mCompletedLoadingThreadTasks;
    }

    const int skillX[3] = {29, 186, 339};
    for (int k = 0; k < 3; ++k) {
        const int x = skillX[k];
        const Rect textRect(x, 0, 113, 52);
        for (int state = 0; state < 2; ++state) {
            MemoryImage* image = CopyRect(back, Rect(x, 359, 113, 52));
            Graphics g(image);
            DrawTinted(g, mImages[IMAGE_SKILLSTEXT], 0, 0, textRect,
                       state == 0 ? Color(120, 120, 120) : Color(220, 220, 0));
            mSkillImages[size_t(k)][size_t(state)] = image;
        }
        MemoryImage* pressed = CopyRect(mImages[IMAGE_SKILLSPRESSED], textRect);
        Graphics g(pressed);
        DrawTinted(g, mImages[IMAGE_SKILLSTEXT], 1, 1, textRect, Color(120, 255, 0));
        mSkillImages[size_t(k)][2] = pressed;
        ++mCompletedLoadingThreadTasks;
    }

    mSelectorStripImage = CopyRect(back, Rect(7, 429, 455, 38));
    mCheckboxImages[0] = CopyRect(mImages[IMAGE_CHECKBOXES], Rect(0, 0, 22, 23));
    mCheckboxImages[1] = CopyRect(mImages[IMAGE_CHECKBOXES], Rect(22, 0, 22, 23));

    // The arrows pointing the other way: every row read from its end.
    Image* arrows = mImages[IMAGE_STARTARROWS];
    mStartArrowsImage = NewImage(arrows->GetWidth(), arrows->GetHeight());
    if (const uint32_t* source = PixelsOf(arrows)) {
        const int w = arrows->GetWidth();
        uint32_t* dest = mStartArrowsImage->GetPixels();
        for (int y = 0; y < arrows->GetHeight(); ++y)
            for (int x = 0; x < w; ++x)
                dest[size_t(y) * size_t(w) + size_t(x)] = source[size_t(y) * size_t(w) + size_t(w - 1 - x)];
        mStartArrowsImage->PixelsChanged();
    }
}

void WinMintoryApp::MakeHostFaces() {
    Image* face = mImages[IMAGE_MRMONEY];
    Image* mouths = mImages[IMAGE_HOST_MOUTHS];
    const int w = face->GetWidth();
    const int h = face->GetHeight();
    for (int k = 0; k < int(mHostFaceImages.size()); ++k) {
        MemoryImage* image = CopyRect(face, Rect(0, 0, w, h));
        Graphics g(image);
        g.DrawImage(mouths, 0, 0, Rect(0, k * h, w, h));
        // The closed-eyes face keeps the resting mouth.
        if (k == 5)
            g.DrawImage(mouths, 0, 0, Rect(0, 0, w, h));
        mHostFaceImages[size_t(k)] = image;
        ++mCompletedLoadingThreadTasks;
    }
}

void WinMintoryApp::MakeBillImages() {
    Image* bill = mImages[IMAGE_BILL];
    const double scales[4] = {0.9, 0.8, 0.7, 0.6};
    for (int i = 0; i < 4; ++i) {
        const int w = int(bill->GetWidth() * scales[i]);
        const int h = int(bill->GetHeight() * scales[i]);
        MemoryImage* image = NewImage(w, h);
        Graphics g(image);
        g.DrawImage(bill, Rect(0, 0, w, h), Rect(0, 0, bill->GetWidth(), bill->GetHeight()));
        mBillImages[size_t(i)] = image;
        ++mCompletedLoadingThreadTasks;
    }
}

void WinMintoryApp::FreeResources() {
    ImageFont** fonts[] = {&mMainFont,
                           &mMainFontNoShadow,
                           &mMainFontOutline,
                           &mMainFontUnderlined,
                           &mMainFontOutlineUnderlined,
                           &mTitleFont,
                           &mTitleFontOutline,
                           &mTitleFontUnderlined,
                           &mTitleFontOutlineUnderlined,
                           &mScoreFont,
                           &mScoreFontSmall,
                           &mLevelFont,
                           &mFloatFont};
    for (ImageFont** font : fonts) {
        delete *font;
        *font = nullptr;
    }
    auto free = [](MemoryImage*& image) {
        delete image;
        image = nullptr;
    };
    free(mBrightCoinsImage);
    for (auto& row : mCountdownImages)
        std::for_each(row.begin(), row.end(), free);
    for (auto& row : mGameTypeImages)
        std::for_each(row.begin(), row.end(), free);
    for (auto& row : mSkillImages)
        std::for_each(row.begin(), row.end(), free);
    free(mSelectorStripImage);
    std::for_each(mCheckboxImages.begin(), mCheckboxImages.end(), free);
    free(mStartArrowsImage);
    std::for_each(mHostFaceImages.begin(), mHostFaceImages.end(), free);
    std::for_each(mBillImages.begin(), mBillImages.end(), free);
    for (Image* image : mSideButtonImages)
        delete image;
    mSideButtonImages.clear();
    for (Image* image : mImages)
        delete image;
    mImages.clear();
    for (Image*& cursor : mCursorImages)
        cursor = nullptr;
}

} // namespace Lumo
