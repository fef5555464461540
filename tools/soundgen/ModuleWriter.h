// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace SoundGen {

/// A sample of a module: signed 16-bit mono frames, played at mC5Speed frames per second for note C-5.
struct ModuleSample {
    std::string mName;
    std::vector<int16_t> mFrames;
    uint32_t mC5Speed = 22050;
    bool mLoop = false;
    uint32_t mLoopStart = 0;
    uint32_t mLoopEnd = 0; ///< one past the last looped frame
    int mDefaultVolume = 64;
};

/// One cell of a pattern; negative values are "nothing".
struct ModuleCell {
    int mNote = -1;   ///< 0..119 (C-5 = 60), 254 note cut
    int mSample = 0;  ///< 1-based, 0 none
    int mVolume = -1; ///< volume column 0..64
    int mCommand = 0; ///< effect letter as 1..26 (A = 1), 0 none
    int mParameter = 0;
};

/// A pattern of rows by channels.
struct ModulePattern {
    int mRows = 64;
    int mChannels = 8;
    std::vector<ModuleCell> mCells; ///< row-major, mRows * mChannels

    ModulePattern(int rows, int channels) : mRows(rows), mChannels(channels), mCells(size_t(rows) * size_t(channels)) {}
    ModuleCell& At(int row, int channel) { return mCells[size_t(row) * size_t(mChannels) + size_t(channel)]; }
};

/// Writes a sample-mode Impulse Tracker module (".it") in memory.
class ModuleWriter {
public:
    struct Song {
        std::string mTitle;
        int mSpeed = 6;
        int mTempo = 125;
        int mMixVolume = 48;
        std::vector<int> mChannelPans; ///< 0..64 per used channel
        std::vector<int> mOrders;      ///< pattern numbers; the end marker is added
        std::vector<ModuleSample> mSamples;
        std::vector<ModulePattern> mPatterns;
    };

    static std::vector<uint8_t> Write(const Song& song);
};

} // namespace SoundGen
