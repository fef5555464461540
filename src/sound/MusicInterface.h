// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>

namespace Lumo {

class AudioDevice;
class AudioModule;

/// The game's module music: songs (each its own instance of a module file) that start at an order and
/// cross-fade, one fade step per update tick. Main thread only. An id that was never loaded makes
/// every operation do nothing.
class MusicInterface {
public:
    /// device may be null: every load then fails and the game runs without music.
    explicit MusicInterface(AudioDevice* device);
    ~MusicInterface();
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    /// Loads fileName ("music\\song.it") as songId; false when it cannot be read or played. An id that is
    /// already loaded keeps its first song.
    [[nodiscard]] bool LoadMusic(int songId, const std::string& fileName);
    /// Starts the song at full fade volume from order.
    void PlayMusic(int songId, int order);
    /// Fades the song up by speed per tick from its current fade volume, starting it unless it plays;
    /// jumps to order unless order is -1 (which keeps the current position).
    void FadeIn(int songId, int order, double speed);
    /// Fades the song down by speed per tick; it keeps playing at silence unless stopSong is true.
    void FadeOut(int songId, bool stopSong, double speed);
    void StopAllMusic();
    /// The music volume, 0.0 to 1.0; applies to every song at once.
    void SetVolume(double volume);
    bool IsPlaying(int songId);
    /// One fade step for every fading song; called once per update tick.
    void MusicUpdate();

    /// The song's fade volume, 0.0 to 1.0 (0 for an id that was never loaded).
    double GetSongVolume(int songId) const;

private:
    struct MusicRecord {
        std::unique_ptr<AudioModule> mModule;
        double mVolume = 0.0;
        double mVolumeAdd = 0.0;
        bool mStopOnFade = false;
    };

    void ApplyVolume(MusicRecord& record);

    AudioDevice* mDevice;
    std::map<int, MusicRecord> mMusicMap;
    double mMasterVolume = 1.0;
};

} // namespace Lumo
