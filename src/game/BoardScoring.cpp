// SPDX-License-Identifier: MIT
// Points, bonuses, combos, the tower toppler and the rank titles.
#include <algorithm>
#include <cstdio>

#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

// Scores the board and names its rank. RankFor maps a score to a title from an ascending threshold
// table. ComboBonus matches the current group size and the two before it against combo rows, and
// AwardBonus shows and voices the result. AddPoints scales points by the multiplier, adds them to
// the score and, outside puzzle mode, fills the meter. Bonus texts stack through mLastBonusText,
// which UpdateTexts clears when that text expires, while CheckTowers compares each column's depth
// with a slow running average.
struct Rank {
    int mThreshold;
    const char* mTitle;
};

// Thresholds must stay ascending, because RankFor stops at the first one above the score.
constexpr Rank kRanks[] = {{0, "Pauper"},
                           {1000, "Ditch Digger"},
                           {2000, "Minimum Wage Slave"},
                           {3000, "Fry Cook"},
                           {4000, "Fry Cook of the Month"},
                           {5000, "Temp"},
                           {6000, "Part-Time Employee"},
                           {7000, "Employee"},
                           {8000, "Assistant"},
                           {9000, "Wage Slave"},
                           {10000, "Manager"},
                           {11500, "Executive"},
                           {13000, "Director"},
                           {15000, "Entrepreneur"},
                           {20000, "Vice President"},
                           {30000, "CEO"},
                           {40000, "Venture Capitalist"},
                           {50000, "Chairman of the Board"},
                           {60000, "Tycoon"},
                           {70000, "Magnate"},
                           {80000, "Captain of Industry"},
                           {100000, "Millionaire"},
                           {125000, "Multi-millionaire"},
                           {150000, "Billionaire"},
                           {200000, "Zillionaire"},
                           {300000, "Coinlord"},
                           {500000, "Goldmaw"}};
constexpr int kNumRanks = static_cast<int>(sizeof(kRanks) / sizeof(kRanks[0]));

struct Combo {
    int mN, mP1, mP2; ///< minimum sizes of this group and the two before (0 = any)
    const char* mText;
    int mBonus;
    HostPhrase mPhrase;
    SoundId mSample;
};

// First matching row wins.
constexpr Combo kCombos[] = {
    {13, 13, 13, "Triple Hyper Combo!", 450, PHRASE_AWESOME, SOUND_AWESOME},
    {20, 0, 0, "Awesome Combo!", 400, PHRASE_AWESOME, SOUND_AWESOME},
    {10, 10, 10, "Triple Mega Combo!", 350, PHRASE_UNBELIEVABLE, SOUND_UNBELIEVABLE},
    {13, 13, 0, "Double Hyper Combo!", 350, PHRASE_UNBELIEVABLE, SOUND_UNBELIEVABLE},
    {10, 10, 0, "Double Mega Combo!", 250, PHRASE_INCREDIBLE, SOUND_INCREDIBLE},
    {15, 0, 0, "Mintory Combo!", 200, PHRASE_MINTORY, SOUND_MINTORY},
    {7, 7, 7, "Triple Combo!", 100, PHRASE_AWESOME, SOUND_AWESOME},
    {7, 7, 0, "Double Combo!", 75, PHRASE_GOOD_JOB, SOUND_GOODJOB},
    {10, 0, 0, "Excellent Combo!", 25, PHRASE_EXCELLENT, SOUND_EXCELLENT},
};

} // namespace

RankInfo Board::RankFor(int score) {
    int index = 0;
    // Example: 12000 passes 11500 but not 13000, giving Executive with a next threshold of 13000.
    // A negative score stays at Pauper, and the last rank reports -1.
    while (index + 1 < kNumRanks && kRanks[index + 1].mThreshold <= score) {
        ++index;
    }
    RankInfo info;
    info.mIndex = index;
    info.mTitle = kRanks[index].mTitle;
    info.mNextThreshold = index + 1 < kNumRanks ? kRanks[index + 1].mThreshold : -1;
    return info;
}

int Board::ComboBonus(int n, bool& spoken) {
    for (const Combo& c : kCombos) {
        // Example: a group of 14 after groups of 13 and 5 fails the triple rows and the 20 row,
        // then matches 13, 13, 0 for Double Hyper Combo! and 350. The stored group sizes are not
        // updated here.
        if (n >= c.mN && mPrevGroupSize >= c.mP1 && mPrevPrevGroupSize >= c.mP2) {
            AwardBonus(c.mText, c.mPhrase, c.mSample, spoken);
            return c.mBonus;
        }
    }
    return 0;
}

void Board::AwardBonus(const std::string& text, int phrase, int sample, bool& spoken) {
    ShowBonusText(text);
    // The caller shares spoken across bonuses, so when several bonuses come at once each shows its
    // text but only the first is voiced.
    if (!spoken) {
        mApp->Say(phrase);
        mApp->PlaySample(sample);
        spoken = true;
    }
}

void Board::AddPoints(int basePoints, int x, int y, bool fromGroup) {
    // The multiplier applies to the score and the shown text; the meter below uses the unscaled
    // basePoints.
    const int shown = static_cast<int>(basePoints * mScoreMultiplier);
    char text[32];
    std::snprintf(text, sizeof(text), "+%d", shown);
    FloatingText floating;
    floating.mX = mX + x;
    floating.mY = mY + y;
    // Lifetime in ticks: 300 base points gives 200, while 90 is raised to 100 and 1200 is cut to
    // 600.
    floating.mCount = std::clamp(static_cast<int>(basePoints / 1.5), 100, 600);
    floating.mWidget =
        mApp->MakePointsText(WinMintoryApp::FONT_FLOAT, text, floating.mX, floating.mY, floating.mCount, 0);
    if (floating.mWidget != nullptr && mWidgetManager != nullptr) {
        mWidgetManager->AddWidget(floating.mWidget);
    }
    // The record is kept even when no widget was made, so UpdateTexts still ages it and removes
    // it.
    mTextWidgets.push_back(floating);

    for (int i = 0; i < 2; ++i) {
        mBiggestBonus[i] = std::max(mBiggestBonus[i], shown);
    }
    mScore += shown;

    if (GameType() != PUZZLE && fromGroup) {
        // Example: 500 points with mPointsPerBag 1000 add 0.5 to the fraction and 32 to the
        // target; mMeterPending gains the change in the target's whole part.
        const double gain = basePoints / mPointsPerBag;
        const double before = mMeterTarget;
        mMeterFraction += gain;
        mMeterTarget += gain * 64;
        mMeterPending += static_cast<int>(mMeterTarget) - static_cast<int>(before);
        mMeterFlash = 16;
    }
}

void Board::ShowBonusText(const std::string& text) {
    FloatingText floating;
    floating.mX = 212;
    floating.mY = mY + (mLevelMsgTicks > 0 ? 148 : 180);
    // A new bonus text starts at least 36 pixels below the previous one while that one is still
    // alive.
    if (mLastBonusText != nullptr && mLastBonusText->mY + 36 > floating.mY) {
        floating.mY = mLastBonusText->mY + 36;
    }
    floating.mCount = 200;
    floating.mWidget =
        mApp->MakePointsText(WinMintoryApp::FONT_MAIN, text, floating.mX, floating.mY, floating.mCount, -1);
    if (floating.mWidget != nullptr && mWidgetManager != nullptr) {
        mWidgetManager->AddWidget(floating.mWidget);
    }
    mTextWidgets.push_back(floating);
    mLastBonusText = &mTextWidgets.back();
}

bool Board::CheckTowers() {
    if (GameType() == PUZZLE) {
        return false;
    }
    std::array<int, kColumns> height;
    for (int col = 0; col < mColumns; ++col) {
        height[col] = TopRowOfColumn(col);
    }
    bool fired = false;
    for (int col = 0; col < mColumns; ++col) {
        // A missing neighbour at either edge counts as 15.
        const int left = col > 0 ? height[col - 1] : 15;
        const int right = col + 1 < mColumns ? height[col + 1] : 15;
        // Only a column below both neighbours gets a depth, the smaller of the two differences;
        // e.g. left 12, right 14 and own 8 give 4.
        const int depth = std::min(std::max(0, left - height[col]), std::max(0, right - height[col]));
        double& average = mTowerAverage[col];
        // The average creeps toward depth. If the average is positive and depth falls 4.2 or more
        // below it (e.g. average 6, depth 1), the tower fires and the average resets to depth.
        if (average <= 0 || average - depth < 4.2) {
            average = 0.0035 * depth + 0.9965 * average;
        } else {
            // Every toppled tower is announced, however many fall at once.
            average = depth;
            fired = true;
            ShowBonusText("Tower Toppler Bonus!");
            mApp->Say(PHRASE_BONUS);
            mApp->PlaySample(SOUND_BONUS);
        }
    }
    return fired;
}

void Board::UpdateTexts() {
    for (auto it = mTextWidgets.begin(); it != mTextWidgets.end();) {
        FloatingText& text = *it;
        text.mHue = (text.mHue + 7) % 255;
        // The text rises one pixel every other tick until it reaches the top.
        if (mUpdateCnt % 2 == 0 && text.mY > 0) {
            text.mY -= 1;
            if (text.mWidget != nullptr) {
                text.mWidget->Move(text.mWidget->mX, text.mWidget->mY - 1);
            }
        }
        text.mCount -= 1;
        if (text.mWidget != nullptr) {
            mApp->SetPointsState(text.mWidget, text.mCount, text.mHue);
            text.mWidget->MarkDirty();
        }
        if (text.mCount >= 1) {
            ++it;
            continue;
        }
        // At a count of 0 the widget leaves the manager if it is still there and is deleted.
        // mLastBonusText is cleared so that ShowBonusText never stacks under a removed entry.
        if (text.mWidget != nullptr) {
            if (mWidgetManager != nullptr && mWidgetManager->HasWidget(text.mWidget)) {
                mWidgetManager->RemoveWidget(text.mWidget);
            }
            mApp->SafeDeleteWidget(text.mWidget);
        }
        if (mLastBonusText == &text) {
            mLastBonusText = nullptr;
        }
        it = mTextWidgets.erase(it);
    }
}

} // namespace Lumo
