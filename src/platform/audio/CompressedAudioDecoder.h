// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/AudioDevice.h"

namespace Lumo {

/// Decodes compressed sound files (Ogg Vorbis, MP3) into 16-bit PCM with the file's own channel count
/// and rate. Any thread may call it. Files are untrusted: a file that is not one of these formats, has
/// more than 2 channels, an unplayable rate, changes its format midway or decodes to more than
/// MAX_DECODED_BYTES gives nothing.
class CompressedAudioDecoder {
public:
    static constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;
    static constexpr size_t MAX_DECODED_BYTES = size_t(128) << 20;

    /// The decoded sound of the file at path, or nothing.
    [[nodiscard]] static std::optional<PcmSound> DecodeFile(const std::string& path);
    /// The same from the bytes of a file; the format is recognised from the content.
    [[nodiscard]] static std::optional<PcmSound> Decode(std::span<const uint8_t> bytes);

private:
    [[nodiscard]] static std::optional<PcmSound> DecodeVorbis(std::span<const uint8_t> bytes);
    [[nodiscard]] static std::optional<PcmSound> DecodeMpeg(std::span<const uint8_t> bytes);
};

} // namespace Lumo
