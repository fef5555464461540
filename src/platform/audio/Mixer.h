// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/audio/Limiter.h"

namespace Lumo {

class ModulePlayer;

/// The software mixer behind both audio back ends: voices on shared PCM sounds and module players,
/// mixed into 44100 Hz interleaved stereo 16-bit frames. The summed bus runs through a soft-knee limiter, so
/// many sounds at once get quieter together instead of clipping. Voices and modules made here keep the mixer
/// alive, so they may outlive the device that handed them out. Mix may run on the audio thread while
/// the main thread changes voices; one lock serialises them.
class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    static std::shared_ptr<Mixer> Create();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    std::unique_ptr<AudioVoice> CreateVoice(std::shared_ptr<const PcmSound> sound);
    std::unique_ptr<AudioModule> LoadModule(const std::vector<uint8_t>& fileBytes);
    void SetOutputGain(double gain);
    double GetOutputGain() const;

    /// Writes frames stereo frames (2 samples each) of the current mix to out and moves every playing
    /// voice and module on by that much.
    void Mix(int16_t* out, int frames);

    /// What a voice plays; owned by its AudioVoice, read by Mix under the lock.
    struct VoiceState {
        std::shared_ptr<const PcmSound> mSound;
        uint32_t mFrameCount = 0;
        uint64_t mPosition = 0; ///< frames, 32.32 fixed point
        uint64_t mStep = 0;     ///< source frames per output frame, 32.32 fixed point
        float mGain = 1.0f;
        float mLeftGain = 1.0f;
        float mRightGain = 1.0f;
        bool mPlaying = false;
        bool mLooping = false;
    };
    /// What a module instance plays; owned by its AudioModule.
    struct ModuleState {
        std::unique_ptr<ModulePlayer> mPlayer;
        float mGain = 1.0f;
        bool mPlaying = false;
    };

    /// The lock and registration the voice and module handles use.
    std::mutex& Lock() { return mMutex; }
    void Unregister(VoiceState* voice);
    void Unregister(ModuleState* module);

private:
    Mixer() = default;
    void MixChunk(float* accumulator, int frames);
    void MixModule(ModuleState& module, float* accumulator, int frames);

    mutable std::mutex mMutex;
    std::vector<VoiceState*> mVoices;
    std::vector<ModuleState*> mModules;
    float mOutputGain = 1.0f;
    Limiter mLimiter;
    std::vector<float> mAccumulator;
    std::vector<float> mModuleBuffer;
};

} // namespace Lumo
