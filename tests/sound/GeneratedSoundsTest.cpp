// SPDX-License-Identifier: MIT
// The sounds and the music module the build generates load and play as the game uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "sound/DSoundManager.h"
#include "sound/MusicInterface.h"
#include "sound/SoundInstance.h"

namespace Lumo {
namespace {

using Testing::Rms;
using Testing::ScratchFolder;

// Indexed by sound id: the loops pass each position as the id to LoadSound, and later tests reach
// welcome as 37 and getready and loveit as 8 and 47, so reordering the list breaks them.
const char* const SOUND_NAMES[48] = {
    "clearcoins", "clearcoins2", "clearcoins3", "piecehit",  "moveup",     "bonusdrop", "baghit",        "gotbag",
    "getready",   "go",          "buttonclick", "tone1",     "tone2",      "tone3",     "tone4",         "tone5",
    "tone6",      "tone7",       "tone8",       "tone9",     "tonepuzzle", "warning",   "gameovertone",  "explode",
    "gameover",   "levelup",     "goodjob",     "excellent", "incredible", "awesome",   "unbelievable",  "mintory",
    "three",      "two",         "one",         "bad",       "cointube",   "welcome",   "speedbonus",    "bonus",
    "superbonus", "megamoney",   "action",      "strategy",  "puzzle",     "wakeup",    "anewhighscore", "loveit",
};

// The tests that load sounds through DSoundManager copy this folder into a scratch folder first;
// the music tests read the module from it directly.
const std::string GAME_DIR = LUMO_GAME_DIR;

// Length in seconds, as stored bytes over the caller's byte rate. The rate is not read from the
// sound, so it must match the sound's format: 119070 bytes at 44100 give 2.70 s.
double SecondsOf(DSoundManager& manager, unsigned int id, int bytesPerSecond) {
    return static_cast<double>(manager.GetSourceDataSize(id)) / bytesPerSecond;
}

TEST(GeneratedSoundsTest, AllFortyEightSoundsLoadAndPlay) {
    // A copy, so the cache files this writes stay out of the build's game folder.
    ScratchFolder folder("generated");
    std::filesystem::copy(GAME_DIR + "/sounds", folder.File("sounds"));
    HeadlessAudioDevice device;
    DSoundManager manager(&device);
    // Each id is loaded, played and released before the next, so every mix holds that one sound
    // alone.
    for (unsigned int id = 0; id < 48; ++id) {
        ASSERT_TRUE(manager.LoadSound(id, folder.File("sounds") + "\\" + SOUND_NAMES[id])) << SOUND_NAMES[id];
        SoundInstance* voice = manager.GetSoundInstance(id);
        ASSERT_NE(voice, nullptr);
        voice->Play(false, true);
        // 4410 frames are the first tenth of a second at 44100 Hz; an RMS over 100 sample units
        // shows the sound is audible within that tenth.
        EXPECT_GT(Rms(device.MixFrames(4410)), 100.0) << SOUND_NAMES[id];
        voice->Release();
    }
    // The first start wrote a cache for each compressed sound; the next start reads them.
    EXPECT_TRUE(std::filesystem::exists(folder.File("sounds/cached_welcome.wav")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("sounds/cached_levelup.wav")));
    // A second manager on the same device; an equal source size for id 37 shows the cached data
    // holds as many bytes as the first decode.
    DSoundManager again(&device);
    ASSERT_TRUE(again.LoadSound(37, folder.File("sounds/welcome")));
    EXPECT_EQ(again.GetSourceDataSize(37), manager.GetSourceDataSize(37));
}

/// The root-mean-square level, in dB of full scale, of the loudest 50 ms of interleaved stereo samples.
double LoudestWindowDb(const std::vector<int16_t>& stereo) {
    // 4410 interleaved samples are 2205 stereo frames, 50 ms at 44100 Hz.
    const size_t window = 2 * 2205;
    double sum = 0.0;
    double loudest = 0.0;
    // Running sum of squares: each sample is added and the one 4410 places back is dropped. A
    // level is taken only once the window is full, so input shorter than 50 ms yields the silence
    // floor.
    for (size_t i = 0; i < stereo.size(); ++i) {
        sum += double(stereo[i]) * stereo[i];
        if (i >= window)
            sum -= double(stereo[i - window]) * stereo[i - window];
        if (i + 1 >= window)
            loudest = std::max(loudest, sum / double(window));
    }
    // The RMS is held at 1 or more, so silence gives 20 log10(1/32768), about -90.3 dB, rather
    // than minus infinity; an RMS of 3604, 0.11 of full scale, gives about -19.2 dB.
    return 20.0 * std::log10(std::max(std::sqrt(loudest), 1.0) / 32768.0);
}

TEST(GeneratedSoundsTest, EffectsShareOneLoudnessAndTheHostIsLouder) {
    ScratchFolder folder("loudness");
    std::filesystem::copy(GAME_DIR + "/sounds", folder.File("sounds"));
    HeadlessAudioDevice device;
    DSoundManager manager(&device);
    // Every name outside this set counts as a host line in the else branch below.
    const std::set<std::string> effects = {
        "clearcoins",  "clearcoins2", "clearcoins3", "piecehit", "moveup",  "bonusdrop", "baghit",      "gotbag",
        "buttonclick", "tone1",       "tone2",       "tone3",    "tone4",   "tone5",     "tone6",       "tone7",
        "tone8",       "tone9",       "tonepuzzle",  "warning",  "explode", "cointube",  "gameovertone"};
    // Both start values lie outside what a measured level can beat: any effect is above -100 dB,
    // and no line can exceed 0 dB.
    double loudestEffect = -100.0;
    double quietestLine = 0.0;
    for (unsigned int id = 0; id < 48; ++id) {
        ASSERT_TRUE(manager.LoadSound(id, folder.File("sounds") + "\\" + SOUND_NAMES[id]));
        SoundInstance* voice = manager.GetSoundInstance(id);
        ASSERT_NE(voice, nullptr);
        voice->Play(false, true);
        // Three seconds, 132300 frames, so the loudest window is found anywhere in a sound up to
        // that length.
        const std::vector<int16_t> mix = device.MixFrames(3 * 44100);
        const double level = LoudestWindowDb(mix);
        if (effects.count(SOUND_NAMES[id]) != 0) {
            // Mastered to -19.2 dBFS (0.11 of full scale), or less where the peak cap of -6 dBFS holds it down.
            EXPECT_LT(level, -18.2) << SOUND_NAMES[id];
            // The upper bound leaves 1 dB over the -19.2 target; -26 dB leaves room for effects
            // the peak cap pulls down.
            EXPECT_GT(level, -26.0) << SOUND_NAMES[id];
            loudestEffect = std::max(loudestEffect, level);
        } else {
            quietestLine = std::min(quietestLine, level);
        }
        voice->Release();
    }
    // Even the quietest host line must beat the loudest effect by more than 3 dB.
    EXPECT_GT(quietestLine, loudestEffect + 3.0);
}

TEST(GeneratedSoundsTest, HostLinesLastAsLongAsTheirLipSync) {
    HeadlessAudioDevice device;
    DSoundManager manager(&device);
    ScratchFolder folder("lines");
    std::filesystem::copy(GAME_DIR + "/sounds", folder.File("sounds"));
    struct Line {
        unsigned int mId;
        double mSeconds; // phrase units of 2 ticks: 43, 135, 138 -> 0.86, 2.70, 2.76 s
    };
    // Ids 8, 37 and 47 are getready, welcome and loveit in SOUND_NAMES; the 0.2 s tolerance allows
    // about 8820 bytes either way.
    for (const Line& line : {Line{8, 0.86}, Line{37, 2.70}, Line{47, 2.76}}) {
        ASSERT_TRUE(manager.LoadSound(line.mId, folder.File("sounds/") + SOUND_NAMES[line.mId]));
        // The lines are 22050 Hz mono 16-bit: 44100 bytes a second.
        EXPECT_NEAR(SecondsOf(manager, line.mId, 44100), line.mSeconds, 0.2) << SOUND_NAMES[line.mId];
    }
}

TEST(GeneratedSoundsTest, ModuleLoadsFourteenTimesAndEverySectionPlays) {
    HeadlessAudioDevice device;
    MusicInterface music(&device);
    // One file serves all fourteen song ids, and each load must succeed on its own.
    const std::string file = GAME_DIR + "/music\\ZirozuvOdoz_Mintory.it";
    for (int song = 0; song < 14; ++song)
        ASSERT_TRUE(music.LoadMusic(song, file)) << song;
    music.SetVolume(1.0);

    // Each start order is played on song 0 for one second and then stopped, so each is heard
    // alone.
    const int startOrders[] = {0, 23, 24, 26, 40, 41, 44, 63, 64, 67, 87, 89};
    for (int order : startOrders) {
        music.PlayMusic(0, order);
        EXPECT_GT(Rms(device.MixFrames(44100)), 200.0) << "order " << order;
        EXPECT_TRUE(music.IsPlaying(0)) << "order " << order;
        music.StopAllMusic();
        // Exactly zero after StopAllMusic shows that nothing is left sounding to carry into the
        // next order's measurement.
        EXPECT_EQ(Rms(device.MixFrames(1024)), 0.0);
    }
}

TEST(GeneratedSoundsTest, SectionsKeepLoopingOnThemselves) {
    HeadlessAudioDevice device;
    MusicInterface music(&device);
    ASSERT_TRUE(music.LoadMusic(9, GAME_DIR + "/music/ZirozuvOdoz_Mintory.it"));
    // The game-over jingle is one order long; after a minute it still plays and still sounds.
    music.SetVolume(1.0);
    // Order 67 also appears in the list above; here it runs with no stop for a minute.
    music.PlayMusic(9, 67);
    // The minute of output is mixed and dropped; only the four seconds after it are measured.
    device.MixFrames(60 * 44100);
    EXPECT_TRUE(music.IsPlaying(9));
    EXPECT_GT(Rms(device.MixFrames(44100 * 4)), 50.0);
}

} // namespace
} // namespace Lumo
