// SPDX-License-Identifier: MIT
// Feeds untrusted bytes to the Ogg Vorbis and MP3 decoders through our memory reader; whatever decodes
// must have a layout the mixer can play and whole frames within the size bound.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/audio/CompressedAudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<Lumo::PcmSound> sound = Lumo::CompressedAudioDecoder::Decode(std::span<const uint8_t>(data, size));
    if (sound) {
        if (!sound->mFormat.IsPlayable() || sound->mData.empty() ||
            sound->mData.size() > Lumo::CompressedAudioDecoder::MAX_DECODED_BYTES)
            std::abort();
    }
    return 0;
}
