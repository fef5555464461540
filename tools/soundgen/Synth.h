// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "Wave.h"

namespace SoundGen {

enum class Shape { Sine, Square, Saw, Triangle };

/// Building blocks for synthesized sounds at one rate: oscillators with envelopes, noise, filters,
/// echo and mixing.
class Synth {
public:
    explicit Synth(int rate) : mRate(rate) {}

    int Rate() const { return mRate; }
    Wave Silence(double seconds) const;
    /// A tone sliding from startHz to endHz (exponentially) with a short attack and an exponential decay
    /// of time constant decaySeconds (0 for none).
    Wave Tone(double startHz, double endHz, double seconds, Shape shape, double attackSeconds, double decaySeconds,
              float gain) const;
    /// A struck metal sound: inharmonic partials of baseHz that die away, brighter ones faster.
    Wave Clink(double baseHz, double seconds, float gain) const;
    /// A bell: harmonic-ish partials with a long tail.
    Wave Bell(double baseHz, double seconds, float gain) const;
    /// White noise with an exponential decay.
    Wave NoiseBurst(double seconds, double decaySeconds, float gain, Random& random) const;

    /// Adds add into into starting at atSeconds (into grows as needed).
    static void MixInto(Wave& into, const Wave& add, double atSeconds, float gain);
    static void LowPass(Wave& wave, double cutoffHz);
    static void HighPass(Wave& wave, double cutoffHz);
    static void Echo(Wave& wave, double delaySeconds, float feedback, int taps);
    static void FadeOut(Wave& wave, double seconds);
    /// Scales so the loudest sample is peak.
    static void Normalize(Wave& wave, float peak);
    /// Scales so the loudest 50 ms of the sound have the root-mean-square level loudness, but never so far that
    /// a sample passes peak: sounds of one kind then play equally loud, whatever their shape.
    static void Master(Wave& wave, float loudness, float peak);
    /// The root-mean-square level of the loudest 50 ms.
    static float Loudness(const Wave& wave);
    /// Gentle saturation, for warmth.
    static void Saturate(Wave& wave, float drive);

private:
    int mRate;
};

} // namespace SoundGen
