// SPDX-License-Identifier: MIT
// The end of a level and of a game: the level-up shower, the tally of leftover pieces, the Puzzle
// row clearing, game over and the scattering of the coins.
#include <algorithm>
#include <cmath>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"

namespace Lumo {

// Handles the end of a level and of a game. LevelComplete starts the banner and a shower of
// banknotes, then sets the state and a delay before the tally. Tally sends every grid piece
// falling and pays for spare bags. Each ClearRow call removes the topmost occupied row, paying 3
// per coin, until the grid is empty; that final call completes the level. GameOver sets the delays
// before the summary and the scatter, and ScatterBoard moves every grid piece into mMoving with
// random motion. ClearRow and ScatterBoard end with AnalyseGroups, so group data matches the
// emptied grid.
void Board::LevelComplete() {
    mApp->PlayLevelEndMusic(GameType());
    mApp->PlaySample(SOUND_LEVELUP);
    mApp->Say(PHRASE_LEVEL_UP);
    // Later notes fall faster, gaining 0.02 per index. The last argument uses integer division and
    // steps from 4 at i = 0 down to 0 at i = 59 (4 - 295 / 60).
    for (int i = 0; i < 60; ++i) {
        const double x = 80 + Rand() % 500;
        const double vy = 1.6 + 0.02 * i + 0.4 * (Rand() % 1000) / 1000.0;
        const double y = -50 - Rand() % 92;
        const int frame = Rand() % 16;
        AddBanknote(x, y, vy, frame, 4 - 5 * i / 60);
    }
    mBannerShown = true;
    mBannerSwinging = true;
    mBannerLeftY = -150;
    mBannerRightY = -174;
    mBannerLeftVel = 0;
    mBannerRightVel = 0;
    mBannerY = (mBannerLeftY + mBannerRightY) / 2;
    mBannerWave = 0.03;
    mBannerWidth = 189;
    mState = STATE_LEVEL_COMPLETE;
    mTallyDelay = 160;
    mMeterFraction = 0;
}

void Board::Tally() {
    mMeterFraction = 0;
    HideHint();
    int bags = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            Piece* p = mGrid[row][col].get();
            if (p == nullptr) {
                continue;
            }
            p->mRow = 17;
            p->mVelY = mRandom.Next(200) / 100.0;
            // Because of short-circuiting, bags are counted only outside Puzzle. The first bag
            // pays nothing and each further bag pays 500 times the multiplier, so three bags pay
            // 1000 times the multiplier and also trigger the bonus text below.
            if (GameType() != PUZZLE && p->mSpecial && p->mKind == Piece::KIND_BAG && ++bags >= 2) {
                AddPoints(static_cast<int>(500 * mScoreMultiplier), static_cast<int>(p->mX) + 14,
                          static_cast<int>(p->mY) + 14, false);
            }
        }
    }
    if (bags >= 3) {
        ShowBonusText("Excess Baggage Bonus!");
        mApp->Say(PHRASE_BONUS);
        mApp->PlaySample(SOUND_BONUS);
    }
    mState = STATE_TALLY;
}

void Board::ClearRow() {
    int row = 0;
    // Empty rows from the top are skipped; if every row is empty, the level is complete.
    while (row < kRows &&
           std::none_of(mGrid[row].begin(), mGrid[row].end(), [](const auto& p) { return p != nullptr; })) {
        ++row;
    }
    if (row == kRows) {
        LevelComplete();
        return;
    }
    int coins = 0;
    for (auto& cell : mGrid[row]) {
        if (!cell) {
            continue;
        }
        if (mHintPiece == cell.get()) {
            HideHint();
        }
        for (int i = -1; i <= 1; ++i) {
            AddSparkle(2, cell->mX + 14, cell->mY + 14, 1.5 * i, -1.5, 0.2);
        }
        // Special pieces are destroyed outright, after their sparkles; only coins join mMoving and
        // count for points.
        if (cell->mSpecial) {
            cell.reset();
            continue;
        }
        ++coins;
        cell->mDying = true;
        cell->mFrame = 0;
        cell->mVelX = 0;
        cell->mVelY = 0;
        mMoving.push_back(std::move(cell));
    }
    AddPoints(3 * coins, 308, RowToY(row) + 14, false);
    // mTallyDelay is reused here as a row counter, so the tone climbs with each cleared row while
    // it is below 8, and min holds it at the highest tone from there on.
    mApp->PlaySample(SOUND_TONE1 + std::min(mTallyDelay, 8));
    ++mTallyDelay;
    AnalyseGroups();
}

void Board::GameOver() {
    mApp->PlayGameOverMusic(GameType());
    mApp->PlaySample(SOUND_GAMEOVERTONE);
    mWarningOn = false;
    SetWarningFlags(false);
    mOverflowTicks = 0;
    mCountdownOn = false;
    mState = STATE_GAME_OVER;
    mMeterFraction = 0;
    mSummaryDelay = 100;
    mSummaryFade = 0;
    // Puzzle waits longer before the board scatters.
    mScatterDelay = GameType() == PUZZLE ? 200 : 1;
}

void Board::ScatterBoard() {
    HideHint();
    mScatterTick = mUpdateCnt;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            std::unique_ptr<Piece>& cell = mGrid[row][col];
            if (!cell) {
                continue;
            }
            Piece& p = *cell;
            p.mFlying = false;
            p.mDropped = false;
            if (p.mSpecial) {
                p.mKind = Piece::KIND_BURST;
                p.mFrame = 0;
            } else {
                // The horizontal speed is pushed away from zero by 0.5, so every coin moves
                // sideways at 0.5 or more. The upward speed is scaled by row / 15 + 0.1, so lower
                // rows are thrown harder.
                double vx = mRandom.Next(300) / 100.0 - 1.5;
                vx += vx < 0 ? -0.5 : 0.5;
                p.mVelX = vx;
                p.mSpinSpeed = (Rand() % 1000) / 25000.0;
                p.mVelY = -(mRandom.Next(500) / 100.0) * (row / 15.0 + 0.1);
                p.mStrip = 1;
                p.mDying = false;
                p.mScattered = true;
                p.mStillX = p.mX;
                p.mStillY = p.mY;
            }
            mMoving.push_back(std::move(cell));
        }
    }
    AnalyseGroups();
}

} // namespace Lumo
