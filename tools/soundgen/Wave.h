// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

namespace SoundGen {

/// A mono sound being made: float samples, nominally -1..1, at rate frames per second.
struct Wave {
    int mRate = 22050;
    std::vector<float> mSamples;

    double Seconds() const { return static_cast<double>(mSamples.size()) / mRate; }
};

/// Small deterministic generator (same numbers on every machine and build), for noise and variation.
class Random {
public:
    explicit Random(uint32_t seed) : mState(seed * 2654435761u + 1u) {}
    /// 0 .. 2^32-1
    uint32_t Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    /// -1 .. 1
    float Noise() { return static_cast<float>(Next() >> 8) / 8388608.0f - 1.0f; }
    /// 0 .. count-1
    int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }

private:
    uint32_t mState;
};

} // namespace SoundGen
