// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Lumo {

/// The score tables of the three game types: five all-time entries each, best first, and the best
/// score of one day. Reads and writes the bytes of the high-score file, whose every name and score
/// carries a check value so that edited scores are noticed.
class HighScoreTable {
public:
    static constexpr int kNumModes = 3;
    static constexpr int kNumEntries = 5;
    /// Names come from an edit box limited to 140 pixels of text; a longer stored name is damage.
    static constexpr int kMaxNameLength = 255;
    /// Three blocks of a day, six names with their lengths, scores and checks, each name at its longest.
    static constexpr size_t kMaxFileBytes = size_t(kNumModes) * (4 + (kNumEntries + 1) * (2 + kMaxNameLength + 8));
    static constexpr const char* kFileName = "hiscores.dat";

    struct Entry {
        std::string mName;
        int32_t mScore = 0;
    };

    std::array<Entry, kNumModes> mToday;
    std::array<std::array<Entry, kNumEntries>, kNumModes> mEntries;

    /// The default tables: scores 1000, 900, 800, 700, 600 under short first names; no day's best.
    HighScoreTable();

    /// What reading a file found.
    enum class ReadResult {
        WHOLE,           ///< every field there and every check value matching
        ENTRIES_REFUSED, ///< the file was whole, but records whose check failed were left out
        FILE_REFUSED     ///< a field missing, a negative or oversized name length, or bytes after the end
    };
    /// Reads a file's bytes. A file that is not whole is refused: the tables keep their values. Of a whole
    /// file, a record whose check value fails is refused: a day's best is dropped, an all-time entry leaves
    /// its place to the next best of the others and the default scores. A day's best with a matching check
    /// counts only when written on the day numbered today.
    ReadResult Read(const uint8_t* data, size_t size, int32_t today);
    /// The file's bytes, stamped with the day numbered today.
    std::vector<uint8_t> Write(int32_t today) const;

    /// 0 when score enters no all-time place of mode, else its place from 1; an equal score ranks below.
    int GetPlace(int mode, int32_t score) const;
    /// Records score under name: as the day's best when it beats it, and in its all-time place.
    /// An empty name records nothing.
    void Record(int mode, const std::string& name, int32_t score);

    /// The check value of a name and a score.
    static int32_t CheckValue(const std::string& name, int32_t score);
    /// A calendar date as one number: years since 1900 times 366 plus the day of the year from 0.
    static int32_t DayNumber(int yearsSince1900, int dayOfYear);
};

} // namespace Lumo
