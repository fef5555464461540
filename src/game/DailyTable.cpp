// SPDX-License-Identifier: MIT
#include "game/DailyTable.h"

#include "game/DailyGame.h"

namespace Lumo {

namespace {

constexpr uint32_t kCheckSeed = 0x42BEEF;
constexpr uint32_t kDayFactor = 17;
constexpr uint32_t kModeFactor = 0x01000193;

// Reads four bytes at pos as a little-endian int32 and moves pos past them. It returns false,
// leaving pos and value untouched, when fewer than four bytes remain. pos starts at 0 and only
// grows after this check, so size - pos cannot wrap.
bool TakeInt32(const uint8_t* data, size_t size, size_t& pos, int32_t& value) {
    if (size - pos < 4)
        return false;
    const uint8_t* p = data + pos;
    value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    pos += 4;
    return true;
}

// Appends value low byte first, the order TakeInt32 reads back.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(bits >> shift));
}

} // namespace

// Mixes score, day and mode with XOR in unsigned arithmetic, where the products wrap. For mode 0
// the mode term is 0, and day 2 adds 2 * 17 = 34.
int32_t DailyTable::CheckValue(int mode, int32_t day, int32_t score) {
    return int32_t((uint32_t(score) ^ kCheckSeed) ^ (uint32_t(day) * kDayFactor) ^ (uint32_t(mode) * kModeFactor));
}

DailyTable::ReadResult DailyTable::Read(const uint8_t* data, size_t size) {
    if (data == nullptr)
        size = 0;
    size_t pos = 0;
    int32_t version = 0;
    if (!TakeInt32(data, size, pos, version) || version != kVersion)
        return ReadResult::FILE_REFUSED;
    ReadResult result = ReadResult::WHOLE;
    // Results gather in this local array and replace mResults only after the whole file has
    // passed, so every FILE_REFUSED return leaves the table as it was.
    std::array<std::vector<Result>, kNumModes> read;
    for (int mode = 0; mode < kNumModes; ++mode) {
        int32_t count = 0;
        if (!TakeInt32(data, size, pos, count) || count < 0 || count > kMaxDays)
            return ReadResult::FILE_REFUSED;
        // Days must rise strictly within a mode: starting at -1 admits day 0 and refuses negative
        // days. The order check runs before the check value is compared, so even entries that get
        // dropped must be in order.
        int32_t previous = -1;
        for (int32_t i = 0; i < count; ++i) {
            Result r;
            int32_t check = 0;
            if (!TakeInt32(data, size, pos, r.mDay) || !TakeInt32(data, size, pos, r.mScore) ||
                !TakeInt32(data, size, pos, check))
                return ReadResult::FILE_REFUSED;
            if (r.mDay <= previous || r.mDay > DailyGame::kLastDay || r.mScore < 0)
                return ReadResult::FILE_REFUSED;
            previous = r.mDay;
            if (check == CheckValue(mode, r.mDay, r.mScore))
                read[size_t(mode)].push_back(r);
            else
                result = ReadResult::ENTRIES_REFUSED;
        }
    }
    if (pos != size)
        return ReadResult::FILE_REFUSED;
    mResults = std::move(read);
    return result;
}

std::vector<uint8_t> DailyTable::Write() const {
    std::vector<uint8_t> out;
    PutInt32(out, kVersion);
    for (int mode = 0; mode < kNumModes; ++mode) {
        const std::vector<Result>& results = mResults[size_t(mode)];
        // Only the newest kMaxDays go out. With 370 results, first is 4 and the count written is
        // 366, so the bytes stay within kMaxFileBytes.
        const size_t first = results.size() > size_t(kMaxDays) ? results.size() - size_t(kMaxDays) : 0;
        PutInt32(out, int32_t(results.size() - first));
        for (size_t i = first; i < results.size(); ++i) {
            PutInt32(out, results[i].mDay);
            PutInt32(out, results[i].mScore);
            PutInt32(out, CheckValue(mode, results[i].mDay, results[i].mScore));
        }
    }
    return out;
}

const DailyTable::Result* DailyTable::Find(int mode, int64_t day) const {
    if (mode < 0 || mode >= kNumModes)
        return nullptr;
    // A linear scan. The pointer returned points into mResults, so a later Record or Read can
    // invalidate it.
    for (const Result& r : mResults[size_t(mode)])
        if (r.mDay == day)
            return &r;
    return nullptr;
}

int64_t DailyTable::LastDay(int mode) const {
    if (mode < 0 || mode >= kNumModes || mResults[size_t(mode)].empty())
        return -1;
    // The back is the newest day because Read and Record keep each mode's days ascending.
    return mResults[size_t(mode)].back().mDay;
}

bool DailyTable::Counts(int mode, int64_t day) const {
    return mode >= 0 && mode < kNumModes && day >= 0 && day <= DailyGame::kLastDay && day > LastDay(mode);
}

bool DailyTable::Record(int mode, int64_t day, int32_t score) {
    if (!Counts(mode, day) || score < 0)
        return false;
    std::vector<Result>& results = mResults[size_t(mode)];
    // Counts has required day to be above the last day, so appending keeps the days ascending.
    // Past kMaxDays the oldest result is dropped.
    results.push_back({int32_t(day), score});
    if (results.size() > size_t(kMaxDays))
        results.erase(results.begin());
    return true;
}

int DailyTable::Streak(int mode, int64_t today) const {
    if (mode < 0 || mode >= kNumModes)
        return 0;
    const std::vector<Result>& results = mResults[size_t(mode)];
    if (results.empty() || results.back().mDay < today - 1)
        return 0;
    int streak = 1;
    // Walks back from the newest result while each day is one more than the one before it. With
    // days 5, 7, 8 and today 9 the streak is 2. With today 10 the newest day, 8, is before
    // yesterday, so the streak is 0.
    for (size_t i = results.size() - 1; i > 0 && results[i - 1].mDay == results[i].mDay - 1; --i)
        ++streak;
    return streak;
}

} // namespace Lumo
