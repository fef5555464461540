// SPDX-License-Identifier: MIT
// The cost of checking a submitted run: processor time to replay a finished Action game of about five
// minutes headless for its outcome (no sound, nothing drawn), in this process (the replay alone) and as the
// score service does it (a checker process of its own: start, content, replay).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FinishedGame.h"
#include "game/ReplaySession.h"
#include "game/RunOutcome.h"

namespace {

using namespace Lumo;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// Records the game once: at skill 2, a click on the biggest group every 5 s ends this board after about
/// five minutes.
const ClaimRecorder::Claim& FiveMinuteGame() {
    static const std::optional<ClaimRecorder::Claim> claim = [] {
        Scores::test::GameScript script;
        script.mMode = 0;
        script.mSkill = 2;
        script.mSeed = 3;
        script.mClickEvery = 5000;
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

/// Runs the service's checker process on the replay text as the service does; its processor time in cpu, its
/// report (one line) in report.
bool RunCheckerProcess(const std::string& replayText, double& cpu, std::string& report) {
    char inputPath[] = "/tmp/mintory-check-bench.XXXXXX";
    const int input = mkstemp(inputPath);
    if (input < 0)
        return false;
    unlink(inputPath);
    const bool written = write(input, replayText.data(), replayText.size()) == ssize_t(replayText.size()) &&
                         lseek(input, 0, SEEK_SET) == 0;
    int output[2];
    if (!written || pipe2(output, O_CLOEXEC) != 0) {
        close(input);
        return false;
    }
    const std::string program = std::string(LUMO_GAME_DIR) + "/mintory-scores";
    const char* argv[] = {program.c_str(), "--check", "--content", LUMO_GAME_DIR, nullptr};
    const pid_t child = fork();
    if (child == 0) {
        dup2(input, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        execv(program.c_str(), const_cast<char* const*>(argv));
        _exit(127);
    }
    close(input);
    close(output[1]);
    // The report is one short line: it fits in the pipe, so the child ends before it is read.
    int status = 0;
    rusage usage{};
    const bool ended = child > 0 && wait4(child, &status, 0, &usage) == child;
    char buffer[4096];
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    close(output[0]);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0)
        return false;
    report.assign(buffer, size_t(got));
    cpu = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 + double(usage.ru_stime.tv_sec) +
          double(usage.ru_stime.tv_usec) / 1e6;
    return true;
}

void BM_CheckInCheckerProcess(benchmark::State& state) {
    const ClaimRecorder::Claim& claim = FiveMinuteGame();
    const std::string text = claim.mReplay.ToText();
    double cpu = 0;
    for (auto _ : state) {
        double used = 0;
        std::string report;
        if (!RunCheckerProcess(text, used, report)) {
            state.SkipWithError("the checker process failed");
            return;
        }
        if (report.rfind("played ", 0) != 0 ||
            report.find(RunOutcome::HashText(claim.mOutcome.mStateHash)) == std::string::npos) {
            state.SkipWithError(("the check did not end where the game did: " + report).c_str());
            return;
        }
        cpu += used;
    }
    state.counters["game_s"] = claim.mReplay.mEndTime / 1000.0;
    state.counters["replay_bytes"] = double(text.size());
    state.counters["cpu_s_per_check"] = cpu / double(state.iterations());
}
BENCHMARK(BM_CheckInCheckerProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
