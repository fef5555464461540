// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sound/SoundManager.h"

namespace Lumo {

class AudioDevice;
class DSoundInstance;
struct PcmSound;

/// The sound manager on our audio device. Each id holds one whole decoded sound; each play takes one of
/// 32 voices. Compressed sounds are decoded once and kept as "cached_<name>.wav", beside their source or
/// under the cache folder when one is set, stamped with the source's modification time.
class DSoundManager : public SoundManager {
public:
    static constexpr unsigned int MAX_SOURCE_SOUNDS = 256;
    static constexpr int MAX_CHANNELS = 32;
    /// Attenuation that silences a voice, in hundredths of a decibel.
    static constexpr int VOLUME_SILENT = -10000;

    /// device may be null: the manager then is not initialised and stays silent.
    explicit DSoundManager(AudioDevice* device);
    ~DSoundManager() override;
    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool Initialized() override;
    bool LoadSound(unsigned int id, const std::string& fileName) override;
    void SetVolume(double volume) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;

    /// The device attenuation, in hundredths of a decibel, for a linear volume 0.0 to 1.0:
    /// (int)((log10(v * 9 + 1) - 1) * 2333), and VOLUME_SILENT for anything below -2000.
    static int VolumeToHundredthsOfDb(double volume);

    double GetEffectsVolume() const { return mEffectsVolume; }
    AudioDevice* GetDevice() const { return mDevice; }
    /// Keeps decoded caches under folder (the source's relative path below it, made when the first cache
    /// is written) instead of beside the source, which may not be writable. Set before loading starts.
    void SetCacheFolder(const std::string& folder) { mCacheFolder = folder; }
    /// Neither reads nor writes decoded caches (a run that keeps no files): compressed sounds are decoded at
    /// every load. Set before loading starts.
    void KeepNoCache() { mKeepsCache = false; }
    /// Reads the sound files LoadSound names below folder ("" is the working folder); their caches keep the
    /// names' places below the cache folder. Set before loading starts.
    void SetContentFolder(const std::string& folder) { mContentFolder = folder; }
    /// The cache file of a sound file name without extension ("sounds\\coins").
    std::string CacheFileFor(const std::string& fileName) const;

    /// Byte count of the sound loaded as id (0 when none).
    uint32_t GetSourceDataSize(unsigned int id) const;

private:
    [[nodiscard]] bool LoadWaveFile(const std::string& fileName, unsigned int id);
    [[nodiscard]] bool LoadCompressedFile(const std::string& fileName, unsigned int id);
    [[nodiscard]] bool LoadSunAudioFile(const std::string& fileName, unsigned int id);
    [[nodiscard]] bool WriteCacheFile(unsigned int id, const std::string& cacheName, const std::string& sourceName);
    void StoreSound(unsigned int id, std::shared_ptr<const PcmSound> sound);
    std::shared_ptr<const PcmSound> GetSourceSound(unsigned int id) const;

    AudioDevice* mDevice;
    std::string mCacheFolder; ///< empty: caches beside their sources
    bool mKeepsCache = true;
    std::string mContentFolder;
    /// Sounds are loaded on the loading thread while the main thread plays the ones already loaded.
    mutable std::mutex mSourceSoundsMutex;
    std::array<std::shared_ptr<const PcmSound>, MAX_SOURCE_SOUNDS> mSourceSounds;
    std::array<uint32_t, MAX_SOURCE_SOUNDS> mSourceDataSizes{};
    std::array<std::unique_ptr<DSoundInstance>, MAX_CHANNELS> mPlayingSounds;
    double mEffectsVolume = 1.0;
};

} // namespace Lumo
