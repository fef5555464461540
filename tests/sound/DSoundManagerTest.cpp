// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "SoundTestSupport.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "sound/DSoundManager.h"
#include "sound/SoundFileFormats.h"
#include "sound/SoundInstance.h"

namespace Lumo {
namespace {

using Testing::MakeWave;
using Testing::Rms;
using Testing::ScratchFolder;
using Testing::WriteBytes;

// The trailing slash lets file names be appended directly to this path.
const std::string GAME_SOUNDS = std::string(LUMO_GAME_DIR) + "/sounds/";

/// frames of 16-bit mono at 44100 Hz, every sample the same value.
std::vector<uint8_t> Constant(int frames, int16_t value) {
    // Two bytes per frame, so 44100 frames take 88200 bytes.
    std::vector<uint8_t> data(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        std::memcpy(data.data() + 2 * i, &value, 2);
    return data;
}

void Touch(const std::string& path, int secondsLater) {
    namespace fs = std::filesystem;
    // Moves the file's modification time forward by secondsLater, so the file looks newer than any
    // stamp taken before.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(secondsLater));
}

struct CurveCase {
    double mVolume;
    int mHundredthsOfDb;
};

// The expected values follow (log10(1 + 9v) - 1) * 2333, cut toward zero. Results below -2000 give
// -10000.
TEST(DSoundManagerTest, VolumeCurveInHundredthsOfDecibel) {
    const CurveCase cases[] = {
        {1.0, 0},       // log10(10) - 1 = 0
        {0.1, -1682},   // (log10 1.9 - 1) * 2333 = (0.27875 - 1) * 2333 = -1682.7
        {0.05, -1956},  // (log10 1.45 - 1) * 2333 = (0.16137 - 1) * 2333 = -1956.5
        {0.04, -10000}, // (log10 1.36 - 1) * 2333 = -2021.6: below -2000, silence
        {0.0, -10000},  // -2333: silence
        {-1.0, -10000}, // no volume below nothing
    };
    for (const CurveCase& c : cases)
        EXPECT_EQ(DSoundManager::VolumeToHundredthsOfDb(c.mVolume), c.mHundredthsOfDb) << c.mVolume;
}

class DSoundManagerFixture : public ::testing::Test {
protected:
    // Each test gets a scratch folder named after itself, so cache files from one test never reach
    // another.
    DSoundManagerFixture() : mFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // Returns a path with no extension; LoadSound is given this base name and looks for the file
    // formats itself.
    std::string Name(const std::string& base) const { return mFolder.File(base); }
    bool LoadConstant(unsigned int id, int frames, int16_t value) {
        const std::string name = Name("constant" + std::to_string(id));
        // Writes constantN.wav as mono, 16-bit, 44100 Hz, then loads it under id N.
        return WriteBytes(name + ".wav", MakeWave(1, 16, 44100, Constant(frames, value))) &&
               mManager.LoadSound(id, name);
    }

    ScratchFolder mFolder;
    HeadlessAudioDevice mDevice;
    // mDevice is declared before mManager, so the device is built first and destroyed last around
    // the manager that points to it.
    DSoundManager mManager{&mDevice};
};

TEST_F(DSoundManagerFixture, IdsFrom256AreRefused) {
    ASSERT_TRUE(LoadConstant(255, 100, 1000));
    // The same file that loads as id 255 is refused as id 256, so only the id is at fault.
    EXPECT_FALSE(mManager.LoadSound(256, Name("constant255")));
    EXPECT_EQ(mManager.GetSoundInstance(256), nullptr);
    EXPECT_NE(mManager.GetSoundInstance(255), nullptr);
}

TEST(DSoundManagerTest, WithoutDeviceEverythingFailsQuietly) {
    ScratchFolder folder("nodevice");
    ASSERT_TRUE(WriteBytes(folder.File("a.wav"), MakeWave(1, 16, 22050, {0, 0})));
    // A null device makes the manager uninitialized; loading and voices then fail with no crash.
    DSoundManager manager(nullptr);
    EXPECT_FALSE(manager.Initialized());
    EXPECT_FALSE(manager.LoadSound(0, folder.File("a")));
    EXPECT_EQ(manager.GetSoundInstance(0), nullptr);
}

TEST_F(DSoundManagerFixture, CompressedSourceIsDecodedOnceThroughTheCache) {
    const std::string base = Name("voice");
    // The decoded cache is written beside the source as cached_<base>.wav.
    std::filesystem::copy_file(GAME_SOUNDS + "levelup.mp3", base + ".mp3");
    const std::string cache = Name("cached_voice.wav");

    ASSERT_TRUE(mManager.LoadSound(1, base));
    ASSERT_TRUE(std::filesystem::exists(cache));
    const uint32_t decodedSize = mManager.GetSourceDataSize(1);
    EXPECT_GT(decodedSize, 10000u);

    // With a valid cache, the cache wins even over a plain WAVE file of the same name.
    ASSERT_TRUE(WriteBytes(base + ".wav", MakeWave(1, 16, 22050, {1, 2, 3, 4})));
    ASSERT_TRUE(mManager.LoadSound(2, base));
    // An equal size shows the cache was read instead of the 4-byte WAVE file.
    EXPECT_EQ(mManager.GetSourceDataSize(2), decodedSize);

    // Touching the source makes the cache stale: now the WAVE file is next in line.
    Touch(base + ".mp3", 10);
    ASSERT_TRUE(mManager.LoadSound(3, base));
    // 4 bytes is the WAVE file's data, so the stale cache was passed over.
    EXPECT_EQ(mManager.GetSourceDataSize(3), 4u);

    // Without the WAVE file the source is decoded again and the cache rewritten with the new stamp.
    std::filesystem::remove(base + ".wav");
    ASSERT_TRUE(mManager.LoadSound(4, base));
    EXPECT_EQ(mManager.GetSourceDataSize(4), decodedSize);
    const std::optional<std::vector<uint8_t>> rewritten = ReadWholeFile(cache);
    ASSERT_TRUE(rewritten);
    const auto stamp = [](const std::string& name) { return SoundFileFormats::FileStamp(name); };
    // ReadWave is given FileStamp for its stamp check; a non-empty result means the rewritten
    // cache passes that check.
    EXPECT_TRUE(SoundFileFormats::ReadWave(*rewritten, stamp));
}

TEST_F(DSoundManagerFixture, SearchOrderCoversEveryFormat) {
    std::filesystem::copy_file(GAME_SOUNDS + "go.ogg", Name("fromogg.ogg"));
    std::filesystem::copy_file(GAME_SOUNDS + "buttonclick.au", Name("fromau.au"));
    ASSERT_TRUE(mManager.LoadSound(5, Name("fromogg")));
    EXPECT_TRUE(std::filesystem::exists(Name("cached_fromogg.wav")));
    ASSERT_TRUE(mManager.LoadSound(6, Name("fromau")));
    // An .au file is loaded without writing a cache file.
    EXPECT_FALSE(std::filesystem::exists(Name("cached_fromau.wav")));
    EXPECT_FALSE(mManager.LoadSound(7, Name("missing")));
}

TEST_F(DSoundManagerFixture, StaleDepStampFallsBackToTheSource) {
    const std::string base = Name("stale");
    std::filesystem::copy_file(GAME_SOUNDS + "go.ogg", base + ".ogg");
    PcmSound wrong;
    wrong.mFormat = PcmFormat{1, 16, 22050};
    wrong.mData = {1, 2};
    // A stamp one below the source's stamp can never match, so the 2-byte cache must be ignored.
    const uint64_t staleStamp = SoundFileFormats::FileStamp(base + ".ogg") - 1;
    ASSERT_TRUE(
        WriteBytes(Name("cached_stale.wav"), SoundFileFormats::MakeCacheFile(wrong, base + ".ogg", staleStamp)));

    ASSERT_TRUE(mManager.LoadSound(8, base));
    EXPECT_GT(mManager.GetSourceDataSize(8), 2u);
    // And the cache now holds the decoded sound with the current stamp.
    ASSERT_TRUE(mManager.LoadSound(9, base));
    // The second load has the same size as the freshly decoded sound.
    EXPECT_EQ(mManager.GetSourceDataSize(9), mManager.GetSourceDataSize(8));
}

TEST_F(DSoundManagerFixture, ThirtyThreeVoicesAtOnceLeaveTheLastSilent) {
    ASSERT_TRUE(LoadConstant(0, 44100, 100));
    // Every slot is taken by a looping voice, so none is freed by finishing.
    for (int i = 0; i < DSoundManager::MAX_CHANNELS; ++i) {
        SoundInstance* voice = mManager.GetSoundInstance(0);
        ASSERT_NE(voice, nullptr) << i;
        EXPECT_TRUE(voice->Play(true, false));
    }
    EXPECT_EQ(mManager.GetSoundInstance(0), nullptr);
    // All 32 play together: 32 * 100 on each side.
    const std::vector<int16_t> mix = mDevice.MixFrames(8);
    // The mix is interleaved stereo: index 0 is left and index 1 is right.
    EXPECT_EQ(mix[0], 3200);
    EXPECT_EQ(mix[1], 3200);
}

TEST_F(DSoundManagerFixture, FinishedAutoReleaseVoiceFreesItsSlot) {
    // 441 frames at 44100 Hz.
    ASSERT_TRUE(LoadConstant(0, 441, 100)); // 10 ms
    std::vector<SoundInstance*> voices;
    for (int i = 0; i < DSoundManager::MAX_CHANNELS; ++i) {
        voices.push_back(mManager.GetSoundInstance(0));
        ASSERT_NE(voices.back(), nullptr);
    }
    voices[0]->Play(false, false); // finishes but is kept
    voices[5]->Play(false, true);  // finishes and frees its slot
    voices[9]->Play(true, true);   // loops: never finishes
    EXPECT_EQ(mManager.GetSoundInstance(0), nullptr);
    // 1000 frames outlast the 441-frame sound, so every non-looping voice finishes.
    mDevice.MixFrames(1000);
    EXPECT_FALSE(voices[5]->IsPlaying());
    EXPECT_TRUE(voices[9]->IsPlaying());
    // Only voice 5 freed its slot, so exactly one more instance is handed out.
    EXPECT_NE(mManager.GetSoundInstance(0), nullptr);
    EXPECT_EQ(mManager.GetSoundInstance(0), nullptr);
}

TEST_F(DSoundManagerFixture, VolumeAndPanShapeTheMix) {
    ASSERT_TRUE(LoadConstant(0, 44100, 16384));
    SoundInstance* voice = mManager.GetSoundInstance(0);
    ASSERT_NE(voice, nullptr);
    voice->Play(true, false);
    std::vector<int16_t> mix = mDevice.MixFrames(4);
    // At full volume and centre pan the sample passes through unchanged.
    EXPECT_EQ(mix[0], 16384);
    EXPECT_EQ(mix[1], 16384);

    // Effects volume 0.1 gives -1682 hundredths of a decibel: 16384 * 10^(-1682 / 2000) = 16384 * 0.14421 = 2362.8.
    mManager.SetVolume(0.1);
    mix = mDevice.MixFrames(4);
    EXPECT_NEAR(mix[0], 2363, 1);

    // 0.04 is below the floor: silence at once.
    voice->SetVolume(0.4); // 0.4 * 0.1
    EXPECT_EQ(mDevice.MixFrames(4)[0], 0);

    // Pan 10000 silences the left side (-100 dB), the right keeps its level.
    mManager.SetVolume(1.0);
    voice->SetVolume(1.0);
    // Pan 10000 gives the left side -10000 hundredths, which is -100 dB.
    voice->SetPan(10000);
    mix = mDevice.MixFrames(4);
    EXPECT_EQ(mix[0], 0);
    EXPECT_EQ(mix[1], 16384);

    // The master volume scales the whole output.
    mManager.SetMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(mManager.GetMasterVolume(), 0.5);
    // Master volume 0.5 halves the right channel: 16384 becomes 8192.
    EXPECT_EQ(mDevice.MixFrames(4)[1], 8192);
}

/// A device that loads nothing and refuses every voice, as a device out of voices would.
class RefusingDevice : public AudioDevice {
public:
    std::unique_ptr<AudioVoice> CreateVoice(std::shared_ptr<const PcmSound>) override { return nullptr; }
    std::unique_ptr<AudioModule> LoadModule(const std::vector<uint8_t>&) override { return nullptr; }
    void SetOutputGain(double) override {}
    double GetOutputGain() const override { return 1.0; }
};

TEST(DSoundManagerTest, VoiceTheDeviceCannotMakeLeavesThePlaySilent) {
    ScratchFolder folder("refused");
    ASSERT_TRUE(WriteBytes(folder.File("a.wav"), MakeWave(1, 16, 22050, {0, 0})));
    RefusingDevice device;
    DSoundManager manager(&device);
    // Loading succeeds, because the device is asked only when a voice is requested.
    ASSERT_TRUE(manager.LoadSound(0, folder.File("a")));
    // No voice and no slot taken, however often it is asked.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(manager.GetSoundInstance(0), nullptr);
}

TEST_F(DSoundManagerFixture, StopRewindsAndCancelsAutoRelease) {
    ASSERT_TRUE(LoadConstant(0, 441, 100));
    SoundInstance* voice = mManager.GetSoundInstance(0);
    ASSERT_NE(voice, nullptr);
    EXPECT_FALSE(voice->IsPlaying());
    voice->Play(false, true);
    // Stop on an auto-release voice leaves it unreleased, so the slot stays held until Release is
    // called.
    voice->Stop();
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_FALSE(voice->IsReleased());
    voice->Release();
    EXPECT_TRUE(voice->IsReleased());
    // 100 frames mixed after Stop are all silent.
    EXPECT_EQ(Rms(mDevice.MixFrames(100)), 0.0);
}

} // namespace
} // namespace Lumo
