// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Limiter.h"

using namespace Lumo;

TEST(Limiter, GainCurveWorkedByHand) {
    // Up to the knee (0.5) nothing changes.
    EXPECT_EQ(Limiter::GainForLevel(0.25f), 1.0f);
    EXPECT_EQ(Limiter::GainForLevel(0.5f), 1.0f);
    // Level 1.0: range 0.881 - 0.5 = 0.381; tanh(0.5 / 0.381 = 1.31234) = 12.801 / 14.801 = 0.86487;
    // out = 0.5 + 0.381 * 0.86487 = 0.82952, so the gain is 0.82952.
    EXPECT_NEAR(Limiter::GainForLevel(1.0f), 0.82952f, 1e-4f);
    // Level 4.0: tanh(3.5 / 0.381) is 1 to six places: out = 0.881, gain = 0.22025.
    EXPECT_NEAR(Limiter::GainForLevel(4.0f), 0.22025f, 1e-4f);
}

TEST(Limiter, QuietSignalsPassBitExactAndLoudOnesStayUnderTheCeiling) {
    Limiter limiter;
    std::vector<float> quiet = {0.1f, -0.2f, 0.5f, -0.5f, 0.0f, 0.3f};
    std::vector<float> out = quiet;
    limiter.Process(out.data(), 3);
    EXPECT_EQ(out, quiet);

    // A burst at four times full scale, then silence.
    std::vector<float> burst(2 * 4410);
    for (size_t i = 0; i < burst.size(); ++i)
        burst[i] = i < 2 * 441 ? 4.0f * std::sin(float(i) * 0.2f) : 0.0f;
    limiter.Process(burst.data(), 4410);
    float loudest = 0.0f;
    for (float sample : burst)
        loudest = std::max(loudest, std::fabs(sample));
    EXPECT_LE(loudest, Limiter::CEILING);
    EXPECT_GT(loudest, 0.85f); // turned down, not squashed
    EXPECT_LT(limiter.GetLastGain(), 1.0f);

    // After the burst the gain comes back: 120 ms later the follower is at 4/e < 1.5, after half a second
    // under the knee again.
    std::vector<float> silence(2 * 22050, 0.0f);
    limiter.Process(silence.data(), 22050);
    EXPECT_EQ(limiter.GetLastGain(), 1.0f);
}
