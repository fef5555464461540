// SPDX-License-Identifier: MIT
#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Lumo::Testing {

/// A fresh empty folder under the system's temporary folder, removed again by the destructor.
class ScratchFolder {
public:
    // The process id in the name keeps concurrent test processes apart; clearing first removes
    // anything left by an earlier run that had the same id.
    explicit ScratchFolder(const std::string& name) {
        mPath = std::filesystem::temp_directory_path() /
                ("lumo_sound_" + name + "_" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~ScratchFolder() { std::filesystem::remove_all(mPath); }
    // name may hold a subpath such as sounds/cached_welcome.wav; the result is a plain string for
    // the file APIs.
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

/// Little-endian byte building for small test files.
class Bytes {
public:
    Bytes& Text(const char* text) {
        mBytes.insert(mBytes.end(), text, text + std::strlen(text));
        return *this;
    }
    // Writes the low size bytes of value, lowest first: Le(0x0102, 2) gives 02 01, and Le(0, 1)
    // gives a single zero byte.
    Bytes& Le(uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            mBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    // Writes all four bytes highest first, as the Sun audio header needs: Be32(28) gives 00 00 00
    // 1C.
    Bytes& Be32(uint32_t value) {
        for (int i = 3; i >= 0; --i)
            mBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& bytes) {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

/// A RIFF WAVE file: header, a "fmt " chunk for the layout, then the given extra chunks, then data.
inline std::vector<uint8_t> MakeWave(int channels, int bits, int rate, const std::vector<uint8_t>& data,
                                     const std::vector<uint8_t>& extraChunks = {}) {
    Bytes body;
    // Always PCM, tag 1, with a 16-byte fmt chunk. Byte rate and block align come from the
    // arguments: 2 channels, 16 bits and 44100 Hz give 176400 and 4.
    body.Text("WAVE").Text("fmt ").Le(16, 4).Le(1, 2).Le(static_cast<uint64_t>(channels), 2);
    body.Le(static_cast<uint64_t>(rate), 4).Le(static_cast<uint64_t>(rate * channels * bits / 8), 4);
    body.Le(static_cast<uint64_t>(channels * bits / 8), 2).Le(static_cast<uint64_t>(bits), 2);
    // Extra chunks sit between fmt and data, so a reader must skip them to reach the samples.
    body.Raw(extraChunks).Text("data").Le(data.size(), 4).Raw(data);
    Bytes file;
    // The RIFF size counts everything after the size field, which is the file length minus 8.
    file.Text("RIFF").Le(body.Get().size(), 4).Raw(body.Get());
    return file.Get();
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // The file is closed even after a short write, and the result is true only when both the write
    // and the close succeed.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

/// Root mean square of interleaved samples, in sample units.
inline double Rms(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    for (int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    // Empty input gives 0 instead of dividing by zero.
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace Lumo::Testing
