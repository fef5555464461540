// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace Lumo {

/// The process-wide linear congruential generator for visual randomness (main thread only).
/// Each draw: s = s * 214013 + 2531011 (mod 2^32), result (s >> 16) & 0x7FFF, 0..32767.
int Rand();
/// Sets the state s.
void SeedRand(uint32_t seed);
/// The state s, as SeedRand would set it again.
uint32_t GetRandState();

} // namespace Lumo
