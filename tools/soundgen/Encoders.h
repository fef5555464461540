// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Wave.h"

namespace SoundGen {

/// Turns finished sounds into the file formats the game reads. Every encoder is deterministic: the same
/// wave gives the same bytes.
class Encoders {
public:
    /// 16-bit PCM RIFF WAVE (an odd-sized "note" chunk is included in some files so the game's reader
    /// meets pad bytes in real content).
    static std::vector<uint8_t> Wave16(const Wave& wave, bool withOddChunk);
    /// Sun audio: 8-bit mu-law (encoding 1) or 8-bit linear (encoding 2).
    static std::vector<uint8_t> SunAudio(const Wave& wave, bool muLaw);
    /// Ogg Vorbis at the given quality (-0.1 .. 1.0).
    static std::vector<uint8_t> OggVorbis(const Wave& wave, float quality);
    /// MPEG layer 3 at a constant bit rate in kbit/s.
    static std::vector<uint8_t> Mp3(const Wave& wave, int kbps);

    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
};

} // namespace SoundGen
