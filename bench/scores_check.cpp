// SPDX-License-Identifier: MIT
// The cost of checking a submitted run: processor time to replay a finished Action game of about five
// minutes headless for its outcome (no sound, nothing drawn), as the score service's checker does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

#include "FinishedGame.h"
#include "game/ReplaySession.h"

namespace {

using namespace Lumo;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// Records the game once: skill 1, a click on the biggest group every 3 s keeps it going for minutes.
const ClaimRecorder::Claim& FiveMinuteGame() {
    static const std::optional<ClaimRecorder::Claim> claim = [] {
        Scores::test::GameScript script;
        script.mMode = 0;
        script.mSkill = 1;
        script.mSeed = 5;
        script.mClickEvery = 3000;
        return Scores::test::PlayFinishedGame(script);
    }();
    if (!claim) {
        std::fprintf(stderr, "the scripted Action game did not end\n");
        std::abort();
    }
    return *claim;
}

void BM_CheckFinishedActionGame(benchmark::State& state) {
    const ClaimRecorder::Claim& claim = FiveMinuteGame();
    double cpu = 0;
    for (auto _ : state) {
        RunOutcome outcome;
        std::string why;
        const double start = ProcessCpuSeconds();
        if (!ReplaySession::Check(LUMO_GAME_DIR, claim.mReplay, outcome, why) ||
            outcome.mStateHash != claim.mOutcome.mStateHash) {
            state.SkipWithError(("the check did not end where the game did: " + why).c_str());
            return;
        }
        cpu += ProcessCpuSeconds() - start;
    }
    state.counters["game_s"] = claim.mReplay.mEndTime / 1000.0;
    state.counters["events"] = double(claim.mReplay.mEvents.size());
    state.counters["cpu_s_per_check"] = cpu / double(state.iterations());
}
BENCHMARK(BM_CheckFinishedActionGame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
