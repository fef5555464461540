// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace Lumo {

class WinMintoryApp;

/// Where a run of the program stands at one moment, as a score check compares it: the game's mode and skill,
/// the board's score, whether its game is over, and the hash of the board's whole state in the saved game's
/// format. A player who claims a score sends it with the replay; the check plays the replay and takes it again.
struct RunOutcome {
    bool mHasBoard = false;
    int mMode = 0;
    int mSkill = 1;
    int32_t mScore = 0;
    /// The game ended on this board (game over), and did not start from a saved game, whose earlier part
    /// no replay holds.
    bool mFinished = false;
    uint64_t mStateHash = 0; ///< FNV-1a 64 of Board::SaveToBytes
    /// The daily game's day (as DailyGame numbers days) when the board is one, else -1; and whether it is
    /// that day's counting attempt rather than practice.
    int64_t mDailyDay = -1;
    bool mDailyCounts = false;

    /// The outcome of app's current board (none: mHasBoard false).
    static RunOutcome Of(WinMintoryApp& app);
    /// The hash as 16 lower-case hexadecimal digits.
    static std::string HashText(uint64_t hash);
};

} // namespace Lumo
