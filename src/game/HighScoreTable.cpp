// SPDX-License-Identifier: MIT
#include "game/HighScoreTable.h"

namespace Lumo {

namespace {

constexpr uint32_t kCheckSeed = 0x42BEEF;
constexpr uint32_t kCheckFactor = 17;
constexpr int kDaysPerYearNumber = 366;
constexpr int32_t kUncheckedScoreModulus = 256;

constexpr int32_t kDefaultScores[HighScoreTable::kNumEntries] = {1000, 900, 800, 700, 600};
constexpr const char* kDefaultNames[HighScoreTable::kNumModes][HighScoreTable::kNumEntries] = {
    {"Rosa", "Milo", "Tess", "Abe", "Nina"},
    {"Otto", "Lena", "Cy", "Ida", "Bram"},
    {"Vera", "Hal", "June", "Rex", "Ada"}};

/// Takes little-endian fields off the front of a byte range; every read fails once the bytes run out.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : mData(data), mSize(data != nullptr ? size : 0) {}

    bool Int32(int32_t& value) {
        if (mSize - mPos < 4)
            return false;
        const uint8_t* p = mData + mPos;
        value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        mPos += 4;
        return true;
    }
    /// A name: a signed 16-bit length, then that many bytes.
    bool Name(std::string& name) {
        if (mSize - mPos < 2)
            return false;
        const auto length = int16_t(uint16_t(mData[mPos] | mData[mPos + 1] << 8));
        if (length < 0 || length > HighScoreTable::kMaxNameLength || mSize - mPos - 2 < size_t(length))
            return false;
        name.assign(reinterpret_cast<const char*>(mData + mPos + 2), size_t(length));
        mPos += 2 + size_t(length);
        return true;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(bits >> shift));
}

void PutEntry(std::vector<uint8_t>& out, const HighScoreTable::Entry& entry) {
    // Names longer than a stored name may be are cut, so the file always reads back.
    const std::string name = entry.mName.substr(0, HighScoreTable::kMaxNameLength);
    const auto length = uint16_t(name.size());
    out.push_back(uint8_t(length));
    out.push_back(uint8_t(length >> 8));
    out.insert(out.end(), name.begin(), name.end());
    PutInt32(out, entry.mScore);
    PutInt32(out, HighScoreTable::CheckValue(name, entry.mScore));
}

} // namespace

HighScoreTable::HighScoreTable() {
    for (int mode = 0; mode < kNumModes; ++mode)
        for (int i = 0; i < kNumEntries; ++i)
            mEntries[size_t(mode)][size_t(i)] = {kDefaultNames[mode][i], kDefaultScores[i]};
}

int32_t HighScoreTable::CheckValue(const std::string& name, int32_t score) {
    uint32_t check = uint32_t(score) ^ kCheckSeed;
    for (char c : name)
        check ^= uint32_t(int32_t(static_cast<signed char>(c))) * kCheckFactor;
    return int32_t(check);
}

int32_t HighScoreTable::DayNumber(int yearsSince1900, int dayOfYear) {
    return yearsSince1900 * kDaysPerYearNumber + dayOfYear;
}

void HighScoreTable::Read(const uint8_t* data, size_t size, int32_t today) {
    Reader in(data, size);
    for (int mode = 0; mode < kNumModes; ++mode) {
        int32_t day = 0;
        std::string name;
        int32_t score = 0;
        int32_t check = 0;
        if (!in.Int32(day) || !in.Name(name) || !in.Int32(score) || !in.Int32(check))
            return;
        if (day == today && check == CheckValue(name, score))
            mToday[size_t(mode)] = {name, score};
        for (Entry& entry : mEntries[size_t(mode)]) {
            if (!in.Name(name))
                return;
            entry.mName = name;
            if (!in.Int32(score) || !in.Int32(check))
                return;
            entry.mScore = check == CheckValue(name, score) ? score : score % kUncheckedScoreModulus;
        }
    }
}

std::vector<uint8_t> HighScoreTable::Write(int32_t today) const {
    std::vector<uint8_t> out;
    for (int mode = 0; mode < kNumModes; ++mode) {
        PutInt32(out, today);
        PutEntry(out, mToday[size_t(mode)]);
        for (const Entry& entry : mEntries[size_t(mode)])
            PutEntry(out, entry);
    }
    return out;
}

int HighScoreTable::GetPlace(int mode, int32_t score) const {
    if (mode < 0 || mode >= kNumModes)
        return 0;
    int place = 0;
    for (int i = kNumEntries - 1; i >= 0; --i)
        if (score > mEntries[size_t(mode)][size_t(i)].mScore)
            place = i + 1;
    return place;
}

void HighScoreTable::Record(int mode, const std::string& name, int32_t score) {
    if (name.empty() || mode < 0 || mode >= kNumModes)
        return;
    if (score > mToday[size_t(mode)].mScore)
        mToday[size_t(mode)] = {name, score};
    const int place = GetPlace(mode, score);
    if (place == 0)
        return;
    auto& entries = mEntries[size_t(mode)];
    for (int i = kNumEntries - 1; i > place - 1; --i)
        entries[size_t(i)] = entries[size_t(i - 1)];
    entries[size_t(place - 1)] = {name, score};
}

} // namespace Lumo
