// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

namespace Lumo {

/// Reading and writing the sound files the manager understands, from and to memory: PCM WAVE (with the
/// "dep " chunk of our decoded cache files), Sun audio, and the cache layout. The input is untrusted:
/// every length is checked against the bytes there are, and formats the mixer cannot play are refused.
class SoundFileFormats {
public:
    /// Largest sound file read from disk.
    static constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;

    /// The current stamp of a file for the "dep " check: its last-write time in 100 ns units since
    /// 1601-01-01 (the layout the cache files use), or 0 when the file does not exist.
    using StampLookup = std::function<uint64_t(const std::string& fileName)>;

    /// The stamp of the file at fileName (resource names with backslashes are accepted), 0 if missing.
    static uint64_t FileStamp(const std::string& fileName);

    /// The sound in a RIFF WAVE file of PCM samples. A "dep " chunk names the file the sound was decoded
    /// from and that file's stamp; when stampOf reports a different stamp the cache is stale and nothing
    /// is returned.
    [[nodiscard]] static std::optional<PcmSound> ReadWave(std::span<const uint8_t> bytes, const StampLookup& stampOf);

    /// The sound in a Sun audio file: 8-bit mu-law (decoded to 16-bit) or 8-bit linear samples.
    [[nodiscard]] static std::optional<PcmSound> ReadSunAudio(std::span<const uint8_t> bytes);

    /// The 16-bit sample for one mu-law byte.
    static int16_t DecodeMuLaw(uint8_t byte);

    /// The bytes of a cache file for sound, decoded from sourceName whose stamp is sourceStamp.
    static std::vector<uint8_t> MakeCacheFile(const PcmSound& sound, const std::string& sourceName,
                                              uint64_t sourceStamp);
};

} // namespace Lumo
