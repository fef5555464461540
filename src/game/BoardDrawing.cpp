// SPDX-License-Identifier: MIT
// The board's picture: playfield, pieces and effects, side bars, meter, holder, messages, the pause
// overlay and the summary panel. Drawing changes no game state; it only keeps cached pictures.
#include "game/Board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "fonts/ImageFont.h"
#include "game/DailyGame.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Lumo {

namespace {

// Draws the board each frame in layers. A black strip goes over the playfield first. While coins
// are visible, it then draws the backdrop, coin glows, grid and preview pieces clipped to the
// playfield, moving pieces and the banknote shower. The pause overlay, side bars, messages and
// summary panel come after, so later layers cover earlier ones. The only things it writes are the
// DrawCache (a wavy copy of the level-up banner, and the summary panel with its faded copy) and
// the click-here button's colour. The helpers in the unnamed namespace save and restore the
// context's draw mode, colourising and colour around each tinted or additive image.
constexpr int kSummaryWidth = 396;
// Size of the summary panel's cached images: DrawSummary lays its text out inside this box, and
// the fade loop walks exactly this many pixels.
constexpr int kSummaryHeight = 263;
// Left edge of the meter column: the stack slices and the coins flying into the tube share it.
constexpr int kMeterX = 595;
constexpr int kMeterBottom = 440; // the tube's floor: the stack grows upward from here
/// The daily game's two lines in the free part of the left bar, below the bag holder.
constexpr int kDailyCentreX = 85;
// Top of the daily game's first line; the second line sits kDailyLineHeight lower.
constexpr int kDailyY = 340;
constexpr int kDailyLineHeight = 18;
constexpr Color kDailyColor(224, 183, 40);
constexpr Color kDailyCountsColor(120, 255, 0);
constexpr Color kPracticeColor(255, 140, 40);
constexpr int kFieldLeft = 175; // the playfield between the side bars
constexpr int kFieldRight = 584;

// Tints indexed by a piece's colour 0..4: the bright ones colour the bomb's dollar sign, and the
// paler glow ones colour the glow under highlighted coins.
const Color kBrightTints[5] = {Color(255, 0, 0), Color(0, 148, 255), Color(255, 255, 0), Color(0, 255, 0),
                               Color(255, 0, 255)};
const Color kGlowTints[5] = {Color(255, 128, 128), Color(128, 128, 255), Color(240, 240, 64), Color(87, 255, 87),
                             Color(240, 64, 240)};

// Clamps the colour into 0..4, so an out-of-range colour takes the first or last tint; colour 7
// gives entry 4.
const Color& Tint(const Color (&table)[5], int color) { return table[std::clamp(color, 0, 4)]; }

/// Draws cell srcRect of img with its centre at the centre of the 29-pixel square at (x, y).
void DrawCentred(Graphics* g, Image* img, int x, int y, const Rect& srcRect) {
    // Integer halves centre the cell even when it is larger than the square: a 33-pixel-wide frame
    // starts at x + (29 - 33) / 2 = x - 2.
    g->DrawImage(img, x + (Board::kCell - srcRect.mWidth) / 2, y + (Board::kCell - srcRect.mHeight) / 2, srcRect);
}

/// Runs draw with the context set to additive or colourised drawing, and restores it afterwards.
template <class Fn>
void WithLook(Graphics* g, int drawMode, const Color* color, Fn draw) {
    // All three settings are saved before any change. With a null colour, colourising is left as
    // it was for the draw and then put back unchanged.
    const int oldMode = g->GetDrawMode();
    const bool oldColorize = g->GetColorizeImages();
    const Color oldColor = g->GetColor();
    g->SetDrawMode(drawMode);
    if (color != nullptr) {
        g->SetColorizeImages(true);
        g->SetColor(*color);
    }
    draw();
    g->SetDrawMode(oldMode);
    g->SetColorizeImages(oldColorize);
    g->SetColor(oldColor);
}

// Justification 0 centres the text on x, 1 puts its right edge at x, and any other value (callers
// pass -1) starts it at x. For example, a 100-pixel string centred at 380 starts at 330. A null
// font draws nothing, and the font and colour stay set on the context afterwards.
void DrawText(Graphics* g, Font* font, const Color& color, const std::string& text, int x, int y, int justification) {
    if (font == nullptr)
        return;
    const int width = font->StringWidth(text);
    const int left = justification == 0 ? x - width / 2 : justification == 1 ? x - width : x;
    g->SetFont(font);
    g->SetColor(color);
    g->DrawString(text, left, y);
}

/// How long a scattered coin's still form takes to fade out where it lay, in updates.
constexpr int kStillFadeTicks = 150;

/// An alpha for a share of full strength (0..1, clamped).
int ShareAlpha(double share) { return std::clamp(static_cast<int>(255 * share), 0, 255); }

/// Where a banknote of the shower rests in its still form: a height of its own, spread over the board.
int StillNoteY(double x) { return 40 + (static_cast<int>(x) * 37) % 360; }

// Counts whole cells of cellWidth in the strip: an 800-pixel strip of 40-pixel cells gives 20. A
// missing image or a non-positive width gives 0, and callers check for 0 before taking frame %
// frames.
int Frames(Image* img, int cellWidth) { return img != nullptr && cellWidth > 0 ? img->GetWidth() / cellWidth : 0; }

} // namespace

// The cache's unique_ptr<MemoryImage> members need MemoryImage as a complete type where they are
// created and destroyed, and this file includes its header.
Board::DrawCache::DrawCache() = default;
Board::DrawCache::~DrawCache() = default;

// The plural s is dropped only for exactly one bag: 1 gives "Collect 1 Money Bag to Advance!",
// while 0 or 5 keep the s. snprintf cuts the text to fit the 80-byte buffer.
std::string Board::LevelMessage(int bagsNeeded) {
    char text[80];
    std::snprintf(text, sizeof text, "Collect %d Money Bag%s to Advance!", bagsNeeded, bagsNeeded == 1 ? "" : "s");
    return text;
}

// Splits the seconds into whole minutes and two-digit seconds: 125 gives "2 min 05 sec".
std::string Board::GameTimeText(int seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%d min %02d sec", seconds / 60, seconds % 60);
    return text;
}

// Slots go in rows of 3, or 4 when more than six bags are needed, 37 pixels apart with rows 40
// pixels apart. Each row is centred on x 85 using only the slots it holds. Example with 5 bags and
// index 4: perRow 3, rowStart 3, inRow 2, x = 85 - (74 - 4) / 2 + 1 * 37 = 87, y = 232 + 40 = 272.
void Board::BagHolderSlotFor(int index, int bagsNeeded, int& x, int& y) {
    const int perRow = bagsNeeded > 6 ? 4 : 3;
    const int rowStart = index / perRow * perRow;
    const int inRow = std::min(perRow, bagsNeeded - rowStart);
    x = 85 - (inRow * 37 - 4) / 2 + (index % perRow) * 37;
    y = 232 + (index / perRow) * 40;
}

// Coins stay drawn until the pause overlay has fully faded in, so the board disappears only when
// mPauseFade reaches 1.
bool Board::CoinsVisible() const { return mPauseFade < 1.0; }

// Skips null and blink-hidden pieces. Every other piece is drawn at its position plus its jitter
// and yOffset, which is how the preview row is pushed down.
void Board::DrawPiece(Graphics* g, Piece* piece, int yOffset) {
    if (piece == nullptr || piece->mBlinkHidden)
        return;
    const int x = int(piece->mX + piece->mJitterX);
    const int y = int(piece->mY + piece->mJitterY + yOffset);
    if (!piece->mSpecial) {
        // Plain coins use the horizontal strip when mStrip is 1. Highlighted or warning coins
        // switch to the bright strip when that image exists.
        Image* strip = piece->mStrip == 1 ? mApp->GetGameImage(IMAGE_HORZCOINS) : mApp->GetGameImage(IMAGE_COINS);
        if ((piece->mHighlight || piece->mWarning) && mApp->mBrightCoinsImage != nullptr)
            strip = mApp->mBrightCoinsImage;
        if (strip != nullptr)
            DrawCentred(g, strip, x, y, Rect(piece->mFrame * kCell, piece->mColor * kCell, kCell, kCell));
        return;
    }
    switch (piece->mKind) {
        case Piece::KIND_BAG: {
            Image* bag = mApp->GetGameImage(IMAGE_BAG);
            if (bag == nullptr)
                return;
            // The bag image holds four frames side by side, and the frame is clamped to 0..3.
            const int w = bag->GetWidth() / 4;
            DrawCentred(g, bag, x, y, Rect(std::clamp(piece->mFrame, 0, 3) * w, 0, w, bag->GetHeight()));
            Image* glow = mApp->GetGameImage(IMAGE_GLOWBAG);
            if (GameType() != PUZZLE && glow != nullptr) {
                // Glow brightness is a triangle wave of mBagGlowPhase: full at phase 0 and 1, dark
                // at 0.5, and 127 at phase 0.25. It is drawn in mode 1 with a grey tint, so a
                // darker grey gives a fainter glow. Puzzle games get no glow.
                const int level = int(255 * 2 * std::abs(mBagGlowPhase - 0.5));
                const Color grey(level, level, level);
                WithLook(g, 1, &grey,
                         [&] { DrawCentred(g, glow, x, y, Rect(0, 0, glow->GetWidth(), glow->GetHeight())); });
            }
            return;
        }
        case Piece::KIND_BOMB: {
            Image* dollar = mApp->GetGameImage(IMAGE_DOLLAR);
            if (dollar == nullptr)
                return;
            // Bomb frames are square, as wide as the strip is tall, and each is coloured with the
            // bomb's bright tint.
            const int h = dollar->GetHeight();
            const Color& tint = Tint(kBrightTints, piece->mColor);
            WithLook(g, 0, &tint, [&] { DrawCentred(g, dollar, x, y, Rect(piece->mFrame * h, 0, h, h)); });
            return;
        }
        case Piece::KIND_BLAST: {
            Image* explosion = mApp->GetGameImage(IMAGE_EXPLOSION);
            if (explosion == nullptr)
                return;
            // The explosion strip holds 15 frames, drawn in mode 1 with no tint.
            const int w = explosion->GetWidth() / 15;
            WithLook(g, 1, nullptr,
                     [&] { DrawCentred(g, explosion, x, y, Rect(piece->mFrame * w, 0, w, explosion->GetHeight())); });
            return;
        }
        default: {
            Image* sparkle = mApp->GetGameImage(IMAGE_SPARKLE);
            if (sparkle == nullptr)
                return;
            // Bursts, and any other special kind not matched above, use the 14-frame sparkle
            // strip.
            const int w = sparkle->GetWidth() / 14;
            DrawCentred(g, sparkle, x, y, Rect(piece->mFrame * w, 0, w, sparkle->GetHeight()));
            return;
        }
    }
}

void Board::DrawStillScattered(Graphics* g, const Piece& piece) {
    Image* strip = mApp->GetGameImage(IMAGE_COINS);
    // Alpha falls in a straight line from full at mScatterTick to zero kStillFadeTicks updates
    // later; 75 updates in gives 127. Once it reaches zero nothing is drawn.
    const int alpha = ShareAlpha(1.0 - double(mUpdateCnt - mScatterTick) / kStillFadeTicks);
    if (strip == nullptr || alpha == 0)
        return;
    const Color fade(255, 255, 255, alpha);
    WithLook(g, 0, &fade, [&] {
        DrawCentred(g, strip, int(piece.mStillX), int(piece.mStillY), Rect(0, piece.mColor * kCell, kCell, kCell));
    });
}

void Board::Draw(Graphics* g) {
    // Only the pieces are clipped to the playfield; glows, the shower and flying pieces may leave it.
    Graphics field(*g);
    // Clip box from x 175 to 584 and from y 4 to 471. Only drawing through field is limited to it.
    field.ClipRect(175, 4, 409, 467);

    // The strips above and below the backdrop have no picture of their own: without this they
    // would keep whatever flew through them (and, paused, the coins).
    g->SetColor(Color::Black);
    g->FillRect(kFieldLeft, 0, kFieldRight - kFieldLeft, mHeight);

    if (CoinsVisible()) {
        g->DrawImage(mApp->GetGameImage(IMAGE_BACKDROP), 178, 4);
        // The bottom line is coloured by mBarTint, which strategy games ease toward red, yellow or
        // green.
        WithLook(g, 1, &mBarTint, [&] { g->DrawImage(mApp->GetGameImage(IMAGE_BOTTOMLINE), 156, 432); });
        if (Image* glow = mApp->GetGameImage(IMAGE_COINGLOW)) {
            // Glows are drawn before any piece so the coins cover them, each one 8 pixels up and
            // left of its coin.
            for (auto& row : mGrid)
                for (auto& piece : row)
                    if (piece && piece->mHighlight && !piece->mSpecial) {
                        const Color& tint = Tint(kGlowTints, piece->mColor);
                        WithLook(g, 1, &tint, [&] { g->DrawImage(glow, int(piece->mX) - 8, int(piece->mY) - 8); });
                    }
        }
        // Each column is drawn from its bottom row upward, so higher pieces are painted over lower
        // ones. The column's preview piece comes last, lowered by mPreviewOffset.
        for (int col = 0; col < kColumns; ++col) {
            for (int row = kRows - 1; row >= 0; --row)
                DrawPiece(&field, mGrid[size_t(row)][size_t(col)].get(), 0);
            DrawPiece(&field, mNextRow[size_t(col)].get(), mPreviewOffset);
        }
        const bool still = mApp->mReduceMotion;
        for (auto& piece : mMoving) {
            if (still && piece->mScattered)
                DrawStillScattered(&field, *piece);
            else
                DrawPiece(piece->mFlying ? g : &field, piece.get(), 0);
        }
        DrawKeyCursor(&field);
        for (const Banknote& note : mShower) {
            // A colour of 0 or below uses the plain bill. Colours 1..4 pick mBillImages[0..3],
            // with anything above 4 treated as 4.
            Image* bill = note.mColor <= 0 ? mApp->GetGameImage(IMAGE_BILL)
                                           : mApp->mBillImages[size_t(std::min(note.mColor, 4) - 1)];
            if (bill == nullptr)
                continue;
            // Bill strips hold 16 frames side by side.
            const int w = bill->GetWidth() / 16;
            if (still) {
                // Each note rests at a place of its own, unturned, and fades in and out over its fall.
                const Color fade(255, 255, 255,
                                 ShareAlpha(std::sin(std::clamp(note.mY / kBoardHeight, 0.0, 1.0) * std::numbers::pi)));
                // Alpha is sin(pi × fall share): zero at the top, full at mid-height and zero
                // again at the bottom. A quarter of kBoardHeight gives share 0.25 and alpha 180.
                WithLook(g, 0, &fade, [&] {
                    // The resting y depends on x alone, 40 + (x × 37) mod 360, so each note keeps
                    // one height between 40 and 399. For example, x 100 gives 40 + 3700 % 360 =
                    // 140.
                    g->DrawImage(bill, int(note.mX), StillNoteY(note.mX), Rect(0, 0, w, bill->GetHeight()));
                });
                continue;
            }
            g->DrawImage(bill, int(note.mX), int(note.mY), Rect(note.mFrame * w, 0, w, bill->GetHeight()));
        }
    }

    if (mPauseFade > 0) {
        if (Image* back = mApp->GetGameImage(IMAGE_PAUSEBACKDROP)) {
            const int h = back->GetHeight();
            // The backdrop moves up one pixel for every 8 counts of mPauseScroll and wraps every h
            // pixels. Three copies stacked from y = -scroll cover the column while it wraps.
            const int scroll = h > 0 ? (mPauseScroll / 8) % h : 0;
            const Color white(255, 255, 255, int(255 * std::min(1.0, mPauseFade)));
            WithLook(g, 1, &white, [&] {
                for (int i = 0; i < 3; ++i)
                    g->DrawImage(back, kFieldRight - back->GetWidth(), i * h - scroll);
            });
        }
        // mPauseText is false while a dialog is open (see UpdatePause), so the two lines give way
        // to the dialog.
        if (mPauseText) {
            DrawText(g, mApp->mMainFont, Color::White, "** Game Paused **", 380, 210, 0);
            DrawText(g, mApp->mMainFont, Color::White, "Click Here to Continue!", 380, 250, 0);
        }
    }

    DrawSideBars(g);
    // Messages stay hidden while any part of the pause fade remains.
    if (mPauseFade <= 0)
        DrawMessages(g);
    if (mState == STATE_LEVEL_SUMMARY || mState == STATE_GAME_OVER_SUMMARY)
        DrawSummaryPanel(g);
    // Sets the button colour again on each draw, using the same cycle UpdateAlways steps: green
    // below tick 276, white after.
    if (mClickHereButton != nullptr)
        mClickHereButton->SetColor(0, mButtonColorTick < 276 ? Color(0, 255, 0) : Color::White);
}

void Board::DrawSideBars(Graphics* g) {
    g->DrawImage(mApp->GetGameImage(IMAGE_LEFTBAR), 0, 0);
    // The label strip has one 15-pixel row per game type and skill, with three skills per type.
    // Type 1 at skill 2 picks row 1 × 3 + 2 - 1 = 4.
    const int labelRow = GameType() * 3 + Skill() - 1;
    g->DrawImage(mApp->GetGameImage(IMAGE_GAMEDIFFTYPE), 35, 161, Rect(0, labelRow * 15, 100, 15));
    g->DrawImage(mApp->GetGameImage(IMAGE_FLOATLOGO), 15, 8);
    // The right bar is drawn in two layers, one before the coin stack and flying coins and one
    // after, so the second layer covers parts of the meter.
    if (Image* bar = mApp->GetGameImage(IMAGE_RIGHTBAR1))
        g->DrawImage(bar, mWidth - bar->GetWidth(), 0);

    if (Image* stack = mApp->GetGameImage(IMAGE_STACK)) {
        // The stack image is cut into slices of up to perSlice coins at 6 pixels each, taken from
        // the image's bottom and stacked upward from kMeterBottom. With a 120-pixel image (20
        // coins per slice), 25 coins draw a 120-pixel slice and then a 30-pixel slice, reaching y
        // 290.
        const int perSlice = std::max(1, stack->GetHeight() / 6);
        // Counts the coins not yet drained, dropping any fraction and treating a negative count as
        // none.
        int coins = std::max(0, int(mMeterCoins - mMeterDrained));
        int bottom = kMeterBottom;
        while (coins > 0) {
            const int n = std::min(coins, perSlice);
            g->DrawImage(stack, kMeterX, bottom - n * 6, Rect(0, stack->GetHeight() - n * 6, stack->GetWidth(), n * 6));
            bottom -= n * 6;
            coins -= n;
        }
    }
    if (Image* coin = mApp->GetGameImage(IMAGE_COIN)) {
        const int frames = Frames(coin, 40);
        // Flying meter coins use 40-pixel frames, wrapped by the number of frames in the strip.
        for (const MeterCoin& flyer : mMeterFlyers)
            if (frames > 0)
                g->DrawImage(coin, kMeterX, int(flyer.mY), Rect((flyer.mFrame % frames) * 40, 0, 40, 40));
    }
    if (Image* bar = mApp->GetGameImage(IMAGE_RIGHTBAR2))
        g->DrawImage(bar, mWidth - bar->GetWidth(), 0);

    // The score is right-aligned at x 140. mShownScore counts up toward mScore in UpdateAlways.
    DrawText(g, mApp->mScoreFont, Color::White, "$" + std::to_string(mShownScore), 140, 110, 1);
    if (IsDaily()) {
        // Below the bag holder: whose day this game is, and whether its end will be that day's result.
        DrawText(g, mApp->mTitleFont, kDailyColor, "DAILY " + DailyGame::DateText(mDailyDay), kDailyCentreX, kDailyY,
                 0);
        DrawText(g, mApp->mTitleFont, mDailyCounts ? kDailyCountsColor : kPracticeColor,
                 mDailyCounts ? "THE DAY'S RESULT" : "PRACTICE", kDailyCentreX, kDailyY + kDailyLineHeight, 0);
    }
    // Shows one 42-pixel frame chosen by mBagMadeFrame, which Update cycles 0..3..0 while a bag is
    // being made.
    g->DrawImage(mApp->GetGameImage(IMAGE_BARBAGDISPLAY), 592, 4, Rect(mBagMadeFrame * 42, 0, 42, 43));
    g->DrawImage(mApp->GetGameImage(IMAGE_LEVEL), 589, 441);
    // The level is shown counting from 1.
    DrawText(g, mApp->mLevelFont, Color::White, std::to_string(mLevel + 1), 616, 471, 0);

    Image* bag = mApp->GetGameImage(IMAGE_BAG);
    Image* glow = mApp->GetGameImage(IMAGE_GLOWBAG);
    Image* holder = mApp->GetGameImage(IMAGE_BAGHOLDER);
    // Delivered bags fill the slots from the first, and the rest show an empty holder.
    for (int i = 0; i < mBagsNeeded; ++i) {
        int x = 0, y = 0;
        BagHolderSlotFor(i, mBagsNeeded, x, y);
        if (i < mBagsDelivered && bag != nullptr) {
            // Shows the bag's fourth frame, offset so it sits in the slot.
            g->DrawImage(bag, x - 2, y - 8, Rect(3 * 33, 0, 33, 36));
            if (mHolderFlashes > 0 && glow != nullptr) {
                // While flashes remain, each delivered bag's glow brightens and dims: 255 × (1 -
                // 2|flash - 0.5|) is 255 at flash 0.5 and 0 at 0 or 1.
                const int level = int(255 * (1 - 2 * std::abs(mHolderFlash - 0.5)));
                const Color grey(level, level, level);
                WithLook(g, 1, &grey, [&] { g->DrawImage(glow, x - 17, y - 17); });
            }
        } else if (holder != nullptr) {
            DrawCentred(g, holder, x, y, Rect(0, 0, holder->GetWidth(), holder->GetHeight()));
        }
    }
}

void Board::DrawMessages(Graphics* g) {
    if (mBannerShown) {
        if (Image* banner = mApp->GetGameImage(IMAGE_LEVELUP)) {
            // While swinging, the banner is drawn rotated by the angle between its ends. Once
            // settled, it is drawn from the wavy copy rebuilt each frame.
            if (mBannerSwinging) {
                g->DrawImageRotated(banner, 238, int(mBannerY), mBannerAngle);
            } else {
                UpdateWavyBanner(banner);
                g->DrawImage(mDrawCache.mWavyBanner.get(), 238, int(mBannerY));
            }
        }
    }

    Image* countdown = mApp->GetGameImage(IMAGE_COUNTDOWN);
    auto drawCountdown = [&](int cell, double p) {
        if (countdown == nullptr || cell < 0 || cell > 2)
            return;
        // Digits come in eight sizes, chosen by int(8 × (1 - p)) clamped to 0..7: p 1 gives size 0
        // and p 0 gives size 7. Any cell outside 0..2 draws nothing.
        const int size = std::clamp(int(8 * (1 - p)), 0, 7);
        g->DrawImage(mApp->mCountdownImages[size_t(size)][size_t(cell)], 380 - countdown->GetWidth() / 2, 124);
    };
    if (mCountdownOn) {
        const double t = mCountdownValue;
        const double whole = std::trunc(t);
        // The cell is the whole part of mCountdownValue, and p comes from the fraction f as min(1,
        // 8 × (0.5 - |0.5 - f|)). For f 0.05, p is 0.4 and the size is int(8 × 0.6) = 4; from f
        // 0.125 to 0.875, p is 1 and the size is 0.
        drawCountdown(int(whole), std::min(1.0, 8 * (0.5 - std::abs(0.5 - (t - whole)))));
    }
    if (mMovesFlashOn)
        drawCountdown(3 - mMovesLeft, std::min(1.0, 8 * (0.5 - std::abs(mMovesFlash - 0.5))));

    if (mLevelMsgOn)
        DrawText(g, mApp->mMainFont, Color::White, LevelMessage(mBagsNeeded), 380, 180, 0);

    if (Image* sparkle = mApp->GetGameImage(IMAGE_SPARKLE)) {
        const int frames = Frames(sparkle, 20);
        // With reduce motion a sparkle twinkles where it began and fades over its life instead of flying.
        const bool still = mApp->mReduceMotion;
        for (const Sparkle& s : mParticles) {
            if (frames <= 0)
                continue;
            // With reduce motion, each sparkle is drawn where it started, its alpha falling as its
            // frame nears kSparkleFrames. The 20-pixel frame is centred by the -10 offsets.
            const Color fade(255, 255, 255, ShareAlpha(1.0 - double(s.mFrame) / kSparkleFrames));
            const int x = int(still ? s.mStartX : s.mX) - 10;
            const int y = int(still ? s.mStartY : s.mY) - 10;
            WithLook(g, s.mAdditive ? 1 : 0, still ? &fade : nullptr,
                     [&] { g->DrawImage(sparkle, x, y, Rect((s.mFrame % frames) * 20, 0, 20, 20)); });
        }
    }

    if (mHintShown)
        DrawHint(g);

    if (mState == STATE_GAME_OVER_SUMMARY)
        g->DrawImage(mApp->GetGameImage(IMAGE_GAMEOVER), 221, int(1.5 * mSlideOffset));
    if ((mState == STATE_GAME_OVER || mState == STATE_GAME_OVER_SUMMARY) && GameType() == PUZZLE)
        g->DrawImage(mApp->GetGameImage(IMAGE_NOMOREMOVES), 216, 80 + mNoMovesDrop);
}

void Board::DrawHint(Graphics* g) {
    Image* arrows = mApp->GetGameImage(IMAGE_INSTRUCTOARROWS);
    Image* texts = mApp->GetGameImage(IMAGE_INSTRUCTOTEXT);
    if (arrows == nullptr || texts == nullptr)
        return;
    // Picks one of five 50-pixel arrow cells, plus arrow and text offsets, by where the hint point
    // is. The cases are: near the top, left of x 254, in the middle (with its own layout for the
    // meter), or on the right.
    int arrow = 0, ax = 0, ay = 0, tx = 0, ty = 0;
    if (mHintY < 100) {
        arrow = 1, ax = -22, ay = -6, tx = -100, ty = 38;
    } else if (mHintX < 254) {
        arrow = 4, ax = -2, ay = -24, tx = 11, ty = -25;
    } else if (mHintX < 507) {
        if (mHintAtMeter)
            arrow = 0, ax = -40, ay = -40, tx = -100, ty = -85;
        else
            arrow = 3, ax = -22, ay = -47, tx = -100, ty = -92;
    } else {
        arrow = 2, ax = -48, ay = -24, tx = -208, ty = -25;
    }
    g->DrawImage(arrows, mHintX + ax, mHintY + ay, Rect(arrow * 50, 0, 50, 50));
    // The text strip has one 200 × 50 row per hint id.
    g->DrawImage(texts, mHintX + tx, mHintY + ty, Rect(0, mHintId * 50, 200, 50));
}

void Board::UpdateWavyBanner(Image* banner) {
    // Only a MemoryImage gives pixel access. For any other banner the cache is left as it was.
    auto* source = dynamic_cast<MemoryImage*>(banner);
    if (source == nullptr)
        return;
    const int w = source->GetWidth();
    const int h = source->GetHeight();
    // The copy is created once, at the banner's size, on first use.
    if (!mDrawCache.mWavyBanner) {
        mDrawCache.mWavyBanner = std::make_unique<MemoryImage>(nullptr);
        mDrawCache.mWavyBanner->Create(w, h);
    }
    const uint32_t* in = source->GetPixels();
    uint32_t* out = mDrawCache.mWavyBanner->GetPixels();
    // Each row slides sideways by up to two pixels, the wave travelling down the banner.
    const double phase = mUpdateCnt * 0.06;
    for (int y = 0; y < h; ++y) {
        // Shift = round(2 sin(phase - 0.2y)). The pattern repeats about every 31 rows, and the
        // phase grows 0.06 per update, so the wave moves. Pixels brought in from beyond an edge
        // are set to 0.
        const int shift = int(std::lround(2 * std::sin(phase - y * 0.2)));
        for (int x = 0; x < w; ++x) {
            const int sx = x - shift;
            out[size_t(y) * size_t(w) + size_t(x)] = sx >= 0 && sx < w ? in[size_t(y) * size_t(w) + size_t(sx)] : 0;
        }
    }
    mDrawCache.mWavyBanner->PixelsChanged();
}

void Board::DrawSummary(Graphics* g) {
    g->DrawTiledBox(Rect(0, 0, kSummaryWidth, kSummaryHeight), mApp->GetGameImage(IMAGE_OLDDIALOG));
    // Index 1 of the per-state stat arrays holds the game-over figures; index 0 holds the level's.
    const size_t which = mState == STATE_GAME_OVER_SUMMARY ? 1 : 0;
    const Color label(255, 163, 0);
    const Color value(255, 70, 39);
    Font* main = mApp->mMainFont;
    // Labels start at x 46 and values end at x 355, all in the panel's own coordinates.
    DrawText(g, main, label, "Game Time:", 46, 50, -1);
    DrawText(g, main, value, GameTimeText(mGameSeconds), 355, 50, 1);
    DrawText(g, main, label, "Biggest Coin Combo:", 46, 72, -1);
    DrawText(g, main, value, std::to_string(mBiggestCombo[which]), 355, 72, 1);
    DrawText(g, main, label, "Biggest Bonus:", 46, 94, -1);
    DrawText(g, main, value, std::to_string(mBiggestBonus[which]), 355, 94, 1);
    DrawText(g, main, label, "Coins Cleared:", 46, 116, -1);
    DrawText(g, main, value, std::to_string(mCoinsCleared[which]), 355, 116, 1);

    const RankInfo rank = RankFor(mScore);
    // The rank strip has one 100-pixel row per rank index. The next-rank line is shown only when a
    // next threshold exists, which is when it is not negative.
    g->DrawImage(mApp->GetGameImage(IMAGE_RANKSTRIP), 53, 125, Rect(0, rank.mIndex * 100, 100, 100));
    DrawText(g, mApp->mTitleFont, Color(0, 212, 15), rank.mTitle, 168, 167, -1);
    if (rank.mNextThreshold >= 0)
        DrawText(g, mApp->mTitleFont, Color(0, 141, 0), "Next Rank at " + std::to_string(rank.mNextThreshold) + " pts",
                 168, 195, -1);
}

void Board::DrawSummaryPanel(Graphics* g) {
    DrawCache& cache = mDrawCache;
    // The panel is drawn again only when the state or score changes. Setting mFadeShown to -1
    // forces a new faded copy, because the clamped fade is never negative.
    if (!cache.mSummary || cache.mStateShown != mState || cache.mScoreShown != mScore) {
        cache.mSummary = std::make_unique<MemoryImage>(nullptr);
        cache.mSummary->Create(kSummaryWidth, kSummaryHeight);
        Graphics panel(cache.mSummary.get());
        DrawSummary(&panel);
        cache.mStateShown = mState;
        cache.mScoreShown = mScore;
        cache.mFadeShown = -1;
    }
    const double fade = std::clamp(mSummaryFade, 0.0, 1.0);
    if (cache.mFadeShown != fade) {
        if (!cache.mSummaryFaded) {
            cache.mSummaryFaded = std::make_unique<MemoryImage>(nullptr);
            cache.mSummaryFaded->Create(kSummaryWidth, kSummaryHeight);
        }
        const uint32_t* in = cache.mSummary->GetPixels();
        uint32_t* out = cache.mSummaryFaded->GetPixels();
        const size_t count = size_t(kSummaryWidth) * size_t(kSummaryHeight);
        for (size_t i = 0; i < count; ++i) {
            // Only the top byte, taken as alpha, is scaled, and the colour bytes are kept: alpha
            // 200 at fade 0.5 becomes 100.
            const uint32_t alpha = uint32_t((in[i] >> 24) * fade);
            out[i] = (in[i] & 0x00FFFFFFu) | alpha << 24;
        }
        cache.mSummaryFaded->PixelsChanged();
        cache.mFadeShown = fade;
    }
    // In the game-over summary the panel starts at y 162 and moves up with mSlideOffset.
    g->DrawImage(cache.mSummaryFaded.get(), 182, 162 + (mState == STATE_GAME_OVER_SUMMARY ? mSlideOffset : 0));
}

} // namespace Lumo
