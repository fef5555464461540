// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"

namespace Lumo {

class Mixer;

/// The audio device of tests and headless runs: nothing reaches a sound card and time does not pass on
/// its own; the mix advances only when MixFrames is called, so tests hear exactly what played.
class HeadlessAudioDevice : public AudioDevice {
public:
    HeadlessAudioDevice();
    ~HeadlessAudioDevice() override;

    std::unique_ptr<AudioVoice> CreateVoice(std::shared_ptr<const PcmSound> sound) override;
    std::unique_ptr<AudioModule> LoadModule(const std::vector<uint8_t>& fileBytes) override;
    void SetOutputGain(double gain) override;
    double GetOutputGain() const override;

    /// Mixes the next frames frames (1/44100 s each) and returns them as interleaved stereo samples
    /// (left, right, left, ...), 2 * frames in all.
    std::vector<int16_t> MixFrames(int frames);

private:
    std::shared_ptr<Mixer> mMixer;
};

} // namespace Lumo
