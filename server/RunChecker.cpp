// SPDX-License-Identifier: MIT
#include "RunChecker.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "RunRequest.h"
#include "game/DailyGame.h"
#include "game/ReplayFile.h"
#include "game/ReplaySession.h"

namespace Scores {

namespace {

// The report is one short line, so Check keeps at most this many bytes of the child's output. It
// still reads the rest, so the child never blocks on a full pipe.
constexpr size_t kMaxReportBytes = 4096;
// This bounds how long the read loop waits before it looks at cancel and the deadline again.
constexpr int kPollMs = 100;
/// The child's wall-clock limit, in multiples of its processor budget (a loaded machine shares its cores).
constexpr int kWallClockFactor = 4;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves far more virtual address space than kMemoryCapBytes, so sanitized
// builds skip the RLIMIT_AS cap in the child.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// This loops over short writes and retries when a signal interrupts a write. It returns false on
// an error or on a write of zero bytes.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

const char* ModeName(int mode) { return Lumo::ReplayFile::ModeName(mode); }

} // namespace

RunChecker::RunChecker(std::string program, std::string contentFolder, std::string version, int cpuSeconds)
    : mProgram(std::move(program)), mContentFolder(std::move(contentFolder)), mVersion(std::move(version)),
      mCpuSeconds(cpuSeconds) {}

// The tests run in order, and the first that fails gives the player's reason. Only a report that
// passes them all is Verified. mScore takes the replayed score even on a rejection.
RunChecker::Verdict RunChecker::Judge(const RunToCheck& run, const Report& report) {
    Verdict verdict;
    verdict.mKind = Verdict::Kind::Rejected;
    const Lumo::RunOutcome& outcome = report.mOutcome;
    if (!report.mPlayed)
        verdict.mReason = report.mFault;
    else if (!outcome.mHasBoard)
        verdict.mReason = "the replay ends before a game was started";
    else if (outcome.mMode != run.mMode)
        verdict.mReason =
            std::string("the replay ends in a game of ") + ModeName(outcome.mMode) + ", not " + ModeName(run.mMode);
    else if (!outcome.mFinished)
        verdict.mReason = "the replay ends before its game is over";
    else if (outcome.mScore != run.mClaimedScore)
        verdict.mReason = "the replay ends with the score " + std::to_string(outcome.mScore) + ", not the claimed " +
                          std::to_string(run.mClaimedScore);
    else if (outcome.mStateHash != run.mClaimedState)
        verdict.mReason = "the replay ends in another game state than the one claimed";
    else if (!run.mDaily.empty() &&
             (!outcome.mDailyCounts || Lumo::DailyGame::DateText(outcome.mDailyDay) != run.mDaily))
        verdict.mReason = "the replay is not the daily game of " + run.mDaily;
    else
        verdict.mKind = Verdict::Kind::Verified;
    verdict.mScore = outcome.mScore;
    return verdict;
}

// ParseReport reads these fields in the same order, so the two must change together. A fault
// becomes "fault " followed by its text.
std::string RunChecker::FormatReport(const Report& report) {
    if (!report.mPlayed)
        return "fault " + report.mFault + "\n";
    const Lumo::RunOutcome& o = report.mOutcome;
    return "played " + std::to_string(o.mMode) + " " + std::to_string(o.mSkill) + " " + std::to_string(o.mScore) + " " +
           std::to_string(int(o.mHasBoard)) + " " + std::to_string(int(o.mFinished)) + " " +
           Lumo::RunOutcome::HashText(o.mStateHash) + " " + std::to_string(o.mDailyDay) + " " +
           std::to_string(int(o.mDailyCounts)) + "\n";
}

std::optional<RunChecker::Report> RunChecker::ParseReport(const std::string& line) {
    Report report;
    // A fault line must carry a reason. After the trailing line breaks are removed, an empty
    // reason is not a valid report.
    if (line.rfind("fault ", 0) == 0) {
        report.mFault = line.substr(6);
        while (!report.mFault.empty() && report.mFault.back() == '\n')
            report.mFault.pop_back();
        return report.mFault.empty() ? std::nullopt : std::optional<Report>(report);
    }
    std::istringstream words(line);
    std::string word, hash;
    int hasBoard = 0, finished = 0, dailyCounts = 0;
    Lumo::RunOutcome& o = report.mOutcome;
    // Stream extraction fails on any missing or non-numeric field, so a short or garbled line
    // gives nothing. A report that gives nothing is treated as a failed checker, not as a
    // rejection.
    if (!(words >> word >> o.mMode >> o.mSkill >> o.mScore >> hasBoard >> finished >> hash >> o.mDailyDay >>
          dailyCounts) ||
        word != "played")
        return std::nullopt;
    const auto parsed = RunRequest::ParseStateHash(hash);
    if (!parsed)
        return std::nullopt;
    o.mHasBoard = hasBoard != 0;
    o.mFinished = finished != 0;
    o.mDailyCounts = dailyCounts != 0;
    o.mStateHash = *parsed;
    report.mPlayed = true;
    return report;
}

int RunChecker::RunChild(const std::string& contentFolder) {
    std::string text;
    // Reading stops at a short read (end of input or an error) or once the text passes the limit.
    // The text held therefore never exceeds kMaxReplayBytes plus one buffer.
    char buffer[65536];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        text.append(buffer, got);
        if (got < sizeof buffer || text.size() > RunRequest::kMaxReplayBytes)
            break;
    }
    Report report;
    Lumo::ReplayFile replay;
    if (text.size() > RunRequest::kMaxReplayBytes) {
        report.mFault = "the replay is larger than " + std::to_string(RunRequest::kMaxReplayBytes) + " bytes";
    } else if (!replay.Parse(text, report.mFault)) {
        report.mFault = "the replay cannot be read: " + report.mFault;
    } else if (Lumo::ReplaySession::Check(contentFolder, replay, report.mOutcome, report.mFault)) {
        report.mPlayed = true;
    } else if (report.mFault.rfind("the program failed", 0) == 0 || report.mFault.rfind("cannot make", 0) == 0) {
        // The service's own trouble (content, disk): no verdict on the run.
        std::fprintf(stderr, "mintory-scores --check: %s\n", report.mFault.c_str());
        // With no report and a nonzero exit, Check gives a Retry verdict, not a rejection.
        return 1;
    }
    std::fputs(FormatReport(report).c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

RunChecker::Verdict RunChecker::Check(const RunToCheck& run, const std::atomic<bool>& cancel) const {
    Verdict verdict;
    // A run from another game version is rejected without starting a child.
    if (run.mVersion != mVersion) {
        verdict.mKind = Verdict::Kind::Rejected;
        verdict.mReason =
            "game version " + run.mVersion + " is not checked here (this service checks " + mVersion + ")";
        return verdict;
    }
    int input[2];
    int output[2];
    // O_CLOEXEC keeps these pipe ends out of children that other threads start. dup2 clears the
    // flag on the copies that become the child's stdin and stdout, so those survive exec.
    if (pipe2(input, O_CLOEXEC) != 0) {
        verdict.mReason = "cannot make a pipe";
        return verdict;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        verdict.mReason = "cannot make a pipe";
        return verdict;
    }
    // argv is built before fork so that the child does not allocate between fork and exec. The
    // strings in args must outlive the execv call.
    const std::vector<std::string> args = {mProgram, "--check", "--content", mContentFolder};
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec in a threaded program.
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        // At the soft limit the kernel sends SIGXCPU, and a second later, at the hard limit,
        // SIGKILL. Both count as over budget below.
        const rlimit cpu = {rlim_t(mCpuSeconds), rlim_t(mCpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
        if (!kSanitized) {
            const rlimit memory = {rlim_t(kMemoryCapBytes), rlim_t(kMemoryCapBytes)};
            setrlimit(RLIMIT_AS, &memory);
        }
        execv(mProgram.c_str(), argv.data());
        // If exec fails, the nonzero exit gives a Retry verdict with "the checker process failed".
        _exit(127);
    }
    close(input[0]);
    // The parent must close its copy of the write end of output. Otherwise read never sees end of
    // file after the child exits, and the loop runs until the deadline.
    close(output[1]);
    if (child < 0) {
        close(input[1]);
        close(output[0]);
        verdict.mReason = "cannot start a checker process";
        return verdict;
    }
    WriteAll(input[1], run.mReplay);
    // Closing the input pipe is what ends the child's fread loop. The child writes its report only
    // after reading everything, so writing the whole replay first cannot deadlock.
    close(input[1]);

    std::string reply;
    bool killed = false;
    // The wall-clock limit is the processor budget times kWallClockFactor, plus 5 s. For example,
    // 10 s of processor time gives a 45 s deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(mCpuSeconds * kWallClockFactor + 5);
    for (;;) {
        if (cancel || std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        pollfd wait = {output[0], POLLIN, 0};
        if (poll(&wait, 1, kPollMs) <= 0)
            continue;
        char buffer[1024];
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes is end of file: the child closed stdout, usually because it exited.
        if (got <= 0)
            break;
        if (reply.size() < kMaxReportBytes)
            reply.append(buffer, size_t(got));
    }
    close(output[0]);
    int status = 0;
    // The child is always reaped, even after SIGKILL, so that no zombie is left behind.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // On cancel the kind stays Retry, so the run is checked again later.
    if (cancel) {
        verdict.mReason = "the service is stopping";
        return verdict;
    }
    // This counts both a kill by the wall-clock deadline and a processor-limit signal. Any SIGKILL
    // counts, whatever sent it.
    const bool overBudget =
        killed || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL));
    if (overBudget) {
        verdict.mKind = Verdict::Kind::Rejected;
        verdict.mReason =
            "the check took more than its budget of " + std::to_string(mCpuSeconds) + " s of processor time";
        return verdict;
    }
    // Only a clean exit with code 0 is parsed. Any other status, or an unreadable line, gives
    // Retry with the raw wait status.
    const auto report = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ParseReport(reply) : std::nullopt;
    if (!report) {
        verdict.mReason = "the checker process failed (status " + std::to_string(status) + ")";
        return verdict;
    }
    return Judge(run, *report);
}

} // namespace Scores
