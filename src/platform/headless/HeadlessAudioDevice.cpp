// SPDX-License-Identifier: MIT
#include "platform/headless/HeadlessAudioDevice.h"

#include <algorithm>

#include "platform/audio/Mixer.h"

namespace Lumo {

// The one mixer is created with the device and serves every voice, module and gain call, so all
// sound made here is mixed together.
HeadlessAudioDevice::HeadlessAudioDevice() : mMixer(Mixer::Create()) {}

HeadlessAudioDevice::~HeadlessAudioDevice() = default;

std::unique_ptr<AudioVoice> HeadlessAudioDevice::CreateVoice(std::shared_ptr<const PcmSound> sound) {
    return mMixer->CreateVoice(std::move(sound));
}

std::unique_ptr<AudioModule> HeadlessAudioDevice::LoadModule(const std::vector<uint8_t>& fileBytes) {
    return mMixer->LoadModule(fileBytes);
}

void HeadlessAudioDevice::SetOutputGain(double gain) { mMixer->SetOutputGain(gain); }

double HeadlessAudioDevice::GetOutputGain() const { return mMixer->GetOutputGain(); }

std::vector<int16_t> HeadlessAudioDevice::MixFrames(int frames) {
    // Two samples per frame for left and right. A negative count is clamped to 0, so MixFrames(-5)
    // returns an empty vector and mixes nothing.
    std::vector<int16_t> samples(2 * static_cast<size_t>(std::max(frames, 0)));
    mMixer->Mix(samples.data(), std::max(frames, 0));
    return samples;
}

} // namespace Lumo
