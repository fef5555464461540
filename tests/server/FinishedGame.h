// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>

#include "game/ClaimRecorder.h"
#include "game/ReplayFile.h"

namespace Scores::test {

/// How a scripted player plays one game from program start.
struct GameScript {
    int mMode = 0; ///< Board::GameType
    int mSkill = 3;
    uint32_t mSeed = 1;           ///< the generator's seed: each seed gives other boards
    uint32_t mClickEvery = 2000;  ///< loop ms between clicks on the biggest group (0: never click the board)
    uint32_t mGiveUpAt = 1200000; ///< loop ms after which the run ends without a finished game
    bool mDaily = false;          ///< play the day's daily game of mMode (its skill is fixed) instead
    int64_t mClock = Lumo::ReplayFile::kDefaultClock; ///< where the run's calendar starts
};

/// Plays script headless through the title, the selector and the help page with the mouse, then the board
/// until the game is over, and claims the finished game as a player would for the online tables (the
/// game's own claim recorder). Nothing when the game did not end by mGiveUpAt. outcomeOnly: without
/// sound and drawing, as a check plays it.
std::optional<Lumo::ClaimRecorder::Claim> PlayFinishedGame(const GameScript& script, bool outcomeOnly = true);

} // namespace Scores::test
