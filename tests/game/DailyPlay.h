// SPDX-License-Identifier: MIT
// Ways through the daily game for the end-to-end tests, by window events as a player goes.
#pragma once
#include "GameHarness.h"
#include "game/DailyButton.h"

namespace Lumo::test {

/// From program start (or the selector) to the daily game of gameType: the title's play link, the
/// selector's game type, its daily control once it has come, and the help page when it shows.
inline bool ToDailyBoard(GameRun& run, int gameType) {
    WinMintoryApp& app = *run.mApp;
    if (app.mTitleScreen != nullptr && !run.ClickPlayLink())
        return false;
    GameSelector* selector = app.mGameSelector;
    if (selector == nullptr || !run.RunUntil([&] { return selector->mDailyShown; }, 5000))
        return false;
    if (selector->mGameType != gameType)
        run.ClickWidget(selector->mTypeButtons[size_t(gameType)].get());
    run.ClickWidget(selector->mDailyButton.get());
    if (app.mHelpWidget != nullptr && !run.ClickHelpStart())
        return false;
    return app.mBoard != nullptr;
}

} // namespace Lumo::test
