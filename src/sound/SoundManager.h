// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace Lumo {

class SoundInstance;

/// The sound effects: up to 256 loaded sounds (ids 0 to 255) played through up to 32 voices.
/// LoadSound may run on the loading thread; everything else runs on the main thread.
class SoundManager {
public:
    virtual ~SoundManager() = default;
    /// True when there is an audio device to play on; without one every load fails and no voice is given.
    virtual bool Initialized() = 0;
    /// Loads fileName (without extension, "sounds\\coins") as id, trying its decoded cache, then .wav,
    /// .mp3, .ogg and .au. False when id is 256 or more or no file could be read.
    [[nodiscard]] virtual bool LoadSound(unsigned int id, const std::string& fileName) = 0;
    /// The effects volume, 0.0 to 1.0; applies to every voice at once.
    virtual void SetVolume(double volume) = 0;
    /// A new voice on the sound loaded as id, owned by the manager; null when none is free or id is not loaded.
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
    /// Forgets every loaded sound (voices already made keep playing theirs).
    virtual void ReleaseSounds() = 0;
    /// Deletes every voice.
    virtual void ReleaseChannels() = 0;
    /// The level of the whole output, 0.0 to 1.0.
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
};

} // namespace Lumo
