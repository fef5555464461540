// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"

namespace Lumo {

namespace {

void FillAudio(void* userData, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userData);
    mixer->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    std::shared_ptr<Mixer> mixer = Mixer::Create();
    SDL_AudioSpec wanted{};
    wanted.freq = OUTPUT_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = FillAudio;
    wanted.userdata = mixer.get();
    // No allowed changes: SDL converts from exactly this format to whatever the card wants.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->mMixer = std::move(mixer);
    device->mDeviceId = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so the mixer is no longer touched from the audio thread.
    SDL_CloseAudioDevice(mDeviceId);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioVoice> SdlAudioDevice::CreateVoice(std::shared_ptr<const PcmSound> sound) {
    return mMixer->CreateVoice(std::move(sound));
}

std::unique_ptr<AudioModule> SdlAudioDevice::LoadModule(const std::vector<uint8_t>& fileBytes) {
    return mMixer->LoadModule(fileBytes);
}

void SdlAudioDevice::SetOutputGain(double gain) { mMixer->SetOutputGain(gain); }

double SdlAudioDevice::GetOutputGain() const { return mMixer->GetOutputGain(); }

} // namespace Lumo
