// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "base/MersenneTwister.h"
#include "base/Rand.h"

using namespace Lumo;

TEST(Rand, FollowsTheLinearCongruence) {
    // Seed 0 makes the first state 0 * 214013 + 2531011 = 2531011. The draw takes bits 16..30 of
    // that state, and 2531011 >> 16 is 38.
    SeedRand(0);
    // s1 = 2531011 -> (s1 >> 16) & 0x7FFF = 38; s2 = 2531011 * 214013 + 2531011 mod 2^32.
    EXPECT_EQ(Rand(), 38);
    // Unsigned 32-bit arithmetic wraps modulo 2^32, as the expected second state requires.
    uint32_t s2 = 2531011u * 214013u + 2531011u;
    EXPECT_EQ(Rand(), int((s2 >> 16) & 0x7FFF));
}

TEST(MersenneTwister, SeedZeroMeans4357) {
    // Seed 0 stands for 4357; draws drop the top bit.
    MersenneTwister zeroSeed(0);
    uint32_t first = zeroSeed.Next();
    MersenneTwister explicitSeed(4357);
    EXPECT_EQ(explicitSeed.Next(), first);
    EXPECT_LE(first, 0x7FFFFFFFu);
}

TEST(MersenneTwister, StateRoundTripsThrough2496Bytes) {
    // After 700 draws the state is far from its seeded form, and b starts from a different seed.
    // Identical saved bytes therefore show that LoadState replaced b's whole state.
    MersenneTwister a(12345);
    for (int i = 0; i < 700; ++i)
        a.Next();
    std::array<uint8_t, MersenneTwister::kStateBytes> bytes{};
    a.SaveState(bytes);
    MersenneTwister b(999);
    b.LoadState(bytes);
    std::array<uint8_t, MersenneTwister::kStateBytes> again{};
    b.SaveState(again);
    EXPECT_EQ(bytes, again);
}
