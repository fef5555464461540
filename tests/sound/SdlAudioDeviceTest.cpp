// SPDX-License-Identifier: MIT
// The sound-card back end opens on SDL's dummy audio driver (no sound card needed) and runs our mixer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/AudioDevice.h"
#include "platform/Files.h"

namespace Lumo {
namespace {

TEST(SdlAudioDeviceTest, OpensOnTheDummyDriverAndTakesVoicesAndModules) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioDevice> device = CreateAudioDevice(false);
    ASSERT_NE(device, nullptr);

    auto sound = std::make_shared<PcmSound>();
    sound->mFormat = PcmFormat{1, 16, 22050};
    sound->mData.assign(4410, 0x10);
    std::unique_ptr<AudioVoice> voice = device->CreateVoice(sound);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->Play(true));
    EXPECT_TRUE(voice->IsPlaying());

    const auto module = ReadWholeFile(std::string(LUMO_GAME_DIR) + "/music/ZirozuvOdoz_Mintory.it");
    ASSERT_TRUE(module);
    std::unique_ptr<AudioModule> song = device->LoadModule(*module);
    ASSERT_NE(song, nullptr);
    song->Play();
    song->SetOrder(87);
    EXPECT_TRUE(song->IsPlaying());

    device->SetOutputGain(0.25);
    EXPECT_DOUBLE_EQ(device->GetOutputGain(), 0.25);
    // The handles may outlive the device: they keep the mixer they play in.
    device.reset();
    voice->Stop();
    song->Stop();
    EXPECT_FALSE(song->IsPlaying());
}

TEST(SdlAudioDeviceTest, HeadlessChoiceNeverTouchesTheSoundCard) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_NE(CreateAudioDevice(true), nullptr);
    EXPECT_EQ(CreateAudioDevice(false), nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
} // namespace Lumo
