// SPDX-License-Identifier: MIT
// The file side of DSoundManager: reading sounds into their ids and writing the decoded cache.
#include <memory>

#include "platform/AudioDevice.h"
#include "platform/Files.h"
#include "platform/UserFolders.h"
#include "platform/audio/CompressedAudioDecoder.h"
#include "sound/DSoundManager.h"
#include "sound/SoundFileFormats.h"

namespace Lumo {

// Reads the whole file with the MAX_FILE_BYTES cap and parses it as WAVE. FileStamp is passed as
// the stamp lookup, so a cache file whose "dep " chunk no longer matches its source's current
// last-write time is refused and the load returns false.
bool DSoundManager::LoadWaveFile(const std::string& fileName, unsigned int id) {
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(fileName, SoundFileFormats::MAX_FILE_BYTES);
    if (!bytes)
        return false;
    std::optional<PcmSound> sound = SoundFileFormats::ReadWave(*bytes, SoundFileFormats::FileStamp);
    if (!sound)
        return false;
    StoreSound(id, std::make_shared<const PcmSound>(std::move(*sound)));
    return true;
}

bool DSoundManager::LoadCompressedFile(const std::string& fileName, unsigned int id) {
    // Reading and decoding are left entirely to CompressedAudioDecoder; if it returns nothing, no
    // sound is stored and the load fails.
    std::optional<PcmSound> sound = CompressedAudioDecoder::DecodeFile(fileName);
    if (!sound)
        return false;
    StoreSound(id, std::make_shared<const PcmSound>(std::move(*sound)));
    return true;
}

bool DSoundManager::LoadSunAudioFile(const std::string& fileName, unsigned int id) {
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(fileName, SoundFileFormats::MAX_FILE_BYTES);
    if (!bytes)
        return false;
    std::optional<PcmSound> sound = SoundFileFormats::ReadSunAudio(*bytes);
    if (!sound)
        return false;
    StoreSound(id, std::make_shared<const PcmSound>(std::move(*sound)));
    return true;
}

bool DSoundManager::WriteCacheFile(unsigned int id, const std::string& cacheName, const std::string& sourceName) {
    // Fails when id has no source sound to write.
    std::shared_ptr<const PcmSound> sound = GetSourceSound(id);
    if (!sound)
        return false;
    const std::vector<uint8_t> bytes =
        SoundFileFormats::MakeCacheFile(*sound, sourceName, SoundFileFormats::FileStamp(sourceName));
    const std::string path = NativePath(cacheName);
    const size_t slash = path.find_last_of('/');
    // Folders above the file are created first when the native path has a '/' past its first
    // character; a path with no '/', or only a leading one, is written as it is.
    if (slash != std::string::npos && slash > 0 && !UserFolders::MakeFolders(path.substr(0, slash)))
        return false;
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace Lumo
