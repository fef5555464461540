// SPDX-License-Identifier: MIT
#include "base/Rand.h"

namespace Lumo {

namespace {
// The state starts at 1, so draws made before any SeedRand call repeat one fixed sequence.
uint32_t gRandState = 1;
}

int Rand() {
    gRandState = gRandState * 214013u + 2531011u;
    return int((gRandState >> 16) & 0x7FFF);
}

void SeedRand(uint32_t seed) { gRandState = seed; }

uint32_t GetRandState() { return gRandState; }

} // namespace Lumo
