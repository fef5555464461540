// SPDX-License-Identifier: MIT
// The money meter and what it drops: coins flying into the tube, a full meter making a moneybag,
// dropping bags and bombs, and a bomb clearing its colour.
#include <algorithm>
#include <cmath>

#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "sound/SoundInstance.h"

namespace Lumo {

// Moves coins into the money meter. mMeterPending counts coins waiting; a cooldown releases them
// as flyers, which move 15 units per tick and add to mMeterCoins when they arrive. Fullness is
// (mMeterCoins - mMeterDrained) / 64. Passing one full meter drops a bag, then drains 64 coins at
// 0.5 per tick once the 160-tick bag wait has run out. DropBag picks a free column for a bag or
// bomb, and UpdateBomb blasts bomb-coloured coins one at a time before play resumes.
void Board::UpdateMeter() {
    if (mMeterCooldown <= 0 && mMeterPending > 0) {
        MeterCoin coin;
        coin.mY = 32;
        // Each coin already in or on its way to the meter shortens a new flyer's path by 6. For
        // example, 7 coins with no flyers and nothing drained give 10, so the distance is 440 - 60
        // - 32 = 348.
        const double inMeter = mMeterCoins + static_cast<double>(mMeterFlyers.size()) - mMeterDrained + 3;
        coin.mDistance = static_cast<int>(440 - inMeter * 6) - 32;
        mMeterFlyers.push_back(coin);
        mMeterPending -= 1;
        mMeterCooldown += 1;
    }
    if (mMeterCooldown > 0) {
        // More waiting coins cool down faster: 8 pending release one coin per tick, 4 pending one
        // every two ticks.
        mMeterCooldown -= mMeterPending / 8.0;
    }
    for (auto it = mMeterFlyers.begin(); it != mMeterFlyers.end();) {
        it->mY += 15;
        it->mDistance -= 15;
        it->mFrame = static_cast<int>(it->mDistance * 9 / 450);
        if (it->mDistance >= 0) {
            ++it;
            continue;
        }
        it = mMeterFlyers.erase(it);
        mMeterCoins += 1;
        mApp->PlaySample(SOUND_COINTUBE);
    }
    const double fullness = (mMeterCoins - mMeterDrained) / 64;
    // A bag is made only when no bag wait and no drain are pending, so one full meter yields one
    // bag.
    if (fullness > 1 && mBagMadeTicks == 0 && mMeterDrainPending <= 0) {
        mMeterPending = 0;
        mBagMadeTicks = 160;
        mMeterFraction = 0;
        mMeterDrainPending += 64;
        mMeterGlow = 1.0;
        if (mState == STATE_PLAYING) {
            mApp->PlaySample(SOUND_BONUSDROP);
            DropBag(Piece::KIND_BAG);
        }
    }
    if (mBagMadeTicks == 0 && mMeterDrainPending > 0) {
        // At 0.5 per tick, the 64 coins drain in 128 ticks.
        const double step = std::min(0.5, mMeterDrainPending);
        mMeterDrained += step;
        mMeterDrainPending -= step;
    }
    if (GameType() == ACTION && mState == STATE_PLAYING && mUpdateCnt % 2 == 0) {
        // The meter slowly leaks at higher levels, but never below empty.
        mMeterDrained = std::min<double>(mMeterDrained + mMeterLeak * 64, mMeterCoins);
    }
}

// A candidate column has an empty top cell and no special piece, either in the grid or falling in
// mMoving with that column. Until a bag has ever been grabbed, bags outside Puzzle avoid the
// rightmost column. With no candidate, nothing drops. Only bombs get a colour.
void Board::DropBag(int kind) {
    int candidates[kColumns];
    int count = 0;
    const bool guardRightmost = kind == Piece::KIND_BAG && GameType() != PUZZLE && !mApp->mBagGrabbedOnce;
    for (int col = 0; col < kColumns; ++col) {
        if (mGrid[0][col] || (guardRightmost && col == kColumns - 1)) {
            continue;
        }
        bool special = false;
        for (int row = 0; row < kRows && !special; ++row) {
            special = mGrid[row][col] && mGrid[row][col]->mSpecial;
        }
        for (const auto& p : mMoving) {
            special = special || (p->mSpecial && p->mCol == col);
        }
        if (!special) {
            candidates[count++] = col;
        }
    }
    if (count == 0) {
        return;
    }
    const int col = candidates[mRandom.Next(count)];
    auto piece = std::make_unique<Piece>();
    piece->mSpecial = true;
    piece->mKind = kind;
    piece->mCol = col;
    piece->mRow = -1;
    piece->mX = ColumnToX(col);
    piece->mY = -29;
    piece->mVelX = 0.5;
    if (kind == Piece::KIND_BOMB) {
        piece->mColor = static_cast<int>(mRandom.Next(mNumColors));
    }
    mMoving.push_back(std::move(piece));
}

// Runs every 8th tick. Each run turns the first coin of the bomb colour, scanning from the top,
// into a blast, then lets the board settle. Once a run finds none, mBombIdle counts down from 8,
// so play resumes after 8 empty checks, 64 ticks after the last blast.
void Board::UpdateBomb() {
    if (mUpdateCnt % 8 != 0) {
        return;
    }
    bool found = false;
    for (int row = 0; row < kRows && !found; ++row) {
        for (int col = 0; col < kColumns && !found; ++col) {
            std::unique_ptr<Piece>& cell = mGrid[row][col];
            if (!cell || cell->mSpecial || cell->mColor != mBombColor) {
                continue;
            }
            found = true;
            if (mExplodeSound != nullptr) {
                mExplodeSound->Play(false, false);
            }
            if (mHintPiece == cell.get()) {
                HideHint();
            }
            cell->mSpecial = true;
            cell->mKind = Piece::KIND_BLAST;
            cell->mFrame = 0;
            mMoving.push_back(std::move(cell));
        }
    }
    Compact();
    if (found) {
        mBombIdle = 8;
    } else if (--mBombIdle < 1) {
        mState = STATE_PLAYING;
    }
}

} // namespace Lumo
