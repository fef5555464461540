// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"

namespace Lumo {

class Mixer;

/// The sound card through SDL: 44100 Hz stereo 16-bit, fed by our mixer from SDL's audio thread.
class SdlAudioDevice : public AudioDevice {
public:
    /// Null when SDL has no audio driver or cannot open an output device.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::unique_ptr<AudioVoice> CreateVoice(std::shared_ptr<const PcmSound> sound) override;
    std::unique_ptr<AudioModule> LoadModule(const std::vector<uint8_t>& fileBytes) override;
    void SetOutputGain(double gain) override;
    double GetOutputGain() const override;

private:
    SdlAudioDevice() = default;

    std::shared_ptr<Mixer> mMixer;
    uint32_t mDeviceId = 0;
};

} // namespace Lumo
