// SPDX-License-Identifier: MIT
#include "game/MrMoney.h"

#include <algorithm>
#include <cmath>

#include "base/Rand.h"
#include "framework/LumoApp.h"
#include "graphics/Graphics.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

using Step = MrMoney::MouthStep;
// Every phrase ends with this step. UpdateLipSync stops at its mouth of -1 and never reads its
// duration.
constexpr Step kEnd{-1, 0};

// Voice lines: the mouths follow the syllables of the sample they go with and last as long as it
// (a unit is 2 ticks, 20 ms: "three", about 0.55 s, is 28 units; "a new high score", 1.3 s, is 65).
constexpr Step kAction[] = {{0, 3}, {1, 7}, {4, 9}, {1, 10}, {2, 8}, kEnd};
constexpr Step kStrategy[] = {{3, 4}, {4, 6}, {0, 5}, {3, 5}, {4, 5}, {0, 6}, {2, 9}, kEnd};
constexpr Step kPuzzle[] = {{2, 2}, {1, 8}, {2, 2}, {4, 7}, {3, 6}, {0, 5}, {2, 13}, kEnd};
constexpr Step kNewHighScore[] = {{1, 4}, {3, 6}, {4, 5}, {2, 7}, {1, 5}, {3, 6},
                                  {0, 4}, {4, 8}, {1, 6}, {2, 9}, {0, 5}, kEnd};
constexpr Step kThree[] = {{2, 4}, {4, 6}, {1, 8}, {0, 10}, kEnd};
constexpr Step kTwo[] = {{3, 5}, {1, 9}, {2, 11}, kEnd};
constexpr Step kOne[] = {{4, 4}, {1, 7}, {3, 5}, {0, 9}, kEnd};
constexpr Step kAwesome[] = {{1, 5}, {4, 8}, {3, 6}, {1, 9}, {0, 17}, kEnd};
constexpr Step kMintory[] = {{3, 4}, {2, 6}, {1, 5}, {4, 7}, {2, 6}, {0, 10}, {2, 7}, kEnd};
constexpr Step kLoveIt[] = {{1, 4}, {3, 6}, {0, 5}, {2, 7}, {4, 6}, {1, 8}, {3, 5}, {0, 6},
                            {2, 7}, {4, 9}, {1, 5}, {3, 6}, {0, 4}, {2, 8}, {4, 6}, {1, 7},
                            {3, 5}, {0, 6}, {2, 8}, {4, 7}, {1, 5}, {0, 8}, kEnd};
constexpr Step kBonus[] = {{1, 4}, {4, 7}, {3, 6}, {2, 9}, {0, 9}, kEnd};
constexpr Step kExcellent[] = {{2, 6}, {4, 8}, {1, 7}, {3, 9}, {2, 8}, {0, 12}, kEnd};
constexpr Step kGameOver[] = {{4, 8}, {1, 10}, {3, 9}, {0, 11}, {2, 8}, {4, 12}, {1, 9}, {3, 10}, {0, 11}, kEnd};
constexpr Step kGetReady[] = {{2, 4}, {4, 6}, {1, 7}, {3, 5}, {0, 6}, {2, 8}, {0, 7}, kEnd};
constexpr Step kGo[] = {{4, 6}, {1, 9}, {3, 8}, {4, 10}, {1, 7}, {3, 8}, {0, 6}, kEnd};
constexpr Step kGoodJob[] = {{3, 6}, {4, 9}, {1, 8}, {2, 10}, {0, 12}, kEnd};
constexpr Step kIncredible[] = {{4, 5}, {2, 8}, {1, 6}, {3, 9}, {4, 7}, {1, 8}, {0, 12}, kEnd};
constexpr Step kLevelUp[] = {{1, 3}, {3, 4}, {2, 4}, {4, 5}, {0, 3}, {3, 4}, {1, 5}, {2, 5}, {0, 4}, kEnd};
constexpr Step kMegaMoney[] = {{1, 7}, {3, 8}, {4, 9}, {2, 8}, {1, 10}, {0, 13}, kEnd};
constexpr Step kSpeedBonus[] = {{3, 4}, {1, 6}, {4, 5}, {2, 8}, {1, 6}, {3, 7}, {0, 14}, kEnd};
constexpr Step kSuperBonus[] = {{2, 5}, {4, 6}, {1, 7}, {3, 6}, {2, 8}, {4, 6}, {0, 12}, kEnd};
constexpr Step kUnbelievable[] = {{4, 4}, {2, 5}, {1, 6}, {3, 5}, {4, 6}, {2, 7}, {1, 8}, {0, 19}, kEnd};
constexpr Step kWakeUp[] = {{3, 3}, {1, 5}, {4, 4}, {2, 5}, {4, 4}, {0, 4}, kEnd};
constexpr Step kWelcome[] = {{2, 5}, {4, 9}, {1, 7},  {3, 10}, {0, 8}, {2, 9},  {4, 8}, {1, 11}, {3, 7},
                             {0, 9}, {2, 8}, {4, 10}, {1, 9},  {3, 8}, {2, 10}, {0, 7}, kEnd};

// Face 5 for 5 units, 10 ticks. UpdateIdleLife says this blink by chance.
constexpr Step kBlink[] = {{5, 5}, kEnd};

// Idle life: blinks, slow and double blinks, winks held with the eyes shut, and mutterings.
constexpr Step kIdle0[] = {{5, 5}, {0, 5}, {5, 5}, kEnd};
constexpr Step kIdle1[] = {{5, 4}, {0, 6}, {5, 4}, {0, 6}, {5, 4}, kEnd};
constexpr Step kIdle2[] = {{5, 30}, kEnd};
constexpr Step kIdle3[] = {{1, 6}, {0, 10}, {1, 6}, kEnd};
constexpr Step kIdle4[] = {{3, 5}, {0, 4}, {3, 5}, {0, 4}, {2, 8}, kEnd};
constexpr Step kIdle5[] = {{4, 20}, {0, 5}, kEnd};
constexpr Step kIdle6[] = {{2, 3}, {1, 3}, {2, 3}, {1, 3}, {0, 6}, kEnd};
constexpr Step kIdle7[] = {{5, 12}, {0, 20}, {5, 5}, kEnd};
constexpr Step kIdle8[] = {{3, 40}, kEnd};
constexpr Step kIdle9[] = {{1, 4}, {4, 6}, {1, 4}, {3, 8}, {0, 10}, {5, 5}, kEnd};
constexpr Step kIdle10[] = {{2, 15}, {5, 5}, {2, 15}, kEnd};
constexpr Step kIdle11[] = {{5, 3}, {0, 3}, {5, 3}, {0, 3}, {5, 3}, {0, 3}, {5, 3}, kEnd};
constexpr Step kIdle12[] = {{4, 6}, {3, 6}, {4, 6}, {3, 6}, {0, 12}, kEnd};
constexpr Step kIdle13[] = {{1, 60}, {5, 5}, kEnd};
constexpr Step kIdle14[] = {{0, 30}, {5, 8}, {0, 30}, {5, 8}, kEnd};
constexpr Step kIdle15[] = {{3, 4}, {1, 5}, {3, 4}, {2, 5}, {3, 4}, {1, 5}, {0, 8}, kEnd};
constexpr Step kIdle16[] = {{2, 25}, {4, 10}, {0, 10}, kEnd};
constexpr Step kIdle17[] = {{5, 50}, {0, 6}, {5, 6}, kEnd};
constexpr Step kIdle18[] = {{4, 4}, {2, 4}, {4, 4}, {2, 4}, {4, 4}, {2, 4}, {0, 10}, kEnd};
constexpr Step kIdle19[] = {{1, 8}, {5, 6}, {1, 8}, kEnd};
constexpr Step kIdle20[] = {{3, 119}, {0, 10}, kEnd};
constexpr Step kIdle21[] = {{2, 5}, {3, 7}, {1, 5}, {4, 9}, {2, 6}, {0, 14}, {5, 5}, kEnd};
constexpr Step kIdle22[] = {{5, 8}, {4, 16}, {5, 8}, kEnd};
constexpr Step kIdle23[] = {{0, 10}, {1, 3}, {0, 10}, {1, 3}, {0, 10}, kEnd};
constexpr Step kIdle24[] = {{4, 5}, {1, 5}, {3, 5}, {2, 5}, {5, 10}, {0, 5}, kEnd};

// Lookup is by phrase number, so the entries must stay in order: 24 voice lines, the blink at 24,
// then the 25 idle phrases that UpdateIdleLife picks from PHRASE_FIRST_IDLE on.
constexpr const Step* kPhrases[MrMoney::kNumPhrases] = {
    kAction,    kStrategy,   kPuzzle,     kNewHighScore, kThree,    kTwo,     kOne,     kAwesome,    kMintory,
    kLoveIt,    kBonus,      kExcellent,  kGameOver,     kGetReady, kGo,      kGoodJob, kIncredible, kLevelUp,
    kMegaMoney, kSpeedBonus, kSuperBonus, kUnbelievable, kWakeUp,   kWelcome, kBlink,   kIdle0,      kIdle1,
    kIdle2,     kIdle3,      kIdle4,      kIdle5,        kIdle6,    kIdle7,   kIdle8,   kIdle9,      kIdle10,
    kIdle11,    kIdle12,     kIdle13,     kIdle14,       kIdle15,   kIdle16,  kIdle17,  kIdle18,     kIdle19,
    kIdle20,    kIdle21,     kIdle22,     kIdle23,       kIdle24,
};

// The swing, the spring and the thresholds below were tuned together: a pull of a few hundred pixels
// overshoots once or twice and settles within a few seconds.
constexpr double kAngleStep = 0.0004; ///< restoring pull of the swing per radian
// Each tick keeps 99% of the angle, so the swing dies away instead of ringing on.
constexpr double kAngleDamping = 0.99;
constexpr double kSpringPull = 0.0025; ///< velocity gained per pixel of distance
// The spring's velocity keeps 94% per tick.
constexpr double kSpringDamping = 0.94;
constexpr double kTiltPerPull = 0.01; ///< radians of tilt per unit of horizontal pull
// Below this many radians the face is drawn without rotation.
constexpr double kRotateThreshold = 0.005;
constexpr double kFastVelocity = 1.0; ///< pixels per tick above which every tick repaints
constexpr int kRepaintInterval = 8;   ///< ticks between repaints while calm
constexpr int kBlinkChance = 3000;    ///< one in this many ticks
constexpr int kIdlePhraseChance = 6000;

/// The smallest rectangle holding both; an empty one adds nothing.
Rect Bounding(const Rect& a, const Rect& b) {
    // Only a is checked for emptiness, because every caller passes a rectangle of the face's own
    // size as b. For example, (0,0,10,10) and (5,5,10,10) give (0,0,15,15).
    if (a.mWidth <= 0 || a.mHeight <= 0)
        return b;
    const int left = std::min(a.mX, b.mX);
    const int top = std::min(a.mY, b.mY);
    const int right = std::max(a.mX + a.mWidth, b.mX + b.mWidth);
    const int bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Rect(left, top, right - left, bottom - top);
}

} // namespace

MrMoney::MrMoney(LumoApp* app, const std::array<Image*, kNumFaces>& faces) : mApp(app), mFaces(faces) {
    // These flags set up a widget that takes no mouse, draws with transparent pixels and marks its
    // own changes; RepaintAt depends on that last part.
    mMouseVisible = false;
    mHasTransparencies = true;
    mMarksItsChanges = true;
}

// This is a bounds-checked lookup for callers. UpdateLipSync indexes kPhrases directly because Say
// has already checked mPhrase.
const MrMoney::MouthStep* MrMoney::GetPhrase(int phrase) {
    if (phrase < 0 || phrase >= kNumPhrases)
        return nullptr;
    return kPhrases[phrase];
}

void MrMoney::Say(int phrase) {
    const MouthStep* steps = GetPhrase(phrase);
    if (steps == nullptr)
        return;
    // Step and tick are reset, so a phrase said again starts from its first mouth. An unknown
    // number returns above and leaves the current phrase playing.
    mPhrase = phrase;
    mPhraseStep = 0;
    mPhraseTick = 0;
    mMouth = steps[0].mMouth;
    MarkDirty();
}

void MrMoney::Move(int x, int y) {
    Widget::Move(x, y);
    // Target and position are set equal, so the spring adds no velocity and no tilt.
    mPosX = x;
    mPosY = y;
    mTargetX = x;
    mTargetY = y;
}

void MrMoney::Update() {
    Widget::Update();
    // The call-out runs before the lip sync and idle life. Its wake-up phrase starts ticking in
    // the same update, and a random blink cannot replace it then.
    UpdateIdleCallOut();
    UpdateSwingAndSpring();
    UpdateLipSync();
    UpdateIdleLife();
}

void MrMoney::UpdateIdleCallOut() {
    if (mApp == nullptr || mWidgetManager == nullptr)
        return;
    const uint32_t idleMs = mApp->GetGameClock() - mWidgetManager->mLastDownTick;
    // A press within the last 120001 ms re-arms the call-out, which then fires once until the next
    // press. mIdleCalled starts true, so nothing is called out before a first re-arm.
    if (idleMs < kIdleCallOutMs) {
        mIdleCalled = false;
    } else if (!mIdleCalled) {
        mApp->PlaySample(SOUND_WAKEUP);
        Say(PHRASE_WAKE_UP);
        mIdleCalled = true;
    }
}

void MrMoney::UpdateSwingAndSpring() {
    // The swing is a damped pendulum. The angle moves by its velocity, the velocity is pulled
    // toward zero angle by kAngleStep per radian, and the angle shrinks by 1% each tick.
    mAngle += mAngleVel;
    mAngleVel += -mAngle * kAngleStep;
    mAngle *= kAngleDamping;

    // The horizontal pull also tilts the face, so a sideways move makes it swing.
    const double pullX = (mTargetX - mPosX) * kSpringPull;
    // A target 200 pixels to the right adds 200 * 0.0025 = 0.5 pixels per tick of velocity and
    // 0.005 radians of tilt in the first tick.
    mVelX += pullX;
    mVelX *= kSpringDamping;
    mAngle += pullX * kTiltPerPull;
    mVelY += (mTargetY - mPosY) * kSpringPull;
    mVelY *= kSpringDamping;
    mPosX += mVelX;
    mPosY += mVelY;

    // The face is placed at whole pixels, while the fractional position keeps the motion smooth.
    const int x = static_cast<int>(mPosX);
    const int y = static_cast<int>(mPosY);
    // A repaint happens every 8th update, every tick while faster than 1 pixel per tick, and
    // whenever the whole-pixel place changes. The periodic one shows a slow swing that moves no
    // pixel.
    if (mUpdateCnt % kRepaintInterval == 0 || std::fabs(mVelX) > kFastVelocity || std::fabs(mVelY) > kFastVelocity ||
        x != mX || y != mY)
        RepaintAt(x, y);
}

void MrMoney::RepaintAt(int x, int y) {
    // The repaint covers every place drawn since the last one plus the new place; collecting then
    // starts afresh.
    const Rect area = Bounding(mDrawnSince, Rect(x, y, mWidth, mHeight));
    mDrawnSince = Rect();
    // Over widgets that mark their own changes only the face's old and new places need painting; over
    // others the whole screen beneath is repainted, so that they show as they are now.
    if (mWidgetManager == nullptr || !mWidgetManager->RepaintAround(this, area)) {
        // In the fallback, the whole widget is marked dirty and moved through Resize.
        MarkDirtyFull();
        Widget::Resize(x, y, mWidth, mHeight);
        return;
    }
    // The manager has already been told about the area; if the place is unchanged, nothing moves.
    if (x == mX && y == mY)
        return;
    mX = x;
    mY = y;
    mWidgetManager->RehupMouse();
}

void MrMoney::UpdateLipSync() {
    if (mPhrase < 0)
        return;
    const MouthStep* steps = kPhrases[mPhrase];
    ++mPhraseTick;
    // Each step lasts 2 ticks per unit: kThree's first step {2, 4} shows face 2 for 8 updates
    // before face 4.
    if (mPhraseTick < 2 * steps[mPhraseStep].mDuration)
        return;
    mPhraseTick = 0;
    ++mPhraseStep;
    // The end marker brings back mouth 0 and silence, which lets idle life pick again.
    if (steps[mPhraseStep].mMouth < 0) {
        mPhrase = -1;
        mMouth = 0;
    } else {
        mMouth = steps[mPhraseStep].mMouth;
    }
    // The mouth changed or the phrase ended, so the face is repainted.
    MarkDirty();
}

void MrMoney::UpdateIdleLife() {
    if (mPhrase >= 0)
        return;
    // This runs only while silent. Each tick has a 1 in 3000 blink, and otherwise a 1 in 6000 idle
    // phrase chosen by Rand() % 25.
    if (Rand() % kBlinkChance == 0)
        Say(PHRASE_BLINK);
    else if (Rand() % kIdlePhraseChance == 0)
        Say(PHRASE_FIRST_IDLE + Rand() % kNumIdlePhrases);
}

void MrMoney::Draw(Graphics* g) {
    // Where this picture goes is recorded, so that the next RepaintAt clears it even after the
    // widget has moved.
    mDrawnSince = Bounding(mDrawnSince, Rect(mX, mY, mWidth, mHeight));
    // A mouth outside 0..5 or a missing image draws nothing.
    Image* face = mMouth >= 0 && mMouth < kNumFaces ? mFaces[mMouth] : nullptr;
    if (face == nullptr)
        return;
    // Below 0.005 radians the face is drawn straight.
    if (std::fabs(mAngle) >= kRotateThreshold)
        g->DrawImageRotated(face, 0, 0, mAngle);
    else
        g->DrawImage(face, 0, 0);
}

} // namespace Lumo
