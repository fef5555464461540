// SPDX-License-Identifier: MIT
// One update tick of the board: the order of its steps, the timed events of a level, the state
// machine between play, level end and game over, and pausing.
#include <algorithm>
#include <cmath>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/HighScoreWidget.h"
#include "game/WinMintoryApp.h"

namespace Lumo {

// Runs one board tick in a fixed order: nothing while frozen and only the pause fade while paused.
// Otherwise it runs the widget update, the tick-numbered intro events, banknote showers, the bomb
// and tower checks, and the countdown and bag animation. Then come moving pieces, the meter, grid
// physics, the per-state steps of UpdateStates, rising in non-puzzle play and the work of
// UpdateAlways. UpdateStates drives level completion, tally, clearing and the summaries, while
// Pause keeps a nested count that stops the tick and that loading accepts only during play.
void Board::Update() {
    if (mState == STATE_FROZEN) {
        return;
    }
    UpdatePause();
    if (mPauseCount > 0) {
        return;
    }
    Widget::Update();
    UpdateTimedEvents();

    if (mShowerPending > 0) {
        // One banknote per tick while a shower is pending: x from 80 to 579, fall speed from 1.6
        // to just under 2.8, and a random one of 16 frames and 5 colours.
        const double x = 80 + Rand() % 500;
        const double vy = 1.6 + 1.2 * (Rand() % 1000) / 1000.0;
        const int frame = Rand() % 16;
        const int color = Rand() % 5;
        AddBanknote(x, -50, vy, frame, color);
        --mShowerPending;
    }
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
        // Frames run 0, 1, 2, 3, 2, 1 as ticks/2 steps through 0–5; e.g. 10 ticks gives 5, so 3 −
        // 2 = 1.
        mBagMadeFrame = 3 - std::abs(3 - (mBagMadeTicks / 2) % 6);
    }
    UpdateMoving();
    UpdateMeter();
    UpdateGridPhysics();
    UpdateStates();
    if (mState == STATE_PLAYING && GameType() != PUZZLE) {
        UpdateRising();
    }
    UpdateAlways();
}

void Board::UpdatePause() {
    if (mPauseCount == 0) {
        // The fade moves 0.05 a tick, taking 20 ticks each way. The scroll wraps below 1000000,
        // inside the range the save file accepts.
        mPauseFade = std::max(0.0, mPauseFade - 0.05);
    } else {
        // The pause text is hidden while a dialog is open.
        mPauseText = !mApp->IsDialogOpen();
        mPauseFade = std::min(1.0, mPauseFade + 0.05);
    }
    if (mPauseFade > 0) {
        mPauseScroll = (mPauseScroll + 1) % 1000000;
        if (mPauseScroll % 8 == 0) {
            MarkDirty();
        }
    }
}

void Board::UpdateTimedEvents() {
    if (mUpdateCnt == 1) {
        mApp->SetHostTarget(350, 24);
        mApp->PlaySample(SOUND_GETREADY);
        mApp->Say(PHRASE_GET_READY);
    } else if (mUpdateCnt == 300) {
        mApp->SetHostTarget(0, 290);
    } else if (mUpdateCnt == 600 && !mApp->mGroupCollectedOnce) {
        Piece* exact = nullptr;
        Piece* atLeast = nullptr;
        // Searches rows 10 and below in columns 3–10 for a coin whose group has exactly the
        // minimum size, keeping the first larger group as a fallback. If neither is found, the
        // hint gets a null piece.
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

void Board::UpdateGoCountdown() {
    if (mGoCountdown > 0 && --mGoCountdown == 0) {
        mApp->PlaySample(SOUND_GO);
        mApp->Say(PHRASE_GO);
        // The level message runs 480 ticks on the first level and 384 after that, blinking off for
        // 12 of every 48 ticks, whenever (ticks/12) % 4 is 0.
        mLevelMsgTicks = mLevel == 0 ? 480 : 384;
    }
    if (mLevelMsgTicks > 0) {
        --mLevelMsgTicks;
        mLevelMsgOn = (mLevelMsgTicks / 12) % 4 != 0;
    } else {
        mLevelMsgOn = false;
    }
}

void Board::UpdateStates() {
    switch (mState) {
        case STATE_LEVEL_COMPLETE:
            if (mUpdateCnt % 2 == 0) {
                // The preview row slides down one pixel every other tick while the tally delay
                // counts down.
                for (auto& p : mNextRow) {
                    p->mY += 1;
                }
            }
            if (--mTallyDelay <= 0) {
                Tally();
            }
            break;
        case STATE_TALLY:
            if (mPiecesFalling || mBannerSwinging) {
                break;
            }
            // Waits for falling pieces and the banner swing, then raises the banner one pixel a
            // tick to y 16, narrowing it to no less than 150, before the level summary.
            if (mBannerY > 16) {
                mBannerY = std::max(16.0, mBannerY - 1);
                mBannerWidth = std::max(150.0, mBannerWidth - 0.75);
            } else {
                EnterLevelSummary();
            }
            break;
        case STATE_CLEARING:
            if (mUpdateCnt % 16 == 0) {
                ClearRow();
            }
            break;
        case STATE_LEVEL_SUMMARY:
            mSummaryFade = std::min(1.0, mSummaryFade + 0.015);
            break;
        case STATE_GAME_OVER_SUMMARY:
            if (mSlideDelay > 0) {
                --mSlideDelay;
            } else if (mSlideOffset > -146) {
                mSlideOffset = std::max(-146, mSlideOffset - 2);
                const int scoreY = mY + 664 + 3 * mSlideOffset;
                if (mHighScoreWidget != nullptr) {
                    mHighScoreWidget->Resize(mX + 182, scoreY, 396, 236);
                }
                if (mClickHereButton != nullptr) {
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
    // Resets the fade and restarts the level clock from the game seconds so far.
    mSummaryFade = 0;
    CreateClickHereButton();
    mSecondsBefore = mGameSeconds;
    mLevelStartTime = NowMs();
}

void Board::EnterGameOverSummary() {
    mApp->PlaySample(SOUND_GAMEOVER);
    mApp->Say(PHRASE_GAME_OVER);
    mState = STATE_GAME_OVER_SUMMARY;
    mSlideDelay = 180;
    mSlideOffset = 0;
    RecordGameEnd();
    CreateHighScoreWidget();
    CreateClickHereButton();
}

void Board::UpdateAlways() {
    if (mState == STATE_TALLY || mState == STATE_LEVEL_SUMMARY) {
        // The drained amount climbs 0.5 a tick toward mMeterCoins and never falls below its
        // current value.
        mMeterDrained = std::min<double>(mMeterDrained + 0.5, std::max<double>(mMeterDrained, mMeterCoins));
    }
    UpdateBanner();
    if (GameType() == STRATEGY) {
        UpdateTint();
    }
    if (mState == STATE_GAME_OVER || mState == STATE_GAME_OVER_SUMMARY) {
        mSummaryFade = std::min(1.0, mSummaryFade + 0.015);
        if (mSummaryDelay > 0) {
            --mSummaryDelay;
        } else if (mUpdateCnt % 3 == 0) {
            for (auto& p : mNextRow) {
                p->mY += 1;
            }
        }
    }
    if (mRisenPixels > 0) {
        --mRisenPixels;
        UpdateHover();
    }
    UpdateTexts();
    if (mShownScore != mScore) {
        MarkDirty();
        const double d = (mScore - mShownScore) / mScoreMultiplier;
        // The step scales with the gap: with multiplier 1 and 1000 points to go it is 22,
        // shrinking to a minimum of 1 near the end. A shown score above the score snaps down at
        // once.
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
    // A puzzle ends when no move is left, nothing is falling and bags are still missing.
    if (GameType() == PUZZLE && !mHasMove && !mPiecesFalling && mBagsGrabbed < mBagsNeeded && mState == STATE_PLAYING) {
        GameOver();
    }
    if (mHolderFlashes > 0) {
        // Each holder flash lasts 50 ticks.
        mHolderFlash += 0.02;
        if (mHolderFlash >= 1) {
            mHolderFlash = 0;
            --mHolderFlashes;
        }
    }
}

void Board::Pause(bool on) {
    // Pausing only acts during play; outside it, both directions are ignored.
    if (mState != STATE_PLAYING) {
        return;
    }
    if (on) {
        // Only the first of nested pauses folds the elapsed seconds into mSecondsBefore, switches
        // the music and hides floating texts; later calls only count.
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
    // A resume with no pause open is ignored.
    if (mPauseCount == 0) {
        return;
    }
    if (--mPauseCount == 0) {
        // The level clock restarts when the last pause ends, so paused time is not counted.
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

bool Board::IsGameInProgress() const {
    // A loaded game counts as in progress through mContinued even before any new move.
    return (mPlayed || mContinued) && mState != STATE_GAME_OVER_SUMMARY && !IsTopScoreOffered();
}

void Board::Freeze() {
    RemoveFloatingTexts();
    // Floating texts are removed first, because Update does nothing once frozen and would never
    // age them out.
    mState = STATE_FROZEN;
}

} // namespace Lumo
