// SPDX-License-Identifier: MIT
#include "ModuleWriter.h"

#include <algorithm>
#include <cstring>

namespace SoundGen {

namespace {

// Fixed header length; the order list starts right after it.
constexpr size_t HEADER_SIZE = 0xC0;
constexpr size_t SAMPLE_HEADER_SIZE = 0x50;
constexpr uint8_t END_OF_SONG = 255;
// Pan value written for each of the 64 channels that the song does not use.
constexpr uint8_t CHANNEL_DISABLED = 0xA0;

// Stores size bytes little-endian at a fixed offset in a buffer that already has room.
void Put(std::vector<uint8_t>& out, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Copies at most field - 1 bytes, so the zero-filled buffer keeps a terminating zero; longer text
// is cut.
void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t field) {
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), field - 1));
}

std::vector<uint8_t> PackPattern(const ModulePattern& pattern) {
    std::vector<uint8_t> packed;
    for (int row = 0; row < pattern.mRows; ++row) {
        for (int channel = 0; channel < pattern.mChannels; ++channel) {
            const ModuleCell& cell = pattern.mCells[size_t(row) * size_t(pattern.mChannels) + size_t(channel)];
            uint8_t mask = 0;
            // Each field is written only when set: note 0 or above (note cut included), sample
            // above 0, volume 0 or above, command above 0.
            if (cell.mNote >= 0)
                mask |= 0x01;
            if (cell.mSample > 0)
                mask |= 0x02;
            if (cell.mVolume >= 0)
                mask |= 0x04;
            if (cell.mCommand > 0)
                mask |= 0x08;
            // Empty cells produce no bytes at all.
            if (mask == 0)
                continue;
            // Every entry states its mask, which keeps the writer free of per-channel memories.
            packed.push_back(static_cast<uint8_t>((channel + 1) | 0x80));
            packed.push_back(mask);
            // For channel 3 holding note 60, sample 1 and volume 40, the entry is 0x84, 0x07, 60,
            // 1, 40.
            if (mask & 0x01)
                packed.push_back(static_cast<uint8_t>(cell.mNote));
            if (mask & 0x02)
                packed.push_back(static_cast<uint8_t>(cell.mSample));
            if (mask & 0x04)
                packed.push_back(static_cast<uint8_t>(cell.mVolume));
            if (mask & 0x08) {
                packed.push_back(static_cast<uint8_t>(cell.mCommand));
                packed.push_back(static_cast<uint8_t>(cell.mParameter));
            }
        }
        // A zero byte ends each row, so an empty row is a single 0.
        packed.push_back(0);
    }
    return packed;
}

} // namespace

std::vector<uint8_t> ModuleWriter::Write(const Song& song) {
    // One extra order slot holds the end marker.
    const size_t orderCount = song.mOrders.size() + 1;
    const size_t sampleCount = song.mSamples.size();
    const size_t patternCount = song.mPatterns.size();
    // Layout: header, order list, one 4-byte offset per sample, one per pattern, then fixed-size
    // sample headers; pattern and frame data are appended after. With 2 orders, 3 samples and 4
    // patterns, the tables start at 195 and 207, sample headers at 223, and data at 463.
    const size_t sampleTable = HEADER_SIZE + orderCount;
    const size_t patternTable = sampleTable + 4 * sampleCount;
    const size_t sampleHeaders = patternTable + 4 * patternCount;

    // Every field not written below stays zero.
    std::vector<uint8_t> out(sampleHeaders + SAMPLE_HEADER_SIZE * sampleCount, 0);
    std::memcpy(out.data(), "IMPM", 4);
    PutText(out, 0x04, song.mTitle, 26);
    out[0x1E] = 4;
    out[0x1F] = 16;
    Put(out, 0x20, static_cast<uint32_t>(orderCount), 2);
    Put(out, 0x22, 0, 2);
    Put(out, 0x24, static_cast<uint32_t>(sampleCount), 2);
    Put(out, 0x26, static_cast<uint32_t>(patternCount), 2);
    Put(out, 0x28, 0x0214, 2);
    Put(out, 0x2A, 0x0214, 2);
    Put(out, 0x2C, 0x0009, 2); // stereo, linear slides, sample mode
    out[0x30] = 128;
    out[0x31] = static_cast<uint8_t>(song.mMixVolume);
    out[0x32] = static_cast<uint8_t>(song.mSpeed);
    out[0x33] = static_cast<uint8_t>(song.mTempo);
    out[0x34] = 128;
    // Channels that have a pan are enabled at that pan, and the rest of the 64 are disabled; every
    // channel volume is 64.
    for (size_t channel = 0; channel < 64; ++channel) {
        out[0x40 + channel] =
            channel < song.mChannelPans.size() ? static_cast<uint8_t>(song.mChannelPans[channel]) : CHANNEL_DISABLED;
        out[0x80 + channel] = 64;
    }
    for (size_t i = 0; i < song.mOrders.size(); ++i)
        out[HEADER_SIZE + i] = static_cast<uint8_t>(song.mOrders[i]);
    out[HEADER_SIZE + song.mOrders.size()] = END_OF_SONG;

    for (size_t p = 0; p < patternCount; ++p) {
        const std::vector<uint8_t> packed = PackPattern(song.mPatterns[p]);
        // Pattern offsets are absolute file positions, taken from the current end before the
        // 8-byte pattern header is appended.
        Put(out, patternTable + 4 * p, static_cast<uint32_t>(out.size()), 4);
        const size_t at = out.size();
        // Pattern header: packed length, row count, then four zero bytes.
        out.resize(at + 8, 0);
        Put(out, at, static_cast<uint32_t>(packed.size()), 2);
        Put(out, at + 2, static_cast<uint32_t>(song.mPatterns[p].mRows), 2);
        out.insert(out.end(), packed.begin(), packed.end());
    }

    for (size_t s = 0; s < sampleCount; ++s) {
        const ModuleSample& sample = song.mSamples[s];
        const size_t header = sampleHeaders + SAMPLE_HEADER_SIZE * s;
        // Sample headers fill the space reserved up front, while the offset at 0x48 points to
        // frame data appended at the end of the file.
        Put(out, sampleTable + 4 * s, static_cast<uint32_t>(header), 4);
        std::memcpy(out.data() + header, "IMPS", 4);
        out[header + 0x11] = 64;
        // Loop flag 0x10 is added only when mLoop is set.
        out[header + 0x12] = static_cast<uint8_t>(0x01 | 0x02 | (sample.mLoop ? 0x10 : 0));
        out[header + 0x13] = static_cast<uint8_t>(sample.mDefaultVolume);
        PutText(out, header + 0x14, sample.mName, 26);
        out[header + 0x2E] = 0x01; // signed samples
        out[header + 0x2F] = 0x20;
        Put(out, header + 0x30, static_cast<uint32_t>(sample.mFrames.size()), 4);
        Put(out, header + 0x34, sample.mLoopStart, 4);
        Put(out, header + 0x38, sample.mLoopEnd, 4);
        Put(out, header + 0x3C, sample.mC5Speed, 4);
        Put(out, header + 0x48, static_cast<uint32_t>(out.size()), 4);
        // Frames are written as 16-bit little-endian values, and the length field above counts
        // frames, not bytes.
        for (int16_t frame : sample.mFrames) {
            out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(frame) & 0xFF));
            out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(frame) >> 8));
        }
    }
    return out;
}

} // namespace SoundGen
