// SPDX-License-Identifier: MIT
// Makes every sound of the game and its music module from source: effects synthesized here, the host's
// lines spoken by the speech synthesizer and shaped here, and a tracker module composed here.
// Usage: soundgen <game folder>   (writes <game folder>/sounds/ and <game folder>/music/)
#include <cstdio>
#include <filesystem>
#include <string>

#include "Effects.h"
#include "Encoders.h"
#include "Music.h"
#include "Synth.h"
#include "Voices.h"

namespace {

using SoundGen::Encoders;
using SoundGen::Wave;

enum class Format { Wav, WavOddChunk, AuMuLaw, AuLinear, Ogg, Mp3 };

struct SoundFile {
    const char* mName;
    Format mFormat;
};

// The game's 48 sounds by id. Most are WAVE; the host's lines are Ogg Vorbis; a few are MP3 and two are
// Sun audio, so the game meets every format it reads (and writes its decoded cache for the compressed ones).
const SoundFile SOUNDS[] = {
    {"clearcoins", Format::Wav},
    {"clearcoins2", Format::WavOddChunk},
    {"clearcoins3", Format::Wav},
    {"piecehit", Format::Wav},
    {"moveup", Format::WavOddChunk},
    {"bonusdrop", Format::Wav},
    {"baghit", Format::Wav},
    {"gotbag", Format::Wav},
    {"getready", Format::Ogg},
    {"go", Format::Ogg},
    {"buttonclick", Format::AuMuLaw},
    {"tone1", Format::Wav},
    {"tone2", Format::Wav},
    {"tone3", Format::Wav},
    {"tone4", Format::Wav},
    {"tone5", Format::Wav},
    {"tone6", Format::Wav},
    {"tone7", Format::Wav},
    {"tone8", Format::Wav},
    {"tone9", Format::Wav},
    {"tonepuzzle", Format::WavOddChunk},
    {"warning", Format::AuLinear},
    {"gameovertone", Format::Mp3},
    {"explode", Format::Wav},
    {"gameover", Format::Mp3},
    {"levelup", Format::Mp3},
    {"goodjob", Format::Ogg},
    {"excellent", Format::Ogg},
    {"incredible", Format::Ogg},
    {"awesome", Format::Ogg},
    {"unbelievable", Format::Ogg},
    {"mintory", Format::Ogg},
    {"three", Format::Ogg},
    {"two", Format::Ogg},
    {"one", Format::Ogg},
    {"bad", Format::Ogg},
    {"cointube", Format::Wav},
    {"welcome", Format::Ogg},
    {"speedbonus", Format::Ogg},
    {"bonus", Format::Ogg},
    {"superbonus", Format::Ogg},
    {"megamoney", Format::Mp3},
    {"action", Format::Ogg},
    {"strategy", Format::Ogg},
    {"puzzle", Format::Ogg},
    {"wakeup", Format::Ogg},
    {"anewhighscore", Format::Ogg},
    {"loveit", Format::Ogg},
};

const char* const EXTENSIONS[] = {".wav", ".mp3", ".ogg", ".au"};

const char* Extension(Format format) {
    switch (format) {
        case Format::Wav:
        case Format::WavOddChunk:
            return ".wav";
        case Format::AuMuLaw:
        case Format::AuLinear:
            return ".au";
        case Format::Ogg:
            return ".ogg";
        case Format::Mp3:
            return ".mp3";
    }
    return ".wav";
}

std::vector<uint8_t> Encode(const Wave& wave, Format format) {
    switch (format) {
        case Format::Wav:
            return Encoders::Wave16(wave, false);
        case Format::WavOddChunk:
            return Encoders::Wave16(wave, true);
        case Format::AuMuLaw:
            return Encoders::SunAudio(wave, true);
        case Format::AuLinear:
            return Encoders::SunAudio(wave, false);
        case Format::Ogg:
            return Encoders::OggVorbis(wave, 0.4f);
        case Format::Mp3:
            return Encoders::Mp3(wave, 64);
    }
    return {};
}

// Every effect is mastered to one loudness with room to spare, so a dozen at once stay within what the mixer's
// limiter handles gently; the host's lines sit 5 dB above the effects so they stay clear over play and music.
constexpr float EFFECT_LOUDNESS = 0.11f; // -19 dBFS over the loudest 50 ms
constexpr float EFFECT_PEAK = 0.5f;
constexpr float VOICE_LOUDNESS = 0.2f; // -14 dBFS
constexpr float VOICE_PEAK = 0.85f;

std::optional<Wave> MakeSound(const std::string& name, const std::string& scratchPath) {
    if (std::optional<Wave> effect = SoundGen::Effects::Make(name)) {
        SoundGen::Synth::Master(*effect, EFFECT_LOUDNESS, EFFECT_PEAK);
        return effect;
    }
    const SoundGen::VoiceLine* line = SoundGen::Voices::Find(name);
    if (line == nullptr)
        return std::nullopt;
    std::optional<Wave> voice = SoundGen::Voices::Speak(*line, scratchPath);
    if (voice && name == "levelup") {
        // The level-up call rides on a chime.
        Wave chime = SoundGen::Effects::LevelChime(voice->mRate);
        SoundGen::Synth::MixInto(*voice, chime, 0.0, 0.5f);
    }
    if (voice)
        SoundGen::Synth::Master(*voice, VOICE_LOUDNESS, VOICE_PEAK);
    return voice;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <game folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path sounds = root / "sounds";
    const std::filesystem::path music = root / "music";
    std::error_code error;
    std::filesystem::create_directories(sounds, error);
    std::filesystem::create_directories(music, error);

    const std::string scratch = (sounds / "speech.tmp").string();
    for (const SoundFile& file : SOUNDS) {
        std::optional<Wave> wave = MakeSound(file.mName, scratch);
        if (!wave || wave->mSamples.empty()) {
            std::fprintf(stderr, "soundgen: could not make %s\n", file.mName);
            return 1;
        }
        const std::vector<uint8_t> bytes = Encode(*wave, file.mFormat);
        // A sound that changed format must not leave its old file to be found first.
        for (const char* extension : EXTENSIONS)
            std::filesystem::remove(sounds / (std::string(file.mName) + extension), error);
        const std::string path = (sounds / (std::string(file.mName) + Extension(file.mFormat))).string();
        if (bytes.empty() || !Encoders::WriteFile(path, bytes)) {
            std::fprintf(stderr, "soundgen: could not write %s\n", path.c_str());
            return 1;
        }
    }

    const std::vector<uint8_t> module = SoundGen::Music::MakeModule();
    const std::string modulePath = (music / "ZirozuvOdoz_Mintory.it").string();
    if (module.empty() || !Encoders::WriteFile(modulePath, module)) {
        std::fprintf(stderr, "soundgen: could not write %s\n", modulePath.c_str());
        return 1;
    }
    return 0;
}
