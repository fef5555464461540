// SPDX-License-Identifier: MIT
#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace Lumo {

Limiter::Limiter() : mReleaseFactor(std::exp(-1.0f / RELEASE_FRAMES)) {}

float Limiter::GainForLevel(float level) {
    if (level <= KNEE)
        return 1.0f;
    // Slope 1 at the knee, flattening towards the ceiling: tanh keeps the curve smooth and below it.
    constexpr float range = CEILING - KNEE;
    return (KNEE + range * std::tanh((level - KNEE) / range)) / level;
}

void Limiter::Process(float* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = samples + 2 * i;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        // The follower is never below this frame's peak, so peak * gain stays under the ceiling.
        mFollower = std::max(peak, mFollower * mReleaseFactor);
        const float gain = GainForLevel(mFollower);
        frame[0] *= gain;
        frame[1] *= gain;
        mLastGain = gain;
    }
}

} // namespace Lumo
