// SPDX-License-Identifier: MIT
#include "platform/audio/CompressedAudioDecoder.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/Files.h"

namespace Lumo {

namespace {

/// A read position in a file held in memory, for the Vorbis reader's callbacks.
struct MemoryStream {
    // The stream only views the file's bytes, so they must outlive it. mPosition never passes
    // their size: ReadMemory moves only by whole items that fit, and SeekMemory refuses targets
    // past the end.
    std::span<const uint8_t> mBytes;
    size_t mPosition = 0;
};

// Works like fread: it copies at most count whole items of size bytes from what remains. For
// example, with 10 bytes left, size 4 and count 5, it copies 2 items (8 bytes). The size check
// comes first so the division never divides by zero.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0)
        return 0;
    const size_t items = std::min(count, (stream->mBytes.size() - stream->mPosition) / size);
    std::memcpy(out, stream->mBytes.data() + stream->mPosition, items * size);
    stream->mPosition += items * size;
    return items;
}

// Works like fseek: SEEK_CUR counts from the position, SEEK_END from the size, and any other
// whence from the start. A target before 0 or past the end gives -1 and leaves the position as it
// was.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(stream->mPosition);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(stream->mBytes.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(stream->mBytes.size()))
        return -1;
    stream->mPosition = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->mPosition); }

// Both values are clamped before narrowing to int, so a huge or negative count or rate from the
// file cannot wrap into a playable one. The 16 bits match the output both decoders ask for.
bool IsPlayableLayout(long channels, long rate) {
    PcmFormat format{static_cast<int>(std::clamp(channels, 0L, 8L)), 16,
                     static_cast<int>(std::clamp(rate, 0L, 1000000L))};
    return format.IsPlayable();
}

} // namespace

std::optional<PcmSound> CompressedAudioDecoder::DecodeFile(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, MAX_FILE_BYTES);
    if (!bytes)
        return std::nullopt;
    return Decode(*bytes);
}

std::optional<PcmSound> CompressedAudioDecoder::Decode(std::span<const uint8_t> bytes) {
    // Ogg pages start with "OggS". Anything else goes to mpg123, which decides for itself whether
    // the bytes are MPEG audio.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return DecodeVorbis(bytes);
    return DecodeMpeg(bytes);
}

std::optional<PcmSound> CompressedAudioDecoder::DecodeVorbis(std::span<const uint8_t> bytes) {
    MemoryStream stream{bytes, 0};
    // There is no close callback because the stream lives on this function's stack. Giving a seek
    // callback lets the library treat the data as seekable.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return std::nullopt;
    // The closer is made only after a successful open, so ov_clear runs only on an opened file, on
    // every later return.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> closer(&file, ov_clear);
    // Link -1 means the current link. The first link's channel count and rate become the sound's
    // format, which every later link must match.
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || !IsPlayableLayout(info->channels, info->rate))
        return std::nullopt;
    PcmSound sound;
    sound.mFormat = PcmFormat{info->channels, 16, static_cast<int>(info->rate)};
    char buffer[8192];
    for (;;) {
        int section = 0;
        // The arguments ask for little-endian (0), 2-byte (2), signed (1) samples, the 16-bit
        // layout the format promises. section receives the link these bytes came from.
        const long got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &section);
        // 0 marks the end of the stream. A negative result is a decoding error, and it rejects the
        // whole file rather than returning a partial sound.
        if (got == 0)
            break;
        if (got < 0)
            return std::nullopt;
        // A chained stream may switch layout between links; one sound has one layout.
        const vorbis_info* linkInfo = ov_info(&file, section);
        if (linkInfo == nullptr || linkInfo->channels != info->channels || linkInfo->rate != info->rate)
            return std::nullopt;
        // The limit is checked before inserting, so the data never grows past MAX_DECODED_BYTES.
        // For example, with 4000 bytes of room left, an 8192-byte read fails the whole file.
        if (sound.mData.size() + static_cast<size_t>(got) > MAX_DECODED_BYTES)
            return std::nullopt;
        sound.mData.insert(sound.mData.end(), buffer, buffer + got);
    }
    // A stream whose headers parse but which holds no samples counts as unplayable.
    if (sound.mData.empty())
        return std::nullopt;
    return sound;
}

std::optional<PcmSound> CompressedAudioDecoder::DecodeMpeg(std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return std::nullopt;
    int error = MPG123_OK;
    // The handle is null when mpg123_new fails. Otherwise mpg123_delete frees it on every return
    // path.
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &error), mpg123_delete);
    if (!handle)
        return std::nullopt;
    // Always 16-bit signed output at the stream's own rate and channel count.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clearing every output format and then allowing each supported rate only with signed 16-bit,
    // mono or stereo, leaves mpg123 no encoding to convert to.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // Feed mode decodes from memory handed over by the caller. Because the whole file is fed in
    // one call, MPG123_NEED_MORE later means the input is used up.
    if (mpg123_open_feed(handle.get()) != MPG123_OK)
        return std::nullopt;
    if (mpg123_feed(handle.get(), bytes.data(), bytes.size()) != MPG123_OK)
        return std::nullopt;
    PcmSound sound;
    bool haveFormat = false;
    unsigned char buffer[16384];
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(handle.get(), buffer, sizeof(buffer), &done);
        // The format is checked for encoding and layout. A later format that differs in channels
        // or rate rejects the file, as one sound has one layout.
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            // The rate is clamped before narrowing so a long cannot wrap. Channels are
            // range-checked by IsPlayableLayout on the next line.
            const PcmFormat format{channels, 16, static_cast<int>(std::clamp(rate, 0L, 1000000L))};
            if (encoding != MPG123_ENC_SIGNED_16 || !IsPlayableLayout(channels, rate))
                return std::nullopt;
            if (haveFormat &&
                (format.mChannels != sound.mFormat.mChannels || format.mSampleRate != sound.mFormat.mSampleRate))
                return std::nullopt;
            sound.mFormat = format;
            haveFormat = true;
            continue;
        }
        // Data can come with MPG123_OK or together with NEED_MORE or DONE, so it is stored before
        // the loop decides to stop. Samples arriving before any format reject the file.
        if (done > 0) {
            if (!haveFormat || sound.mData.size() + done > MAX_DECODED_BYTES)
                return std::nullopt;
            sound.mData.insert(sound.mData.end(), buffer, buffer + done);
        }
        if (result == MPG123_NEED_MORE || result == MPG123_DONE)
            break;
        if (result != MPG123_OK)
            return std::nullopt;
    }
    // Input that never produced a format, or produced no samples, is not a sound.
    if (!haveFormat || sound.mData.empty())
        return std::nullopt;
    return sound;
}

} // namespace Lumo
