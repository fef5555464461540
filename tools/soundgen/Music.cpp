// SPDX-License-Identifier: MIT
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "ModuleWriter.h"
#include "Synth.h"

namespace SoundGen {

namespace {

// Sample rate of every instrument, and the C-5 speed of the one-shots.
constexpr int RATE = 22050;
// Each pattern holds four bars of 16 rows.
constexpr int ROWS = 64;
// One pattern channel per Channel value; MakeModule lists eight pans to match.
constexpr int CHANNELS = 8;
constexpr double C5_HZ = 261.6255653;
constexpr int NOTE_CUT = 254;

enum Channel { DRUM_KICK, DRUM_SNARE, DRUM_HAT, BASS, PAD_LOW, PAD_HIGH, LEAD, ARP };
// Module sample numbers are 1-based, so NO_SAMPLE takes 0 and KICK is sample 1. MakeSamples must
// push its samples in exactly this order.
enum SampleId { NO_SAMPLE, KICK, SNARE, HAT, BASS_WAVE, PAD_WAVE, LEAD_WAVE, BELL, PLUCK, CRASH };
// Command numbers follow the cell's letter scheme with A = 1, so SET_TEMPO at 20 is letter T.
enum Command { SET_SPEED = 1, JUMP_TO_ORDER = 2, BREAK_TO_ROW = 3, SET_TEMPO = 20 };

enum class Drums { Calm, Drive, Groove };
enum class Variant { Intro, Theme, Answer, Break, Pause, Fanfare, Lament };

struct Chord {
    int mRoot; ///< semitones above the key
    bool mMinor;
};

struct Track {
    int mKey; ///< the tonic as a note number in the lead's octave
    bool mMinorKey;
    // One chord per bar of the four-bar pattern.
    Chord mChords[4];
    int mSpeed;
    int mTempo;
    Drums mDrums;
    SampleId mLeadSample;
    // Keys Arranger's pattern cache and seeds the melodies, so each track needs its own value.
    uint32_t mSeed;
};

// The three games, title, selector and a spare tune.
const Track PUZZLE = {65, false, {{0, false}, {9, true}, {5, false}, {7, false}}, 6, 100, Drums::Calm, BELL, 1};
const Track ACTION = {69, true, {{0, true}, {8, false}, {3, false}, {10, false}}, 6, 150, Drums::Drive, LEAD_WAVE, 2};
const Track STRATEGY = {62, true, {{0, true}, {5, true}, {10, false}, {3, false}}, 6, 118, Drums::Groove, LEAD_WAVE, 3};
const Track TITLE = {72, false, {{0, false}, {7, false}, {9, true}, {5, false}}, 6, 128, Drums::Drive, LEAD_WAVE, 4};
const Track SELECTOR = {67, false, {{5, false}, {0, false}, {7, false}, {9, true}}, 6, 110, Drums::Groove, PLUCK, 5};
const Track SPARE = {70, false, {{0, false}, {5, false}, {2, true}, {7, false}}, 6, 120, Drums::Calm, PLUCK, 6};

// ---- instruments ----

std::vector<int16_t> ToFrames(const Wave& wave) {
    // Clamps to -1..1 and scales to at most ±30000, not to the full 16-bit range.
    std::vector<int16_t> frames(wave.mSamples.size());
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<int16_t>(std::lrint(std::clamp(wave.mSamples[i], -1.0f, 1.0f) * 30000.0f));
    return frames;
}

ModuleSample OneShot(const char* name, Wave wave) {
    // Normalized to peak 1.0 first, so each instrument spans the same frame range. A C-5 speed
    // equal to RATE plays note 60 at the recorded pitch.
    Synth::Normalize(wave, 1.0f);
    ModuleSample sample;
    sample.mName = name;
    sample.mFrames = ToFrames(wave);
    sample.mC5Speed = RATE;
    return sample;
}

/// One looping cycle of harmonics (amplitudes by harmonic number) that sounds C-5 at note 60.
ModuleSample Cycle(const char* name, const std::vector<double>& harmonics, int frames) {
    Wave wave;
    wave.mRate = RATE;
    wave.mSamples.resize(static_cast<size_t>(frames));
    // Harmonic h + 1 completes h + 1 whole periods across the frames, so the buffer holds one
    // period that joins end to start.
    for (int i = 0; i < frames; ++i) {
        double value = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            value += harmonics[h] * std::sin(6.283185307179586 * static_cast<double>(h + 1) * i / frames);
        wave.mSamples[static_cast<size_t>(i)] = static_cast<float>(value);
    }
    ModuleSample sample = OneShot(name, wave);
    // To sound C5_HZ cycles a second, the sample must play C5_HZ * frames frames a second: 64
    // frames gives 16744 and 128 gives 33488.
    sample.mC5Speed = static_cast<uint32_t>(std::lround(C5_HZ * frames));
    sample.mLoop = true;
    // The whole buffer loops, from frame 0 to frames.
    sample.mLoopStart = 0;
    sample.mLoopEnd = static_cast<uint32_t>(frames);
    return sample;
}

std::vector<ModuleSample> MakeSamples() {
    Synth synth(RATE);
    // One Random feeds the kick, snare, hat and crash noise in turn, so reordering these steps
    // changes the drums.
    Random random(77);
    std::vector<ModuleSample> samples;

    Wave kick = synth.Tone(150.0, 42.0, 0.3, Shape::Sine, 0.0005, 0.11, 1.0f);
    Synth::MixInto(kick, synth.NoiseBurst(0.01, 0.002, 0.3f, random), 0.0, 1.0f);
    // Push order sets the sample number and must follow SampleId.
    samples.push_back(OneShot("kick", kick));

    Wave snare = synth.NoiseBurst(0.22, 0.05, 0.8f, random);
    Synth::LowPass(snare, 7000.0);
    Synth::MixInto(snare, synth.Tone(200.0, 160.0, 0.1, Shape::Triangle, 0.0005, 0.03, 0.6f), 0.0, 1.0f);
    samples.push_back(OneShot("snare", snare));

    Wave hat = synth.NoiseBurst(0.06, 0.012, 1.0f, random);
    Synth::HighPass(hat, 7000.0);
    samples.push_back(OneShot("hat", hat));

    samples.push_back(Cycle("bass", {1.0, 0.45, 0.25, 0.12, 0.06}, 64));
    samples.push_back(Cycle("pad", {1.0, 0.4, 0.22, 0.0, 0.1, 0.0, 0.04}, 128));
    samples.push_back(Cycle("lead", {1.0, 0.7, 0.35, 0.0, 0.25, 0.18, 0.0, 0.0, 0.1, 0.08}, 128));
    // Bell and pluck are made at C5_HZ, so note 60 plays them at that pitch.
    samples.push_back(OneShot("bell", synth.Bell(C5_HZ, 1.4, 1.0f)));
    samples.push_back(OneShot("pluck", synth.Tone(C5_HZ, C5_HZ, 0.6, Shape::Triangle, 0.002, 0.16, 1.0f)));
    Wave crash = synth.NoiseBurst(1.4, 0.45, 1.0f, random);
    Synth::HighPass(crash, 3000.0);
    samples.push_back(OneShot("crash", crash));
    return samples;
}

// ---- composition ----

/// Notes of the chord (root, third, fifth) starting at base + chord root.
std::vector<int> ChordTones(const Chord& chord, int base) {
    const int root = base + chord.mRoot;
    // The third is 3 semitones for minor and 4 for major. With key 65 and chord {9, true} the
    // tones are 74, 77 and 81.
    return {root, root + (chord.mMinor ? 3 : 4), root + 7};
}

int ScaleStep(const Track& track, int note, int direction) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = track.mMinorKey ? minor : major;
    // Walks up to 12 semitones in direction to the next note whose degree is in the key's scale;
    // the double modulo keeps degrees 0..11 for notes below the key. In F major (key 65), note 72
    // stepping up skips 73 and returns 74.
    for (int candidate = note + direction; candidate != note + 13 * direction; candidate += direction) {
        const int degree = ((candidate - track.mKey) % 12 + 12) % 12;
        if (std::find(scale, scale + 7, degree) != scale + 7)
            return candidate;
    }
    return note;
}

void Put(ModulePattern& pattern, int row, int channel, int note, int sample, int volume) {
    ModuleCell& cell = pattern.At(row, channel);
    cell.mNote = note;
    // A note cut carries no sample or volume, so PackPattern writes only its note.
    cell.mSample = note == NOTE_CUT ? 0 : sample;
    cell.mVolume = note == NOTE_CUT ? -1 : volume;
}

void PutCommand(ModulePattern& pattern, int row, int channel, int command, int parameter) {
    // A cell holds one command, so commands on the same row go on different channels.
    pattern.At(row, channel).mCommand = command;
    pattern.At(row, channel).mParameter = parameter;
}

void AddDrums(ModulePattern& pattern, Drums drums, bool light) {
    for (int row = 0; row < ROWS; ++row) {
        const int step = row % 16;
        // The light kit keeps only hats, on steps 2, 6, 10 and 14.
        if (light) {
            if (step % 4 == 2)
                Put(pattern, row, DRUM_HAT, 60, HAT, 14);
            continue;
        }
        switch (drums) {
            case Drums::Calm:
                if (step == 0 || step == 8)
                    Put(pattern, row, DRUM_KICK, 60, KICK, 48);
                if (step == 12)
                    Put(pattern, row, DRUM_SNARE, 64, SNARE, 22);
                if (step % 2 == 0)
                    Put(pattern, row, DRUM_HAT, 60, HAT, step % 4 == 0 ? 14 : 20);
                break;
            case Drums::Drive:
                if (step % 4 == 0)
                    Put(pattern, row, DRUM_KICK, 60, KICK, 56);
                if (step == 4 || step == 12)
                    Put(pattern, row, DRUM_SNARE, 60, SNARE, 40);
                Put(pattern, row, DRUM_HAT, 60, HAT, step % 2 == 0 ? 22 : 14);
                break;
            case Drums::Groove:
                // Groove adds a kick on step 14 only in the last bar.
                if (step == 0 || step == 6 || step == 8 || (row >= 48 && step == 14))
                    Put(pattern, row, DRUM_KICK, 60, KICK, 52);
                if (step == 4 || step == 12)
                    Put(pattern, row, DRUM_SNARE, 60, SNARE, 36);
                if (step % 2 == 0)
                    Put(pattern, row, DRUM_HAT, 60, HAT, step % 4 == 2 ? 22 : 14);
                break;
        }
    }
}

void AddBass(ModulePattern& pattern, const Track& track, Drums drums, int volume) {
    for (int bar = 0; bar < 4; ++bar) {
        // Bass sits two octaves below the key, on each bar's chord root.
        const int root = track.mKey - 24 + track.mChords[bar].mRoot;
        const int fifth = root + 7;
        const int at = bar * 16;
        switch (drums) {
            case Drums::Calm:
                Put(pattern, at, BASS, root, BASS_WAVE, volume);
                // Calm: root at step 0, cut at 6; the fifth an octave down (root - 5) at 8, cut at
                // 14.
                Put(pattern, at + 6, BASS, NOTE_CUT, 0, -1);
                Put(pattern, at + 8, BASS, fifth - 12, BASS_WAVE, volume);
                Put(pattern, at + 14, BASS, NOTE_CUT, 0, -1);
                break;
            case Drums::Drive:
                // Drive plays every second row and jumps an octave on steps 2, 6, 10 and 14.
                for (int step = 0; step < 16; step += 2)
                    Put(pattern, at + step, BASS, step % 4 == 2 ? root + 12 : root, BASS_WAVE, volume);
                break;
            case Drums::Groove: {
                // Pairs of step and note for one bar.
                const int notes[][2] = {{0, root}, {3, root}, {6, fifth}, {8, root}, {11, root + 12}, {14, fifth}};
                for (const auto& note : notes)
                    Put(pattern, at + note[0], BASS, note[1], BASS_WAVE, volume);
                break;
            }
        }
    }
}

void AddPad(ModulePattern& pattern, const Track& track, int volume) {
    for (int bar = 0; bar < 4; ++bar) {
        const std::vector<int> tones = ChordTones(track.mChords[bar], track.mKey - 12);
        // Only the third and fifth play, an octave below the key, one pair per bar held until the
        // next; the bass carries the root.
        Put(pattern, bar * 16, PAD_LOW, tones[1], PAD_WAVE, volume);
        Put(pattern, bar * 16, PAD_HIGH, tones[2], PAD_WAVE, volume);
    }
}

void AddArpeggio(ModulePattern& pattern, const Track& track, SampleId sample, int every, int volume) {
    for (int row = 0; row < ROWS; row += every) {
        // The chord follows the row's bar, and index cycles root, third, fifth, octave root. With
        // every at 8, a bar holds two notes: bar 0 gets root and third, and bar 1 gets fifth and
        // octave.
        const std::vector<int> tones = ChordTones(track.mChords[row / 16], track.mKey);
        const int index = (row / every) % 4;
        Put(pattern, row, ARP, index == 3 ? tones[0] + 12 : tones[static_cast<size_t>(index)], sample, volume);
    }
}

/// A melody over two bars, repeated on the next two with the notes moved to their chords: a call and
/// its answer.
void AddMelody(ModulePattern& pattern, const Track& track, int variant, int volume) {
    static const int rhythms[][9][2] = {
        {{0, 4}, {4, 2}, {6, 2}, {8, 6}, {16, 4}, {20, 4}, {24, 6}, {-1, 0}, {-1, 0}},
        {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}, {16, 6}, {24, 3}, {28, 3}},
        {{0, 6}, {6, 2}, {8, 4}, {12, 4}, {16, 2}, {18, 2}, {20, 4}, {24, 7}, {-1, 0}},
    };
    // Both the random seed and the rhythm depend on track seed and variant, so Theme (0) and
    // Answer (1) differ. Seed 1 uses rhythm 1 for variant 0 and rhythm 2 for variant 1.
    Random random(track.mSeed * 31u + static_cast<uint32_t>(variant));
    const auto& rhythm = rhythms[(track.mSeed + static_cast<uint32_t>(variant)) % 3];
    // The line starts on the fifth above the key.
    int note = track.mKey + 7;
    for (int half = 0; half < 2; ++half) {
        for (const auto& step : rhythm) {
            // {-1, 0} pads the shorter rhythms. All steps lie in rows 0..31, and the second half
            // repeats them 32 rows later.
            if (step[0] < 0)
                break;
            const int row = half * 32 + step[0];
            const std::vector<int> tones = ChordTones(track.mChords[row / 16], track.mKey);
            // Long notes land on the chord; short ones may pass by step.
            if (step[1] >= 4 || random.Below(3) == 0) {
                int best = tones[0];
                for (int octave = -12; octave <= 12; octave += 12) {
                    for (int tone : tones) {
                        const int candidate = tone + octave + (random.Below(4) == 0 ? 12 : 0);
                        if (std::abs(candidate - note) < std::abs(best - note) && candidate != note)
                            best = candidate;
                    }
                }
                note = best;
            } else {
                note = ScaleStep(track, note, random.Below(2) == 0 ? 1 : -1);
            }
            // Keeps the lead between five semitones below and fourteen above the key; with key 65
            // that is 60..79.
            note = std::clamp(note, track.mKey - 5, track.mKey + 14);
            Put(pattern, row, LEAD, note, track.mLeadSample, volume);
            // The lead sample loops, so its notes are cut after their length; bell and pluck are
            // one-shots. A cut that would fall past row 63 is skipped.
            if (track.mLeadSample == LEAD_WAVE && row + step[1] < ROWS)
                Put(pattern, row + step[1], LEAD, NOTE_CUT, 0, -1);
        }
    }
}

ModulePattern Compose(const Track& track, Variant variant, int speed, int tempo) {
    ModulePattern pattern(ROWS, CHANNELS);
    switch (variant) {
        case Variant::Intro:
            AddDrums(pattern, track.mDrums, false);
            AddBass(pattern, track, track.mDrums, 40);
            AddPad(pattern, track, 18);
            break;
        case Variant::Theme:
            AddDrums(pattern, track.mDrums, false);
            AddBass(pattern, track, track.mDrums, 40);
            AddPad(pattern, track, 14);
            AddMelody(pattern, track, 0, 34);
            break;
        case Variant::Answer:
            AddDrums(pattern, track.mDrums, false);
            AddBass(pattern, track, track.mDrums, 40);
            AddPad(pattern, track, 14);
            AddMelody(pattern, track, 1, 32);
            AddArpeggio(pattern, track, PLUCK, 4, 18);
            break;
        case Variant::Break:
            AddDrums(pattern, track.mDrums, true);
            AddPad(pattern, track, 20);
            AddArpeggio(pattern, track, BELL, 4, 22);
            break;
        case Variant::Pause:
            AddPad(pattern, track, 16);
            AddArpeggio(pattern, track, BELL, 8, 18);
            // A soft bass root on each bar's first row replaces the bass line.
            for (int bar = 0; bar < 4; ++bar)
                Put(pattern, bar * 16, BASS, track.mKey - 24 + track.mChords[bar].mRoot, BASS_WAVE, 22);
            break;
        case Variant::Fanfare:
        case Variant::Lament: {
            // A short call (rows 0-31) and then a quiet vamp on the home chord (rows 32-63) that repeats.
            const bool happy = variant == Variant::Fanfare;
            const Chord home{0, !happy};
            const std::vector<int> tones = ChordTones(home, track.mKey);
            // Fanfare rises root, third, fifth, octave on rows 0, 2, 4 and 6. Lament falls fifth +
            // 5, fifth + 3, fifth, root on rows 0, 4, 8 and 12. For key 65 major the fanfare is
            // 65, 69, 72, 77.
            const int calls[4] = {happy ? tones[0] : tones[2] + 5, happy ? tones[1] : tones[2] + 3,
                                  happy ? tones[2] : tones[2], happy ? tones[0] + 12 : tones[0]};
            for (int i = 0; i < 4; ++i) {
                Put(pattern, i * (happy ? 2 : 4), LEAD, calls[i], LEAD_WAVE, 36);
                Put(pattern, i * (happy ? 2 : 4), ARP, calls[i] + 12, BELL, 28);
            }
            // The looping lead is cut at row 24.
            Put(pattern, 24, LEAD, NOTE_CUT, 0, -1);
            // Kick, crash (on the snare channel) and low bass hit together after the call: on row
            // 8 for Fanfare and 16 for Lament.
            Put(pattern, happy ? 8 : 16, DRUM_KICK, 60, KICK, 56);
            Put(pattern, happy ? 8 : 16, DRUM_SNARE, 60, CRASH, happy ? 40 : 24);
            Put(pattern, happy ? 8 : 16, BASS, track.mKey - 24, BASS_WAVE, 40);
            const std::vector<int> low = ChordTones(home, track.mKey - 12);
            Put(pattern, 8, PAD_LOW, low[1], PAD_WAVE, 20);
            Put(pattern, 8, PAD_HIGH, low[2], PAD_WAVE, 20);
            Put(pattern, 32, PAD_LOW, low[1], PAD_WAVE, 12);
            Put(pattern, 32, PAD_HIGH, low[2], PAD_WAVE, 12);
            Put(pattern, 32, BASS, track.mKey - 24, BASS_WAVE, 20);
            // Jingles start at speed 3 or 5 (see Jingle); the vamp sets speed 6 each time playback
            // reaches row 32.
            PutCommand(pattern, 32, DRUM_KICK, SET_SPEED, 6);
            for (int row = 32; row < ROWS; row += 8)
                Put(pattern, row, ARP, tones[static_cast<size_t>((row / 8) % 3)] + 12, BELL, 14);
            break;
        }
    }
    // Each pattern states its own speed and tempo, so a section sounds right wherever playback starts.
    PutCommand(pattern, 0, DRUM_KICK, SET_SPEED, speed);
    // Speed goes on the kick channel and tempo on the snare, leaving hat and bass free for the
    // jump commands on row 63.
    PutCommand(pattern, 0, DRUM_SNARE, SET_TEMPO, tempo);
    return pattern;
}

/// Builds the order list and the patterns, section by section; patterns are shared where identical.
class Arranger {
public:
    ModuleWriter::Song& Song() { return mSong; }

    /// A tune of count orders from start: an intro, then themes and answers with a break now and then;
    /// the last order jumps back to the first.
    void Tune(const Track& track, int count) {
        static const Variant cycle[] = {Variant::Theme, Variant::Answer, Variant::Theme, Variant::Answer,
                                        Variant::Break};
        const int start = static_cast<int>(mSong.mOrders.size());
        for (int i = 0; i < count; ++i) {
            // Tunes of one or two orders skip the intro and play Theme then Answer. Longer ones
            // open with Intro, then repeat Theme, Answer, Theme, Answer, Break. PUZZLE's 23rd
            // order uses cycle[21 % 5], an Answer.
            const Variant variant = count <= 2 ? cycle[i % 5] : i == 0 ? Variant::Intro : cycle[(i - 1) % 5];
            Add(track, variant, track.mSpeed, track.mTempo, i == count - 1 ? start : -1, 0);
        }
    }

    /// A calm version of the tune for the pause screen.
    void Pause(const Track& track, int count) {
        const int start = static_cast<int>(mSong.mOrders.size());
        for (int i = 0; i < count; ++i)
            Add(track, Variant::Pause, 6, track.mTempo * 2 / 3, i == count - 1 ? start : -1, 0);
    }

    /// A one-order jingle whose vamp (from row 32) repeats.
    void Jingle(const Track& track, Variant variant) {
        const int start = static_cast<int>(mSong.mOrders.size());
        // Jumps to its own order at row 32, so after one pass only the vamp repeats. It starts at
        // speed 3 for Fanfare and 5 for Lament, at tempo 125.
        Add(track, variant, variant == Variant::Fanfare ? 3 : 5, 125, start, 32);
    }

private:
    void Add(const Track& track, Variant variant, int speed, int tempo, int jumpOrder, int jumpRow) {
        // The key holds seed, variant, speed, tempo and jump target, so identical sections share
        // one pattern. A final order that carries a jump gets its own pattern.
        const auto key = std::make_tuple(track.mSeed, static_cast<int>(variant), speed, tempo, jumpOrder, jumpRow);
        auto found = mPatterns.find(key);
        if (found == mPatterns.end()) {
            ModulePattern pattern = Compose(track, variant, speed, tempo);
            if (jumpOrder >= 0) {
                // The jump sits on the last row. BREAK_TO_ROW is added only for a non-zero row, so
                // the other jumps land on row 0.
                PutCommand(pattern, ROWS - 1, DRUM_HAT, JUMP_TO_ORDER, jumpOrder);
                if (jumpRow > 0)
                    PutCommand(pattern, ROWS - 1, BASS, BREAK_TO_ROW, jumpRow);
            }
            mSong.mPatterns.push_back(std::move(pattern));
            found = mPatterns.emplace(key, static_cast<int>(mSong.mPatterns.size()) - 1).first;
        }
        mSong.mOrders.push_back(found->second);
    }

    ModuleWriter::Song mSong;
    // Maps each cache key to its index in mSong.mPatterns.
    std::map<std::tuple<uint32_t, int, int, int, int, int>, int> mPatterns;
};

} // namespace

std::vector<uint8_t> Music::MakeModule() {
    Arranger arranger;
    // The order numbers noted here follow from the call order and counts; changing any call shifts
    // all later numbers.
    arranger.Tune(PUZZLE, 23);                   // orders 0-22
    arranger.Jingle(PUZZLE, Variant::Fanfare);   // 23
    arranger.Pause(PUZZLE, 2);                   // 24-25
    arranger.Tune(ACTION, 14);                   // 26-39
    arranger.Jingle(ACTION, Variant::Fanfare);   // 40
    arranger.Pause(ACTION, 3);                   // 41-43
    arranger.Tune(STRATEGY, 19);                 // 44-62
    arranger.Jingle(STRATEGY, Variant::Fanfare); // 63
    arranger.Pause(STRATEGY, 3);                 // 64-66
    arranger.Jingle(STRATEGY, Variant::Lament);  // 67
    arranger.Tune(SPARE, 19);                    // 68-86
    arranger.Tune(TITLE, 2);                     // 87-88
    arranger.Tune(SELECTOR, 4);                  // 89-92

    ModuleWriter::Song& song = arranger.Song();
    song.mTitle = "Mintory";
    song.mSpeed = 6;
    song.mTempo = 125;
    song.mMixVolume = 48;
    // Eight pans, one per Channel; every other channel is written as disabled.
    song.mChannelPans = {32, 30, 40, 32, 20, 44, 28, 38};
    // The order of these samples sets the numbers that SampleId uses.
    song.mSamples = MakeSamples();
    return ModuleWriter::Write(song);
}

} // namespace SoundGen
