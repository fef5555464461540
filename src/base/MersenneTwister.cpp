// SPDX-License-Identifier: MIT
#include "base/MersenneTwister.h"

namespace Lumo {

namespace {
// The standard MT19937 sizes, twist matrix and masks for splitting a word's top bit from the rest.
constexpr int N = MersenneTwister::kStateWords;
constexpr int M = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
// Shared draw position (see the class comment).
int gPosition = N;
} // namespace

MersenneTwister::MersenneTwister(uint32_t seed) { SetSeed(seed); }

// The product wraps modulo 2^32; setting the shared position to N makes the next draw regenerate
// the whole state.
void MersenneTwister::SetSeed(uint32_t seed) {
    if (seed == 0)
        seed = 4357;
    mState[0] = seed;
    for (int i = 1; i < N; ++i)
        mState[i] = 69069u * mState[i - 1];
    gPosition = N;
}

uint32_t MersenneTwister::Next() {
    // All 624 words are regenerated once every 624 draws; the three steps handle the wrap-around,
    // where k + M passes the end and is read as k + M - N.
    if (gPosition >= N) {
        int k = 0;
        for (; k < N - M; ++k) {
            uint32_t y = (mState[k] & kUpperMask) | (mState[k + 1] & kLowerMask);
            mState[k] = mState[k + M] ^ (y >> 1) ^ ((y & 1) ? kMatrixA : 0);
        }
        for (; k < N - 1; ++k) {
            uint32_t y = (mState[k] & kUpperMask) | (mState[k + 1] & kLowerMask);
            mState[k] = mState[k + (M - N)] ^ (y >> 1) ^ ((y & 1) ? kMatrixA : 0);
        }
        uint32_t y = (mState[N - 1] & kUpperMask) | (mState[0] & kLowerMask);
        mState[N - 1] = mState[M - 1] ^ (y >> 1) ^ ((y & 1) ? kMatrixA : 0);
        gPosition = 0;
    }
    // Tempering spreads the raw state bits across the output word.
    uint32_t y = mState[gPosition++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y & 0x7FFFFFFFu;
}

// Each word is stored low byte first, e.g. 0x11223344 as 44 33 22 11.
void MersenneTwister::SaveState(std::span<uint8_t, kStateBytes> out) const {
    for (int i = 0; i < N; ++i)
        for (int b = 0; b < 4; ++b)
            out[i * 4 + b] = uint8_t(mState[i] >> (8 * b));
}

// gPosition is not touched, so the next draw continues from wherever the shared position stands.
void MersenneTwister::LoadState(std::span<const uint8_t, kStateBytes> in) {
    for (int i = 0; i < N; ++i)
        mState[i] = uint32_t(in[i * 4]) | (uint32_t(in[i * 4 + 1]) << 8) | (uint32_t(in[i * 4 + 2]) << 16) |
                    (uint32_t(in[i * 4 + 3]) << 24);
}

} // namespace Lumo
