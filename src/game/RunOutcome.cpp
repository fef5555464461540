// SPDX-License-Identifier: MIT
#include "game/RunOutcome.h"

#include <cinttypes>
#include <cstdio>

#include "base/Fnv1a.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"

namespace Lumo {

// Mode and skill are filled even when there is no board.
RunOutcome RunOutcome::Of(WinMintoryApp& app) {
    RunOutcome outcome;
    outcome.mMode = app.mGameType;
    outcome.mSkill = app.mSkillLevel;
    Board* board = app.mBoard;
    if (board == nullptr)
        return outcome;
    outcome.mHasBoard = true;
    outcome.mScore = board->mScore;
    const bool over = board->mState == Board::STATE_GAME_OVER || board->mState == Board::STATE_GAME_OVER_SUMMARY;
    // A finished game over on a board continued from a saved game is not counted as finished.
    outcome.mFinished = over && !board->mContinued;
    // The hash covers the whole saved-game bytes, so two outcomes match only when the boards save
    // identically.
    outcome.mStateHash = Fnv1a(board->SaveToBytes());
    outcome.mDailyDay = board->mDailyDay;
    outcome.mDailyCounts = board->IsDaily() && board->mDailyCounts;
    return outcome;
}

std::string RunOutcome::HashText(uint64_t hash) {
    char text[17];
    // 16 digits and the NUL fill the buffer; 0xABC gives "0000000000000abc".
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

} // namespace Lumo
