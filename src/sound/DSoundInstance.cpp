// SPDX-License-Identifier: MIT
#include "sound/DSoundInstance.h"

#include "platform/AudioDevice.h"
#include "sound/DSoundManager.h"

namespace Lumo {

DSoundInstance::DSoundInstance(DSoundManager* soundManager, std::shared_ptr<const PcmSound> sourceSound)
    : mSoundManager(soundManager), mSourceSound(std::move(sourceSound)) {
    // Without a device no voice is made; every call then does nothing and Play returns false.
    if (mSoundManager->GetDevice() != nullptr)
        mVoice = mSoundManager->GetDevice()->CreateVoice(mSourceSound);
    RehupVolume();
}

DSoundInstance::~DSoundInstance() = default;

void DSoundInstance::RehupVolume() {
    if (mVoice)
        mVoice->SetVolume(DSoundManager::VolumeToHundredthsOfDb(mVolume * mSoundManager->GetEffectsVolume()));
}

void DSoundInstance::Release() {
    Stop();
    mReleased = true;
}

void DSoundInstance::SetVolume(double volume) {
    mVolume = volume;
    RehupVolume();
}

void DSoundInstance::SetPan(int pan) {
    if (mVoice)
        mVoice->SetPan(pan);
}

// Stops first, so playing again restarts the sound; autoRelease lets IsReleased free the instance
// once it stops.
bool DSoundInstance::Play(bool looping, bool autoRelease) {
    if (!mVoice)
        return false;
    Stop();
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    return mVoice->Play(looping);
}

void DSoundInstance::Stop() {
    if (mVoice)
        mVoice->Stop();
    // Stop clears autoRelease, so a sound stopped by hand is not released on its own.
    mAutoRelease = false;
}

bool DSoundInstance::IsPlaying() { return mHasPlayed && mVoice && mVoice->IsPlaying(); }

bool DSoundInstance::IsReleased() {
    // Release happens lazily here: an auto-release instance that has played and has stopped
    // becomes released, which frees its slot in the manager.
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

} // namespace Lumo
