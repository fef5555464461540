// SPDX-License-Identifier: MIT
// Feeds untrusted bytes to the WAVE and Sun audio readers; whatever a reader accepts must survive the
// cache writer and read back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sound/SoundFileFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    // The stamp lookup answers from the name, so both the current and the stale branch are reached.
    auto stampOf = [](const std::string& name) { return name.empty() ? 0 : uint64_t(name.size()) * 0x100000001ull; };
    for (std::optional<Lumo::PcmSound> sound :
         {Lumo::SoundFileFormats::ReadWave(bytes, stampOf), Lumo::SoundFileFormats::ReadSunAudio(bytes)}) {
        if (!sound)
            continue;
        const std::vector<uint8_t> cache = Lumo::SoundFileFormats::MakeCacheFile(*sound, "src.ogg", 7);
        auto stamp = [](const std::string&) { return uint64_t(7); };
        std::optional<Lumo::PcmSound> back = Lumo::SoundFileFormats::ReadWave(cache, stamp);
        if (!back || back->mData != sound->mData || back->mFormat.mSampleRate != sound->mFormat.mSampleRate)
            std::abort();
    }
    return 0;
}
