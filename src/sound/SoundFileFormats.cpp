// SPDX-License-Identifier: MIT
#include "sound/SoundFileFormats.h"

#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/Files.h"

namespace Lumo {

namespace {

/// The time from 1601-01-01 to 1970-01-01 in the stamp's 100 ns units.
constexpr uint64_t STAMP_UNIX_EPOCH = 116444736000000000ull;
// The largest magnitude DecodeMuLaw builds is 7904; times 4 that is 31616, which still fits an
// int16_t.
constexpr int16_t MULAW_SCALE = 4;

/// A bounds-checked little- or big-endian reader over untrusted bytes.
class ByteReader {
public:
    // Reading starts at position 0. Each successful read moves the position forward, and a failed
    // read returns false with the position unchanged.
    explicit ByteReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    size_t Remaining() const { return mBytes.size() - mPosition; }
    size_t Position() const { return mPosition; }
    bool Skip(size_t count) {
        if (count > Remaining())
            return false;
        mPosition += count;
        return true;
    }
    bool Tag(const char* tag) {
        if (Remaining() < 4 || std::memcmp(mBytes.data() + mPosition, tag, 4) != 0)
            return false;
        mPosition += 4;
        return true;
    }
    bool ReadTag(char (&tag)[4]) {
        if (Remaining() < 4)
            return false;
        std::memcpy(tag, mBytes.data() + mPosition, 4);
        mPosition += 4;
        return true;
    }
    // Reads size bytes (at most 8), least significant first: the bytes 0x10 0x27 with size 2 give
    // 0x2710, which is 10000.
    bool Le(uint64_t& value, int size) {
        if (Remaining() < static_cast<size_t>(size))
            return false;
        value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | mBytes[mPosition + static_cast<size_t>(i)];
        mPosition += static_cast<size_t>(size);
        return true;
    }
    // Most significant byte first: the bytes 00 00 00 18 give 24.
    bool Be32(uint32_t& value) {
        if (Remaining() < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | mBytes[mPosition++];
        return true;
    }
    // Take does no bounds check itself. Callers must first make sure count is at most Remaining(),
    // as ReadWave does through its chunk-size checks.
    std::span<const uint8_t> Take(size_t count) {
        std::span<const uint8_t> part = mBytes.subspan(mPosition, count);
        mPosition += count;
        return part;
    }

private:
    std::span<const uint8_t> mBytes;
    size_t mPosition = 0;
};

void PutLe(std::vector<uint8_t>& out, uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

uint64_t SoundFileFormats::FileStamp(const std::string& fileName) {
    std::error_code error;
    // Any filesystem error, such as a missing file, gives 0. Otherwise the file_clock time is
    // converted to system time, counted in 100 ns ticks since 1970, and shifted by
    // STAMP_UNIX_EPOCH.
    const auto written = std::filesystem::last_write_time(NativePath(fileName), error);
    if (error)
        return 0;
    const auto sinceUnixEpoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceUnixEpoch);
    return STAMP_UNIX_EPOCH + static_cast<uint64_t>(ticks.count());
}

std::optional<PcmSound> SoundFileFormats::ReadWave(std::span<const uint8_t> bytes, const StampLookup& stampOf) {
    ByteReader reader(bytes);
    if (!reader.Tag("RIFF") || !reader.Skip(4) || !reader.Tag("WAVE"))
        return std::nullopt;
    PcmSound sound;
    // This format is used when the data chunk comes before any "fmt " chunk.
    sound.mFormat = PcmFormat{1, 16, 22050};
    for (;;) {
        char id[4];
        uint64_t size = 0;
        if (!reader.ReadTag(id) || !reader.Le(size, 4))
            return std::nullopt;
        // A chunk that claims more bytes than remain rejects the file, which also keeps the Take
        // calls below inside bytes.
        if (size > reader.Remaining())
            return std::nullopt;
        const size_t chunkEnd = reader.Position() + static_cast<size_t>(size);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            uint64_t tag = 0, channels = 0, rate = 0, bits = 0;
            // The reads take the format tag, channels and rate, skip the 4-byte byte rate and the
            // 2-byte block align, then read bits per sample. Bytes past the first 16 are passed
            // over by the chunk skip below.
            if (size < 16 || !reader.Le(tag, 2) || !reader.Le(channels, 2) || !reader.Le(rate, 4) || !reader.Skip(6) ||
                !reader.Le(bits, 2))
                return std::nullopt;
            // Only tag 1, plain PCM, is accepted.
            if (tag != 1)
                return std::nullopt;
            sound.mFormat = PcmFormat{static_cast<int>(channels), static_cast<int>(bits), static_cast<int>(rate)};
            if (!sound.mFormat.IsPlayable())
                return std::nullopt;
        } else if (std::memcmp(id, "dep ", 4) == 0) {
            uint64_t nameLength = 0, stamp = 0;
            // The chunk must hold the 2-byte length, the name and the 8-byte stamp, so its size
            // must be at least 10 + nameLength.
            if (!reader.Le(nameLength, 2) || size < 10 + nameLength)
                return std::nullopt;
            // The whole name is taken, however long, so the stamp is read from where it really is.
            const std::span<const uint8_t> name = reader.Take(static_cast<size_t>(nameLength));
            if (!reader.Le(stamp, 8))
                return std::nullopt;
            // A stamp that differs from the source's current one marks the cache as stale.
            if (stampOf(std::string(name.begin(), name.end())) != stamp)
                return std::nullopt;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The data chunk ends the parse at once; any chunks after it are never looked at.
            const std::span<const uint8_t> data = reader.Take(static_cast<size_t>(size));
            sound.mData.assign(data.begin(), data.end());
            return sound;
        }
        // Every chunk is skipped by its stated size. An odd-sized chunk is followed by a zero pad byte;
        // our own cache files leave it out after their "dep " chunk, and a chunk id never starts with 0.
        size_t next = chunkEnd;
        // For example, a name of 5 bytes gives a "dep " size of 15. The next byte is the 'd' of
        // "data", not 0, so nothing is skipped.
        if ((size & 1) != 0 && next < bytes.size() && bytes[next] == 0)
            ++next;
        // This rejects a chunk whose contents were read past its stated end, and a skip that would
        // go beyond the bytes.
        if (next < reader.Position() || !reader.Skip(next - reader.Position()))
            return std::nullopt;
    }
}

std::optional<PcmSound> SoundFileFormats::ReadSunAudio(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    uint32_t offset = 0, size = 0, encoding = 0, rate = 0, channels = 0;
    if (!reader.Tag(".snd") || !reader.Be32(offset) || !reader.Be32(size) || !reader.Be32(encoding) ||
        !reader.Be32(rate) || !reader.Be32(channels))
        return std::nullopt;
    // The sample offset must lie after the 24-byte header and no further than the end of the file.
    if (offset < reader.Position() || offset > bytes.size())
        return std::nullopt;
    if (encoding != 1 && encoding != 2)
        return std::nullopt;
    PcmSound sound;
    // The channel count and rate are capped at 8 and 1000000 before IsPlayable judges them.
    // Encoding 1 becomes 16-bit samples and encoding 2 stays 8-bit.
    sound.mFormat = PcmFormat{static_cast<int>(std::min(channels, 8u)), encoding == 1 ? 16 : 8,
                              static_cast<int>(std::min(rate, 1000000u))};
    if (!sound.mFormat.IsPlayable())
        return std::nullopt;
    // A size of all ones means "up to the end of the file"; a larger size than there is gets what there is.
    const std::span<const uint8_t> data = bytes.subspan(offset, std::min<size_t>(size, bytes.size() - offset));
    if (data.empty())
        return std::nullopt;
    if (encoding == 1) {
        sound.mData.resize(data.size() * 2);
        for (size_t i = 0; i < data.size(); ++i) {
            const int16_t sample = DecodeMuLaw(data[i]);
            // Each input byte becomes two output bytes, copied in the machine's own byte order.
            std::memcpy(sound.mData.data() + 2 * i, &sample, 2);
        }
    } else {
        // Sun's 8-bit samples are signed; our 8-bit buffers hold unsigned ones.
        sound.mData.resize(data.size());
        for (size_t i = 0; i < data.size(); ++i)
            sound.mData[i] = static_cast<uint8_t>(data[i] ^ 0x80);
    }
    return sound;
}

int16_t SoundFileFormats::DecodeMuLaw(uint8_t byte) {
    // Bytes from 0x80 up are positive and bytes below are negative. u folds both halves onto
    // 0x80..0xFF, so one set of segments serves both. Each segment of 16 codes doubles the step:
    // 0xF0 gives 30 and 0xEF gives 32.
    const int sign = byte >= 0x80 ? 1 : -1;
    const int u = byte | 0x80;
    int magnitude;
    if (u >= 0xF0)
        magnitude = (0xFF - u) * 2;
    else if (u >= 0xE0)
        magnitude = (0xEF - u) * 4 + 0x20;
    else if (u >= 0xD0)
        magnitude = (0xDF - u) * 8 + 0x60;
    else if (u >= 0xC0)
        magnitude = (0xCF - u) * 16 + 0xE0;
    else if (u >= 0xB0)
        magnitude = (0xBF - u) * 32 + 0x1E0;
    else if (u >= 0xA0)
        magnitude = (0xAF - u) * 64 + 0x3E0;
    else if (u >= 0x90)
        magnitude = (0x9F - u) * 128 + 0x7E0;
    else
        // 0x80 is the loudest code and continues the last segment (it must not fall back to near silence).
        magnitude = (0x8F - u) * 256 + 0xFE0;
    // Traced through: byte 0xFF gives 0, and byte 0x00 gives -7904 * 4 = -31616.
    return static_cast<int16_t>(sign * magnitude * MULAW_SCALE);
}

std::vector<uint8_t> SoundFileFormats::MakeCacheFile(const PcmSound& sound, const std::string& sourceName,
                                                     uint64_t sourceStamp) {
    const PcmFormat& format = sound.mFormat;
    // There are 62 fixed bytes: a 12-byte RIFF header, a 24-byte "fmt " chunk, 18 bytes of "dep "
    // without the name, and the 8-byte data header. The name is clipped to fit its 2-byte length
    // field.
    const size_t nameLength = std::min<size_t>(sourceName.size(), UINT16_MAX);
    // The data is clipped so the total still fits the 32-bit RIFF size. For example, a 5-byte name
    // and 1000 data bytes give 1067 bytes, with a RIFF size of 1059.
    const size_t dataSize = std::min<size_t>(sound.mData.size(), UINT32_MAX - 62 - nameLength);
    std::vector<uint8_t> out;
    out.reserve(62 + nameLength + dataSize);
    PutTag(out, "RIFF");
    PutLe(out, 62 + nameLength + dataSize - 8, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint64_t>(format.mChannels), 2);
    PutLe(out, static_cast<uint64_t>(format.mSampleRate), 4);
    PutLe(out, static_cast<uint64_t>(format.mSampleRate) * static_cast<uint64_t>(format.BlockAlign()), 4);
    PutLe(out, static_cast<uint64_t>(format.BlockAlign()), 2);
    PutLe(out, static_cast<uint64_t>(format.mBitsPerSample), 2);
    PutTag(out, "dep ");
    // No pad byte follows an odd-sized "dep " chunk; ReadWave allows for that.
    PutLe(out, nameLength + 10, 4);
    PutLe(out, nameLength, 2);
    out.insert(out.end(), sourceName.begin(), sourceName.begin() + static_cast<std::ptrdiff_t>(nameLength));
    // The low half and then the high half form the 8-byte little-endian value that ReadWave reads
    // with Le(stamp, 8).
    PutLe(out, sourceStamp & 0xFFFFFFFFu, 4);
    PutLe(out, sourceStamp >> 32, 4);
    PutTag(out, "data");
    PutLe(out, dataSize, 4);
    out.insert(out.end(), sound.mData.begin(), sound.mData.begin() + static_cast<std::ptrdiff_t>(dataSize));
    return out;
}

} // namespace Lumo
