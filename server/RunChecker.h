// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "RunStore.h"
#include "game/RunOutcome.h"

namespace Scores {

/// Checks one run: plays its replay with the game in a child process of this program (--check), headless,
/// without sound or drawing, within a processor-time budget and a memory cap, and compares where it ended
/// with the player's claim. A child of its own keeps the game's process-wide state (its generator, its
/// folders) apart from the service's threads, and a budget that runs out ends only the child.
class RunChecker {
public:
    /// What became of a run.
    struct Verdict {
        enum class Kind { Verified, Rejected, Retry } mKind = Kind::Retry;
        int32_t mScore = 0;
        std::string mReason; ///< rejected: for the player; retry: for the service's log
    };
    /// What the child reports: the outcome, or the replay's fault.
    struct Report {
        bool mPlayed = false;
        Lumo::RunOutcome mOutcome;
        std::string mFault;
    };

    static constexpr int kDefaultCpuSeconds = 10;
    static constexpr uint64_t kMemoryCapBytes = uint64_t(2) << 30;

    /// program: this program's path; contentFolder: the game's content; version: the game version this
    /// service checks.
    RunChecker(std::string program, std::string contentFolder, std::string version, int cpuSeconds);

    /// Checks run; cancel (when set from another thread) ends the child early with a Retry verdict.
    Verdict Check(const RunToCheck& run, const std::atomic<bool>& cancel) const;

    /// The verdict on a claim from the child's report.
    static Verdict Judge(const RunToCheck& run, const Report& report);
    /// The child's one-line report, and its reading.
    static std::string FormatReport(const Report& report);
    static std::optional<Report> ParseReport(const std::string& line);

    /// The child's side: reads a replay from standard input, plays it and prints the report. Its exit
    /// code: 0 when a report was printed.
    static int RunChild(const std::string& contentFolder);

private:
    std::string mProgram;
    std::string mContentFolder;
    std::string mVersion;
    int mCpuSeconds;
};

} // namespace Scores
