// SPDX-License-Identifier: MIT
#include "sound/MusicInterface.h"

#include "platform/AudioDevice.h"
#include "platform/Files.h"

namespace Lumo {

namespace {

// 32 << 20 bytes, 32 MiB: the largest module file LoadMusic will read.
constexpr size_t MAX_MODULE_BYTES = size_t(32) << 20;

} // namespace

MusicInterface::MusicInterface(AudioDevice* device) : mDevice(device) {}

MusicInterface::~MusicInterface() = default;

bool MusicInterface::LoadMusic(int songId, const std::string& fileName) {
    if (mDevice == nullptr)
        return false;
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(fileName, MAX_MODULE_BYTES);
    if (!bytes)
        return false;
    std::unique_ptr<AudioModule> module = mDevice->LoadModule(*bytes);
    if (!module)
        return false;
    // A second load of an id already present still returns true, but the new module is destroyed
    // with the local unique_ptr and the first song stays.
    if (!mMusicMap.contains(songId))
        mMusicMap[songId].mModule = std::move(module);
    return true;
}

void MusicInterface::PlayMusic(int songId, int order) {
    auto it = mMusicMap.find(songId);
    if (it == mMusicMap.end())
        return;
    MusicRecord& record = it->second;
    // Playing resets the fade to full volume with no step, so an earlier FadeOut stops lowering
    // it.
    record.mVolume = 1.0;
    record.mVolumeAdd = 0.0;
    ApplyVolume(record);
    record.mModule->Play();
    record.mModule->SetOrder(order);
}

void MusicInterface::FadeIn(int songId, int order, double speed) {
    auto it = mMusicMap.find(songId);
    if (it == mMusicMap.end())
        return;
    MusicRecord& record = it->second;
    // The current mVolume is kept, so a song faded down to 0.3 rises again from 0.3 rather than
    // from silence.
    record.mVolumeAdd = speed;
    ApplyVolume(record);
    if (!record.mModule->IsPlaying())
        record.mModule->Play();
    if (order != -1)
        record.mModule->SetOrder(order);
}

void MusicInterface::FadeOut(int songId, bool stopSong, double speed) {
    auto it = mMusicMap.find(songId);
    if (it == mMusicMap.end())
        return;
    it->second.mVolumeAdd = -speed;
    it->second.mStopOnFade = stopSong;
}

void MusicInterface::StopAllMusic() {
    for (auto& [songId, record] : mMusicMap) {
        record.mVolume = 0.0;
        record.mModule->Stop();
    }
}

void MusicInterface::SetVolume(double volume) {
    mMasterVolume = volume;
    for (auto& [songId, record] : mMusicMap)
        ApplyVolume(record);
}

bool MusicInterface::IsPlaying(int songId) {
    auto it = mMusicMap.find(songId);
    return it != mMusicMap.end() && it->second.mModule->IsPlaying();
}

// A fade ends only when a step passes 1.0 or goes below 0.0, and only then is the song stopped.
// With volume 0.5 and step -0.25 the values are 0.25, 0.0 and -0.25; the last is clamped to 0 and
// stops a song faded with stopSong.
void MusicInterface::MusicUpdate() {
    for (auto& [songId, record] : mMusicMap) {
        if (record.mVolumeAdd == 0.0)
            continue;
        record.mVolume += record.mVolumeAdd;
        if (record.mVolume > 1.0) {
            record.mVolume = 1.0;
            record.mVolumeAdd = 0.0;
        } else if (record.mVolume < 0.0) {
            record.mVolume = 0.0;
            record.mVolumeAdd = 0.0;
            if (record.mStopOnFade)
                record.mModule->Stop();
        }
        ApplyVolume(record);
    }
}

double MusicInterface::GetSongVolume(int songId) const {
    auto it = mMusicMap.find(songId);
    return it == mMusicMap.end() ? 0.0 : it->second.mVolume;
}

void MusicInterface::ApplyVolume(MusicRecord& record) {
    // The module gets an integer percentage, truncated: a master volume of 0.5 and a fade volume
    // of 0.75 give 37.
    record.mModule->SetVolume(static_cast<int>(mMasterVolume * record.mVolume * 100.0));
}

} // namespace Lumo
