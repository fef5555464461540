// SPDX-License-Identifier: MIT
#include "game/DailyGame.h"

#include <algorithm>
#include <cstdio>

namespace Lumo {

// Division truncates toward zero, so 90000 seconds gives day 1. Negative clocks read as day 0 and
// late ones as kLastDay.
int64_t DailyGame::DayOf(int64_t secondsSince1970) {
    return std::clamp<int64_t>(secondsSince1970 / kSecondsPerDay, 0, kLastDay);
}

std::string DailyGame::DateText(int64_t day) {
    // The proleptic Gregorian calendar in eras of 400 years (146097 days), counted from 0000-03-01 so that
    // the leap day ends each year.
    const int64_t z = std::clamp<int64_t>(day, 0, kLastDay) + 719468;
    const int64_t era = z / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Removes the era's leap days before dividing, giving a year of the era in 0..399.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month 0 is March, and this maps the day of the year onto 0..11.
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int dayOfMonth = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    const int year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    // The clamped day keeps the year at four digits, so ten characters and the terminator fit.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, dayOfMonth);
    return text;
}

// The unsigned product wraps modulo 2^32. For example, day 10, mode 1 gives 31 * kSeedFactor.
uint32_t DailyGame::Seed(int64_t day, int mode) { return (uint32_t(day) * 3u + uint32_t(mode)) * kSeedFactor; }

// Adds the level with the same wraparound.
uint32_t DailyGame::LevelSeed(int64_t day, int mode, int level) { return Seed(day, mode) + uint32_t(level); }

} // namespace Lumo
