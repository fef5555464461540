// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "sound/SoundInstance.h"

namespace Lumo {

class AudioVoice;
class DSoundManager;
struct PcmSound;

/// A voice of the audio device on one loaded sound. Made only by DSoundManager::GetSoundInstance.
class DSoundInstance : public SoundInstance {
public:
    DSoundInstance(DSoundManager* soundManager, std::shared_ptr<const PcmSound> sourceSound);
    ~DSoundInstance() override;

    /// False when the device could not make the voice; such an instance stays silent.
    bool HasVoice() const { return mVoice != nullptr; }
    /// Re-applies mVolume times the manager's effects volume to the device voice.
    void RehupVolume();

    void Release() override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;

private:
    DSoundManager* mSoundManager;
    std::shared_ptr<const PcmSound> mSourceSound;
    std::unique_ptr<AudioVoice> mVoice;
    double mVolume = 1.0;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
};

} // namespace Lumo
