// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "sound/SoundFileFormats.h"

namespace Lumo {
namespace {

using Testing::Bytes;
using Testing::MakeWave;

// Stamp lookup that answers 0 for every name, for waves that carry no dep chunk.
uint64_t NoStamp(const std::string&) { return 0; }

struct MuLawCase {
    uint8_t mByte;
    int16_t mSample;
};

TEST(SoundFileFormatsTest, MuLawBytesDecodeByTheSegmentTable) {
    // s = +1 for bytes >= 0x80, else -1; u = byte | 0x80; sample = s * m * 4.
    const MuLawCase cases[] = {
        {0xFF, 0},      // u 0xFF: m = (0xFF - 0xFF) * 2 = 0
        {0xF0, 120},    // m = (0xFF - 0xF0) * 2 = 30; 30 * 4 = 120
        {0x70, -120},   // same u 0xF0, negative
        {0xE5, 288},    // m = (0xEF - 0xE5) * 4 + 0x20 = 40 + 32 = 72; * 4 = 288
        {0xC3, 1664},   // m = (0xCF - 0xC3) * 16 + 0xE0 = 192 + 224 = 416; * 4 = 1664
        {0x9A, 10624},  // m = (0x9F - 0x9A) * 128 + 0x7E0 = 640 + 2016 = 2656; * 4 = 10624
        {0x01, -30592}, // u 0x81: m = (0x8F - 0x81) * 256 + 0xFE0 = 3584 + 4064 = 7648; * 4 = 30592
        {0x80, 31616},  // loudest code continues the segment: (0x8F - 0x80) * 256 + 0xFE0 = 7904; * 4
    };
    // Each byte is decoded on its own, and the message names the failing byte.
    for (const MuLawCase& c : cases)
        EXPECT_EQ(SoundFileFormats::DecodeMuLaw(c.mByte), c.mSample) << "byte " << int(c.mByte);
}

TEST(SoundFileFormatsTest, PlainWaveLoadsWithItsLayout) {
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    // Two channels with 8 data bytes: the reader must hand the bytes back unchanged, with the
    // layout from the fmt chunk.
    std::optional<PcmSound> sound = SoundFileFormats::ReadWave(MakeWave(2, 16, 44100, data), NoStamp);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->mFormat.mChannels, 2);
    EXPECT_EQ(sound->mFormat.mBitsPerSample, 16);
    EXPECT_EQ(sound->mFormat.mSampleRate, 44100);
    EXPECT_EQ(sound->mData, data);
}

TEST(SoundFileFormatsTest, OddSizedChunkIsFollowedByItsPadByte) {
    Bytes odd;
    // A 3-byte LIST chunk followed by its zero pad byte; the reader has to step over 8 + 3 + 1
    // bytes to land on the data chunk header.
    odd.Text("LIST").Le(3, 4).Text("abc").Le(0, 1);
    std::optional<PcmSound> sound = SoundFileFormats::ReadWave(MakeWave(1, 8, 22050, {9, 9}, odd.Get()), NoStamp);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->mData, (std::vector<uint8_t>{9, 9}));
}

TEST(SoundFileFormatsTest, DepStampDecidesWhetherTheCacheIsCurrent) {
    Bytes dep;
    // The dep payload is a 2-byte name length, the name, then the 8-byte stamp, so 2 + 5 + 8 = 15
    // bytes for a.ogg.
    dep.Text("dep ").Le(2 + 5 + 8, 4).Le(5, 2).Text("a.ogg").Le(0x0102030405060708ull, 8);
    const std::vector<uint8_t> file = MakeWave(1, 16, 22050, {0, 0}, dep.Get());
    // Odd chunk size (15) with no pad byte after it: the layout our cache files have.
    auto current = [](const std::string& name) { return name == "a.ogg" ? 0x0102030405060708ull : 0; };
    // Differs from the written stamp only in the lowest byte, which lies in the low 32 bits.
    auto touched = [](const std::string&) { return 0x0102030405060709ull; };
    // Differs only in the high 32 bits, so both halves of the stamp must be compared.
    auto otherHalf = [](const std::string&) { return 0x0102030505060708ull; };
    EXPECT_TRUE(SoundFileFormats::ReadWave(file, current));
    EXPECT_FALSE(SoundFileFormats::ReadWave(file, touched));
    EXPECT_FALSE(SoundFileFormats::ReadWave(file, otherHalf));
}

TEST(SoundFileFormatsTest, LongDepNameIsSkippedWholeBeforeTheStamp) {
    // 300 is 0x012C and does not fit in one byte, so the whole 2-byte length must be read to skip
    // the name and reach stamp 77.
    const std::string name(300, 'n');
    Bytes dep;
    dep.Text("dep ").Le(2 + name.size() + 8, 4).Le(name.size(), 2).Text(name.c_str()).Le(77, 8);
    const std::vector<uint8_t> file = MakeWave(1, 16, 22050, {0, 0}, dep.Get());
    std::string seen;
    auto lookup = [&seen](const std::string& n) {
        seen = n;
        return uint64_t(77);
    };
    EXPECT_TRUE(SoundFileFormats::ReadWave(file, lookup));
    // The lookup received the full 300-character name.
    EXPECT_EQ(seen, name);
}

TEST(SoundFileFormatsTest, BrokenOrUnplayableWavesAreRefused) {
    const std::vector<uint8_t> good = MakeWave(1, 16, 22050, {1, 2, 3, 4});
    std::vector<uint8_t> truncatedData = good;
    truncatedData.resize(truncatedData.size() - 1);
    std::vector<uint8_t> hugeChunk = good;
    // Bytes 16 to 19 hold the fmt chunk size; they come right after RIFF, its size, WAVE and the
    // fmt tag.
    hugeChunk[16] = 0xFF; // "fmt " size far beyond the file
    hugeChunk[17] = 0xFF;
    hugeChunk[18] = 0xFF;
    std::vector<uint8_t> compressed = good;
    // Byte 20 is the low byte of the format tag, which MakeWave writes as 1.
    compressed[20] = 2; // format tag other than PCM
    // In order: empty, only the 12-byte RIFF header, data one byte short, the oversized fmt chunk,
    // a non-PCM tag, 24-bit samples, six channels, then rates of 999 and 400000 Hz.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 12),
        truncatedData,
        hugeChunk,
        compressed,
        MakeWave(1, 24, 22050, {1, 2, 3}),
        MakeWave(6, 16, 22050, {1, 2}),
        MakeWave(1, 16, 999, {1, 2}),
        MakeWave(1, 16, 400000, {1, 2}),
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(SoundFileFormats::ReadWave(bad[i], NoStamp)) << "case " << i;
}

TEST(SoundFileFormatsTest, SunAudioMuLawBecomesSixteenBit) {
    Bytes file;
    // Big-endian header fields: data offset 28, data size 3, encoding 1 (8-bit mu-law), 8000 Hz
    // and one channel. Four filler bytes bring the data to offset 28, and three mu-law bytes
    // follow.
    file.Text(".snd").Be32(28).Be32(3).Be32(1).Be32(8000).Be32(1).Le(0, 4).Le(0xF0, 1).Le(0x70, 1).Le(0xFF, 1);
    std::optional<PcmSound> sound = SoundFileFormats::ReadSunAudio(file.Get());
    ASSERT_TRUE(sound);
    // Mu-law is widened to 16 bits, so 3 input bytes give 6 output bytes.
    EXPECT_EQ(sound->mFormat.mBitsPerSample, 16);
    EXPECT_EQ(sound->mFormat.mSampleRate, 8000);
    // 120, -120, 0 as little-endian 16-bit words.
    EXPECT_EQ(sound->mData, (std::vector<uint8_t>{0x78, 0x00, 0x88, 0xFF, 0x00, 0x00}));
}

TEST(SoundFileFormatsTest, SunAudioLinearBecomesUnsignedEightBit) {
    Bytes file;
    // The data size 0xFFFFFFFF is the Sun format's unknown size, so the data runs to the end of
    // the file, four bytes here; encoding 2 is 8-bit signed linear.
    file.Text(".snd")
        .Be32(24)
        .Be32(0xFFFFFFFF)
        .Be32(2)
        .Be32(11025)
        .Be32(2)
        .Le(0x00, 1)
        .Le(0x7F, 1)
        .Le(0x80, 1)
        .Le(0xFF, 1);
    std::optional<PcmSound> sound = SoundFileFormats::ReadSunAudio(file.Get());
    ASSERT_TRUE(sound);
    // 8-bit linear data stays 8 bits and is made unsigned by flipping its top bit.
    EXPECT_EQ(sound->mFormat.mBitsPerSample, 8);
    EXPECT_EQ(sound->mFormat.mChannels, 2);
    // Signed 0, 127, -128, -1 are unsigned 128, 255, 0, 127.
    EXPECT_EQ(sound->mData, (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
}

TEST(SoundFileFormatsTest, BrokenSunAudioIsRefused) {
    // Builds a 24-byte header with a data size of 4 and then 4 data bytes, giving a 28-byte file.
    auto header = [](uint32_t offset, uint32_t encoding, uint32_t rate, uint32_t channels) {
        Bytes file;
        file.Text(".snd").Be32(offset).Be32(4).Be32(encoding).Be32(rate).Be32(channels).Le(0x01020304, 4);
        return file.Get();
    };
    // The unchanged header is accepted, so each refusal below comes from the one field it changes.
    EXPECT_TRUE(SoundFileFormats::ReadSunAudio(header(24, 1, 8000, 1)));
    EXPECT_FALSE(SoundFileFormats::ReadSunAudio(header(24, 3, 8000, 1)));   // 16-bit linear: not read
    EXPECT_FALSE(SoundFileFormats::ReadSunAudio(header(5000, 1, 8000, 1))); // data past the end
    // Offset 28 equals the file length, which leaves no data.
    EXPECT_FALSE(SoundFileFormats::ReadSunAudio(header(28, 1, 8000, 1)));   // no data at all
    EXPECT_FALSE(SoundFileFormats::ReadSunAudio(header(24, 1, 0, 1)));
    EXPECT_FALSE(SoundFileFormats::ReadSunAudio(header(24, 1, 8000, 9)));
    // Five bytes, too short for the 24-byte header.
    EXPECT_FALSE(SoundFileFormats::ReadSunAudio(std::vector<uint8_t>{'.', 's', 'n', 'd', 0}));
}

TEST(SoundFileFormatsTest, CacheFileHasTheFixedLayout) {
    PcmSound sound;
    sound.mFormat = PcmFormat{2, 16, 32000};
    sound.mData = {10, 20, 30, 40};
    const std::vector<uint8_t> file = SoundFileFormats::MakeCacheFile(sound, "s\\a.mp3", 0x1122334455667788ull);
    // n = 7: header 62 + 7 + 4 data bytes = 73 bytes; RIFF size 65.
    Bytes expected;
    expected.Text("RIFF").Le(65, 4).Text("WAVE").Text("fmt ").Le(16, 4).Le(1, 2).Le(2, 2).Le(32000, 4);
    expected.Le(128000, 4).Le(4, 2).Le(16, 2); // 32000 * 4 bytes a frame; block align 2 * 16 / 8
    // The dep size 17 is 2 + 7 + 8: odd, with no pad byte after it. The stamp is written low 32
    // bits first, then high.
    expected.Text("dep ").Le(17, 4).Le(7, 2).Text("s\\a.mp3").Le(0x55667788, 4).Le(0x11223344, 4);
    expected.Text("data").Le(4, 4).Raw(sound.mData);
    EXPECT_EQ(file, expected.Get());

    auto stamp = [](const std::string&) { return 0x1122334455667788ull; };
    // Read back with the stamp it was made with, the cache file is accepted and yields the same
    // data and rate.
    std::optional<PcmSound> back = SoundFileFormats::ReadWave(file, stamp);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mData, sound.mData);
    EXPECT_EQ(back->mFormat.mSampleRate, 32000);
}

} // namespace
} // namespace Lumo
