// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/DailyTable.h"
#include "game/HighScoreTable.h"

namespace Lumo {

class Profile;
class ReplayFile;

/// The replays of the player's finished games, one file a game in a folder of the data folder. Each file
/// is named by everything the store needs to know of its game, so that there is no index to go astray:
///
///     <sequence>-<mode>-<score>-<from>[-daily].replay      for example 000042-2-18350-61230-daily.replay
///
/// sequence counts the games stored (six digits or more), mode is the game type (0 to 2), score the final
/// score, from the loop time (ms) at which the game's board came (a replay plays its run from program
/// start; a watcher passes over what came before), "-daily" marks the day's result of a daily game.
/// Kept: every daily result (the newest kMaxDailies), the kBestsPerMode best games of each mode (an equal
/// score ranks below the earlier game, as in the score tables), and the newest kRecent of the others;
/// the oldest go first. A file whose name does not read so is not the store's and is left alone; the
/// folder's names are untrusted and only the first kMaxListed are looked at.
class ReplayStore {
public:
    static constexpr const char* kFolderName = "replays";
    static constexpr const char* kExtension = ".replay";
    static constexpr const char* kDailyMark = "-daily";
    static constexpr size_t kRecent = 50;
    static constexpr size_t kBestsPerMode = size_t(HighScoreTable::kNumEntries);
    static constexpr size_t kMaxDailies = size_t(DailyTable::kNumModes) * size_t(DailyTable::kMaxDays);
    static constexpr size_t kMaxKept = kRecent + kBestsPerMode * size_t(HighScoreTable::kNumModes) + kMaxDailies;
    static constexpr size_t kMaxListed = 4 * kMaxKept;
    /// Sequences and scores are read up to this many digits (a 64-bit count of games never gets there).
    static constexpr size_t kMaxDigits = 12;

    struct Entry {
        uint64_t mSequence = 0;
        int mMode = 0;
        int32_t mScore = 0;
        uint32_t mFrom = 0;
        bool mDaily = false;
    };

    /// The store in folder (made when the first replay is added).
    explicit ReplayStore(std::string folder);
    /// The store of the player's data folder.
    static ReplayStore OfPlayer(const Profile& profile);

    /// The entry a file name stands for, or nothing when it is not a name the store gives.
    static std::optional<Entry> ParseName(std::string_view name);
    static std::string NameOf(const Entry& entry);
    std::string PathOf(const Entry& entry) const;

    /// The stored games, oldest first.
    std::vector<Entry> List() const;
    /// The newest stored game of mode that ended with score, if any.
    std::optional<Entry> Find(int mode, int32_t score) const;
    /// Writes replay (atomically) as the newest game, then removes what the bound no longer keeps. False,
    /// with a one-line reason, when it could not be written; the stored games are as before then.
    [[nodiscard]] bool Add(const ReplayFile& replay, int mode, int32_t score, uint32_t from, bool daily,
                           std::string& whyNot);

private:
    /// Removes the oldest games the bound does not keep.
    void Evict() const;

    std::string mFolder;
};

} // namespace Lumo
