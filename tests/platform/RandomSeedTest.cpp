// SPDX-License-Identifier: MIT
// The seed of the game's shared generator: varied on the desktop, repeatable headless.
#include <gtest/gtest.h>

#include <set>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace Lumo {
namespace {

TEST(RandomSeed, TheDesktopGivesADifferentSeedEachTime) {
    SdlPlatform platform;
    std::set<uint32_t> seeds;
    for (int i = 0; i < 8; ++i)
        seeds.insert(platform.RandomSeed());
    // Eight draws of 32 random bits: a repeat is a one-in-a-hundred-million event.
    EXPECT_EQ(seeds.size(), 8u);
}

TEST(RandomSeed, TheHeadlessTwinGivesItsClock) {
    HeadlessPlatform platform;
    platform.SetClock(1234);
    EXPECT_EQ(platform.RandomSeed(), 1234u);
    EXPECT_EQ(platform.RandomSeed(), 1234u);
}

} // namespace
} // namespace Lumo
