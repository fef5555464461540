// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace Lumo {

/// The daily game: for each mode one game a calendar day (UTC), at Medium, dealt the same on every copy of
/// this version. A day is numbered by whole days since 1970-01-01 (UTC); the day's game of a mode deals
/// level L after both the shared generator (Rand) and the board's own start from
///
///     Seed(day, mode) + L  (mod 2^32),   Seed(day, mode) = (3 * day + mode) * 2654435761  (mod 2^32)
///
/// so the same moves at the same times play the same game anywhere. The odd factor spreads neighbouring
/// days and modes over the whole range.
class DailyGame {
public:
    static constexpr int kSkill = 2; ///< Medium
    static constexpr int64_t kSecondsPerDay = 86400;
    static constexpr uint32_t kSeedFactor = 2654435761u;
    /// Not a daily game.
    static constexpr int64_t kNoDay = -1;
    /// 9999-12-31, the last day a date of four digits names.
    static constexpr int64_t kLastDay = 2932896;

    /// The day of a wall-clock time (seconds since 1970, UTC); a clock outside 1970..9999 reads as its end.
    static int64_t DayOf(int64_t secondsSince1970);
    /// The day as "YYYY-MM-DD".
    static std::string DateText(int64_t day);
    static uint32_t Seed(int64_t day, int mode);
    /// What level level of the day's game of mode is dealt from.
    static uint32_t LevelSeed(int64_t day, int mode, int level);
};

} // namespace Lumo
