// SPDX-License-Identifier: MIT
#include "sound/DSoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioDevice.h"
#include "platform/Files.h"
#include "sound/DSoundInstance.h"

namespace Lumo {

namespace {

constexpr int VOLUME_FLOOR = -2000;
constexpr double VOLUME_CURVE_SCALE = 2333.0;

} // namespace

DSoundManager::DSoundManager(AudioDevice* device) : mDevice(device) {}

// Instances go before the loaded sounds are dropped.
DSoundManager::~DSoundManager() {
    ReleaseChannels();
    ReleaseSounds();
}

bool DSoundManager::Initialized() { return mDevice != nullptr; }

std::string DSoundManager::CacheFileFor(const std::string& fileName) const {
    const size_t separator = fileName.find_last_of("\\/");
    const size_t baseStart = separator == std::string::npos ? 0 : separator + 1;
    // The base name gets "cached_" before it and ".wav" after, its folder part unchanged:
    // "sounds\\coins" becomes "sounds\\cached_coins.wav".
    std::string cacheName = fileName.substr(0, baseStart) + "cached_" + fileName.substr(baseStart) + ".wav";
    if (mCacheFolder.empty())
        return cacheName;
    // The source's path nests below the cache folder; a leading '/' or a ".." part cannot climb out.
    std::string path = mCacheFolder;
    std::string part;
    // The trailing "/" flushes the last part; empty and "." parts are dropped and ".." becomes
    // "_", so the parts .., x and cached_a.wav give <cache folder>/_/x/cached_a.wav.
    for (char c : NativePath(cacheName) + "/") {
        if (c != '/') {
            part += c;
            continue;
        }
        if (!part.empty() && part != ".")
            path += "/" + (part == ".." ? std::string("_") : part);
        part.clear();
    }
    return path;
}

bool DSoundManager::LoadSound(unsigned int id, const std::string& fileName) {
    if (id >= MAX_SOURCE_SOUNDS || !Initialized())
        return false;
    // fileName carries no extension; each format below adds its own.
    const std::string source = mContentFolder.empty() ? fileName : mContentFolder + "/" + NativePath(fileName);
    const std::string cacheName = mKeepsCache ? CacheFileFor(fileName) : std::string();

    // Tried in order: the decoded cache, a plain .wav, then .mp3 and .ogg (whose decoding is
    // written to the cache), and last a .au file.
    if (mKeepsCache && LoadWaveFile(cacheName, id))
        return true;
    if (LoadWaveFile(source + ".wav", id))
        return true;
    // A cache file that cannot be written costs only the decoding again at the next start.
    for (const char* extension : {".mp3", ".ogg"}) {
        if (LoadCompressedFile(source + extension, id)) {
            if (mKeepsCache)
                (void)WriteCacheFile(id, cacheName, source + extension);
            return true;
        }
    }
    return LoadSunAudioFile(source + ".au", id);
}

void DSoundManager::SetVolume(double volume) {
    mEffectsVolume = volume;
    // Playing instances take the new effects volume at once; later ones pick it up when made.
    for (std::unique_ptr<DSoundInstance>& voice : mPlayingSounds) {
        if (voice)
            voice->RehupVolume();
    }
}

SoundInstance* DSoundManager::GetSoundInstance(unsigned int id) {
    if (!Initialized() || id >= MAX_SOURCE_SOUNDS)
        return nullptr;
    std::shared_ptr<const PcmSound> sound = GetSourceSound(id);
    if (!sound)
        return nullptr;
    // A slot is free when empty or its instance reports released, and IsReleased may release a
    // finished auto-release instance on the spot; with all 32 busy the play gets null.
    auto slot = std::find_if(mPlayingSounds.begin(), mPlayingSounds.end(),
                             [](std::unique_ptr<DSoundInstance>& voice) { return !voice || voice->IsReleased(); });
    if (slot == mPlayingSounds.end())
        return nullptr;
    // The old instance is destroyed before the new one is made, so the slot is left empty even
    // when the new voice fails.
    slot->reset();
    auto voice = std::make_unique<DSoundInstance>(this, std::move(sound));
    // A voice the device cannot make stays out of the slots; the play is simply silent.
    if (!voice->HasVoice())
        return nullptr;
    *slot = std::move(voice);
    // The pointer stays owned by the slot, valid until the slot is reused or ReleaseChannels runs.
    return slot->get();
}

void DSoundManager::ReleaseSounds() {
    std::lock_guard lock(mSourceSoundsMutex);
    for (unsigned int id = 0; id < MAX_SOURCE_SOUNDS; ++id) {
        mSourceSounds[id].reset();
        mSourceDataSizes[id] = 0;
    }
}

void DSoundManager::ReleaseChannels() {
    for (std::unique_ptr<DSoundInstance>& voice : mPlayingSounds)
        voice.reset();
}

double DSoundManager::GetMasterVolume() { return mDevice != nullptr ? mDevice->GetOutputGain() : 0.0; }

void DSoundManager::SetMasterVolume(double volume) {
    if (mDevice != nullptr)
        mDevice->SetOutputGain(volume);
}

int DSoundManager::VolumeToHundredthsOfDb(double volume) {
    // Outside 0..1 the logarithm has no meaning for a voice (and NaN would make the cast undefined).
    if (!(volume > 0.0))
        volume = 0.0;
    volume = std::min(volume, 1.0);
    // 1.0 gives log10(10) - 1 = 0, no attenuation; 0.25 gives (log10(3.25) - 1) * 2333 = -1138
    // after truncation toward zero; 0 gives -2333, past the floor, so VOLUME_SILENT, which any
    // volume below about 0.043 reaches.
    const int attenuation = static_cast<int>((std::log10(volume * 9.0 + 1.0) - 1.0) * VOLUME_CURVE_SCALE);
    return attenuation < VOLUME_FLOOR ? VOLUME_SILENT : attenuation;
}

uint32_t DSoundManager::GetSourceDataSize(unsigned int id) const {
    if (id >= MAX_SOURCE_SOUNDS)
        return 0;
    std::lock_guard lock(mSourceSoundsMutex);
    return mSourceDataSizes[id];
}

void DSoundManager::StoreSound(unsigned int id, std::shared_ptr<const PcmSound> sound) {
    std::lock_guard lock(mSourceSoundsMutex);
    // The size is capped at UINT32_MAX to fit the 32-bit count; sound must not be null and id must
    // be below MAX_SOURCE_SOUNDS, neither checked here.
    mSourceDataSizes[id] = static_cast<uint32_t>(std::min<size_t>(sound->mData.size(), UINT32_MAX));
    mSourceSounds[id] = std::move(sound);
}

std::shared_ptr<const PcmSound> DSoundManager::GetSourceSound(unsigned int id) const {
    std::lock_guard lock(mSourceSoundsMutex);
    // Returns a copy of the shared pointer, so a sound handed to a voice stays alive even if
    // ReleaseSounds clears the slot meanwhile.
    return mSourceSounds[id];
}

} // namespace Lumo
