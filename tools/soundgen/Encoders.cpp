// SPDX-License-Identifier: MIT
#include "Encoders.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace SoundGen {

namespace {

// Appends the low size bytes of value, least significant first.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Appends all four bytes of value, most significant first, as the Sun header fields are stored.
void PutBe(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

// Clamps to -1..1, scales by 32767 and rounds to nearest. So 1.0 gives 32767, -1.0 gives -32767,
// and -32768 never comes out.
int16_t ToPcm16(float value) { return static_cast<int16_t>(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f)); }

/// G.711 mu-law encoding of a 16-bit sample.
uint8_t MuLaw(int16_t sample) {
    constexpr int BIAS = 0x84;
    constexpr int CLIP = 32635;
    int value = sample;
    // The sign goes to bit 7 and the rest is encoded from the magnitude.
    const int sign = value < 0 ? 0x80 : 0;
    if (value < 0)
        value = -value;
    // The magnitude is capped at CLIP and biased. The loop then finds the highest set bit from
    // 0x4000 down to set the exponent, and the four bits below it form the mantissa. Sample 1000
    // gives value 1132; bit 0x400 gives exponent 3, the mantissa is (1132 >> 6) & 15 = 1, and the
    // inverted byte is ~0x31 = 0xCE.
    value = std::min(value, CLIP) + BIAS;
    int exponent = 7;
    for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1)
        --exponent;
    const int mantissa = (value >> (exponent + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
}

} // namespace

std::vector<uint8_t> Encoders::Wave16(const Wave& wave, bool withOddChunk) {
    const char note[] = "synthesized"; // 11 bytes: an odd-sized chunk followed by its pad byte
    // Two bytes per mono sample.
    const uint32_t dataSize = static_cast<uint32_t>(wave.mSamples.size() * 2);
    std::vector<uint8_t> out;
    PutText(out, "RIFF");
    // The RIFF size is written as zero here and overwritten at the end, once every chunk is in
    // place.
    PutLe(out, 0, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    // 16-byte fmt chunk: format 1 (PCM), one channel, the rate, rate * 2 bytes per second, 2-byte
    // blocks and 16 bits per sample.
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(wave.mRate), 4);
    PutLe(out, static_cast<uint32_t>(wave.mRate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    if (withOddChunk) {
        PutText(out, "note");
        // The chunk size leaves out the string's terminating NUL, so it is 11. The zero pushed
        // after the text pads the chunk to an even length.
        PutLe(out, sizeof(note) - 1, 4);
        PutText(out, note);
        out.push_back(0);
    }
    PutText(out, "data");
    PutLe(out, dataSize, 4);
    for (float sample : wave.mSamples)
        PutLe(out, static_cast<uint16_t>(ToPcm16(sample)), 2);
    // The RIFF size counts everything after its own 8-byte tag and size field.
    const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riffSize, 4);
    return out;
}

std::vector<uint8_t> Encoders::SunAudio(const Wave& wave, bool muLaw) {
    std::vector<uint8_t> out;
    PutText(out, ".snd");
    PutBe(out, 32);
    // For these 8-bit encodings the data size in bytes equals the sample count.
    PutBe(out, static_cast<uint32_t>(wave.mSamples.size()));
    PutBe(out, muLaw ? 1 : 2);
    PutBe(out, static_cast<uint32_t>(wave.mRate));
    PutBe(out, 1);
    PutText(out, "mintory"); // annotation, padded with zeros to the data offset
    // The 24 header bytes plus the 7-byte annotation make 31, and resizing to 32 adds one zero so
    // the data starts at the offset written above.
    out.resize(32, 0);
    for (float sample : wave.mSamples) {
        const int16_t pcm = ToPcm16(sample);
        // Linear output keeps only the high byte of the 16-bit sample.
        out.push_back(muLaw ? MuLaw(pcm) : static_cast<uint8_t>(static_cast<int8_t>(pcm >> 8)));
    }
    return out;
}

std::vector<uint8_t> Encoders::OggVorbis(const Wave& wave, float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // If encoder setup fails, the result is an empty vector.
    if (vorbis_encode_init_vbr(&info, 1, wave.mRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4D696E74); // a fixed serial number keeps the bytes the same every build
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentPacket, codebooks;
    // The three header packets are flushed onto their own pages before any audio is fed, so the
    // audio starts on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);

    constexpr size_t CHUNK = 1024;
    size_t position = 0;
    bool finished = false;
    while (!finished) {
        // At most 1024 samples are fed per pass. Once all are fed, count is 0, and writing 0
        // samples tells the encoder the stream has ended.
        const size_t count = std::min(CHUNK, wave.mSamples.size() - position);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy_n(wave.mSamples.data() + position, count, buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            position += count;
        }
        // Drains every ready block and packet and appends each finished page. The page that
        // carries end-of-stream ends the outer loop.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
        // The pass that signalled the end also ends the loop, even without an end-of-stream page;
        // the flush below writes whatever is left.
        if (count == 0)
            finished = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> Encoders::Mp3(const Wave& wave, int kbps) {
    std::vector<uint8_t> out;
    lame_global_flags* lame = lame_init();
    if (lame == nullptr)
        return out;
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, wave.mRate);
    lame_set_out_samplerate(lame, wave.mRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    std::vector<short> pcm(wave.mSamples.size());
    std::transform(wave.mSamples.begin(), wave.mSamples.end(), pcm.begin(), ToPcm16);
    // The output buffer grows with the sample count and is reused for the flush.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200);
    // The same PCM buffer is passed for both channel arguments, with the encoder set to one
    // channel.
    const int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), buffer.data(),
                                           static_cast<int>(buffer.size()));
    // A negative count from the encoder leaves the result empty. The flush runs only after a
    // successful encode and appends its final frames.
    if (written >= 0) {
        out.assign(buffer.begin(), buffer.begin() + written);
        const int flushed = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
        if (flushed > 0)
            out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    }
    lame_close(lame);
    return out;
}

bool Encoders::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // The file is closed even after a short write. Success needs both the full write and a
    // successful close.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

} // namespace SoundGen
