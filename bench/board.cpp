// SPDX-License-Identifier: MIT
// Board speed: update ticks per second while the bot plays, and the time of one Puzzle layout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AutoPlayer.h"
#include "base/Rand.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/WidgetManager.h"

namespace {

using namespace Lumo;

class BenchApp : public WinMintoryApp {
public:
    BenchApp() : WinMintoryApp(std::make_unique<HeadlessPlatform>()) {
        mWidgetManager = new WidgetManager(this);
        mWidgetManager->Resize(640, 480);
    }
    void FlushDeletes() { DeleteSafeDeleteList(); }
};

/// Ticks of whole games played by the bot (largest group every 20 ticks), one mode per run.
void BM_BoardTicksDuringBotPlay(benchmark::State& state) {
    BenchApp app;
    app.mGameType = static_cast<int>(state.range(0));
    app.mSkillLevel = 2;
    SeedRand(42);
    app.StartGame();
    test::AutoPlayer bot(app, test::AutoPlayer::Choice::LARGEST, 20, 42);
    for (auto _ : state) {
        bot.Tick();
        if (app.mBoard->mState == Board::STATE_GAME_OVER_SUMMARY) {
            state.PauseTiming();
            app.StartGame();
            app.FlushDeletes();
            state.ResumeTiming();
        } else if (bot.mTicks % 15000 == 0) {
            bot.mClickEvery = 1000000; // let long games end
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    app.RemoveBoard();
    app.FlushDeletes();
}
BENCHMARK(BM_BoardTicksDuringBotPlay)->Arg(0)->Arg(1)->Arg(2)->MinTime(2.0);

/// GeneratePuzzle over 10,000 seeds at one skill: the median and the worst time of one layout.
void BM_GeneratePuzzle10000Seeds(benchmark::State& state) {
    BenchApp app;
    app.mGameType = Board::PUZZLE;
    app.mSkillLevel = static_cast<int>(state.range(0));
    Board board(&app);
    std::vector<double> micros;
    int restarts = 0;
    int restartedLayouts = 0;
    int giveUps = 0;
    int mostPasses = 0;
    for (auto _ : state) {
        micros.clear();
        for (uint32_t seed = 1; seed <= 10000; ++seed) {
            board.mRandom.SetSeed(seed);
            SeedRand(seed);
            for (auto& row : board.mGrid) {
                for (auto& cell : row) {
                    cell.reset();
                }
            }
            const auto start = std::chrono::steady_clock::now();
            board.GeneratePuzzle();
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            restarts += board.mPuzzleRestarts;
            restartedLayouts += board.mPuzzleRestarts > 0 ? 1 : 0;
            giveUps += board.mPuzzleGiveUps;
            if (board.mPuzzleRestarts == 0) {
                mostPasses = std::max(mostPasses, board.mPuzzlePasses);
            }
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.counters["restarts"] = restarts;
    state.counters["restarted_layouts"] = restartedLayouts; // layouts the pass guard started again
    state.counters["placements_given_up"] = giveUps;        // groups whose first cell was never found
    state.counters["most_passes_of_a_normal_layout"] = mostPasses;
}
BENCHMARK(BM_GeneratePuzzle10000Seeds)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
