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
#include "game/ContentManifest.h"

namespace {

using SoundGen::Encoders;
using SoundGen::Wave;

using Lumo::Content::SoundEntry;
using Lumo::Content::SoundFormat;
using Lumo::Content::SoundKind;

// The game's sounds by id come from its content manifest. Most are WAVE; the host's lines are Ogg Vorbis; a
// few are MP3 and two are Sun audio, so the game meets every format it reads (and writes its decoded cache for
// the compressed ones).
const char* const EXTENSIONS[] = {".wav", ".mp3", ".ogg", ".au"};

std::vector<uint8_t> Encode(const Wave& wave, SoundFormat format) {
    switch (format) {
        case SoundFormat::Wav:
            return Encoders::Wave16(wave, false);
        case SoundFormat::WavOddChunk:
            return Encoders::Wave16(wave, true);
        case SoundFormat::AuMuLaw:
            return Encoders::SunAudio(wave, true);
        case SoundFormat::AuLinear:
            return Encoders::SunAudio(wave, false);
        case SoundFormat::Ogg:
            return Encoders::OggVorbis(wave, 0.4f);
        case SoundFormat::Mp3:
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

std::optional<Wave> MakeSound(const SoundEntry& sound, const std::string& scratchPath) {
    const std::string name = sound.mName;
    if (sound.mKind == SoundKind::Effect) {
        std::optional<Wave> effect = SoundGen::Effects::Make(name);
        if (effect)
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
    const std::filesystem::path sounds = root / Lumo::Content::kSoundFolder;
    const std::filesystem::path music = root / Lumo::Content::kMusicFolder;
    std::error_code error;
    std::filesystem::create_directories(sounds, error);
    std::filesystem::create_directories(music, error);

    const std::string scratch = (sounds / "speech.tmp").string();
    for (const SoundEntry& file : Lumo::Content::kSounds) {
        std::optional<Wave> wave = MakeSound(file, scratch);
        if (!wave || wave->mSamples.empty()) {
            std::fprintf(stderr, "soundgen: could not make %s\n", file.mName);
            return 1;
        }
        const std::vector<uint8_t> bytes = Encode(*wave, file.mFormat);
        // A sound that changed format must not leave its old file to be found first.
        for (const char* extension : EXTENSIONS)
            std::filesystem::remove(sounds / (std::string(file.mName) + extension), error);
        const std::string path = (sounds / (std::string(file.mName) + Lumo::Content::Extension(file.mFormat))).string();
        if (bytes.empty() || !Encoders::WriteFile(path, bytes)) {
            std::fprintf(stderr, "soundgen: could not write %s\n", path.c_str());
            return 1;
        }
    }

    const std::vector<uint8_t> module = SoundGen::Music::MakeModule();
    const std::string modulePath = (music / Lumo::Content::kMusicFile).string();
    if (module.empty() || !Encoders::WriteFile(modulePath, module)) {
        std::fprintf(stderr, "soundgen: could not write %s\n", modulePath.c_str());
        return 1;
    }
    return 0;
}
