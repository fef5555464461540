// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace Lumo {

/// MT19937 with the older seeding recurrence (state[i] = 69069 * state[i-1]; seed 0 means 4357).
/// Draws are the tempered word with the top bit cleared (31 bits). The draw position is shared by
/// every instance of the process, as in the original design: only one generator is in use at a time.
class MersenneTwister {
public:
    static constexpr int kStateWords = 624;
    static constexpr int kStateBytes = kStateWords * 4; // 2496

    explicit MersenneTwister(uint32_t seed = 0);

    void SetSeed(uint32_t seed);
    /// Next 31-bit value, 0..0x7FFFFFFF.
    uint32_t Next();
    /// Next value modulo n (n > 0).
    uint32_t Next(uint32_t n) { return Next() % n; }

    /// The 624 state words as little-endian bytes (2496 bytes).
    void SaveState(std::span<uint8_t, kStateBytes> out) const;
    /// Restores the 624 state words; the draw position is left as it is.
    void LoadState(std::span<const uint8_t, kStateBytes> in);

private:
    std::array<uint32_t, kStateWords> mState{};
};

} // namespace Lumo
