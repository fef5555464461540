// SPDX-License-Identifier: MIT
// The host: the phrase table, lip-sync timing, the spring and swing, drawing and the idle call-out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/Rand.h"
#include "framework/LumoApp.h"
#include "game/MrMoney.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

// Holds the number of mouth/duration pairs in one phrase and the sum of their durations, in units.
struct PhraseSummary {
    int mPairs = 0;
    int mUnits = 0;
};

// Walks the phrase's steps until the first step whose mouth is negative, which ends the table.
// Phrase 0, for instance, gives 5 pairs and 3+7+9+10+8 = 37 units.
PhraseSummary Summarise(int phrase) {
    PhraseSummary summary;
    for (const MrMoney::MouthStep* step = MrMoney::GetPhrase(phrase); step->mMouth >= 0; ++step) {
        ++summary.mPairs;
        summary.mUnits += step->mDuration;
    }
    return summary;
}

// Same walk as Summarise, but keeps each mouth and duration so a whole phrase can be compared with
// one expected list.
std::vector<std::pair<int, int>> Pairs(int phrase) {
    std::vector<std::pair<int, int>> pairs;
    for (const MrMoney::MouthStep* step = MrMoney::GetPhrase(phrase); step->mMouth >= 0; ++step)
        pairs.emplace_back(step->mMouth, step->mDuration);
    return pairs;
}

using PairList = std::vector<std::pair<int, int>>;

// Five phrases are checked row by row; the longer ones further down are checked only by pair count
// and unit total.
TEST(MrMoneyPhrases, GivenRowsExactly) {
    EXPECT_EQ(Pairs(0), (PairList{{0, 3}, {1, 7}, {4, 9}, {1, 10}, {2, 8}}));
    EXPECT_EQ(Pairs(1), (PairList{{3, 4}, {4, 6}, {0, 5}, {3, 5}, {4, 5}, {0, 6}, {2, 9}}));
    EXPECT_EQ(Pairs(2), (PairList{{2, 2}, {1, 8}, {2, 2}, {4, 7}, {3, 6}, {0, 5}, {2, 13}}));
    EXPECT_EQ(Pairs(24), (PairList{{5, 5}}));
    EXPECT_EQ(Pairs(25), (PairList{{5, 5}, {0, 5}, {5, 5}}));

    struct Case {
        int mPhrase, mPairs, mUnits;
    };
    // Each case is phrase, pair count, unit total; phrase 9, for example, must have 22 pairs
    // summing to 138 units.
    const Case cases[] = {{9, 22, 138}, {12, 9, 88}, {13, 7, 43}, {14, 7, 54}, {17, 9, 37}, {22, 6, 25}, {23, 16, 135}};
    for (const Case& c : cases) {
        const PhraseSummary summary = Summarise(c.mPhrase);
        EXPECT_EQ(summary.mPairs, c.mPairs) << c.mPhrase;
        EXPECT_EQ(summary.mUnits, c.mUnits) << c.mPhrase;
    }
}

// Every phrase below kNumPhrases needs at least one step, mouths 0 to 5 and durations 1 to 119;
// phrases 24 and up are exempt from the spoken-length range.
TEST(MrMoneyPhrases, EveryPhraseIsWellFormed) {
    for (int phrase = 0; phrase < MrMoney::kNumPhrases; ++phrase) {
        const PhraseSummary summary = Summarise(phrase);
        EXPECT_GE(summary.mPairs, 1) << phrase;
        for (const auto& [mouth, duration] : Pairs(phrase)) {
            EXPECT_GE(mouth, 0) << phrase;
            EXPECT_LE(mouth, 5) << phrase;
            EXPECT_GE(duration, 1) << phrase;
            EXPECT_LE(duration, 119) << phrase;
        }
        // The voice lines are spoken words: between a fifth of a second and three seconds
        // (a unit is 2 ticks of 10 ms).
        if (phrase < 24) {
            EXPECT_GE(summary.mUnits, 10) << phrase;
            EXPECT_LE(summary.mUnits, 150) << phrase;
        }
    }
    // Indexes outside the table, below zero or at 50, give null rather than a phrase.
    EXPECT_EQ(MrMoney::GetPhrase(-1), nullptr);
    EXPECT_EQ(MrMoney::GetPhrase(50), nullptr);
}

TEST(MrMoneyPhrases, VoiceLinesLastAsLongAsTheirSamples) {
    struct Case {
        int mPhrase;
        const char* mSample;
        double mSeconds;
    };
    // The lengths the host's voice samples are made to.
    const Case cases[] = {
        {0, "action", 0.74},     {1, "strategy", 0.8},      {2, "puzzle", 0.86},    {3, "anewhighscore", 1.3},
        {4, "three", 0.55},      {5, "two", 0.5},           {6, "one", 0.5},        {7, "awesome", 0.9},
        {8, "mintory", 0.9},     {9, "loveit", 2.76},       {10, "bonus", 0.7},     {11, "excellent", 1.0},
        {12, "gameover", 1.76},  {13, "getready", 0.86},    {14, "go", 1.08},       {15, "goodjob", 0.9},
        {16, "incredible", 1.1}, {17, "levelup", 0.74},     {18, "megamoney", 1.1}, {19, "speedbonus", 1.0},
        {20, "superbonus", 1.0}, {21, "unbelievable", 1.2}, {22, "wakeup", 0.5},    {23, "welcome", 2.7},
    };
    // Units times 0.02 gives seconds: phrase 9 has 138 units, 2.76 s, matching its listed length;
    // each phrase may be off by up to 0.015 s.
    for (const Case& c : cases)
        EXPECT_NEAR(Summarise(c.mPhrase).mUnits * 0.02, c.mSeconds, 0.015) << c.mPhrase << " " << c.mSample;
}

// A host with no app and no face images, resized to the face size; each test starts from the same
// random seed.
class MrMoneyFixture : public ::testing::Test {
protected:
    MrMoney mHost{nullptr, {}};

    void SetUp() override {
        SeedRand(1);
        mHost.Resize(0, 0, 184, 136);
    }
};

TEST_F(MrMoneyFixture, StartsSilentWithASmallSwing) {
    EXPECT_EQ(mHost.mPhrase, -1);
    EXPECT_EQ(mHost.mMouth, 0);
    EXPECT_DOUBLE_EQ(mHost.mAngleVel, 0.004);
    EXPECT_TRUE(mHost.mIdleCalled);
    EXPECT_FALSE(mHost.mMouseVisible);
    EXPECT_TRUE(mHost.mHasTransparencies);
}

// Phrase 24 is the single pair {5, 5}: 5 units are 10 ticks, so nine updates keep mouth 5 and the
// tenth ends the phrase, back to mouth 0 and phrase -1.
TEST_F(MrMoneyFixture, BlinkShowsFaceFiveForTenTicks) {
    mHost.Say(24);
    for (int tick = 0; tick < 9; ++tick) {
        mHost.Update();
        ASSERT_EQ(mHost.mMouth, 5) << tick;
    }
    mHost.Update();
    EXPECT_EQ(mHost.mMouth, 0);
    EXPECT_EQ(mHost.mPhrase, -1);
}

TEST_F(MrMoneyFixture, LipSyncStepsThroughThePairs) {
    // Phrase 0: mouth 0 for 6 ticks, then mouth 1 for 14, then mouth 4.
    mHost.Say(0);
    std::vector<int> mouths;
    // mouths[i] is the mouth after i updates. The first pair is 3 units (6 ticks, indices 0 to 5)
    // and the second is 7 units (14 ticks, indices 6 to 19), so index 20 shows the third mouth.
    for (int tick = 0; tick < 21; ++tick) {
        mouths.push_back(mHost.mMouth);
        mHost.Update();
    }
    mouths.push_back(mHost.mMouth);
    EXPECT_EQ(mouths[0], 0);
    EXPECT_EQ(mouths[5], 0);
    EXPECT_EQ(mouths[6], 1);
    EXPECT_EQ(mouths[19], 1);
    EXPECT_EQ(mouths[20], 4);
    // A new phrase replaces the running one at once.
    mHost.Say(1);
    // The first pair's mouth shows straight away, without waiting for an update.
    EXPECT_EQ(mHost.mMouth, 3);
    EXPECT_EQ(mHost.mPhraseStep, 0);
    // An index with no phrase is ignored and phrase 1 keeps running.
    mHost.Say(99);
    EXPECT_EQ(mHost.mPhrase, 1);
}

// Move sets the position directly: after 50 updates it is unchanged, velocity is still zero and
// the size is untouched.
TEST_F(MrMoneyFixture, MoveJumpsWithoutSpring) {
    mHost.Move(100, 50);
    for (int tick = 0; tick < 50; ++tick)
        mHost.Update();
    EXPECT_EQ(mHost.mX, 100);
    EXPECT_EQ(mHost.mY, 50);
    EXPECT_DOUBLE_EQ(mHost.mPosX, 100.0);
    EXPECT_DOUBLE_EQ(mHost.mVelX, 0.0);
    EXPECT_EQ(mHost.mWidth, 184);
}

TEST_F(MrMoneyFixture, OneTickOfSpringAndSwing) {
    // Targets are set directly rather than through Move, so the spring pulls from the origin.
    mHost.mTargetX = 300;
    mHost.mTargetY = 100;
    mHost.Update();
    // angle 0 + 0.004 = 0.004, times 0.99 = 0.00396; pull x = 300 * 0.0025 = 0.75, vel x = 0.75 * 0.94
    // = 0.705, angle + 0.75 * 0.01 = 0.01146; vel y = 100 * 0.0025 * 0.94 = 0.235.
    EXPECT_NEAR(mHost.mAngle, 0.01146, 1e-12);
    // One tick of damping takes the swing speed from 0.004 to 0.0039984.
    EXPECT_NEAR(mHost.mAngleVel, 0.004 - 0.004 * 0.0004, 1e-12);
    EXPECT_NEAR(mHost.mPosX, 0.705, 1e-12);
    EXPECT_NEAR(mHost.mPosY, 0.235, 1e-12);
    // mX is still 0 because 0.705 truncates to 0.
    EXPECT_EQ(mHost.mX, 0);
}

// Over 1000 ticks the spring carries the host past 300 and back again, ending within 30 pixels of
// the target.
TEST_F(MrMoneyFixture, OvershootsAndSwingsBack) {
    mHost.mTargetX = 300;
    double maxX = 0.0;
    double maxAngle = 0.0;
    for (int tick = 0; tick < 1000; ++tick) {
        mHost.Update();
        maxX = std::max(maxX, mHost.mPosX);
        maxAngle = std::max(maxAngle, mHost.mAngle);
    }
    EXPECT_GT(maxX, 300.0);
    EXPECT_LT(mHost.mPosX, maxX);
    EXPECT_NEAR(mHost.mPosX, 300.0, 30.0);
    // The pull to the right tilts the face well beyond its idle swing.
    EXPECT_GT(maxAngle, 0.05);
    // The integer position is the truncated floating one.
    EXPECT_EQ(mHost.mX, static_cast<int>(mHost.mPosX));
}

/// Records which primitive drew which image.
class RecordingImage : public Image {
public:
    // One entry per draw call, in order.
    std::vector<std::pair<Image*, bool>> mDraws; ///< source, rotated
    RecordingImage() {
        mWidth = 640;
        mHeight = 480;
    }
    // Only these two primitives are overridden, so each draw that reaches the screen goes through
    // one of them and is recorded.
    void Blit(Image* src, int, int, const Rect&, const Color&, int) override { mDraws.emplace_back(src, false); }
    void BlitRotated(Image* src, int, int, const Rect&, const Color&, int, double, int, int) override {
        mDraws.emplace_back(src, true);
    }
};

// An image with only the face size set, so Draw can be called without loading any art.
class FaceImage : public Image {
public:
    FaceImage() {
        mWidth = 184;
        mHeight = 136;
    }
};

TEST(MrMoney, DrawsTheMouthsFaceRotatedOnlyWhenTilted) {
    FaceImage faces[MrMoney::kNumFaces];
    MrMoney host(nullptr, {&faces[0], &faces[1], &faces[2], &faces[3], &faces[4], &faces[5]});
    host.Resize(0, 0, 184, 136);
    struct Case {
        double mAngle;
        int mMouth;
        bool mRotated;
    };
    // A tilt of 0.0049 still draws flat while 0.005 draws rotated, and so does -0.2, so a tilt to
    // the left rotates as well.
    const Case cases[] = {{0.0, 0, false}, {0.0049, 3, false}, {0.005, 5, true}, {-0.2, 1, true}};
    for (const Case& c : cases) {
        RecordingImage screen;
        Graphics g(&screen);
        host.mAngle = c.mAngle;
        host.mMouth = c.mMouth;
        host.Draw(&g);
        // Each frame makes exactly one draw, taken from the face whose index is the current mouth.
        ASSERT_EQ(screen.mDraws.size(), 1u) << c.mAngle;
        EXPECT_EQ(screen.mDraws[0].first, &faces[c.mMouth]);
        EXPECT_EQ(screen.mDraws[0].second, c.mRotated) << c.mAngle;
    }
}

/// Counts the samples played.
class SampleRecorder : public LumoApp {
public:
    // Sample ids, in the order they were played.
    std::vector<int> mSamples;
    HeadlessPlatform* mClock;
    SampleRecorder() : LumoApp(std::make_unique<HeadlessPlatform>()) {
        // The cast holds because the constructor passed in a HeadlessPlatform.
        mClock = static_cast<HeadlessPlatform*>(GetPlatform());
    }
    using LumoApp::PlaySample;
    void PlaySample(int id) override { mSamples.push_back(id); }
};

TEST(MrMoney, CallsOutOnceAfterTwoMinutesWithoutAPress) {
    SeedRand(1);
    SampleRecorder app;
    WidgetManager manager(&app);
    MrMoney host(&app, {});
    host.Resize(0, 0, 184, 136);
    manager.AddWidget(&host);

    app.mClock->SetClock(1000);
    manager.MouseDown(600, 400, 1); // the last press, at 1000 ms
    manager.MouseUp(600, 400);
    host.Update();
    EXPECT_FALSE(host.mIdleCalled);

    app.mClock->SetClock(1000 + 120000);
    host.Update();
    // Exactly 120000 ms after the press is not enough; only more than that triggers the call-out.
    EXPECT_TRUE(app.mSamples.empty()); // 120000 ms is still less than 120001

    app.mClock->SetClock(1000 + 120001);
    host.Update();
    // A second update after the threshold must not play the sample again, so the list holds a
    // single 45.
    host.Update();
    EXPECT_EQ(app.mSamples, std::vector<int>{45});
    // Phrase 22 is the one the length table pairs with the "wakeup" sample.
    EXPECT_EQ(host.mPhrase, 22);

    // A new press re-arms it.
    manager.MouseDown(600, 400, 1);
    manager.MouseUp(600, 400);
    host.Update();
    EXPECT_FALSE(host.mIdleCalled);
    // Locals are destroyed in reverse order, so the host goes before the manager; removing it
    // first keeps the manager from still listing it.
    manager.RemoveWidget(&host);
}

} // namespace
} // namespace Lumo
