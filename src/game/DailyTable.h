// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumo {

/// The player's own results of the daily games: per mode the score of each day's counting game (days as
/// DailyGame numbers them), oldest first, the newest kMaxDays kept. Reads and writes the bytes of the daily
/// file, whose every result carries a check value so that edited results are noticed.
///
/// A day counts only when it comes after the newest day already recorded for its mode, whatever the clock
/// says now: a clock set back never reopens a played day (nor an earlier one), and one set forward only
/// uses up the days up to the one played. The day is the UTC one, the same in every time zone.
class DailyTable {
public:
    static constexpr int kNumModes = 3;
    static constexpr int kMaxDays = 366; ///< a year of results: the longest streak shown
    static constexpr const char* kFileName = "daily.dat";
    static constexpr int32_t kVersion = 1;
    /// Version, then per mode a count and its results of day, score and check.
    static constexpr size_t kMaxFileBytes = 4 + size_t(kNumModes) * (4 + size_t(kMaxDays) * 12);

    struct Result {
        int32_t mDay = 0;
        int32_t mScore = 0;
    };
    std::array<std::vector<Result>, kNumModes> mResults;

    enum class ReadResult {
        WHOLE,           ///< every field there and every check value matching
        ENTRIES_REFUSED, ///< the file was whole, but results whose check failed were left out
        FILE_REFUSED     ///< a field missing or out of range, days out of order, or bytes after the end
    };
    /// Reads a file's bytes. A file that is not whole is refused: the table keeps its results.
    ReadResult Read(const uint8_t* data, size_t size);
    std::vector<uint8_t> Write() const;

    /// The result of mode on day; null when there is none.
    const Result* Find(int mode, int64_t day) const;
    /// The newest day with a result of mode; -1 when there is none.
    int64_t LastDay(int mode) const;
    /// Whether a game of mode finished for day would count (see the class comment).
    bool Counts(int mode, int64_t day) const;
    /// Records score as the result of day when that day counts; false (nothing changed) otherwise.
    bool Record(int mode, int64_t day, int32_t score);
    /// Days in a row with a result of mode, up to today, or up to yesterday while today has none yet; 0 when
    /// the newest result is older.
    int Streak(int mode, int64_t today) const;

    static int32_t CheckValue(int mode, int32_t day, int32_t score);
};

} // namespace Lumo
