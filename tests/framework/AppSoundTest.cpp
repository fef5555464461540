// SPDX-License-Identifier: MIT
// The application's sound operations on the headless audio device: play, pan, volumes, mute, shutdown.
#include <gtest/gtest.h>

#include <memory>

#include "framework/LumoApp.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestSupport.h"

namespace Lumo {
namespace {

using Testing::MakeWave;
using Testing::Rms;
using Testing::ScratchFolder;
using Testing::WriteBytes;

class AppSoundFixture : public ::testing::Test {
protected:
    AppSoundFixture() : mFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        mApp = std::make_unique<LumoApp>(std::make_unique<HeadlessPlatform>());
        mApp->Init();
        mDevice = dynamic_cast<HeadlessAudioDevice*>(mApp->mAudioDevice.get());
        // One second of a constant level, 44100 Hz mono 16-bit.
        std::vector<uint8_t> data(88200);
        for (size_t i = 0; i < data.size(); i += 2) {
            data[i] = 0x00;
            data[i + 1] = 0x40; // 16384
        }
        WriteBytes(mFolder.File("level.wav"), MakeWave(1, 16, 44100, data));
    }
    ~AppSoundFixture() override { mApp->Shutdown(); }

    ScratchFolder mFolder;
    std::unique_ptr<LumoApp> mApp;
    HeadlessAudioDevice* mDevice = nullptr;
};

TEST_F(AppSoundFixture, PlaySampleUsesTheEffectsVolumeAndPan) {
    ASSERT_NE(mDevice, nullptr);
    ASSERT_TRUE(mApp->mSoundManager->Initialized());
    ASSERT_TRUE(mApp->mSoundManager->LoadSound(3, mFolder.File("level")));
    mApp->SetSfxVolume(1.0);
    mApp->PlaySample(3);
    std::vector<int16_t> mix = mDevice->MixFrames(4);
    EXPECT_EQ(mix[0], 16384);
    EXPECT_EQ(mix[1], 16384);
    mDevice->MixFrames(44100); // played out: its voice frees itself

    // Pan -10000 leaves only the left side.
    mApp->PlaySample(3, -10000.0);
    mix = mDevice->MixFrames(4);
    EXPECT_EQ(mix[0], 16384);
    EXPECT_EQ(mix[1], 0);

    // Muting silences the playing voice at once and keeps the stored volume.
    mApp->SetMuted(true);
    EXPECT_EQ(Rms(mDevice->MixFrames(64)), 0.0);
    EXPECT_DOUBLE_EQ(mApp->GetSfxVolume(), 1.0);
    mApp->SetMuted(false);
    EXPECT_EQ(mDevice->MixFrames(4)[0], 16384);

    // The master volume is the output's own level.
    mApp->SetMasterVolume(0.25);
    EXPECT_DOUBLE_EQ(mApp->GetMasterVolume(), 0.25);
    EXPECT_EQ(mDevice->MixFrames(4)[0], 4096);
}

TEST_F(AppSoundFixture, UnknownSoundsPlayNothing) {
    mApp->PlaySample(40);
    mApp->PlaySample(-1);
    mApp->PlaySample(300, 0.0);
    EXPECT_EQ(Rms(mDevice->MixFrames(64)), 0.0);
}

TEST_F(AppSoundFixture, ShutdownStopsTheMusic) {
    ASSERT_TRUE(mApp->mMusicInterface->LoadMusic(11, std::string(LUMO_GAME_DIR) + "/music/ZirozuvOdoz_Mintory.it"));
    mApp->SetMusicVolume(1.0);
    mApp->mMusicInterface->PlayMusic(11, 87);
    EXPECT_GT(Rms(mDevice->MixFrames(22050)), 100.0);
    mApp->SetMuted(true);
    EXPECT_LT(Rms(mDevice->MixFrames(4410)), 1.0);
    mApp->SetMuted(false);
    mApp->Shutdown();
    EXPECT_FALSE(mApp->mMusicInterface->IsPlaying(11));
    EXPECT_EQ(Rms(mDevice->MixFrames(4410)), 0.0);
}

} // namespace
} // namespace Lumo
