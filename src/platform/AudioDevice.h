// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumo {

/// Layout of PCM sample data: interleaved frames of 1 or 2 channels, 8-bit unsigned or 16-bit signed
/// little-endian samples, at any rate from 1000 to 192000 frames per second.
struct PcmFormat {
    int mChannels = 1;
    int mBitsPerSample = 16;
    int mSampleRate = 22050;

    int BlockAlign() const { return mChannels * mBitsPerSample / 8; }
    /// Whether the mixer can play this layout (the ranges above).
    bool IsPlayable() const;
};

/// One whole decoded sound: its format and its sample bytes exactly as a loader produced them.
struct PcmSound {
    PcmFormat mFormat;
    std::vector<uint8_t> mData;
};

/// One voice: a playing copy of a sound, with its own volume, pan and position. Main thread only.
/// The sound's bytes are shared, never copied.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    /// Attenuation in hundredths of a decibel, -10000 (silence) to 0 (full level); clamped to that range.
    virtual void SetVolume(int hundredthsOfDb) = 0;
    /// -10000 (right side silent) to 10000 (left side silent) in hundredths of a decibel of attenuation
    /// of the other side; 0 is centred. Clamped to that range.
    virtual void SetPan(int pan) = 0;
    /// Starts from the current position (see Stop), once or looping. False when nothing can be played.
    virtual bool Play(bool looping) = 0;
    /// Stops and rewinds to the start.
    virtual void Stop() = 0;
    /// True from Play until Stop or until a voice that does not loop reaches the end of its sound.
    virtual bool IsPlaying() const = 0;
};

/// One tracker module instance. Main thread only; every instance plays independently.
class AudioModule {
public:
    virtual ~AudioModule() = default;
    /// Starts playing from order 0, looping without end.
    virtual void Play() = 0;
    /// Jumps to the start of order (pattern-list position); ignored when order is outside the list.
    virtual void SetOrder(int order) = 0;
    virtual void Stop() = 0;
    /// True from Play until Stop, or until the module ran out of orders to play.
    virtual bool IsPlaying() const = 0;
    /// Linear level, 0 (silent) to 100 (as written in the module); clamped to that range.
    virtual void SetVolume(int volume) = 0;
};

/// The audio output: a 44100 Hz stereo mixer of voices and modules. The SDL back end plays the mix on
/// the sound card from its own thread; the headless back end mixes only when a test asks (see
/// HeadlessAudioDevice). All calls come from the main thread.
class AudioDevice {
public:
    static constexpr int OUTPUT_RATE = 44100;

    virtual ~AudioDevice() = default;
    /// A voice on sound, initially stopped, at full volume, centred. Null when the sound's format cannot
    /// be played or the device refuses more voices.
    [[nodiscard]] virtual std::unique_ptr<AudioVoice> CreateVoice(std::shared_ptr<const PcmSound> sound) = 0;
    /// A module instance from the bytes of a module file (the bytes may be freed afterwards). Null when the
    /// file is not a module the player understands.
    [[nodiscard]] virtual std::unique_ptr<AudioModule> LoadModule(const std::vector<uint8_t>& fileBytes) = 0;
    /// Gain applied to the whole mix, 0.0 to 1.0 (initially 1.0); stands in for the system's wave volume.
    virtual void SetOutputGain(double gain) = 0;
    virtual double GetOutputGain() const = 0;
};

/// The headless back end when headless is true; otherwise the sound card through SDL, or null when no
/// device can be opened (the program then runs silently).
[[nodiscard]] std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless);

} // namespace Lumo
