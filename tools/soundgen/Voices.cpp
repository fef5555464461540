// SPDX-License-Identifier: MIT
#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Synth.h"

namespace SoundGen {

namespace {

// Speaking rate for the first synthesizer pass, in espeak-ng's -s units (words per minute); the
// second pass is scaled from it.
constexpr int BASE_SPEED = 160;

// Lengths follow the host's lip-sync phrases (units of 20 ms): "getready" 43, "go" 54, "levelup" 37,
// "wakeup" 25, "welcome" 135, "loveit" 138, "gameover" 88, "action" 37, "strategy" 40, "puzzle" 43.
const VoiceLine LINES[] = {
    {"getready", "Get ready!", 0.86, 38},
    {"go", "Go go go!", 1.08, 45},
    {"gameover", "Game over. Oh dear.", 1.76, 30},
    {"levelup", "Level up!", 0.74, 42},
    {"goodjob", "Good job!", 0.9, 40},
    {"excellent", "Excellent!", 1.0, 40},
    {"incredible", "Incredible!", 1.1, 45},
    {"awesome", "Awesome!", 0.9, 42},
    {"unbelievable", "Unbelievable!", 1.2, 46},
    {"mintory", "Mintory!", 0.9, 38},
    {"three", "Three!", 0.55, 36},
    {"two", "Two!", 0.5, 38},
    {"one", "One!", 0.5, 40},
    {"bad", "Oh, too bad.", 0.8, 28},
    {"welcome", "Welcome to Mintory Deluxe! Let's make some money.", 2.7, 36},
    {"speedbonus", "Speed bonus!", 1.0, 42},
    {"bonus", "Bonus!", 0.7, 40},
    {"superbonus", "Super bonus!", 1.0, 44},
    {"megamoney", "Mega money!", 1.1, 46},
    {"action", "Action!", 0.74, 40},
    {"strategy", "Strategy!", 0.8, 38},
    {"puzzle", "Puzzle!", 0.86, 38},
    {"wakeup", "Wake up!", 0.5, 42},
    {"anewhighscore", "A new high score!", 1.3, 44},
    {"loveit", "Oh, I love it! Money, money, money!", 2.76, 40},
};

std::optional<Wave> ReadSpeech(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return std::nullopt;
    Wave wave;
    // The rate is taken from byte 24, where a WAVE file whose fmt chunk comes first keeps it; the
    // samples are then read as 16-bit mono.
    std::memcpy(&wave.mRate, bytes.data() + 24, 4);
    // Chunks start after the 12-byte RIFF header, each with an 8-byte id and size.
    size_t position = 12;
    while (position + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + position + 4, 4);
        const bool isData = std::memcmp(bytes.data() + position, "data", 4) == 0;
        position += 8;
        if (isData) {
            // A size beyond the file is cut to the bytes present, and an odd last byte is dropped.
            const size_t count = std::min<size_t>(size, bytes.size() - position) / 2;
            for (size_t i = 0; i < count; ++i) {
                int16_t sample = 0;
                std::memcpy(&sample, bytes.data() + position + 2 * i, 2);
                wave.mSamples.push_back(sample / 32768.0f);
            }
            return wave;
        }
        // Chunks are padded to even length: a 25-byte chunk skips 26.
        position += size + (size & 1);
    }
    return std::nullopt;
}

std::optional<Wave> Synthesize(const VoiceLine& line, int speed, const std::string& scratchPath) {
    char command[512];
    std::snprintf(command, sizeof(command), "espeak-ng -v en-us+m3 -p %d -s %d -w '%s' \"%s\"", line.mPitch, speed,
                  scratchPath.c_str(), line.mText);
    // A nonzero status gives no wave; the scratch file is removed only after a run that succeeded.
    if (std::system(command) != 0)
        return std::nullopt;
    std::optional<Wave> wave = ReadSpeech(scratchPath);
    std::remove(scratchPath.c_str());
    return wave;
}

/// Cuts the quiet before the first and after the last audible sample.
void Trim(Wave& wave) {
    auto loud = [](float sample) { return std::fabs(sample) > 0.01f; };
    auto first = std::find_if(wave.mSamples.begin(), wave.mSamples.end(), loud);
    // The reverse iterator's base is one past the last loud sample, so both loud ends are kept;
    // when nothing is loud, first is at end and last at begin, and the wave is emptied.
    auto last = std::find_if(wave.mSamples.rbegin(), wave.mSamples.rend(), loud).base();
    if (first >= last) {
        wave.mSamples.clear();
        return;
    }
    wave.mSamples = std::vector<float>(first, last);
}

/// Plays the wave faster or slower by ratio (pitch moves with it), linear interpolation.
Wave Resample(const Wave& wave, double ratio) {
    Wave out;
    out.mRate = wave.mRate;
    // Output length is input over ratio: 22050 samples at 1.1 give 20045. The rate is kept, so
    // pitch moves by ratio; an empty input gives an empty output.
    const size_t count = static_cast<size_t>(static_cast<double>(wave.mSamples.size()) / ratio);
    out.mSamples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * ratio;
        const size_t index = static_cast<size_t>(at);
        // Indices are clamped so the final output sample repeats the last input rather than
        // reading past it.
        const float a = wave.mSamples[std::min(index, wave.mSamples.size() - 1)];
        const float b = wave.mSamples[std::min(index + 1, wave.mSamples.size() - 1)];
        out.mSamples[i] = a + (b - a) * static_cast<float>(at - static_cast<double>(index));
    }
    return out;
}

} // namespace

const VoiceLine* Voices::Find(const std::string& name) {
    for (const VoiceLine& line : LINES) {
        if (name == line.mName)
            return &line;
    }
    return nullptr;
}

std::optional<Wave> Voices::Speak(const VoiceLine& line, const std::string& scratchPath) {
    // The host's voice is lowered by playing it back slower, so it is spoken that much faster first.
    constexpr double LOWER = 0.94;
    std::optional<Wave> first = Synthesize(line, BASE_SPEED, scratchPath);
    if (!first)
        return std::nullopt;
    Trim(*first);
    if (first->mSamples.empty())
        return std::nullopt;
    const double wanted = line.mSeconds * LOWER;
    // Worked case: a 0.86 s line wants 0.8084 s; if the first pass trims to 1.0 s, speed is
    // round(160 × 1.0 / 0.8084) = 198, kept within 80..450.
    const int speed = std::clamp(static_cast<int>(std::lround(BASE_SPEED * first->Seconds() / wanted)), 80, 450);
    std::optional<Wave> speech = Synthesize(line, speed, scratchPath);
    if (!speech)
        return std::nullopt;
    Trim(*speech);
    if (speech->mSamples.empty())
        return std::nullopt;
    // The last few percent are made up by a small change of playback speed, then a little room and warmth.
    const double fit = std::clamp(speech->Seconds() / line.mSeconds, 0.8, 1.25);
    Wave voice = Resample(*speech, fit);
    Synth::Saturate(voice, 1.4f);
    // A low-passed copy 11 ms behind, at a quarter level, thickens the voice and lengthens it by
    // that offset.
    Wave doubled = voice;
    Synth::LowPass(doubled, 2500.0);
    Synth::MixInto(voice, doubled, 0.011, 0.25f);
    Synth::Echo(voice, 0.045, 0.18f, 2);
    Synth::FadeOut(voice, 0.01);
    // Normalizing last puts the peak at 0.85 after the echo and doubling have added level.
    Synth::Normalize(voice, 0.85f);
    return voice;
}

} // namespace SoundGen
