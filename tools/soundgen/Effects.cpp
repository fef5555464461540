// SPDX-License-Identifier: MIT
#include "Effects.h"

#include <cmath>

#include "Synth.h"

namespace SoundGen {

namespace {

// Sample rate in Hz for every effect built in this file; LevelChime alone takes its rate from the
// caller.
constexpr int RATE = 22050;

// Converts a MIDI note number to Hz with note 69 at 440 Hz and 12 notes per octave; note 72 gives
// 440 * 2^(3/12), about 523.25 Hz.
double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

/// count coin clinks spread over spreadSeconds, each a little different; more coins sound richer.
Wave Coins(int count, double spreadSeconds, uint32_t seed) {
    Synth synth(RATE);
    Random random(seed);
    Wave wave = synth.Silence(0.05);
    for (int i = 0; i < count; ++i) {
        // Clinks are spaced evenly from 0 to spreadSeconds, and std::max keeps a single coin from
        // dividing by zero. For count 4 and spread 0.11 the starts are 0, 0.0367, 0.0733 and 0.11
        // s before jitter. Each unit of the random value then shifts a clink by 0.2 ms.
        const double at = spreadSeconds * i / std::max(1, count - 1) + (random.Below(100) - 50) * 0.0002;
        const double hz = 1900.0 + random.Below(900);
        // Each later coin is 0.02 quieter than the one before it, so the first plays at 0.8 and
        // the tenth at 0.62.
        Synth::MixInto(wave, synth.Clink(hz, 0.35, 0.8f - 0.02f * static_cast<float>(i)), at, 1.0f);
    }
    Wave tick = synth.NoiseBurst(0.03, 0.006, 0.4f, random);
    Synth::HighPass(tick, 3000.0);
    Synth::MixInto(wave, tick, 0.0, 1.0f);
    return wave;
}

Wave ClearCoins(int richness) {
    Synth synth(RATE);
    // More richness gives more coins over a longer spread, each level with its own seed. Richness
    // 0 gives 2 coins over 0.06 s with seed 11, and richness 2 gives 6 coins over 0.16 s with seed
    // 13.
    Wave wave = Coins(2 + 2 * richness, 0.06 + 0.05 * richness, 11u + static_cast<uint32_t>(richness));
    // From richness 1, richness + 1 bells rise by four semitones from note 84, starting at 0.05 s
    // and 0.05 s apart; richness 2 gives notes 84, 88 and 92.
    if (richness >= 1) {
        // A sparkle of rising bell tones on top.
        for (int i = 0; i <= richness; ++i)
            Synth::MixInto(wave, synth.Bell(NoteHz(84 + 4 * i), 0.4, 0.35f), 0.05 + 0.05 * i, 1.0f);
    }
    if (richness >= 2)
        Synth::Echo(wave, 0.09, 0.3f, 3);
    Synth::Normalize(wave, 0.8f);
    return wave;
}

// step must be 0..8 to stay inside scale. Make passes "tone1".."tone9" as 0..8, so tone9 plays
// note 72 + 14 = 86.
Wave ScaleTone(int step) {
    // A rising major scale from C6, one step a tone, so long combos climb.
    static const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14};
    Synth synth(RATE);
    Wave wave = synth.Bell(NoteHz(72 + scale[step]), 0.45, 0.9f);
    Synth::Normalize(wave, 0.7f);
    return wave;
}

Wave PieceHit() {
    Synth synth(RATE);
    Random random(3);
    Wave wave = synth.Tone(180.0, 60.0, 0.14, Shape::Sine, 0.001, 0.05, 1.0f);
    Wave knock = synth.NoiseBurst(0.05, 0.01, 0.5f, random);
    Synth::LowPass(knock, 1500.0);
    Synth::MixInto(wave, knock, 0.0, 1.0f);
    Synth::Normalize(wave, 0.75f);
    return wave;
}

Wave MoveUp() {
    Synth synth(RATE);
    Wave wave = synth.Tone(220.0, 440.0, 0.22, Shape::Square, 0.01, 0.12, 0.6f);
    Synth::LowPass(wave, 2500.0);
    Synth::Normalize(wave, 0.5f);
    return wave;
}

Wave BonusDrop() {
    Synth synth(RATE);
    Wave wave = synth.Tone(1600.0, 400.0, 0.35, Shape::Triangle, 0.005, 0.0, 0.6f);
    Synth::MixInto(wave, synth.Clink(2200.0, 0.3, 0.7f), 0.33, 1.0f);
    Synth::Normalize(wave, 0.7f);
    return wave;
}

Wave BagHit() {
    Synth synth(RATE);
    Random random(5);
    Wave wave = synth.Tone(120.0, 45.0, 0.25, Shape::Sine, 0.001, 0.09, 1.0f);
    Wave thud = synth.NoiseBurst(0.12, 0.03, 0.6f, random);
    Synth::LowPass(thud, 800.0);
    Synth::MixInto(wave, thud, 0.0, 1.0f);
    // This jingle has its own seed, so it differs from the other coin piles. It is low-passed and
    // mixed at 0.4 so it sits under the thud.
    Wave jingle = Coins(5, 0.08, 21);
    Synth::LowPass(jingle, 4000.0);
    Synth::MixInto(wave, jingle, 0.01, 0.4f);
    Synth::Normalize(wave, 0.85f);
    return wave;
}

Wave GotBag() {
    // The till: a bell ring over a rattle of coins.
    Synth synth(RATE);
    Random random(7);
    Wave wave = synth.NoiseBurst(0.06, 0.015, 0.5f, random);
    Synth::HighPass(wave, 2000.0);
    Synth::MixInto(wave, synth.Bell(NoteHz(88), 0.8, 0.8f), 0.04, 1.0f);
    Synth::MixInto(wave, synth.Bell(NoteHz(93), 0.8, 0.6f), 0.04, 1.0f);
    Synth::MixInto(wave, Coins(8, 0.3, 23), 0.1, 0.6f);
    Synth::Normalize(wave, 0.85f);
    return wave;
}

Wave ButtonClick() {
    Synth synth(RATE);
    Random random(9);
    Wave wave = synth.Tone(2400.0, 1800.0, 0.03, Shape::Sine, 0.0005, 0.008, 0.8f);
    Wave snap = synth.NoiseBurst(0.015, 0.003, 0.4f, random);
    Synth::MixInto(wave, snap, 0.0, 1.0f);
    Synth::Normalize(wave, 0.6f);
    return wave;
}

Wave TonePuzzle() {
    Synth synth(RATE);
    Wave wave = synth.Bell(NoteHz(79), 0.6, 0.7f);
    Synth::MixInto(wave, synth.Bell(NoteHz(84), 0.6, 0.7f), 0.12, 1.0f);
    Synth::Normalize(wave, 0.65f);
    return wave;
}

Wave Warning() {
    Synth synth(RATE);
    Wave wave = synth.Silence(0.0);
    for (int i = 0; i < 3; ++i) {
        // Three pairs of 0.12 s square beeps start every 0.125 s: 880 Hz at 0, 0.25 and 0.5 s, and
        // 660 Hz at 0.125, 0.375 and 0.625 s.
        Synth::MixInto(wave, synth.Tone(880.0, 880.0, 0.12, Shape::Square, 0.003, 0.0, 0.5f), 0.25 * i, 1.0f);
        Synth::MixInto(wave, synth.Tone(660.0, 660.0, 0.12, Shape::Square, 0.003, 0.0, 0.5f), 0.25 * i + 0.125, 1.0f);
    }
    Synth::LowPass(wave, 3000.0);
    Synth::Normalize(wave, 0.6f);
    return wave;
}

Wave GameOverTone() {
    // A slow falling minor line that ends low.
    static const int notes[] = {67, 63, 60, 55, 51};
    Synth synth(RATE);
    Wave wave = synth.Silence(0.0);
    for (int i = 0; i < 5; ++i) {
        // Notes start 0.28 s apart and last 0.3 s, so each overlaps the next by 0.02 s; the last,
        // note 51, rings for 1.2 s.
        const double length = i == 4 ? 1.2 : 0.3;
        Wave note = synth.Tone(NoteHz(notes[i]), NoteHz(notes[i]), length, Shape::Triangle, 0.01, length * 0.8, 0.7f);
        Synth::MixInto(wave, note, 0.28 * i, 1.0f);
    }
    Synth::Echo(wave, 0.15, 0.25f, 3);
    Synth::Normalize(wave, 0.75f);
    return wave;
}

Wave Explode() {
    Synth synth(RATE);
    Random random(13);
    // The same Random feeds both noise bursts, so the crack's noise depends on the draws the
    // rumble made before it.
    Wave wave = synth.NoiseBurst(1.0, 0.25, 1.0f, random);
    Synth::LowPass(wave, 900.0);
    Synth::MixInto(wave, synth.Tone(90.0, 30.0, 0.8, Shape::Sine, 0.002, 0.25, 0.9f), 0.0, 1.0f);
    Wave crack = synth.NoiseBurst(0.08, 0.02, 0.8f, random);
    Synth::MixInto(wave, crack, 0.0, 1.0f);
    Synth::Saturate(wave, 1.5f);
    Synth::Normalize(wave, 0.9f);
    return wave;
}

Wave CoinTube() {
    // Coins rattling down a tube: clinks coming faster and sliding lower.
    Synth synth(RATE);
    Random random(17);
    Wave wave = synth.Silence(0.0);
    double at = 0.0;
    // Each gap is 0.9 of the one before, starting at 0.07 s, so the 14th clink starts about 0.52 s
    // in. The base pitch falls 80 Hz per clink, from 2600 to 1560 Hz, before the random offset is
    // added.
    for (int i = 0; i < 14; ++i) {
        const double hz = 2600.0 - 80.0 * i + random.Below(200);
        Synth::MixInto(wave, synth.Clink(hz, 0.25, 0.6f), at, 1.0f);
        at += 0.07 * std::pow(0.9, i);
    }
    Synth::Echo(wave, 0.03, 0.35f, 4);
    Synth::Normalize(wave, 0.75f);
    return wave;
}

} // namespace

// Unlike the private effects, this is built at the caller's rate and is not normalized. Four bells
// (notes 72, 76, 79 and 84) start 0.08 s apart.
Wave Effects::LevelChime(int rate) {
    Synth synth(rate);
    Wave wave = synth.Silence(0.0);
    static const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Synth::MixInto(wave, synth.Bell(NoteHz(notes[i]), 0.5, 0.5f), 0.08 * i, 1.0f);
    return wave;
}

std::optional<Wave> Effects::Make(const std::string& name) {
    if (name == "clearcoins")
        return ClearCoins(0);
    if (name == "clearcoins2")
        return ClearCoins(1);
    if (name == "clearcoins3")
        return ClearCoins(2);
    // Accepts only five-character names "tone1" to "tone9" and maps the digit to step 0..8.
    // "tone0", "tone10" and "tonepuzzle" fail this test; "tonepuzzle" matches its own entry below.
    if (name.size() == 5 && name.compare(0, 4, "tone") == 0 && name[4] >= '1' && name[4] <= '9')
        return ScaleTone(name[4] - '1');
    if (name == "piecehit")
        return PieceHit();
    if (name == "moveup")
        return MoveUp();
    if (name == "bonusdrop")
        return BonusDrop();
    if (name == "baghit")
        return BagHit();
    if (name == "gotbag")
        return GotBag();
    if (name == "buttonclick")
        return ButtonClick();
    if (name == "tonepuzzle")
        return TonePuzzle();
    if (name == "warning")
        return Warning();
    if (name == "gameovertone")
        return GameOverTone();
    if (name == "explode")
        return Explode();
    if (name == "cointube")
        return CoinTube();
    return std::nullopt;
}

} // namespace SoundGen
