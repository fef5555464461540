// SPDX-License-Identifier: MIT
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/ModulePlayer.h"

namespace Lumo {

namespace {

// Mix works in chunks of at most this many frames, so the accumulator and module buffer that
// Create sizes to it never need to grow.
constexpr int CHUNK_FRAMES = 1024;
// In hundredths of a decibel this is -100 dB. AttenuationToGain treats it, and anything lower, as
// silence, and SetPan uses it as its range.
constexpr int ATTENUATION_MIN = -10000;
constexpr float SAMPLE_16_SCALE = 1.0f / 32768.0f;
constexpr float SAMPLE_8_SCALE = 1.0f / 128.0f;
// Equal to 2^-32, it turns the low 32 bits of a 32.32 position into a fraction in [0, 1).
constexpr float FRACTION_SCALE = 1.0f / 4294967296.0f;

/// Hundredths of a decibel to an amplitude factor; the lowest value is true silence.
float AttenuationToGain(int hundredthsOfDb) {
    if (hundredthsOfDb <= ATTENUATION_MIN)
        return 0.0f;
    // Positive values are clamped to 0, so the gain never exceeds 1. For example, -600 gives
    // 10^(-0.3), about 0.501.
    return static_cast<float>(std::pow(10.0, std::min(hundredthsOfDb, 0) / 2000.0));
}

template <int Bits>
float ReadSample(const uint8_t* data, size_t index) {
    // 8-bit samples are unsigned around 128, while 16-bit samples are signed in host byte order.
    // index counts samples, not frames, and memcpy avoids an unaligned read.
    if constexpr (Bits == 8) {
        return (static_cast<int>(data[index]) - 128) * SAMPLE_8_SCALE;
    } else {
        int16_t value;
        std::memcpy(&value, data + index * 2, 2);
        return value * SAMPLE_16_SCALE;
    }
}

/// Adds frames of the voice into the stereo accumulator with linear interpolation between source frames.
template <int Bits, int Channels>
void MixVoice(Mixer::VoiceState& voice, float* accumulator, int frames) {
    const uint8_t* data = voice.mSound->mData.data();
    const uint64_t count = voice.mFrameCount;
    // end is the frame count in 32.32 form, the first position past the sound. The count is capped
    // at UINT32_MAX, so the shift fits in 64 bits.
    const uint64_t end = count << 32;
    const float left = voice.mGain * voice.mLeftGain;
    const float right = voice.mGain * voice.mRightGain;
    uint64_t position = voice.mPosition;
    for (int i = 0; i < frames; ++i) {
        // A one-shot voice that runs out stops in mid-chunk, rewinds to 0, and adds nothing to the
        // rest of the chunk. A looping voice wraps by the remainder, which keeps the fractional
        // part.
        if (position >= end) {
            if (!voice.mLooping) {
                voice.mPlaying = false;
                position = 0;
                break;
            }
            position %= end;
        }
        const size_t index = static_cast<size_t>(position >> 32);
        size_t next = index + 1;
        // Past the last frame, a looping voice interpolates towards frame 0 so the seam is smooth.
        // A one-shot voice repeats its last frame instead.
        if (next >= count)
            next = voice.mLooping ? 0 : index;
        const float fraction = static_cast<float>(position & 0xFFFFFFFFu) * FRACTION_SCALE;
        if constexpr (Channels == 1) {
            const float a = ReadSample<Bits>(data, index);
            const float value = a + (ReadSample<Bits>(data, next) - a) * fraction;
            accumulator[2 * i] += value * left;
            accumulator[2 * i + 1] += value * right;
        } else {
            // Stereo sounds interleave two samples per frame, so frame n starts at sample 2n.
            const float a = ReadSample<Bits>(data, 2 * index);
            const float b = ReadSample<Bits>(data, 2 * index + 1);
            accumulator[2 * i] += (a + (ReadSample<Bits>(data, 2 * next) - a) * fraction) * left;
            accumulator[2 * i + 1] += (b + (ReadSample<Bits>(data, 2 * next + 1) - b) * fraction) * right;
        }
        // For example, a 22050 Hz sound at a 44100 Hz output has mStep = 2^31, so it advances half
        // a source frame per output frame.
        position += voice.mStep;
    }
    voice.mPosition = position;
}

// The program holds this handle. It shares ownership of the mixer, and its destructor unregisters
// the state under the lock before mState is freed, so Mix never walks a freed state.
class MixerVoice : public AudioVoice {
public:
    MixerVoice(std::shared_ptr<Mixer> mixer, std::unique_ptr<Mixer::VoiceState> state)
        : mMixer(std::move(mixer)), mState(std::move(state)) {}
    ~MixerVoice() override { mMixer->Unregister(mState.get()); }

    void SetVolume(int hundredthsOfDb) override {
        std::lock_guard lock(mMixer->Lock());
        mState->mGain = AttenuationToGain(hundredthsOfDb);
    }
    void SetPan(int pan) override {
        // For example, pan 600 sets the left gain to about 0.501 and leaves the right at 1.
        // Negative pans do the same to the right side.
        pan = std::clamp(pan, ATTENUATION_MIN, -ATTENUATION_MIN);
        std::lock_guard lock(mMixer->Lock());
        // A pan to one side attenuates the other side only.
        mState->mLeftGain = pan > 0 ? AttenuationToGain(-pan) : 1.0f;
        mState->mRightGain = pan < 0 ? AttenuationToGain(pan) : 1.0f;
    }
    bool Play(bool looping) override {
        std::lock_guard lock(mMixer->Lock());
        // A sound without one whole frame cannot play, so Play reports false and the voice stays
        // stopped.
        if (mState->mFrameCount == 0)
            return false;
        mState->mLooping = looping;
        mState->mPlaying = true;
        return true;
    }
    void Stop() override {
        std::lock_guard lock(mMixer->Lock());
        mState->mPlaying = false;
        // Stop rewinds the voice. Play does not reset the position, so a paused voice would
        // resume, but after Stop or after a one-shot ends it starts from the beginning.
        mState->mPosition = 0;
    }
    bool IsPlaying() const override {
        std::lock_guard lock(mMixer->Lock());
        return mState->mPlaying;
    }

private:
    std::shared_ptr<Mixer> mMixer;
    std::unique_ptr<Mixer::VoiceState> mState;
};

class MixerModule : public AudioModule {
public:
    MixerModule(std::shared_ptr<Mixer> mixer, std::unique_ptr<Mixer::ModuleState> state)
        : mMixer(std::move(mixer)), mState(std::move(state)) {}
    ~MixerModule() override { mMixer->Unregister(mState.get()); }

    void Play() override {
        std::lock_guard lock(mMixer->Lock());
        // Play always restarts at order 0. SetOrder alone moves the song but does not start it.
        mState->mPlayer->SetOrder(0);
        mState->mPlaying = true;
    }
    void SetOrder(int order) override {
        std::lock_guard lock(mMixer->Lock());
        mState->mPlayer->SetOrder(order);
    }
    void Stop() override {
        std::lock_guard lock(mMixer->Lock());
        mState->mPlaying = false;
    }
    bool IsPlaying() const override {
        std::lock_guard lock(mMixer->Lock());
        return mState->mPlaying;
    }
    void SetVolume(int volume) override {
        std::lock_guard lock(mMixer->Lock());
        // The volume is linear: 0 to 100 is clamped and mapped to a gain of 0 to 1.
        mState->mGain = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
    }

private:
    std::shared_ptr<Mixer> mMixer;
    std::unique_ptr<Mixer::ModuleState> mState;
};

} // namespace

std::shared_ptr<Mixer> Mixer::Create() {
    // The constructor is private, so make_shared cannot reach it. Create must hand out a
    // shared_ptr because CreateVoice and LoadModule call shared_from_this.
    std::shared_ptr<Mixer> mixer(new Mixer());
    mixer->mAccumulator.resize(2 * CHUNK_FRAMES);
    mixer->mModuleBuffer.resize(2 * CHUNK_FRAMES);
    return mixer;
}

Mixer::~Mixer() = default;

std::unique_ptr<AudioVoice> Mixer::CreateVoice(std::shared_ptr<const PcmSound> sound) {
    if (!sound || !sound->mFormat.IsPlayable())
        return nullptr;
    auto state = std::make_unique<VoiceState>();
    // A trailing partial frame is dropped. The count is capped at UINT32_MAX so the 32.32 end
    // position cannot overflow.
    const size_t frames = sound->mData.size() / static_cast<size_t>(sound->mFormat.BlockAlign());
    state->mFrameCount = static_cast<uint32_t>(std::min<size_t>(frames, UINT32_MAX));
    // The step is the ratio of source rate to output rate in 32.32 form, computed once, so a
    // voice's pitch follows its sound's rate.
    state->mStep = (static_cast<uint64_t>(sound->mFormat.mSampleRate) << 32) / AudioDevice::OUTPUT_RATE;
    state->mSound = std::move(sound);
    {
        std::lock_guard lock(mMutex);
        // Mix reads the state through this raw pointer. It stays valid because the returned handle
        // owns the state and unregisters it before freeing it.
        mVoices.push_back(state.get());
    }
    return std::make_unique<MixerVoice>(shared_from_this(), std::move(state));
}

std::unique_ptr<AudioModule> Mixer::LoadModule(const std::vector<uint8_t>& fileBytes) {
    auto state = std::make_unique<ModuleState>();
    state->mPlayer = ModulePlayer::Load(fileBytes);
    if (!state->mPlayer)
        return nullptr;
    {
        std::lock_guard lock(mMutex);
        mModules.push_back(state.get());
    }
    return std::make_unique<MixerModule>(shared_from_this(), std::move(state));
}

void Mixer::SetOutputGain(double gain) {
    std::lock_guard lock(mMutex);
    mOutputGain = static_cast<float>(std::clamp(gain, 0.0, 1.0));
}

double Mixer::GetOutputGain() const {
    std::lock_guard lock(mMutex);
    return mOutputGain;
}

void Mixer::Unregister(VoiceState* voice) {
    std::lock_guard lock(mMutex);
    std::erase(mVoices, voice);
}

void Mixer::Unregister(ModuleState* module) {
    std::lock_guard lock(mMutex);
    std::erase(mModules, module);
}

// The lock is held for the whole call, so handle calls from other threads wait until this mix is
// done, and every voice advances consistently.
void Mixer::Mix(int16_t* out, int frames) {
    std::lock_guard lock(mMutex);
    while (frames > 0) {
        const int chunk = std::min(frames, CHUNK_FRAMES);
        float* accumulator = mAccumulator.data();
        // The accumulator is zeroed for each chunk because voices and modules only add into it.
        std::fill_n(accumulator, 2 * chunk, 0.0f);
        MixChunk(accumulator, chunk);
        for (int i = 0; i < 2 * chunk; ++i)
            accumulator[i] *= mOutputGain;
        mLimiter.Process(accumulator, chunk);
        for (int i = 0; i < 2 * chunk; ++i) {
            // The limiter keeps the bus under its ceiling; the clamp only guards the conversion.
            const float value = std::clamp(accumulator[i] * 32768.0f, -32768.0f, 32767.0f);
            // lrint rounds to nearest in the default rounding mode, and the clamp before it keeps
            // the value inside int16_t.
            out[i] = static_cast<int16_t>(std::lrint(value));
        }
        out += 2 * chunk;
        frames -= chunk;
    }
}

void Mixer::MixChunk(float* accumulator, int frames) {
    for (VoiceState* voice : mVoices) {
        if (!voice->mPlaying)
            continue;
        const PcmFormat& format = voice->mSound->mFormat;
        // This picks one of four MixVoice instantiations. Any bit depth other than 8 takes the
        // 16-bit path, and any channel count other than 1 takes the stereo path.
        if (format.mBitsPerSample == 8)
            format.mChannels == 1 ? MixVoice<8, 1>(*voice, accumulator, frames)
                                  : MixVoice<8, 2>(*voice, accumulator, frames);
        else
            format.mChannels == 1 ? MixVoice<16, 1>(*voice, accumulator, frames)
                                  : MixVoice<16, 2>(*voice, accumulator, frames);
    }
    for (ModuleState* module : mModules) {
        if (module->mPlaying)
            MixModule(*module, accumulator, frames);
    }
}

void Mixer::MixModule(ModuleState& module, float* accumulator, int frames) {
    float* buffer = mModuleBuffer.data();
    // Modules render into their own buffer, which is then scaled by the module's gain before being
    // added. The buffer holds 2 * CHUNK_FRAMES floats, and frames never exceeds CHUNK_FRAMES.
    const size_t rendered = module.mPlayer->Render(AudioDevice::OUTPUT_RATE, static_cast<size_t>(frames), buffer);
    // Fewer frames than asked means the module has ended, so it stops playing. The unrendered tail
    // of the chunk gets nothing from it.
    if (rendered < static_cast<size_t>(frames))
        module.mPlaying = false;
    // A silent module still advances, so a song faded out with hold resumes where it would be.
    if (module.mGain <= 0.0f)
        return;
    // Only rendered frames are added, so a short final render leaves the rest of the accumulator
    // untouched.
    for (size_t i = 0; i < 2 * rendered; ++i)
        accumulator[i] += buffer[i] * module.mGain;
}

} // namespace Lumo
