// SPDX-License-Identifier: MIT
#include "platform/AudioDevice.h"

#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace Lumo {

bool PcmFormat::IsPlayable() const {
    // For example, 24-bit samples, 3 channels or a rate of 500 Hz are all refused.
    return (mChannels == 1 || mChannels == 2) && (mBitsPerSample == 8 || mBitsPerSample == 16) && mSampleRate >= 1000 &&
           mSampleRate <= 192000;
}

std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless) {
    // The headless device is always made; only the SDL path can return null.
    if (headless)
        return std::make_unique<HeadlessAudioDevice>();
    return SdlAudioDevice::Open();
}

} // namespace Lumo
