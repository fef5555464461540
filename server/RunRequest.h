// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Scores {

/// A submitted run as the service stores it: who, which game version, what the player claims (the score
/// and the hash of the board's state where the replay ends) and the replay itself, with what its header
/// says (mode, skill, daily game). Read from an untrusted request body; every field is checked here, the
/// replay with the game's own parser and limits.
struct RunRequest {
    static constexpr size_t kMaxNameLength = 16;
    static constexpr size_t kMaxReplayBytes = size_t(512) << 10;
    /// The body: the replay escaped in JSON (a line break is two characters) and the other members.
    static constexpr size_t kMaxBodyBytes = size_t(1) << 20;
    static constexpr size_t kMaxVersionLength = 16;

    std::string mName;
    std::string mVersion;
    int32_t mClaimedScore = 0;
    uint64_t mClaimedState = 0;
    std::string mReplay;
    int mMode = 0;
    int mSkill = 1;
    /// The daily game's date (YYYY-MM-DD, UTC) when the run is sent as that day's attempt; empty otherwise.
    /// The check lists it in that day's table only when its replay plays that day's counting game.
    std::string mDaily;

    /// The run from a request body; nothing, with a one-line reason, when anything is wrong.
    static std::optional<RunRequest> Parse(std::string_view body, std::string& error);
    /// Whether name is 1 to 16 printable ASCII characters, not only spaces.
    static bool IsValidName(std::string_view name);
    /// Whether text has a date's shape, YYYY-MM-DD.
    static bool IsDate(std::string_view text);
    /// The board-state hash from its 16 hexadecimal digits.
    static std::optional<uint64_t> ParseStateHash(std::string_view text);
};

} // namespace Scores
