// SPDX-License-Identifier: MIT
// Everything that moves by itself: one Update tick, rising, the money meter, bags and bombs, the
// physics of falling and flying pieces, level end, game over and pausing.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {
// Advances the board by one update. Update does nothing when frozen and only fades the overlay
// when paused. Otherwise it runs timed events, the shower, the scatter delay, bomb clearing, tower
// checks and the go countdown. It then runs moving pieces, the meter, grid physics, state steps,
// rising and UpdateAlways, in that order. Pieces are owned by unique_ptr and move between mGrid,
// mNextRow and mMoving as they land, explode, fly, burst or fall off. Where the code takes a piece
// out, it first hides the hint if the hint points at that piece, and UpdateHint also hides it once
// the piece is missing from mGrid. mState decides which branches run each update.
constexpr int kBoardHeight = 480;
constexpr int kBoardWidth = 640;
// Added to the vertical speed each update for grid pieces, falling bags and bombs, and scattered
// coins.
constexpr double kGravity = 0.14;
} // namespace

void Board::Update() {
    // A frozen board skips everything, even the pause fade.
    if (mState == STATE_FROZEN) {
        return;
    }
    UpdatePause();
    // While paused, only UpdatePause runs, so the overlay keeps fading and scrolling.
    // Widget::Update and all play steps wait.
    if (mPauseCount > 0) {
        return;
    }
    Widget::Update();
    UpdateTimedEvents();

    // Releases one note per update while some are pending, with x from 80 to 579 and a speed from
    // 1.6 to just under 2.8.
    if (mShowerPending > 0) {
        const double x = 80 + Rand() % 500;
        const double vy = 1.6 + 1.2 * (Rand() % 1000) / 1000.0;
        const int frame = Rand() % 16;
        const int color = Rand() % 5;
        AddBanknote(x, -50, vy, frame, color);
        --mShowerPending;
    }
    // ScatterBoard runs on the update where the delay reaches zero. A delay that is already zero
    // does nothing.
    if (mScatterDelay > 0 && --mScatterDelay == 0) {
        ScatterBoard();
    }
    mSpeedMeter = std::max(0.0, mSpeedMeter - 0.0025);
    if (mState == STATE_BOMB) {
        UpdateBomb();
    }
    if (mState == STATE_PLAYING) {
        CheckTowers();
    }
    UpdateGoCountdown();
    if (mBagMadeTicks > 0) {
        --mBagMadeTicks;
        // Frame = 3 - |3 - k| with k = (ticks / 2) mod 6, giving 0,1,2,3,2,1. So the frame rises
        // and falls every 12 updates while a bag is being made.
        mBagMadeFrame = 3 - std::abs(3 - (mBagMadeTicks / 2) % 6);
    }
    // Moving pieces come before grid physics, so a piece that lands this update is already in
    // mGrid when gravity and settling run.
    UpdateMoving();
    UpdateMeter();
    UpdateGridPhysics();
    UpdateStates();
    if (mState == STATE_PLAYING && GameType() != PUZZLE) {
        UpdateRising();
    }
    UpdateAlways();
}

// Fades the overlay in or out by 0.05 per update, so a full fade takes 20 updates. While any fade
// remains, the board is marked dirty every 8 scroll counts, the rate at which Draw moves the
// backdrop by a pixel.
void Board::UpdatePause() {
    if (mPauseCount == 0) {
        mPauseFade = std::max(0.0, mPauseFade - 0.05);
    } else {
        mPauseText = !mApp->IsDialogOpen();
        mPauseFade = std::min(1.0, mPauseFade + 0.05);
    }
    if (mPauseFade > 0) {
        // Wraps at a million so the counter stays bounded.
        mPauseScroll = (mPauseScroll + 1) % 1000000;
        if (mPauseScroll % 8 == 0) {
            MarkDirty();
        }
    }
}

void Board::UpdateTimedEvents() {
    // Three one-off events are keyed to the update count: the get-ready cue at 1, a host move at
    // 300, and at 600 a group hint, unless a group has already been collected.
    if (mUpdateCnt == 1) {
        mApp->SetHostTarget(350, 24);
        mApp->PlaySample(SOUND_GETREADY);
        mApp->Say(PHRASE_GET_READY);
    } else if (mUpdateCnt == 300) {
        mApp->SetHostTarget(0, 290);
    } else if (mUpdateCnt == 600 && !mApp->mGroupCollectedOnce) {
        Piece* exact = nullptr;
        Piece* atLeast = nullptr;
        // Scans rows 10 to the bottom and columns 3..10 for a coin whose group is exactly
        // mMinGroup. Failing that, it takes the first coin with a larger group, or passes null if
        // there is neither.
        for (int row = 10; row < kRows && exact == nullptr; ++row) {
            for (int col = 3; col <= 10 && exact == nullptr; ++col) {
                Piece* p = mGrid[row][col].get();
                if (p == nullptr || p->mSpecial) {
                    continue;
                }
                if (p->mGroupSize == mMinGroup) {
                    exact = p;
                } else if (atLeast == nullptr && p->mGroupSize >= mMinGroup) {
                    atLeast = p;
                }
            }
        }
        ShowHint(GameType() == PUZZLE ? HINT_PUZZLE_GROUP : HINT_GROUP, exact != nullptr ? exact : atLeast, 0);
    }
}

void Board::UpdateBomb() {
    // Every 8th update, explodes the first coin of the bomb's colour, scanning rows from the top
    // and columns from the left. Moving it out leaves its cell empty before Compact runs.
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
            mApp->PlaySample(SOUND_EXPLODE);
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
    // Each explosion resets mBombIdle to 8, and only empty scans count it down. So play resumes 8
    // empty scans (64 updates) after the last match.
    if (found) {
        mBombIdle = 8;
    } else if (--mBombIdle < 1) {
        mState = STATE_PLAYING;
    }
}

void Board::UpdateGoCountdown() {
    // When the go countdown reaches zero, the level message starts: 480 updates on the first
    // level, 384 on later ones.
    if (mGoCountdown > 0 && --mGoCountdown == 0) {
        mApp->PlaySample(SOUND_GO);
        mApp->Say(PHRASE_GO);
        mLevelMsgTicks = mLevel == 0 ? 480 : 384;
    }
    if (mLevelMsgTicks > 0) {
        --mLevelMsgTicks;
        // The message blinks off for 12 of every 48 updates, whenever (ticks / 12) mod 4 is 0.
        mLevelMsgOn = (mLevelMsgTicks / 12) % 4 != 0;
    } else {
        mLevelMsgOn = false;
    }
}

// period is the number of updates per animation frame. UpdateParticles moves the sparkle and
// removes it at frame 14.
void Board::AddSparkle(int period, double x, double y, double vx, double vy, double gravity) {
    Sparkle s;
    s.mPeriod = period;
    s.mX = x;
    s.mY = y;
    s.mVelX = vx;
    s.mVelY = vy;
    s.mGravity = gravity;
    mParticles.push_back(s);
}

// UpdateShower moves the note down by vy each update and removes it below the board.
void Board::AddBanknote(double x, double y, double vy, int frame, int color) {
    Banknote note;
    note.mX = x;
    note.mY = y;
    note.mVelY = vy;
    note.mFrame = frame;
    note.mColor = color;
    mShower.push_back(note);
}

void Board::UpdateMoving() {
    // Game over turns into the summary only once the scatter has run and the last moving piece has
    // gone.
    if (mMoving.empty() && mState == STATE_GAME_OVER && mScatterDelay == 0) {
        EnterGameOverSummary();
    }
    for (auto it = mMoving.begin(); it != mMoving.end();) {
        Piece& p = **it;
        // There are three outcomes: keep the piece, move it back into mGrid at its mRow and mCol
        // and regroup, or delete it. If a deleted piece is the hint's piece, the hint is hidden
        // first.
        const MoveResult result = UpdateMovingPiece(p);
        if (result == MOVE_KEEP) {
            ++it;
            continue;
        }
        if (result == MOVE_TO_GRID) {
            // The unique_ptr moves into the grid, and erase then drops the empty slot from
            // mMoving.
            mGrid[p.mRow][p.mCol] = std::move(*it);
            AnalyseGroups();
        } else if (mHintPiece == &p) {
            HideHint();
        }
        it = mMoving.erase(it);
    }
}

Board::MoveResult Board::UpdateMovingPiece(Piece& p) {
    if (p.mFlying) {
        return UpdateFlyingPiece(p);
    }
    if (p.mSpecial && (p.mKind == Piece::KIND_BAG || p.mKind == Piece::KIND_BOMB)) {
        return UpdateFallingSpecial(p);
    }
    // Bursts and blasts stay where they are and only animate.
    if (p.mSpecial) {
        // Bursts advance every 2 ticks, blasts every 3; both end after frame 13.
        const int period = p.mKind == Piece::KIND_BURST ? 2 : 3;
        if (mUpdateCnt % period == 0) {
            ++p.mFrame;
        }
        return p.mFrame > 13 ? MOVE_DELETE : MOVE_KEEP;
    }
    if (p.mDying) {
        // Dying coins play their coin frames once, then are deleted.
        return ++p.mFrame >= kCoinFrames ? MOVE_DELETE : MOVE_KEEP;
    }
    // A coin scattered at the end of a game.
    p.mVelY += kGravity;
    p.mX += p.mVelX;
    p.mY += p.mVelY;
    // Scattered coins bounce off a floor at row 14's y. Each rebound is 80% of the downward speed
    // but at least 4 to 5 upward, and the sideways speed grows by 0.5 in its own direction
    // (rightward from zero). A coin is deleted once it is left of x 84 or right of the board.
    if (p.mY > RowToY(14) && p.mVelY > 0) {
        p.mVelY = std::min(-0.8 * p.mVelY, -(4 + (Rand() % 100) / 100.0));
        p.mVelX += p.mVelX < 0 ? -0.5 : 0.5;
    }
    p.mSpinPhase += p.mSpinSpeed;
    return p.mX < 84 || p.mX > kBoardWidth ? MOVE_DELETE : MOVE_KEEP;
}

Board::MoveResult Board::UpdateFlyingPiece(Piece& p) {
    p.mFlyProgress += p.mFlySpeed;
    const double t = p.mFlyProgress;
    // Moves in a straight line from start to target as mFlyProgress grows by mFlySpeed, truncated
    // to whole pixels.
    p.mX = static_cast<int>(p.mFlyTargetX * t + p.mFlyStartX * (1 - t));
    p.mY = static_cast<int>(p.mFlyTargetY * t + p.mFlyStartY * (1 - t));
    const bool bag = p.mSpecial && p.mKind == Piece::KIND_BAG;
    if (!p.mSpecial) {
        // A coin spins through its frames four times over the flight and switches to strip 0 for
        // the last quarter. At t 0.6, q is 2.4 and the frame is int(kCoinFrames × 0.4).
        const double q = 4 * t;
        if (q >= 3) {
            p.mStrip = 0;
        }
        p.mFrame = std::clamp(static_cast<int>(kCoinFrames * (q - std::trunc(q))), 0, kCoinFrames - 1);
    }
    // Bags shed a sparkle every update; other flying pieces shed one about once in 15 updates.
    if (bag || Rand() % 15 == 0) {
        const double x = p.mX + 10 + Rand() % 8;
        const double y = p.mY + 10 + Rand() % 8;
        const double vx = (Rand() % 1000 - 500) / 500.0;
        AddSparkle(3, x, y, vx, -2, 0.1);
    }
    if (t < 1) {
        return MOVE_KEEP;
    }
    // A bag's arrival adds to mBagsDelivered (capped at mBagsNeeded) and flashes the holders three
    // times. The last needed bag ends the level while playing: puzzle games first clear rows,
    // starting the tone count at 0, and other games call LevelComplete.
    if (bag) {
        mBagsDelivered = std::min(mBagsDelivered + 1, mBagsNeeded);
        mHolderFlashes = 3;
        mHolderFlash = 0;
        if (mBagsDelivered >= mBagsNeeded && mState == STATE_PLAYING) {
            HideHint();
            if (GameType() == PUZZLE) {
                mState = STATE_CLEARING;
                mTallyDelay = 0;
            } else {
                LevelComplete();
            }
        }
    }
    return MOVE_DELETE;
}

Board::MoveResult Board::UpdateFallingSpecial(Piece& p) {
    p.mVelY += kGravity;
    p.mX += p.mVelX;
    p.mY += p.mVelY;
    // The column is clamped so that the grid lookups below stay in range.
    const int col = std::clamp(p.mCol, 0, kColumns - 1);
    p.mCol = col;
    const double columnX = ColumnToX(col);
    // On top of its own sideways speed, the piece is pulled toward its column's x by at most 1
    // pixel per update.
    p.mX += std::clamp(columnX - p.mX, -1.0, 1.0);
    if (p.mKind == Piece::KIND_BOMB && mUpdateCnt % 3 == 0) {
        p.mFrame = (p.mFrame + 1) % 32;
    }
    if (Rand() % 2 == 0) {
        const double x = p.mX + Rand() % 28;
        AddSparkle(2, x, p.mY + 20, 0, 0, 0.035);
    }

    // A bag or bomb that arrives while a bomb clears its colour still lands: the bomb is part of play.
    if (mState != STATE_PLAYING && mState != STATE_BOMB) {
        // Outside play the piece only falls, and it is deleted below the board.
        return p.mY > kBoardHeight ? MOVE_DELETE : MOVE_KEEP;
    }
    // Finds the top piece in the column. The landing y is one cell above that piece, or row 15's y
    // for an empty column.
    int top = 0;
    while (top < kRows && !mGrid[top][col]) {
        ++top;
    }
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
    // Takes the empty row just above the top piece. mDropped is cleared, and grid physics collects
    // a special only while that flag is set.
    p.mRow = top - 1;
    p.mDropped = false;
    // The first bag ever landed points the bag hint at the coin below it; top < kRows rules out an
    // empty column. The first bomb points its hint at itself.
    if (p.mKind == Piece::KIND_BAG && !mApp->mBagGrabbedOnce && top < kRows) {
        ShowHint(HINT_BAG, mGrid[top][col].get(), 0);
    } else if (p.mKind == Piece::KIND_BOMB && !mApp->mBombSetOffOnce) {
        ShowHint(HINT_BOMB, &p, 1000);
    }
    return MOVE_TO_GRID;
}

void Board::UpdateMeter() {
    // The cooldown sets the release rate. Each coin adds 1, and each update takes away
    // mMeterPending / 8. With 8 pending, about one coin leaves per update; with 4 pending, one
    // leaves every other update.
    if (mMeterCooldown <= 0 && mMeterPending > 0) {
        MeterCoin coin;
        coin.mY = 32;
        // The fall distance targets the top of the stack, counting coins in flight plus 3. With 10
        // coins in the tube, none drained and none flying, inMeter is 13 and the distance is 440 -
        // 78 - 32 = 330.
        const double inMeter = mMeterCoins + static_cast<double>(mMeterFlyers.size()) - mMeterDrained + 3;
        coin.mDistance = static_cast<int>(440 - inMeter * 6) - 32;
        mMeterFlyers.push_back(coin);
        mMeterPending -= 1;
        mMeterCooldown += 1;
    }
    if (mMeterCooldown > 0) {
        mMeterCooldown -= mMeterPending / 8.0;
    }
    for (auto it = mMeterFlyers.begin(); it != mMeterFlyers.end();) {
        it->mY += 15;
        it->mDistance -= 15;
        // The frame is 9 × distance / 450, so 225 pixels left gives frame 4.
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
    // A fullness above 1 means more than 64 undrained coins. A bag is made only when no bag
    // animation is running and no drain is queued, so one full tube makes one bag.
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
    // Draining starts when the 160-update bag animation ends, at 0.5 coins per update, so 64 coins
    // take 128 updates.
    if (mBagMadeTicks == 0 && mMeterDrainPending > 0) {
        const double step = std::min(0.5, mMeterDrainPending);
        mMeterDrained += step;
        mMeterDrainPending -= step;
    }
    if (GameType() == ACTION && mState == STATE_PLAYING && mUpdateCnt % 2 == 0) {
        // The meter slowly leaks at higher levels, but never below empty.
        mMeterDrained = std::min<double>(mMeterDrained + mMeterLeak * 64, mMeterCoins);
    }
}

void Board::UpdateGridPhysics() {
    const bool puzzle = GameType() == PUZZLE;
    mBagGlowPhase = std::fmod(mBagGlowPhase + 0.02, 1.0);
    for (auto& row : mGrid) {
        for (auto& cell : row) {
            if (!cell || !cell->mSpecial) {
                continue;
            }
            Piece& p = *cell;
            // Bags play up to frame 3 and stay there, and outside puzzle games they sparkle now
            // and then. Bombs cycle through 32 frames, one step every third update.
            if (p.mKind == Piece::KIND_BAG) {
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
    // While a bomb is clearing its colour, grid pieces do not fall or settle.
    if (mState == STATE_BOMB) {
        return;
    }

    bool falling = false;
    // Dropped specials found at rest are gathered here and removed only after the scan, so the
    // grid does not change while it is being walked.
    std::vector<std::pair<int, int>> collected;
    for (int col = 0; col < kColumns; ++col) {
        bool belowFalling = false;
        // Each column is walked from the bottom up, so every piece rests against the y its lower
        // neighbour already has this update.
        for (int row = kRows - 1; row >= 0; --row) {
            std::unique_ptr<Piece>& cell = mGrid[row][col];
            if (!cell) {
                continue;
            }
            Piece& p = *cell;
            p.mVelY += kGravity;
            const double before = p.mY;
            p.mY += p.mVelY;
            // During the tally, every piece simply falls, and those past the bottom are deleted.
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
            const Piece* below = row + 1 < kRows ? mGrid[row + 1][col].get() : nullptr;
            // The rest height depends on what is below. The bottom row rests at its row's y plus
            // mRisenPixels. A piece on another piece rests one cell above that piece's current y.
            // A piece over a gap rests at its own row's y plus mRisenPixels.
            const double rest = row == kRows - 1   ? RowToY(kRows - 1) + mRisenPixels
                                : below != nullptr ? below->mY - kCell
                                                   : RowToY(row) + mRisenPixels;
            if (p.mY < rest) {
                falling = true;
                belowFalling = true;
                continue;
            }
            if (p.mSpecial && p.mDropped) {
                collected.emplace_back(col, row);
                belowFalling = false;
                continue;
            }
            if (before <= rest) {
                // A hit sound plays for landings faster than 4, at most once every 8 updates.
                if (p.mVelY > 4 && mUpdateCnt - mLastBounceTick >= 8) {
                    mApp->PlaySample(SOUND_PIECEHIT);
                    mLastBounceTick = mUpdateCnt;
                }
                p.mY = rest;
                // A piece landing from above snaps to its rest. If the piece below is still
                // falling, it keeps 85% of its speed so the stack falls together; otherwise it
                // bounces back at -0.15.
                p.mVelY *= belowFalling && below != nullptr ? 0.85 : -0.15;
            } else {
                // A piece below its rest moves up by 60% of the overlap each update and snaps once
                // the overlap is under 0.05 pixels.
                const double overlap = before - rest;
                p.mY = overlap < 0.05 ? rest : before - 0.6 * overlap;
                p.mVelY = 0;
            }
            belowFalling = false;
        }
    }
    mPiecesFalling = falling;
    if (mState == STATE_TALLY && falling) {
        AnalyseGroups(); // pieces left the grid below its bottom edge
    }

    // Collected specials are taken out after the scan, and Compact then closes the columns.
    for (const auto& [col, row] : collected) {
        CollectDroppedSpecial(col, row);
    }
    if (!collected.empty()) {
        Compact();
    }
    UpdateHorizontalSettling();
}

// Clamps the index to the last slot, so extra grabs fly to the last holder. With no bags needed,
// index 0 is used.
void Board::BagHolderSlot(int index, int& x, int& y) const {
    BagHolderSlotFor(std::clamp(index, 0, std::max(0, mBagsNeeded - 1)), mBagsNeeded, x, y);
}

// Moves a dropped special from the grid to mMoving. A bag scores 100, or 150 with the speed bonus
// when it comes within 500 updates of the previous bag, then flies to the next holder slot.
// mBagsGrabbed counts the bag at once, while mBagsDelivered waits for it to arrive. A bomb becomes
// a blast and, while playing, starts STATE_BOMB for its colour.
void Board::CollectDroppedSpecial(int col, int row) {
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
        BagHolderSlot(mBagsGrabbed, x, y);
        mBagsGrabbed += 1;
        StartFlight(p, x, y, 0.4, 15);
    } else {
        mApp->mBombSetOffOnce = true;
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

// Pulls each column back to its x. The bottom piece gains speed at 0.004 per pixel of distance
// (capped at 16) and snaps when it would reach or cross the column. Each piece above chases a
// point two-thirds of the way to the piece below and one-third to the piece above, so the stack
// follows like a chain. The walk up stops at the first gap.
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
        for (int row = bottom - 1; row >= 0; --row) {
            Piece* p = mGrid[row][col].get();
            if (p == nullptr) {
                break;
            }
            const Piece& below = *mGrid[row + 1][col];
            const Piece* above = row > 0 ? mGrid[row - 1][col].get() : nullptr;
            const double target = above != nullptr ? below.mX * 0.67 + above->mX * 0.33 : below.mX;
            const double difference = target - p->mX;
            if (difference == 0 && p->mVelX == 0) {
                continue;
            }
            // This acts as a damped spring: the speed gains 0.65 of the gap, keeps 70%, and is
            // capped at the gap so it never overshoots. From rest, a gap of 10 gives 6.5 × 0.7 =
            // 4.55.
            p->mVelX = (p->mVelX + 0.65 * difference) * 0.7;
            if (std::abs(p->mVelX) > std::abs(difference)) {
                p->mVelX = difference;
            }
            p->mX += p->mVelX;
            // A piece within 1 pixel of the column and slower than 1 pixel per update snaps to the
            // column and stops.
            if (std::abs(columnX - p->mX) < 1 && std::abs(p->mVelX) < 1) {
                p->mX = columnX;
                p->mVelX = 0;
            }
        }
    }
}

void Board::UpdateStates() {
    switch (mState) {
        case STATE_LEVEL_COMPLETE:
            // During level complete, the preview row sinks one pixel every other update until the
            // tally delay runs out.
            if (mUpdateCnt % 2 == 0) {
                for (auto& p : mNextRow) {
                    p->mY += 1;
                }
            }
            if (--mTallyDelay <= 0) {
                Tally();
            }
            break;
        case STATE_TALLY:
            // The tally first waits for falling pieces and the swinging banner. It then raises the
            // banner to y 16 one pixel per update while narrowing it toward 150, and then opens
            // the level summary.
            if (mPiecesFalling || mBannerSwinging) {
                break;
            }
            if (mBannerY > 16) {
                mBannerY = std::max(16.0, mBannerY - 1);
                mBannerWidth = std::max(150.0, mBannerWidth - 0.75);
            } else {
                EnterLevelSummary();
            }
            break;
        case STATE_CLEARING:
            // Puzzle clearing removes one row every 16 updates until the grid is empty.
            if (mUpdateCnt % 16 == 0) {
                ClearRow();
            }
            break;
        case STATE_LEVEL_SUMMARY:
            mSummaryFade = std::min(1.0, mSummaryFade + 0.015);
            break;
        case STATE_GAME_OVER_SUMMARY:
            // After 180 updates, the panel slides up 2 pixels per update to -146. The button moves
            // at three times that rate: at -146 its top is mY + 426.
            if (mSlideDelay > 0) {
                --mSlideDelay;
            } else if (mSlideOffset > -146) {
                mSlideOffset = std::max(-146, mSlideOffset - 2);
                if (mClickHereButton != nullptr) {
                    const int scoreY = mY + 664 + 3 * mSlideOffset;
                    mClickHereButton->Resize(mX + 212, scoreY + 200, 336, 29);
                }
            }
            if (GameType() == PUZZLE) {
                mNoMovesDrop = std::min(500, mNoMovesDrop + 5);
            }
            break;
        default:
            break;
    }
}

void Board::EnterLevelSummary() {
    mState = STATE_LEVEL_SUMMARY;
    mSummaryFade = 0;
    CreateClickHereButton();
    // Banks the game seconds so far and restarts the level clock.
    mSecondsBefore = mGameSeconds;
    mLevelStartTime = NowMs();
}

void Board::EnterGameOverSummary() {
    mApp->PlaySample(SOUND_GAMEOVER);
    mApp->Say(PHRASE_GAME_OVER);
    mState = STATE_GAME_OVER_SUMMARY;
    mSlideDelay = 180;
    mSlideOffset = 0;
    CreateClickHereButton();
}

// The rise rate blends the top row with the average row. w = clamp(2 × (0.6 - top / 15), 0, 1) is
// 1 at top 0 (top row only), 0.8 at top 3, and 0 from top 9 (average only). factor = height / 15 +
// 0.5 runs from 0.5 to 1.5, so a stack reaching higher rows (smaller numbers) rises slower.
void Board::UpdateRising() {
    const int top = TopRow();
    const double average = AverageRow();
    const bool action = GameType() == ACTION;

    // Past the first level, action games drop a bomb with a 1 in 40000 chance per update.
    if (action && mRandom.Next(40000) == 0 && mLevel > 0) {
        DropBag(Piece::KIND_BOMB);
    }
    if (top < 4 && !mApp->mTopHintShownOnce) {
        mApp->mTopHintShownOnce = true;
        ShowHintAt(HINT_TOP, 380, 8, 1000);
    }
    UpdateWarnings(top);

    const double w = std::clamp(2 * (0.6 - top / 15.0), 0.0, 1.0);
    const double height = top * w + average * (1 - w);
    const double factor = height / 15 + 0.5;
    // In action games, once mRiseDelay runs out, mRise grows every other update by factor ×
    // mRiseSpeed, and the speed grows by mRiseAccel. Strategy games move mRise toward a target of
    // at least 0.25 by 0.015 per update, and keep rising while no move exists or once a whole row
    // is due.
    if (action) {
        if (mRiseDelay > 0) {
            --mRiseDelay;
        }
        if (mRiseDelay == 0 && mUpdateCnt % 2 == 0) {
            mRise += factor * mRiseSpeed;
            mRiseSpeed += mRiseAccel;
        }
    } else {
        mRiseTarget = std::max(mRiseTarget, 0.25);
    }
    if (mRise < mRiseTarget) {
        mRise = std::min(mRise + 0.015, mRiseTarget);
    }
    if (!action && (!mHasMove || mRise >= 1)) {
        mRise += 0.015;
    }

    // mRise 0..1 maps to a preview offset of 29 down to 0 pixels; 0.5 gives int(14.5) = 14. An
    // unchanged offset ends any overflow shake and countdown.
    const int px = static_cast<int>((1 - mRise) * kCell);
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
    // Past a full row, the offset goes negative. A row is pushed up if row 0 has room; otherwise
    // strategy games end at once and action games run the overflow countdown.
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
    // The countdown lasts 300 updates. t = ticks / 100, capped at 2.99, gives steps 0, 1 and 2,
    // and each step's phrase and sample play once when it begins.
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

    // Every 4th update, coins near the top shake. One more row is reached every 20 updates. A
    // column with a coin in row 0 shakes fully and its neighbours at 60%, and the scale grows from
    // 0.6 to 1.1 over the countdown. Jitter is up to ±2.5 × scale sideways and ±1 × scale up and
    // down.
    if (mOverflowTicks % 4 == 0) {
        std::array<bool, kColumns> atTop{};
        for (int col = 0; col < kColumns; ++col) {
            const Piece* p = mGrid[0][col].get();
            atTop[col] = p != nullptr && !p->mSpecial;
        }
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

// Warns when the stack is near the top: in action games from top row 1, in strategy games only at
// row 0. The warning flags toggle every 12 or 24 updates.
void Board::UpdateWarnings(int top) {
    const bool action = GameType() == ACTION;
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
    // The warning sound repeats every 150 updates in strategy games. In action games the gap
    // shrinks as the stack climbs: top 1 with offset 0 gives 200 - 160 × 1 / 2 = 120, and top 0
    // with offset 0 gives 40.
    const int interval = action ? static_cast<int>(200 - 160 * ((2 - top) - mPreviewOffset / 29.0) / 2) : 150;
    if (mUpdateCnt - mLastWarningTick >= interval) {
        mApp->PlaySample(SOUND_WARNING);
        mLastWarningTick = mUpdateCnt;
    }
}

// Marks coins in each column from the top down to the first gap below row 0, so coins under a gap
// are not warned. An empty row 0 does not count as a gap.
void Board::SetWarningFlags(bool on) {
    for (int col = 0; col < kColumns; ++col) {
        bool gap = false;
        for (int row = 0; row < kRows; ++row) {
            Piece* p = mGrid[row][col].get();
            if (p == nullptr) {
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

// Shifts every column up one row. A special in row 0 bursts into mMoving, each piece takes its new
// mRow, the preview piece enters the bottom row, and a new random coin becomes the preview.
void Board::PushUpRow() {
    mApp->PlaySample(SOUND_MOVEUP);
    mPreviewOffset = 0;
    for (int col = 0; col < kColumns; ++col) {
        std::unique_ptr<Piece>& topCell = mGrid[0][col];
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
        mGrid[kRows - 1][col] = std::move(mNextRow[col]);
        mGrid[kRows - 1][col]->mRow = kRows - 1;
        mNextRow[col] = NewCoin(col, 15, static_cast<int>(mRandom.Next(mNumColors)), ColumnToX(col), RowToY(15) + 6);
    }
    // Raising every rest height by one cell keeps the pieces where they are on screen.
    // UpdateAlways then takes this back one pixel per update, which eases the board upward.
    mRisenPixels += kCell;
    mPreviewOffset = 29;
    mRise = 0;
    mRiseTarget -= 1;
    AnalyseGroups();
}

void Board::UpdateMovesLeft() {
    // Estimates the moves left from the top row and the rise still due, in steps of mRisePerClick.
    // Top 2, target 1 and one per click give int(2 / 1 + 1) = 3. At 1 to 3 moves left, the number
    // is spoken and flashed.
    mMovesLeft = static_cast<int>((TopRow() + (1 - mRiseTarget)) / mRisePerClick + 1);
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
    // The target tint depends on how many clicks of rise are due: 0 gives red, 1 yellow, and 2 or
    // more green.
    const int step = static_cast<int>((1 - mRiseTarget) / mRisePerClick);
    const Color target = step == 0 ? Color(255, 0, 0) : step == 1 ? Color(255, 255, 0) : Color(0, 255, 0);
    auto ease = [](int& channel, int goal) {
        const int difference = goal - channel;
        if (difference == 0) {
            return;
        }
        // Each channel moves an eighth of the gap plus one, never past the goal. Going from 0 to
        // 255, the first step is 31 + 1 = 32.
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

void Board::DropBag(int kind) {
    int candidates[kColumns];
    int count = 0;
    // Until the first bag is grabbed, non-puzzle bags never drop into the rightmost column.
    const bool guardRightmost = kind == Piece::KIND_BAG && GameType() != PUZZLE && !mApp->mBagGrabbedOnce;
    for (int col = 0; col < kColumns; ++col) {
        if (mGrid[0][col] || (guardRightmost && col == kColumns - 1)) {
            continue;
        }
        // A column qualifies only if its top cell is empty and it has no special in it or falling
        // into it. With no candidate, nothing drops.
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
    // Starts one cell above the board with a 0.5 sideways drift, which UpdateFallingSpecial keeps
    // pulling back to the column. Bombs take a random colour.
    piece->mY = -29;
    piece->mVelX = 0.5;
    if (kind == Piece::KIND_BOMB) {
        piece->mColor = static_cast<int>(mRandom.Next(mNumColors));
    }
    mMoving.push_back(std::move(piece));
}

void Board::LevelComplete() {
    mApp->PlayLevelEndMusic(GameType());
    mApp->PlaySample(SOUND_LEVELUP);
    mApp->Say(PHRASE_LEVEL_UP);
    // Drops 60 notes in five colour groups of 12, from colour 4 down to 0. Later notes start a
    // little faster.
    for (int i = 0; i < 60; ++i) {
        const double x = 80 + Rand() % 500;
        const double vy = 1.6 + 0.02 * i + 0.4 * (Rand() % 1000) / 1000.0;
        const double y = -50 - Rand() % 92;
        const int frame = Rand() % 16;
        AddBanknote(x, y, vy, frame, 4 - 5 * i / 60);
    }
    mBannerShown = true;
    mBannerSwinging = true;
    // The two ends start at different heights, so the banner swings as they fall.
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

// Releases every grid piece to fall off the board, with mRow set to 17 and a random downward speed
// under 2. Outside puzzle games, each bag after the first scores 500 × the multiplier, and three
// or more bags also show the bonus.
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

// Clears the topmost row that has any piece. Coins turn dying in mMoving, specials are deleted,
// every piece throws three sparkles, and the row scores 3 per coin. An empty grid ends the level
// instead.
void Board::ClearRow() {
    int row = 0;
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
    // The tone climbs with each cleared row, because mTallyDelay counts rows from 0; the offset
    // stops growing at 8.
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
    // The board scatters after 200 updates in puzzle games and on the next update otherwise.
    // UpdateMoving opens the summary once the scattered pieces are gone.
    mScatterDelay = GameType() == PUZZLE ? 200 : 1;
}

// Throws every grid piece into mMoving: specials burst, and coins fly off spinning on the
// horizontal strip.
void Board::ScatterBoard() {
    HideHint();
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
                // Sideways speed is drawn from -1.5..1.49 and then pushed 0.5 further from zero.
                // The upward kick scales with row / 15 + 0.1, so lower rows jump higher: row 15
                // reaches about 5.5.
                double vx = mRandom.Next(300) / 100.0 - 1.5;
                vx += vx < 0 ? -0.5 : 0.5;
                p.mVelX = vx;
                p.mSpinSpeed = (Rand() % 1000) / 25000.0;
                p.mVelY = -(mRandom.Next(500) / 100.0) * (row / 15.0 + 0.1);
                p.mStrip = 1;
                p.mDying = false;
            }
            mMoving.push_back(std::move(cell));
        }
    }
    AnalyseGroups();
}

void Board::UpdateAlways() {
    if (mState == STATE_TALLY || mState == STATE_LEVEL_SUMMARY) {
        // During the tally and level summary, the meter drains 0.5 per update toward empty, never
        // back up.
        mMeterDrained = std::min<double>(mMeterDrained + 0.5, std::max<double>(mMeterDrained, mMeterCoins));
    }
    UpdateBanner();
    if (GameType() == STRATEGY) {
        UpdateTint();
    }
    if (mState == STATE_GAME_OVER || mState == STATE_GAME_OVER_SUMMARY) {
        mSummaryFade = std::min(1.0, mSummaryFade + 0.015);
        // After 100 updates of game over, the preview row sinks one pixel every third update.
        if (mSummaryDelay > 0) {
            --mSummaryDelay;
        } else if (mUpdateCnt % 3 == 0) {
            for (auto& p : mNextRow) {
                p->mY += 1;
            }
        }
    }
    // Takes back the extra rest height from PushUpRow one pixel per update.
    if (mRisenPixels > 0) {
        --mRisenPixels;
        UpdateHover();
    }
    UpdateTexts();
    if (mShownScore != mScore) {
        MarkDirty();
        // The shown score rises by about a fiftieth of the remaining gap plus 2, in multiplier
        // units, and at least 1 per update. A gap of 1000 with multiplier 1 steps by 22. A shown
        // score above the real score jumps straight to it.
        const double d = (mScore - mShownScore) / mScoreMultiplier;
        const int step = std::max(1, static_cast<int>((d / 50 + 2) * mScoreMultiplier));
        mShownScore = mShownScore < mScore ? std::min(mScore, mShownScore + step) : mScore;
    }
    UpdateParticles();
    UpdateShower();
    UpdateHint();
    // The button's text is green for 276 ticks of every 300, then white.
    mButtonColorTick = (mButtonColorTick + 1) % 300;
    if (mClickHereButton != nullptr && (mButtonColorTick == 0 || mButtonColorTick == 276)) {
        mClickHereButton->SetColor(0, mButtonColorTick == 0 ? Color(0, 255, 0) : Color(255, 255, 255));
    }
    if (mMovesFlashOn) {
        mMovesFlash -= 0.01;
        if (mMovesFlash <= 0) {
            mMovesFlash = 0;
            mMovesFlashOn = false;
        }
    }
    // A puzzle game ends when no move remains, nothing is falling and bags are still needed.
    if (GameType() == PUZZLE && !mHasMove && !mPiecesFalling && mBagsGrabbed < mBagsNeeded && mState == STATE_PLAYING) {
        GameOver();
    }
    // Each holder flash takes 50 updates, repeated until mHolderFlashes reaches 0.
    if (mHolderFlashes > 0) {
        mHolderFlash += 0.02;
        if (mHolderFlash >= 1) {
            mHolderFlash = 0;
            --mHolderFlashes;
        }
    }
}

void Board::UpdateBanner() {
    if (!mBannerShown || !mBannerSwinging) {
        return;
    }
    // Each end falls at 0.15 gravity and bounces at y 80, keeping 60% of its speed. It stops once
    // a rebound is under 0.5.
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
    // The angle is the ends' height difference over the banner width. Once both ends stop, the
    // banner lies flat and stops swinging.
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
        // max(1, period) keeps a zero period from dividing by zero.
        if (mUpdateCnt % std::max(1, it->mPeriod) == 0) {
            ++it->mFrame;
        }
        it = it->mFrame >= 14 ? mParticles.erase(it) : std::next(it);
    }
}

void Board::UpdateShower() {
    for (auto it = mShower.begin(); it != mShower.end();) {
        // Notes step through 16 frames, one every 4 updates, and are removed once they fall below
        // the board.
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
    // A timer of 0 never expires. When a timer counts down to 0, the hint hides.
    if (mHintTicks > 0 && --mHintTicks == 0) {
        HideHint();
        return;
    }
    // A piece hint follows its piece and hides once the piece is missing from mGrid. A meter hint
    // below y 160 glides up toward the top of the coin stack by a third of the gap plus 1 per
    // update.
    if (mHintPiece != nullptr) {
        bool inGrid = false;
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
        const int stackTop = static_cast<int>(440 - (mMeterCoins - mMeterDrained) * 6);
        mHintY = std::max(stackTop, mHintY - ((mHintY - stackTop) / 3 + 1));
    }
}

// Counts nested pause requests, and only while playing. The first pause banks the elapsed seconds,
// plays the paused music and hides floating texts. The last resume restarts the level clock, the
// game music and the texts. A resume with no pause pending does nothing.
void Board::Pause(bool on) {
    if (mState != STATE_PLAYING) {
        return;
    }
    if (on) {
        if (mPauseCount++ == 0) {
            mSecondsBefore += ElapsedSeconds();
            mLevelStartTime = NowMs();
            mApp->PlayPausedMusic(GameType());
            for (FloatingText& text : mTextWidgets) {
                if (text.mWidget != nullptr) {
                    text.mWidget->SetVisible(false);
                }
            }
        }
        return;
    }
    if (mPauseCount == 0) {
        return;
    }
    if (--mPauseCount == 0) {
        mLevelStartTime = NowMs();
        mApp->PlayGameMusic(GameType());
        for (FloatingText& text : mTextWidgets) {
            if (text.mWidget != nullptr) {
                text.mWidget->SetVisible(true);
            }
        }
    }
    MarkDirty();
}

// A game counts as in progress once played, until its game-over summary.
bool Board::IsGameInProgress() const { return mPlayed && mState != STATE_GAME_OVER_SUMMARY; }

// After this, Update returns at once on every call.
void Board::Freeze() {
    RemoveFloatingTexts();
    mState = STATE_FROZEN;
}

} // namespace Lumo
