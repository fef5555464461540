// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// A soft-knee peak limiter for the summed stereo bus, without latency. A peak follower rises at once with the
/// louder channel and falls back slowly; while it is above the knee, the bus is turned down so that the
/// follower's level maps onto a smooth curve that approaches the ceiling but never reaches it. Below the knee
/// the signal passes untouched, so a quiet mix is bit-exact; a pile-up of sounds gets quieter together instead
/// of clipping.
class Limiter {
public:
    /// Where limiting starts: -6 dBFS, as an amplitude of full scale (1.0 = 32768).
    static constexpr float KNEE = 0.5f;
    /// What the output never exceeds: -1.1 dBFS, a little under -1 dBFS so rounding to 16 bits cannot cross it.
    static constexpr float CEILING = 0.881f;
    /// The follower's fall-back time constant, in frames (120 ms at 44100 Hz).
    static constexpr float RELEASE_FRAMES = 5292.0f;

    Limiter();

    /// Limits frames interleaved stereo frames in place.
    void Process(float* samples, int frames);

    /// The gain the level maps to: 1 up to the knee, then (knee + soft part) / level.
    static float GainForLevel(float level);

    /// The gain the last processed frame was given (1 = untouched).
    float GetLastGain() const { return mLastGain; }

private:
    float mFollower = 0.0f;
    float mReleaseFactor = 1.0f;
    float mLastGain = 1.0f;
};

} // namespace Lumo
