// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/InputJournal.h"

namespace Lumo {

/// A recorded run of the program as text, one item a line:
///
///     mintory-replay 1
///     mode Action
///     skill 1
///     seed 1234
///     clock 1767225600
///     loaded 1530
///     setting GameType 2
///     text LastScoreName 416e6e
///     file hiscores.dat 0000000300000003416e6e...
///     0 Activate 1 0 0
///     1250 MouseMove 0 320 240
///     1250 LeftDown 1 320 240
///     end 61230
///
/// The first line names the format and its version. Mode and skill are the game the run played (its last
/// choice), seed the generator's seed, clock the calendar time the run began at (seconds since 1970, UTC;
/// a line that may be left out when it is kDefaultClock, as in every file made before it existed), loaded the
/// loop time the run took its loading as done at (InputJournal::TakeLoadingDone; left out when 0, as in a run
/// that loaded before its loop, and in every file made before it existed), then (optional, in any order) what the
/// player's profile held when the run started, so that a replay starts from the same: settings that steer play
/// (kStartSettings, a number each), texts (kStartTexts, hexadecimal bytes) and data files (kStartFiles, hexadecimal
/// bytes, a file's lines joined in their order), then each window event with its loop time (milliseconds, never
/// decreasing), kind, parameter and position; the end line holds the loop time the run ended at, followed by "cut SCORE
/// HASH" when the recording was cut there while the program went on (a finished game's replay): its replay is closed at
/// the end, where a whole run's program ends by itself, and must find the game's score and board state hash
/// (RunOutcome) there. A file is untrusted: lines, events, numbers and the file itself are bounded, and anything else
/// is refused with a one-line reason.
class ReplayFile {
public:
    static constexpr const char* kFormatName = "mintory-replay";
    static constexpr int kVersion = 1;
    static constexpr size_t kMaxLineLength = 128;
    static constexpr size_t kMaxEvents = 1000000;
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;
    /// The longest run a replay may claim, in loop milliseconds: 8 hours, which no game takes, so that no
    /// file can keep a player's machine or the score service playing it for days.
    static constexpr uint32_t kMaxTime = 8 * 60 * 60 * 1000;
    static constexpr int kMaxCoordinate = 100000;
    /// The calendar time a run without a clock line began at (2026-01-01 00:00 UTC): runs recorded headless
    /// start there, so that the dates they show do not depend on the day they were recorded or played.
    static constexpr int64_t kDefaultClock = 1767225600;
    /// The latest clock a file may name: the last second of the year 9999.
    static constexpr int64_t kMaxClock = 253402300799;

    /// The largest text and data file a replay may give for its start.
    static constexpr size_t kMaxStartText = 255;
    static constexpr size_t kMaxStartFileBytes = size_t(64) << 10;
    /// Hexadecimal digits written in one line of a text or a file.
    static constexpr size_t kHexPerLine = 96;
    static constexpr const char* kCutWord = "cut";
    static constexpr size_t kHashDigits = 16;
    /// The names a replay's start may give; anything else is refused.
    static constexpr std::array<const char*, 5> kStartSettings = {"GameType", "SkillLevel", "DontShowHelp0",
                                                                  "DontShowHelp1", "DontShowHelp2"};
    static constexpr std::array<const char*, 1> kStartTexts = {"LastScoreName"};
    static constexpr std::array<const char*, 3> kStartFiles = {"savegame.dat", "hiscores.dat", "daily.dat"};

    /// Names of the modes in the file, by Board::GameType.
    static const char* ModeName(int mode);

    int mMode = 0;
    int mSkill = 1;
    uint32_t mSeed = 0;
    /// The wall clock when the run began: what the calendar said decides which daily game it could play.
    int64_t mClock = kDefaultClock;
    /// The loop time the run took its loading thread's work as done at.
    uint32_t mLoadedTime = 0;
    std::map<std::string, uint32_t> mSettings;
    std::map<std::string, std::string> mTexts;
    std::map<std::string, std::vector<uint8_t>> mFiles;
    std::vector<TimedWindowEvent> mEvents;
    uint32_t mEndTime = 0;
    /// Where the game of a recording cut at mEndTime (the program still running) stood there.
    struct CutEnd {
        int32_t mScore = 0;
        uint64_t mStateHash = 0;
    };
    std::optional<CutEnd> mCut;

    /// Reads the text; on a fault this object is left unspecified and error is "line N: why".
    [[nodiscard]] bool Parse(std::string_view text, std::string& error);
    /// The text Parse reads back to the same record.
    std::string ToText() const;
    /// Parse on a file's contents; error also names a file that cannot be read or is too large.
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
    /// ToText written atomically.
    [[nodiscard]] bool Save(const std::string& path, std::string& error) const;

private:
    /// A "setting", "text" or "file" line of the start (fields[0] is the word).
    bool ParseStartLine(const std::vector<std::string_view>& fields, size_t lineNumber, std::string& error);
};

} // namespace Lumo
