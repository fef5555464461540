// SPDX-License-Identifier: MIT
#include "game/HighScoreTable.h"

#include <algorithm>
#include <cstddef>

namespace Lumo {

namespace {

// These are the seed and factor of CheckValue. Changing either makes every record of an existing
// file fail its check.
constexpr uint32_t kCheckSeed = 0x42BEEF;
constexpr uint32_t kCheckFactor = 17;
// A year number takes 366 days so that even a leap year's last day stays below the next year's
// first number.
constexpr int kDaysPerYearNumber = 366;

// These are the scores by place, the same for every mode; only the names differ.
constexpr int32_t kDefaultScores[HighScoreTable::kNumEntries] = {1000, 900, 800, 700, 600};
constexpr const char* kDefaultNames[HighScoreTable::kNumModes][HighScoreTable::kNumEntries] = {
    {"Rosa", "Milo", "Tess", "Abe", "Nina"},
    {"Otto", "Lena", "Cy", "Ida", "Bram"},
    {"Vera", "Hal", "June", "Rex", "Ada"}};

/// Takes little-endian fields off the front of a byte range; every read fails once the bytes run out.
class Reader {
public:
    // A null range counts as empty, so every read on it fails.
    Reader(const uint8_t* data, size_t size) : mData(data), mSize(data != nullptr ? size : 0) {}

    bool Int32(int32_t& value) {
        if (mSize - mPos < 4)
            return false;
        const uint8_t* p = mData + mPos;
        // For example, the bytes 01 02 00 00 give 513.
        value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        mPos += 4;
        return true;
    }
    /// A name: a signed 16-bit length, then that many bytes.
    bool Name(std::string& name) {
        if (mSize - mPos < 2)
            return false;
        const auto length = int16_t(uint16_t(mData[mPos] | mData[mPos + 1] << 8));
        // A negative length, or one above kMaxNameLength, refuses the field before the remaining
        // bytes are counted.
        if (length < 0 || length > HighScoreTable::kMaxNameLength || mSize - mPos - 2 < size_t(length))
            return false;
        name.assign(reinterpret_cast<const char*>(mData + mPos + 2), size_t(length));
        mPos += 2 + size_t(length);
        return true;
    }
    bool AtEnd() const { return mPos == mSize; }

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
    // The check covers the cut name, which is what gets written, so it matches when read back.
    PutInt32(out, HighScoreTable::CheckValue(name, entry.mScore));
}

} // namespace

HighScoreTable::HighScoreTable() {
    for (int mode = 0; mode < kNumModes; ++mode)
        for (int i = 0; i < kNumEntries; ++i)
            mEntries[size_t(mode)][size_t(i)] = {kDefaultNames[mode][i], kDefaultScores[i]};
}

int32_t HighScoreTable::CheckValue(const std::string& name, int32_t score) {
    // The value starts from the score mixed with the seed, then mixes in each character, taken as
    // signed, times the factor.
    uint32_t check = uint32_t(score) ^ kCheckSeed;
    for (char c : name)
        check ^= uint32_t(int32_t(static_cast<signed char>(c))) * kCheckFactor;
    return int32_t(check);
}

int32_t HighScoreTable::DayNumber(int yearsSince1900, int dayOfYear) {
    // Year 99, day 365 gives 36599, which is below year 100, day 0 at 36600, so the numbers grow
    // with the date.
    return yearsSince1900 * kDaysPerYearNumber + dayOfYear;
}

HighScoreTable::ReadResult HighScoreTable::Read(const uint8_t* data, size_t size, int32_t today) {
    struct Record {
        std::string mName;
        int32_t mScore = 0;
        int32_t mCheck = 0;
        bool Checked() const { return mCheck == CheckValue(mName, mScore); }
    };
    Reader in(data, size);
    // The fields are read in order as name, score, check, and reading stops at the first field
    // that fails.
    const auto record = [&in](Record& r) { return in.Name(r.mName) && in.Int32(r.mScore) && in.Int32(r.mCheck); };
    std::array<int32_t, kNumModes> days{};
    std::array<Record, kNumModes> todays;
    std::array<std::array<Record, kNumEntries>, kNumModes> entries;
    // Each mode holds its day number, its day's best and five entries. Any missing field refuses
    // the file before the tables are touched.
    for (int mode = 0; mode < kNumModes; ++mode) {
        if (!in.Int32(days[size_t(mode)]) || !record(todays[size_t(mode)]))
            return ReadResult::FILE_REFUSED;
        for (Record& entry : entries[size_t(mode)])
            if (!record(entry))
                return ReadResult::FILE_REFUSED;
    }
    if (!in.AtEnd())
        return ReadResult::FILE_REFUSED;

    ReadResult result = ReadResult::WHOLE;
    const HighScoreTable defaults;
    for (size_t mode = 0; mode < size_t(kNumModes); ++mode) {
        const Record& best = todays[mode];
        // A day's best that fails its check leaves mToday as it was. A checked one from another
        // day is also dropped, without changing the result.
        if (!best.Checked())
            result = ReadResult::ENTRIES_REFUSED;
        else if (days[mode] == today)
            mToday[mode] = {best.mName, best.mScore};
        // The entries that pass their checks keep their order; the defaults fill the places of the others,
        // each below the stored entries of its score.
        std::vector<Entry> kept;
        for (const Record& entry : entries[mode]) {
            if (entry.Checked())
                kept.push_back({entry.mName, entry.mScore});
            else
                result = ReadResult::ENTRIES_REFUSED;
        }
        // For example, if kept holds 1200, Rosa 1000, 950 and 500, the default Rosa 1000 is
        // skipped as stored, Milo 900 to Nina 600 are added, and sorting gives 1200, 1000, 950,
        // 900, 800.
        if (kept.size() < size_t(kNumEntries)) {
            const size_t stored = kept.size();
            for (const Entry& fallback : defaults.mEntries[mode])
                if (std::none_of(kept.begin(), kept.begin() + std::ptrdiff_t(stored), [&](const Entry& entry) {
                        return entry.mName == fallback.mName && entry.mScore == fallback.mScore;
                    }))
                    kept.push_back(fallback);
            std::stable_sort(kept.begin(), kept.end(),
                             [](const Entry& a, const Entry& b) { return a.mScore > b.mScore; });
        }
        // kept now has at least five entries, because a short list gains every default except
        // those matching one of its stored entries.
        std::copy_n(kept.begin(), kNumEntries, mEntries[mode].begin());
    }
    return result;
}

std::vector<uint8_t> HighScoreTable::Write(int32_t today) const {
    std::vector<uint8_t> out;
    for (int mode = 0; mode < kNumModes; ++mode) {
        // Every mode's block is stamped with today, so its day's best is kept on a read only on
        // the same day.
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
    // The loop walks up from the last place and keeps the highest place the score beats. Against
    // 1000, 900, 800, 700, 600, a score of 850 gives 3, and 900 also gives 3.
    for (int i = kNumEntries - 1; i >= 0; --i)
        if (score > mEntries[size_t(mode)][size_t(i)].mScore)
            place = i + 1;
    return place;
}

void HighScoreTable::Record(int mode, const std::string& name, int32_t score) {
    if (name.empty() || mode < 0 || mode >= kNumModes)
        return;
    // The day's best is updated even when the score wins no all-time place; an equal score leaves
    // it unchanged.
    if (score > mToday[size_t(mode)].mScore)
        mToday[size_t(mode)] = {name, score};
    const int place = GetPlace(mode, score);
    if (place == 0)
        return;
    auto& entries = mEntries[size_t(mode)];
    // Entries below the place shift down by one and the last is dropped. For place 3, place 4
    // moves to 5 and place 3 moves to 4, then the new score is written at 3.
    for (int i = kNumEntries - 1; i > place - 1; --i)
        entries[size_t(i)] = entries[size_t(i - 1)];
    entries[size_t(place - 1)] = {name, score};
}

} // namespace Lumo
