// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>

#include "SoundTestSupport.h"
#include "platform/AudioDevice.h"
#include "sound/MusicInterface.h"

namespace Lumo {
namespace {

using Testing::ScratchFolder;
using Testing::WriteBytes;

/// What the music interface did to one module, as a module player would see it.
struct ModuleLog {
    // Counts Play calls, so a test can tell a restart from a song that was only resumed.
    int mPlays = 0;
    // -1 until Play or SetOrder runs. Play sets it to 0 and a later SetOrder overrides that, so
    // after PlayMusic it holds the requested order.
    int mOrder = -1;
    // -1 until the interface first sets a volume; afterwards it holds the 0 to 100 value the tests
    // compare against.
    int mVolume = -1;
    bool mPlaying = false;
};

class LoggedModule : public AudioModule {
public:
    explicit LoggedModule(ModuleLog& log) : mLog(log) {}
    void Play() override {
        ++mLog.mPlays;
        mLog.mOrder = 0;
        mLog.mPlaying = true;
    }
    void SetOrder(int order) override { mLog.mOrder = order; }
    void Stop() override { mLog.mPlaying = false; }
    bool IsPlaying() const override { return mLog.mPlaying; }
    void SetVolume(int volume) override { mLog.mVolume = volume; }

private:
    // Points into the device's map. Map entries stay in place when later loads add more, so the
    // reference stays valid.
    ModuleLog& mLog;
};

/// Hands out logged modules for any file; knows nothing of voices.
class LoggingDevice : public AudioDevice {
public:
    std::unique_ptr<AudioVoice> CreateVoice(std::shared_ptr<const PcmSound>) override { return nullptr; }
    std::unique_ptr<AudioModule> LoadModule(const std::vector<uint8_t>& bytes) override {
        if (bytes.empty())
            return nullptr;
        // The n-th module loaded logs to entry n. The fixture loads ids 0, 1 and 2 in that order,
        // so load number and song id agree.
        return std::make_unique<LoggedModule>(mLogs[mLoads++]);
    }
    void SetOutputGain(double) override {}
    double GetOutputGain() const override { return 1.0; }

    std::map<int, ModuleLog> mLogs; ///< by load number
    int mLoads = 0;
};

class MusicInterfaceFixture : public ::testing::Test {
protected:
    // Named after the running test, so each test writes its song file to its own folder.
    MusicInterfaceFixture() : mFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        // Any bytes will do as long as there are some, since the logging device refuses an empty
        // file.
        WriteBytes(mFolder.File("song.it"), {1, 2, 3});
        for (int id = 0; id < 3; ++id)
            EXPECT_TRUE(mMusic.LoadMusic(id, mFolder.File("song.it")));
    }
    // This names a song id only because of the load order above; std::map's operator[] adds an
    // empty log for an unknown number.
    ModuleLog& Log(int songId) { return mDevice.mLogs[songId]; }

    ScratchFolder mFolder;
    LoggingDevice mDevice;
    // Declared after mDevice, so the device is built first and outlives the interface.
    MusicInterface mMusic{&mDevice};
};

TEST_F(MusicInterfaceFixture, PlayStartsAtFullVolumeFromTheOrder) {
    mMusic.SetVolume(0.85);
    mMusic.PlayMusic(1, 23);
    EXPECT_EQ(Log(1).mPlays, 1);
    EXPECT_EQ(Log(1).mOrder, 23);
    EXPECT_EQ(Log(1).mVolume, 85); // (int)(0.85 * 1.0 * 100)
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_FALSE(mMusic.IsPlaying(0));
}

TEST_F(MusicInterfaceFixture, FadeInRisesPerTickAndStopsAtFull) {
    // The fade starts the song at volume 0, and each MusicUpdate then adds the 0.25 step.
    mMusic.FadeIn(0, 26, 0.25);
    EXPECT_EQ(Log(0).mPlays, 1);
    EXPECT_EQ(Log(0).mOrder, 26);
    EXPECT_EQ(Log(0).mVolume, 0);
    const int expected[] = {25, 50, 75, 100, 100}; // (int)(1.0 * 0.25k * 100), held at 1.0
    for (int volume : expected) {
        mMusic.MusicUpdate();
        EXPECT_EQ(Log(0).mVolume, volume);
    }
    EXPECT_DOUBLE_EQ(mMusic.GetSongVolume(0), 1.0);
}

TEST_F(MusicInterfaceFixture, FadingInAPlayingSongDoesNotRestartIt) {
    mMusic.PlayMusic(0, 44);
    Log(0).mOrder = 50; // it has played on since
    // An order of -1 keeps the current position; a real order moves it with SetOrder and makes no
    // second Play.
    mMusic.FadeIn(0, -1, 0.25);
    EXPECT_EQ(Log(0).mPlays, 1);
    EXPECT_EQ(Log(0).mOrder, 50);
    mMusic.FadeIn(0, 44, 0.25);
    EXPECT_EQ(Log(0).mPlays, 1);
    EXPECT_EQ(Log(0).mOrder, 44);
}

TEST_F(MusicInterfaceFixture, FadeOutWithHoldKeepsPlayingSilently) {
    mMusic.PlayMusic(0, 0);
    mMusic.FadeOut(0, false, 0.5);
    mMusic.MusicUpdate();
    EXPECT_EQ(Log(0).mVolume, 50);
    mMusic.MusicUpdate(); // 0.0: not below zero yet
    mMusic.MusicUpdate(); // -0.5: clamped to 0, fade over
    EXPECT_EQ(Log(0).mVolume, 0);
    EXPECT_TRUE(mMusic.IsPlaying(0));
    // A later fade-in without an order resumes where it is.
    Log(0).mOrder = 7;
    mMusic.FadeIn(0, -1, 0.5);
    EXPECT_EQ(Log(0).mPlays, 1);
    EXPECT_EQ(Log(0).mOrder, 7);
}

TEST_F(MusicInterfaceFixture, FadeOutWithStopEndsTheSongAtSilence) {
    mMusic.PlayMusic(2, 0);
    // With stop set, the song ends on the update where the fade would drop below zero: 0.5, then
    // 0.0, then -0.5 on the third.
    mMusic.FadeOut(2, true, 0.5);
    for (int tick = 0; tick < 2; ++tick)
        mMusic.MusicUpdate();
    EXPECT_TRUE(mMusic.IsPlaying(2));
    mMusic.MusicUpdate();
    EXPECT_FALSE(mMusic.IsPlaying(2));
}

TEST_F(MusicInterfaceFixture, VolumeChangeAppliesAtOnceWhileTheFadeGoesOn) {
    mMusic.FadeIn(0, 0, 0.25);
    mMusic.MusicUpdate(); // fade volume 0.25
    // A master change reapplies master times fade to the module at once, without waiting for
    // MusicUpdate.
    mMusic.SetVolume(0.5);
    EXPECT_EQ(Log(0).mVolume, 12); // (int)(0.5 * 0.25 * 100) = (int)12.5
    mMusic.MusicUpdate();
    EXPECT_EQ(Log(0).mVolume, 25); // (int)(0.5 * 0.5 * 100)
    EXPECT_DOUBLE_EQ(mMusic.GetSongVolume(0), 0.5);
}

TEST_F(MusicInterfaceFixture, StopAllSilencesAndStopsEverySong) {
    mMusic.PlayMusic(0, 0);
    mMusic.PlayMusic(1, 0);
    mMusic.StopAllMusic();
    EXPECT_FALSE(mMusic.IsPlaying(0));
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // After StopAllMusic the song volume reads 0, not the level the song played at.
    EXPECT_DOUBLE_EQ(mMusic.GetSongVolume(0), 0.0);
}

TEST_F(MusicInterfaceFixture, UnknownIdsDoNothingAndFirstLoadStays) {
    // Id 9 was never loaded. None of these calls reach the device, whose load count stays at the
    // fixture's 3.
    mMusic.PlayMusic(9, 0);
    mMusic.FadeIn(9, 0, 0.1);
    mMusic.FadeOut(9, true, 0.1);
    EXPECT_FALSE(mMusic.IsPlaying(9));
    EXPECT_EQ(mDevice.mLoads, 3);

    // A second load of id 0 makes a fourth module, logged under 3, but id 0 keeps its first module
    // and plays that one.
    EXPECT_TRUE(mMusic.LoadMusic(0, mFolder.File("song.it")));
    mMusic.PlayMusic(0, 5);
    EXPECT_EQ(Log(0).mOrder, 5); // the first module of id 0 is the one played
    EXPECT_EQ(Log(3).mPlays, 0);

    EXPECT_FALSE(mMusic.LoadMusic(4, mFolder.File("missing.it")));
    // With no device, loading fails even for a file that exists.
    MusicInterface silent(nullptr);
    EXPECT_FALSE(silent.LoadMusic(0, mFolder.File("song.it")));
}

} // namespace
} // namespace Lumo
