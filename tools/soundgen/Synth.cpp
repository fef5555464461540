// SPDX-License-Identifier: MIT
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Phase is in cycles and only its fraction is used, so it may grow for a whole tone; square and
// saw peak at ±0.7, sine and triangle at ±1.
double Oscillator(Shape shape, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (shape) {
        case Shape::Sine:
            return std::sin(TWO_PI * cycle);
        case Shape::Square:
            return cycle < 0.5 ? 0.7 : -0.7;
        case Shape::Saw:
            return (2.0 * cycle - 1.0) * 0.7;
        case Shape::Triangle:
            return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
    }
    return 0.0;
}

} // namespace

// The length is truncated to whole samples and a negative one gives an empty wave; 0.1 s at 22050
// Hz is 2205 zeros.
Wave Synth::Silence(double seconds) const {
    Wave wave;
    wave.mRate = mRate;
    wave.mSamples.assign(static_cast<size_t>(std::max(0.0, seconds) * mRate), 0.0f);
    return wave;
}

Wave Synth::Tone(double startHz, double endHz, double seconds, Shape shape, double attackSeconds, double decaySeconds,
                 float gain) const {
    Wave wave = Silence(seconds);
    const size_t count = wave.mSamples.size();
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / mRate;
        // Position runs 0 to 1 so the last sample reaches endHz; a one-sample tone stays at
        // startHz.
        const double position = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        // The slide is geometric: from 200 to 800 Hz the midpoint is 400 Hz, not 500.
        const double hz = startHz * std::pow(endHz / startHz, position);
        phase += hz / mRate;
        double envelope = attackSeconds > 0.0 ? std::min(1.0, t / attackSeconds) : 1.0;
        if (decaySeconds > 0.0)
            envelope *= std::exp(-t / decaySeconds);
        // Every sound ends without a click.
        envelope *= std::min(1.0, static_cast<double>(count - i) / (0.004 * mRate));
        // The 4 ms tail ramp spans 88.2 samples at 22050 Hz, so the final sample is scaled by
        // about 1/88.
        wave.mSamples[i] = static_cast<float>(Oscillator(shape, phase) * envelope * gain);
    }
    return wave;
}

Wave Synth::Clink(double baseHz, double seconds, float gain) const {
    static const double ratios[] = {1.0, 2.76, 5.40, 8.93, 13.3};
    static const double levels[] = {1.0, 0.6, 0.35, 0.2, 0.1};
    Wave wave = Silence(seconds);
    for (int p = 0; p < 5; ++p) {
        const double hz = baseHz * ratios[p];
        // Partials above 0.45 of the rate are skipped: at 22050 Hz a 2000 Hz clink keeps only the
        // 1.0 and 2.76 ones.
        if (hz > mRate * 0.45)
            continue;
        // Higher partials decay faster, from seconds/1.5 for the first to seconds/6.3 for the
        // fifth.
        Wave partial = Tone(hz, hz, seconds, Shape::Sine, 0.0005, seconds / (1.5 + p * 1.2), 1.0f);
        MixInto(wave, partial, 0.0, static_cast<float>(levels[p]) * gain * 0.5f);
    }
    return wave;
}

Wave Synth::Bell(double baseHz, double seconds, float gain) const {
    static const double ratios[] = {1.0, 2.0, 3.0, 4.2, 5.4};
    static const double levels[] = {1.0, 0.5, 0.3, 0.15, 0.08};
    Wave wave = Silence(seconds);
    for (int p = 0; p < 5; ++p) {
        const double hz = baseHz * ratios[p];
        if (hz > mRate * 0.45)
            continue;
        // Unlike Clink, a 2 ms attack and decay constants from seconds/2 to seconds/6.
        Wave partial = Tone(hz, hz, seconds, Shape::Sine, 0.002, seconds / (2.0 + p), 1.0f);
        MixInto(wave, partial, 0.0, static_cast<float>(levels[p]) * gain * 0.5f);
    }
    return wave;
}

// One value is drawn per sample from the caller's generator, so the same seed and call order give
// the same noise.
Wave Synth::NoiseBurst(double seconds, double decaySeconds, float gain, Random& random) const {
    Wave wave = Silence(seconds);
    const size_t count = wave.mSamples.size();
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / mRate;
        const double tail = std::min(1.0, static_cast<double>(count - i) / (0.004 * mRate));
        wave.mSamples[i] = static_cast<float>(random.Noise() * std::exp(-t / decaySeconds) * tail * gain);
    }
    return wave;
}

void Synth::MixInto(Wave& into, const Wave& add, double atSeconds, float gain) {
    // Negative times start at 0 and the offset is truncated: 0.011 s at 22050 Hz starts at sample
    // 242. Samples are added one for one, so add should share into's rate.
    const size_t start = static_cast<size_t>(std::max(0.0, atSeconds) * into.mRate);
    if (into.mSamples.size() < start + add.mSamples.size())
        into.mSamples.resize(start + add.mSamples.size(), 0.0f);
    for (size_t i = 0; i < add.mSamples.size(); ++i)
        into.mSamples[start + i] += add.mSamples[i] * gain;
}

void Synth::LowPass(Wave& wave, double cutoffHz) {
    // Each output moves a fraction a toward the input, from a state of 0: at 2500 Hz and 22050 Hz,
    // a ≈ 0.51.
    const double a = 1.0 - std::exp(-TWO_PI * cutoffHz / wave.mRate);
    double state = 0.0;
    for (float& sample : wave.mSamples) {
        state += a * (sample - state);
        sample = static_cast<float>(state);
    }
}

void Synth::HighPass(Wave& wave, double cutoffHz) {
    const double a = 1.0 - std::exp(-TWO_PI * cutoffHz / wave.mRate);
    double low = 0.0;
    for (float& sample : wave.mSamples) {
        low += a * (sample - low);
        sample = static_cast<float>(sample - low);
    }
}

void Synth::Echo(Wave& wave, double delaySeconds, float feedback, int taps) {
    const size_t delay = static_cast<size_t>(delaySeconds * wave.mRate);
    if (delay == 0)
        return;
    const size_t original = wave.mSamples.size();
    // The wave grows by taps delays; feeding back in place echoes each echo again, until the grown
    // end cuts the tail.
    wave.mSamples.resize(original + delay * static_cast<size_t>(taps), 0.0f);
    for (size_t i = delay; i < wave.mSamples.size(); ++i)
        wave.mSamples[i] += wave.mSamples[i - delay] * feedback;
}

void Synth::FadeOut(Wave& wave, double seconds) {
    // A fade longer than the wave covers all of it; the last sample ends at 1/count, not 0.
    const size_t count = std::min(wave.mSamples.size(), static_cast<size_t>(seconds * wave.mRate));
    const size_t start = wave.mSamples.size() - count;
    for (size_t i = 0; i < count; ++i)
        wave.mSamples[start + i] *= static_cast<float>(count - i) / static_cast<float>(count);
}

void Synth::Normalize(Wave& wave, float peak) {
    float loudest = 0.0f;
    for (float sample : wave.mSamples)
        loudest = std::max(loudest, std::fabs(sample));
    if (loudest <= 0.0f)
        return;
    for (float& sample : wave.mSamples)
        sample *= peak / loudest;
}

float Synth::Loudness(const Wave& wave) {
    // Whole windows only (a sound shorter than one is one window), so a sharp attack is not mistaken for a
    // loud sound.
    const size_t count = wave.mSamples.size();
    // 50 ms is 1102 samples at 22050 Hz; a 500-sample sound gets a 500-sample window, and an empty
    // one gives 0.
    const size_t window = std::clamp<size_t>(static_cast<size_t>(wave.mRate / 20), 1, std::max<size_t>(count, 1));
    double sum = 0.0;
    double loudest = 0.0;
    for (size_t i = 0; i < count; ++i) {
        sum += double(wave.mSamples[i]) * wave.mSamples[i];
        if (i >= window)
            sum -= double(wave.mSamples[i - window]) * wave.mSamples[i - window];
        if (i + 1 >= window)
            loudest = std::max(loudest, sum / double(window));
    }
    return static_cast<float>(std::sqrt(std::max(loudest, 0.0)));
}

void Synth::Master(Wave& wave, float loudness, float peak) {
    const float level = Loudness(wave);
    float loudestSample = 0.0f;
    for (float sample : wave.mSamples)
        loudestSample = std::max(loudestSample, std::fabs(sample));
    if (level <= 0.0f || loudestSample <= 0.0f)
        return;
    // The smaller gain wins: loudness 0.11 over level 0.05 is 2.2, peak 0.5 over a loudest sample
    // of 0.4 is 1.25, so 1.25 applies.
    const float gain = std::min(loudness / level, peak / loudestSample);
    for (float& sample : wave.mSamples)
        sample *= gain;
}

void Synth::Saturate(Wave& wave, float drive) {
    // Dividing by tanh(drive) keeps ±1 at ±1: with drive 1.4, 0.5 becomes tanh(0.7)/tanh(1.4) ≈
    // 0.68.
    const float norm = std::tanh(drive);
    for (float& sample : wave.mSamples)
        sample = std::tanh(sample * drive) / norm;
}

} // namespace SoundGen
