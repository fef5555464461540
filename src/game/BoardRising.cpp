// SPDX-License-Identifier: MIT
// Rising coins: the rise of Action and Strategy, the warnings near the top, the overflow countdown,
// pushing up a new row, the moves left and the Strategy bar tint.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/Board.h"
#include "game/WinMintoryApp.h"

namespace Lumo {

void Board::UpdateRising() {
    const int top = TopRow();
    const double average = AverageRow();
    const bool action = GameType() == ACTION;

    // In Action from level 1 up, a bomb drops with a chance of 1 in 40000 per tick.
    if (action && mRandom.Next(40000) == 0 && mLevel > 0) {
        DropBag(Piece::KIND_BOMB);
    }
    if (top < 4 && !mApp->mTopHintShownOnce) {
        mApp->mTopHintShownOnce = true;
        ShowHintAt(HINT_TOP, 380, 8, 1000);
    }
    UpdateWarnings(top);

    // The weight is 1 when the top row is at 3 or above and 0 from row 9 down. So height follows
    // the top row when the stack is tall and the average row when it is low. Top 3 and average 8
    // give w 0.8, height 4.0 and factor about 0.77.
    const double w = std::clamp(2 * (0.6 - top / 15.0), 0.0, 1.0);
    const double height = top * w + average * (1 - w);
    const double factor = height / 15 + 0.5;
    if (action) {
        if (mRiseDelay > 0) {
            --mRiseDelay;
        }
        // Action rises every second tick once mRiseDelay has run out, and its speed grows by
        // mRiseAccel each step.
        if (mRiseDelay == 0 && mUpdateCnt % 2 == 0) {
            mRise += factor * mRiseSpeed;
            mRiseSpeed += mRiseAccel;
        }
    } else {
        mRiseTarget = std::max(mRiseTarget, 0.25);
    }
    if (mRise < mRiseTarget) {
        // The rise eases toward its target by 0.015 per tick.
        mRise = std::min(mRise + 0.015, mRiseTarget);
    }
    // In the other modes the rise keeps creeping with no move available, or once a whole row has
    // risen.
    if (!action && (!mHasMove || mRise >= 1)) {
        mRise += 0.015;
    }

    // px is how far the next row still sits below, in pixels. It turns negative once the rise
    // passes 1.
    const int px = static_cast<int>((1 - mRise) * kCell);
    // An unchanged offset ends any overflow: jitter is cleared and the countdown hides. So the
    // overflow lasts only while px keeps changing.
    if (px == mPreviewOffset) {
        if (mOverflowTicks != 0) {
            for (auto& row : mGrid) {
                for (auto& p : row) {
                    if (p) {
                        p->mJitterX = 0;
                        p->mJitterY = 0;
                    }
                }
            }
        }
        mOverflowTicks = 0;
        mCountdownOn = false;
    }
    // A negative px pushes a row up when the top row is free. Otherwise non-Action games end at
    // once and Action starts the overflow countdown.
    if (px >= 0) {
        mPreviewOffset = px;
    } else if (top > 0) {
        PushUpRow();
    } else if (!action) {
        GameOver();
    } else {
        UpdateOverflow();
    }
}

void Board::UpdateOverflow() {
    ++mOverflowTicks;
    // t runs over 300 ticks and is capped at 2.99, so step is 0, 1 or 2. Each new step, and the
    // first tick, says three, two, then one.
    const double t = std::min(mOverflowTicks / 100.0, 2.99);
    const int step = static_cast<int>(t);
    if (!mCountdownOn || step != static_cast<int>(mCountdownValue)) {
        static constexpr HostPhrase kPhrases[3] = {PHRASE_THREE, PHRASE_TWO, PHRASE_ONE};
        static constexpr SoundId kSamples[3] = {SOUND_THREE, SOUND_TWO, SOUND_ONE};
        mApp->Say(kPhrases[step]);
        mApp->PlaySample(kSamples[step]);
    }
    mCountdownOn = true;
    mCountdownValue = t;

    if (mOverflowTicks % 4 == 0) {
        std::array<bool, kColumns> atTop{};
        for (int col = 0; col < kColumns; ++col) {
            const Piece* p = mGrid[0][col].get();
            atTop[col] = p != nullptr && !p->mSpecial;
        }
        // Every 4 ticks the jitter spreads to more rows: 100 ticks reaches 5 rows. Columns with a
        // coin in row 0 shake fully, their neighbours at 60%.
        const int rows = std::min(kRows, mOverflowTicks * 15 / 300);
        for (int col = 0; col < kColumns; ++col) {
            const bool nextToTop = (col > 0 && atTop[col - 1]) || (col + 1 < kColumns && atTop[col + 1]);
            const double strength = atTop[col] ? 1.0 : nextToTop ? 0.6 : 0.0;
            const double scale = (mOverflowTicks / 300.0 * 0.5 + 0.6) * strength;
            for (int row = 0; row < rows; ++row) {
                Piece* p = mGrid[row][col].get();
                if (p == nullptr || p->mSpecial) {
                    continue;
                }
                const int gx = static_cast<int>(mRandom.Next(100));
                // The jitter is within ±2.5 × scale horizontally and ±1 × scale vertically.
                p->mJitterX = static_cast<int>((gx / 100.0 - 0.5) * scale * 5);
                const int gy = static_cast<int>(mRandom.Next(100));
                p->mJitterY = static_cast<int>((gy / 100.0 - 0.5) * scale * 2);
            }
        }
    }
    if (mOverflowTicks >= 300) {
        GameOver();
    }
}

void Board::UpdateWarnings(int top) {
    const bool action = GameType() == ACTION;
    // Action warns from row 1 up, the other modes only at row 0. The flags blink every 12 or 24
    // ticks.
    const bool warn = action ? top < 2 : top == 0;
    if (!warn) {
        if (mWarningOn) {
            mWarningOn = false;
            SetWarningFlags(false);
        }
        return;
    }
    const int period = action ? 12 : 24;
    if (mUpdateCnt % period == 0) {
        mWarningOn = !mWarningOn;
        SetWarningFlags(mWarningOn);
    }
    // In Action the warning sound speeds up with danger. Top 1 just after a push gives 200 ticks;
    // top 0 with offset 0 gives 40.
    const int interval = action ? static_cast<int>(200 - 160 * ((2 - top) - mPreviewOffset / 29.0) / 2) : 150;
    if (mUpdateCnt - mLastWarningTick >= interval) {
        mApp->PlaySample(SOUND_WARNING);
        mLastWarningTick = mUpdateCnt;
    }
}

void Board::SetWarningFlags(bool on) {
    for (int col = 0; col < kColumns; ++col) {
        bool gap = false;
        for (int row = 0; row < kRows; ++row) {
            Piece* p = mGrid[row][col].get();
            if (p == nullptr) {
                // A gap counts only below row 0, so only coins joined to the top of the column are
                // flagged.
                gap = gap || row > 0;
                continue;
            }
            if (!p->mSpecial) {
                p->mWarning = on && !gap;
            }
        }
    }
    MarkDirty();
}

void Board::PushUpRow() {
    mApp->PlaySample(SOUND_MOVEUP);
    mPreviewOffset = 0;
    for (int col = 0; col < kColumns; ++col) {
        std::unique_ptr<Piece>& topCell = mGrid[0][col];
        // Specials in row 0 would be pushed off the top, so they burst instead.
        if (topCell && topCell->mSpecial) {
            if (mHintPiece == topCell.get()) {
                HideHint();
            }
            topCell->mKind = Piece::KIND_BURST;
            topCell->mFrame = 0;
            mMoving.push_back(std::move(topCell));
        }
        for (int row = 0; row < kRows - 1; ++row) {
            mGrid[row][col] = std::move(mGrid[row + 1][col]);
            if (mGrid[row][col]) {
                mGrid[row][col]->mRow = row;
            }
        }
        // Every column of mNextRow must hold a coin, since the next line dereferences it; it is
        // refilled right after.
        mGrid[kRows - 1][col] = std::move(mNextRow[col]);
        mGrid[kRows - 1][col]->mRow = kRows - 1;
        mNextRow[col] = NewCoin(col, 15, static_cast<int>(mRandom.Next(mNumColors)), ColumnToX(col), RowToY(15) + 6);
    }
    // mRisenPixels grows by a cell, so every piece's rest, now one row higher in the grid, stays
    // where it is drawn. The offset, rise and target carry the remaining rise over.
    mRisenPixels += kCell;
    mPreviewOffset = 29;
    mRise = 0;
    mRiseTarget -= 1;
    AnalyseGroups();
}

// Top 3, target 0.5 and 0.5 per click give 3.5 / 0.5 + 1, which is 8 moves; the result is
// truncated.
void Board::CountMovesLeft() { mMovesLeft = static_cast<int>((TopRow() + (1 - mRiseTarget)) / mRisePerClick + 1); }

void Board::UpdateMovesLeft() {
    CountMovesLeft();
    if (mMovesLeft > 0 && mMovesLeft < 4) {
        // Indexed by the moves left, 1 to 3.
        static constexpr HostPhrase kPhrases[4] = {PHRASE_ONE, PHRASE_ONE, PHRASE_TWO, PHRASE_THREE};
        static constexpr SoundId kSamples[4] = {SOUND_ONE, SOUND_ONE, SOUND_TWO, SOUND_THREE};
        mApp->Say(kPhrases[mMovesLeft]);
        mApp->PlaySample(kSamples[mMovesLeft]);
        mMovesFlashOn = true;
        mMovesFlashNumber = mMovesLeft;
        mMovesFlash = 1.0;
    }
}

void Board::UpdateTint() {
    // Step 0 tints red, step 1 yellow, anything else green.
    const int step = static_cast<int>((1 - mRiseTarget) / mRisePerClick);
    const Color target = step == 0 ? Color(255, 0, 0) : step == 1 ? Color(255, 255, 0) : Color(0, 255, 0);
    auto ease = [](int& channel, int goal) {
        const int difference = goal - channel;
        if (difference == 0) {
            return;
        }
        // Each channel moves an eighth of the gap plus one per tick, capped at the gap; 0 to 255
        // moves 32 first.
        int move = difference / 8 + (difference > 0 ? 1 : -1);
        if (std::abs(move) > std::abs(difference)) {
            move = difference;
        }
        channel += move;
    };
    ease(mBarTint.mRed, target.mRed);
    ease(mBarTint.mGreen, target.mGreen);
    ease(mBarTint.mBlue, target.mBlue);
}

} // namespace Lumo
