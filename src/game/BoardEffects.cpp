// SPDX-License-Identifier: MIT
// Effects that only decorate play: sparkles, the banknote shower, the level banner's swing and the
// help bubble following its target.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/Board.h"

namespace Lumo {

// Spawns and advances Board's decorative effects. The add methods push sparkles and banknotes into
// mParticles and mShower, and the per-tick updaters move them, step their animation frames using
// mUpdateCnt, and erase any that finish or fall below the board. The banner drops each end under
// gravity, bouncing at y 80 until both ends rest. The hint either follows its piece while that
// piece is still in mGrid or eases toward the meter's stack top, and it hides when its tick count
// runs out.
void Board::AddSparkle(int period, double x, double y, double vx, double vy, double gravity) {
    Sparkle s;
    s.mPeriod = period;
    s.mX = x;
    s.mY = y;
    s.mStartX = x;
    s.mStartY = y;
    s.mVelX = vx;
    s.mVelY = vy;
    s.mGravity = gravity;
    mParticles.push_back(s);
}

void Board::AddBanknote(double x, double y, double vy, int frame, int color) {
    Banknote note;
    note.mX = x;
    note.mY = y;
    note.mVelY = vy;
    note.mFrame = frame;
    note.mColor = color;
    mShower.push_back(note);
}

void Board::UpdateBanner() {
    if (!mBannerShown || !mBannerSwinging) {
        return;
    }
    // Each tick adds 0.15 to velocity. Past 80 the end is clamped and rebounds at 60% speed, so
    // hitting at 2.0 bounces back at -1.2, and a rebound slower than 0.5 stops that end.
    auto fall = [](double& y, double& velocity) {
        velocity += 0.15;
        y += velocity;
        if (y > 80) {
            y = 80;
            velocity = -0.6 * velocity;
            if (-velocity < 0.5) {
                velocity = 0;
            }
        }
    };
    fall(mBannerLeftY, mBannerLeftVel);
    fall(mBannerRightY, mBannerRightVel);
    mBannerY = (mBannerLeftY + mBannerRightY) / 2;
    // Tilt comes from the height gap between the ends across the banner's width.
    mBannerAngle = std::atan2(mBannerRightY - mBannerLeftY, mBannerWidth);
    if (mBannerLeftVel == 0 && mBannerRightVel == 0) {
        mBannerSwinging = false;
        mBannerAngle = 0;
    }
}

void Board::UpdateParticles() {
    for (auto it = mParticles.begin(); it != mParticles.end();) {
        it->mVelY += it->mGravity;
        it->mX += it->mVelX;
        it->mY += it->mVelY;
        // max(1, period) avoids a modulo by zero. A period of 3 advances a frame every third tick.
        if (mUpdateCnt % std::max(1, it->mPeriod) == 0) {
            ++it->mFrame;
        }
        // erase returns the following element, so removing during the loop skips nothing.
        it = it->mFrame >= kSparkleFrames ? mParticles.erase(it) : std::next(it);
    }
}

void Board::UpdateShower() {
    for (auto it = mShower.begin(); it != mShower.end();) {
        if (mUpdateCnt % 4 == 0) {
            it->mFrame = (it->mFrame + 1) % 16;
        }
        it->mY += it->mVelY;
        it = it->mY > kBoardHeight ? mShower.erase(it) : std::next(it);
    }
}

void Board::UpdateHint() {
    if (!mHintShown) {
        return;
    }
    // A count of zero means no timeout. Reaching zero from 1 hides the hint.
    if (mHintTicks > 0 && --mHintTicks == 0) {
        HideHint();
        return;
    }
    if (mHintPiece != nullptr) {
        bool inGrid = false;
        // The piece is looked up in the grid before its position is read, so a piece that has left
        // the grid hides the hint.
        for (const auto& row : mGrid) {
            for (const auto& p : row) {
                inGrid = inGrid || p.get() == mHintPiece;
            }
        }
        if (!inGrid) {
            HideHint();
            return;
        }
        mHintX = static_cast<int>(mHintPiece->mX);
        mHintY = static_cast<int>(mHintPiece->mY);
    } else if (mHintAtMeter && mHintY > 160) {
        // Each undrained coin raises the stack top 6 pixels above 440. With 20 coins the top is
        // 320, and a hint at 400 moves up 27 to 373. The +1 ensures progress.
        const int stackTop = static_cast<int>(440 - (mMeterCoins - mMeterDrained) * 6);
        mHintY = std::max(stackTop, mHintY - ((mHintY - stackTop) / 3 + 1));
    }
}

} // namespace Lumo
