// SPDX-License-Identifier: MIT
// Pieces that move by themselves: falling and flying pieces, landing bags and bombs, the grid's
// gravity and bounces, and the columns settling sideways.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"

namespace Lumo {

// Runs once per tick over the pieces outside the grid. Each piece's own update decides whether it
// stays in mMoving, moves into the grid or is dropped.
void Board::UpdateMoving() {
    // The summary waits for three things: no pieces left in mMoving, the game-over state, and a
    // scatter delay of zero. So it comes up only after the last scattered coin has gone.
    if (mMoving.empty() && mState == STATE_GAME_OVER && mScatterDelay == 0) {
        EnterGameOverSummary();
    }
    // The iterator only advances on MOVE_KEEP. The other results take the iterator returned by
    // erase, so no element is skipped.
    for (auto it = mMoving.begin(); it != mMoving.end();) {
        Piece& p = **it;
        const MoveResult result = UpdateMovingPiece(p);
        if (result == MOVE_KEEP) {
            ++it;
            continue;
        }
        if (result == MOVE_TO_GRID) {
            // The unique_ptr moves into the cell named by the piece's own mRow and mCol before the
            // now-empty mMoving entry is erased. Groups are analysed straight away so the landed
            // piece can join one.
            mGrid[p.mRow][p.mCol] = std::move(*it);
            AnalyseGroups();
        } else if (mHintPiece == &p) {
            HideHint();
        }
        it = mMoving.erase(it);
    }
}

// Order of the checks matters: a flying piece is handled first whatever its kind, then falling
// bags and bombs, then the other specials as animations, then dying coins, and last the scattered
// coins.
Board::MoveResult Board::UpdateMovingPiece(Piece& p) {
    if (p.mFlying) {
        return UpdateFlyingPiece(p);
    }
    if (p.mSpecial && (p.mKind == Piece::KIND_BAG || p.mKind == Piece::KIND_BOMB)) {
        return UpdateFallingSpecial(p);
    }
    if (p.mSpecial) {
        // Bursts advance every 2 ticks, blasts every 3; both end after frame 13.
        const int period = p.mKind == Piece::KIND_BURST ? 2 : 3;
        if (mUpdateCnt % period == 0) {
            ++p.mFrame;
        }
        // From frame 0 it takes 14 advances to pass 13, about 28 ticks for a burst and 42 for a
        // blast.
        return p.mFrame > 13 ? MOVE_DELETE : MOVE_KEEP;
    }
    if (p.mDying) {
        // Pre-increment: the coin is deleted on the tick its frame reaches kCoinFrames.
        return ++p.mFrame >= kCoinFrames ? MOVE_DELETE : MOVE_KEEP;
    }
    // A coin scattered at the end of a game.
    p.mVelY += kGravity;
    p.mX += p.mVelX;
    p.mY += p.mVelY;
    // A coin bounces only while moving down past the floor line, so a coin already rebounding is
    // not flipped again while it is still below the line.
    if (p.mY > RowToY(14) && p.mVelY > 0) {
        // The rebound keeps 80% of the speed but is at least 4 to 4.99 upward. For example,
        // falling at 3 gives -2.4 against about -4.37, and min picks -4.37. The sideways speed
        // grows by 0.5 in its current direction, or rightward when it is zero.
        p.mVelY = std::min(-0.8 * p.mVelY, -(4 + (Rand() % 100) / 100.0));
        p.mVelX += p.mVelX < 0 ? -0.5 : 0.5;
    }
    p.mSpinPhase += p.mSpinSpeed;
    // The fractional part of the spin phase picks the frame; a phase of 2.3 gives 0.3 ×
    // kCoinFrames, rounded down. The clamp keeps the index inside the strip.
    p.mFrame =
        std::clamp(static_cast<int>(kCoinFrames * (p.mSpinPhase - std::floor(p.mSpinPhase))), 0, kCoinFrames - 1);
    // Only leaving the board sideways ends the coin; the bounces keep it in vertically.
    return p.mX < 84 || p.mX > kBoardWidth ? MOVE_DELETE : MOVE_KEEP;
}

// Position is a linear blend of start and target, driven by mFlyProgress. A speed of 0.05 reaches
// t = 1 after 20 ticks. Coordinates are truncated to int.
Board::MoveResult Board::UpdateFlyingPiece(Piece& p) {
    p.mFlyProgress += p.mFlySpeed;
    const double t = p.mFlyProgress;
    p.mX = static_cast<int>(p.mFlyTargetX * t + p.mFlyStartX * (1 - t));
    p.mY = static_cast<int>(p.mFlyTargetY * t + p.mFlyStartY * (1 - t));
    const bool bag = p.mSpecial && p.mKind == Piece::KIND_BAG;
    if (!p.mSpecial) {
        // q runs from 0 to 4 over the flight, so a coin spins four times; its fractional part
        // picks the frame. From q = 3, the last quarter, strip 0 is used.
        const double q = 4 * t;
        if (q >= 3) {
            p.mStrip = 0;
        }
        p.mFrame = std::clamp(static_cast<int>(kCoinFrames * (q - std::trunc(q))), 0, kCoinFrames - 1);
    }
    // Bags sparkle every tick; other flying pieces sparkle on about one tick in 15.
    if (bag || Rand() % 15 == 0) {
        const double x = p.mX + 10 + Rand() % 8;
        const double y = p.mY + 10 + Rand() % 8;
        const double vx = (Rand() % 1000 - 500) / 500.0;
        AddSparkle(3, x, y, vx, -2, 0.1);
    }
    if (t < 1) {
        return MOVE_KEEP;
    }
    if (bag) {
        // The delivered count is capped at mBagsNeeded. Only the delivery that meets the need
        // while playing ends the level.
        mBagsDelivered = std::min(mBagsDelivered + 1, mBagsNeeded);
        mHolderFlashes = 3;
        mHolderFlash = 0;
        if (mBagsDelivered >= mBagsNeeded && mState == STATE_PLAYING) {
            HideHint();
            // Puzzle goes to clearing with the tally delay reset; the other types complete the
            // level directly.
            if (GameType() == PUZZLE) {
                mState = STATE_CLEARING;
                mTallyDelay = 0;
            } else {
                LevelComplete();
            }
        }
    }
    // Every piece whose flight ends is deleted here and never enters the grid.
    return MOVE_DELETE;
}

// The piece falls under gravity while drifting at most 1 pixel per tick toward its column's x. The
// column is clamped first, so an out-of-range mCol is corrected in place.
Board::MoveResult Board::UpdateFallingSpecial(Piece& p) {
    p.mVelY += kGravity;
    p.mX += p.mVelX;
    p.mY += p.mVelY;
    const int col = std::clamp(p.mCol, 0, kColumns - 1);
    p.mCol = col;
    const double columnX = ColumnToX(col);
    p.mX += std::clamp(columnX - p.mX, -1.0, 1.0);
    if (p.mKind == Piece::KIND_BOMB && mUpdateCnt % 3 == 0) {
        // The bomb animation has 32 frames and advances every 3 ticks, matching the grid's bomb
        // animation.
        p.mFrame = (p.mFrame + 1) % 32;
    }
    // Sparkles appear on about half the ticks, spread across 28 pixels of width.
    if (Rand() % 2 == 0) {
        const double x = p.mX + Rand() % 28;
        AddSparkle(2, x, p.mY + 20, 0, 0, 0.035);
    }

    // A bag or bomb that arrives while a bomb clears its colour still lands: the bomb is part of play.
    if (mState != STATE_PLAYING && mState != STATE_BOMB) {
        // Outside play and bomb states, bags and bombs never land. They fall until they pass the
        // board's bottom and are deleted.
        return p.mY > kBoardHeight ? MOVE_DELETE : MOVE_KEEP;
    }
    // top is the first occupied row from the top, or kRows if the column is empty.
    int top = 0;
    while (top < kRows && !mGrid[top][col]) {
        ++top;
    }
    // The piece lands one cell above the top piece's current y, so it can land on a piece that is
    // still falling. An empty column lands it at row 15's y.
    const double landing = top < kRows ? mGrid[top][col]->mY - kCell : RowToY(15);
    if (p.mY < landing) {
        return MOVE_KEEP;
    }
    if (top == 0) {
        return MOVE_DELETE; // the column is full to the top: the piece is lost
    }
    mApp->PlaySample(SOUND_BAGHIT);
    p.mY = landing;
    p.mVelX = 0;
    p.mVelY = 0;
    // The bag or bomb takes the empty cell above top; in an empty column that is the bottom row,
    // kRows - 1.
    p.mRow = top - 1;
    // Clearing mDropped stops the gravity pass from collecting the piece the moment it lands.
    p.mDropped = false;
    // The bag hint points at the piece the bag landed on, so it needs one to exist, hence top <
    // kRows. The bomb hint points at the bomb itself.
    if (p.mKind == Piece::KIND_BAG && !mApp->mBagGrabbedOnce && top < kRows) {
        ShowHint(HINT_BAG, mGrid[top][col].get(), 0);
    } else if (p.mKind == Piece::KIND_BOMB && !mApp->mBombSetOffOnce) {
        ShowHint(HINT_BOMB, &p, 1000);
    }
    return MOVE_TO_GRID;
}

// One grid tick runs in order: animate the specials, apply gravity column by column from the
// bottom, collect the dropped specials, then settle sideways.
void Board::UpdateGridPhysics() {
    const bool puzzle = GameType() == PUZZLE;
    mBagGlowPhase = std::fmod(mBagGlowPhase + 0.02, 1.0);
    for (auto& row : mGrid) {
        for (auto& cell : row) {
            if (!cell || !cell->mSpecial) {
                continue;
            }
            Piece& p = *cell;
            if (p.mKind == Piece::KIND_BAG) {
                // The bag frame counts up to 3 and holds there.
                p.mFrame = std::min(p.mFrame + 1, 3);
                if (!puzzle && Rand() % 10 == 0) {
                    const double x = p.mX + Rand() % 28;
                    AddSparkle(5, x, p.mY + 10, 0, 0, 0.035);
                }
            } else if (p.mKind == Piece::KIND_BOMB && mUpdateCnt % 3 == 0) {
                p.mFrame = (p.mFrame + 1) % 32;
            }
        }
    }
    // While a bomb clears its colour the pieces hang where they are; the columns still close up.
    if (mState == STATE_BOMB) {
        UpdateHorizontalSettling();
        return;
    }

    bool falling = false;
    // Collected specials are removed only after the scan, so the grid does not change under the
    // loops.
    std::vector<std::pair<int, int>> collected;
    for (int col = 0; col < kColumns; ++col) {
        bool belowFalling = false;
        // The scan runs bottom-up, so each piece's rest uses the piece below as already updated
        // this tick.
        for (int row = kRows - 1; row >= 0; --row) {
            std::unique_ptr<Piece>& cell = mGrid[row][col];
            if (!cell) {
                continue;
            }
            Piece& p = *cell;
            p.mVelY += kGravity;
            const double before = p.mY;
            p.mY += p.mVelY;
            // In tally, pieces fall through the floor and are freed once below the board. falling
            // stays true while any piece remains.
            if (mState == STATE_TALLY) {
                falling = true;
                if (p.mY > kBoardHeight) {
                    if (mHintPiece == &p) {
                        HideHint();
                    }
                    cell.reset();
                }
                continue;
            }
            Piece* below = row + 1 < kRows ? mGrid[row + 1][col].get() : nullptr;
            // The rest position depends on what is below. The bottom row rests at its row's y plus
            // mRisenPixels. On a piece, it rests one cell above that piece's current y; over an
            // empty cell, at its own row's y plus mRisenPixels.
            const double rest = row == kRows - 1   ? RowToY(kRows - 1) + mRisenPixels
                                : below != nullptr ? below->mY - kCell
                                                   : RowToY(row) + mRisenPixels;
            if (p.mY < rest) {
                falling = true;
                // belowFalling tells the next piece up that the one beneath it is still falling.
                belowFalling = true;
                continue;
            }
            // A dropped special that reaches rest is taken out of the grid instead of landing.
            if (p.mSpecial && p.mDropped) {
                collected.emplace_back(col, row);
                belowFalling = false;
                continue;
            }
            LandPiece(p, below, belowFalling, before, rest);
            belowFalling = false;
        }
    }
    mPiecesFalling = falling;
    if (mState == STATE_TALLY && falling) {
        AnalyseGroups(); // pieces left the grid below its bottom edge
    }

    for (const auto& [col, row] : collected) {
        CollectDroppedSpecial(col, row);
    }
    if (!collected.empty()) {
        // Compact runs only on ticks when at least one piece was taken out.
        Compact();
    }
    UpdateHorizontalSettling();
}

void Board::LandPiece(Piece& p, Piece* below, bool belowFalling, double before, double rest) {
    // The hit sound needs a downward speed above 4 and at least 8 ticks since the last one, so a
    // stack landing together plays it once.
    if (p.mVelY > 4 && mUpdateCnt - mLastBounceTick >= 8) {
        mApp->PlaySample(SOUND_PIECEHIT);
        mLastBounceTick = mUpdateCnt;
    }
    if (below == nullptr) {
        p.mY = rest; // on the floor
        // On the floor, 15% of the speed comes back upward; 6 becomes -0.9.
        p.mVelY *= -0.15;
    } else if (belowFalling) {
        p.mY = rest; // riding a piece that still falls
        // A piece riding another keeps 85% of its downward speed so it follows the falling piece.
        p.mVelY *= 0.85;
    } else if (before <= rest) {
        p.mY = rest; // just hit a piece at rest: the knock goes through both
        p.mVelY *= -0.15;
        below->mVelY *= -0.15;
    } else {
        const double overlap = before - rest; // pushed in from below (a row rose): ease out
        // The piece started below its rest, pushed up by a rising row. It covers 60% of the gap
        // per tick; an overlap of 10 moves it up 6. It snaps once under 0.05.
        p.mY = overlap < 0.05 ? rest : before - 0.6 * overlap;
        p.mVelY = 0;
    }
}

void Board::BagHolderSlot(int index, int& x, int& y) const {
    // The index is clamped to 0..mBagsNeeded-1, so extra bags share the last slot. With no bags
    // needed, the range is just 0.
    BagHolderSlotFor(std::clamp(index, 0, std::max(0, mBagsNeeded - 1)), mBagsNeeded, x, y);
}

void Board::CollectDroppedSpecial(int col, int row) {
    // Moving the piece out leaves the cell empty; an empty cell returns early, so a repeated entry
    // does nothing.
    std::unique_ptr<Piece> piece = std::move(mGrid[row][col]);
    if (!piece) {
        return;
    }
    if (mHintPiece == piece.get()) {
        HideHint();
    }
    Piece& p = *piece;
    p.mVelX = 0;
    p.mVelY = 0;
    if (p.mKind == Piece::KIND_BAG) {
        mApp->PlaySample(SOUND_GOTBAG);
        int base = 100;
        // A bag taken under 500 ticks after the previous one scores 150 instead of 100.
        if (mHadBag && mUpdateCnt - mLastBagTick < 500) {
            base += 50;
            ShowBonusText("Speed Bagger Bonus!");
            mApp->Say(PHRASE_BONUS);
            mApp->PlaySample(SOUND_BONUS);
        }
        mHadBag = true;
        mLastBagTick = mUpdateCnt;
        AddPoints(base, static_cast<int>(p.mX) + 14, static_cast<int>(p.mY) + 14, false);
        mApp->mBagGrabbedOnce = true;
        int x = 0, y = 0;
        // The slot uses the count before it is incremented, so the first bag flies to slot 0.
        // Delivery is counted when the flight ends.
        BagHolderSlot(mBagsGrabbed, x, y);
        mBagsGrabbed += 1;
        StartFlight(p, x, y, 0.4, 15);
    } else {
        mApp->mBombSetOffOnce = true;
        // The bomb turns into a blast animation. Bomb state starts only from playing, so a bomb
        // set off during a bomb just blasts.
        p.mKind = Piece::KIND_BLAST;
        p.mFrame = 0;
        if (mState == STATE_PLAYING) {
            mState = STATE_BOMB;
            mBombColor = p.mColor;
            mBombIdle = 8;
        }
    }
    mMoving.push_back(std::move(piece));
}

// In each column, the bottom piece springs toward the column's x, and the pieces above follow
// their neighbours.
void Board::UpdateHorizontalSettling() {
    for (int col = 0; col < kColumns; ++col) {
        const double columnX = ColumnToX(col);
        int bottom = kRows - 1;
        while (bottom >= 0 && !mGrid[bottom][col]) {
            --bottom;
        }
        if (bottom < 0) {
            continue;
        }
        Piece& base = *mGrid[bottom][col];
        if (base.mX != columnX) {
            // The pull is capped at a distance of 16. A step that would reach or cross the
            // column's x snaps onto it, so the base never swings past.
            const double distance = std::clamp(columnX - base.mX, -16.0, 16.0);
            base.mVelX += 0.004 * distance;
            const double next = base.mX + base.mVelX;
            if ((base.mX < columnX) != (next < columnX) || next == columnX) {
                base.mX = columnX;
                base.mVelX = 0;
            } else {
                base.mX = next;
            }
        }
        // The upward scan stops at the first gap; pieces above a gap are not moved this tick.
        for (int row = bottom - 1; row >= 0; --row) {
            Piece* p = mGrid[row][col].get();
            if (p == nullptr) {
                break;
            }
            const Piece& below = *mGrid[row + 1][col];
            const Piece* above = row > 0 ? mGrid[row - 1][col].get() : nullptr;
            // The target is two thirds of the way toward the piece below and one third toward the
            // one above. The top piece follows the piece below exactly.
            const double target = above != nullptr ? below.mX * 0.67 + above->mX * 0.33 : below.mX;
            const double difference = target - p->mX;
            if (difference == 0 && p->mVelX == 0) {
                continue;
            }
            // This is a damped spring. The velocity is capped at the remaining difference so the
            // piece never passes its target.
            p->mVelX = (p->mVelX + 0.65 * difference) * 0.7;
            if (std::abs(p->mVelX) > std::abs(difference)) {
                p->mVelX = difference;
            }
            p->mX += p->mVelX;
            // Within 1 pixel and moving under 1 per tick, the piece snaps onto the column.
            if (std::abs(columnX - p->mX) < 1 && std::abs(p->mVelX) < 1) {
                p->mX = columnX;
                p->mVelX = 0;
            }
        }
    }
}

} // namespace Lumo
