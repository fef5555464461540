// SPDX-License-Identifier: MIT
// Real crashes: a helper program crashes on purpose (null store, integer division by zero, abort, an
// illegal instruction, stack overflow, a crash on a second thread) and the report it leaves is read back. The
// sanitizers' own handlers for these signals are switched off in the helper's environment, as they would otherwise
// report the crash themselves and end the process with their own exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Files.h"

// Declared so the test's own environment can be copied into the helper's.
extern char** environ;

namespace Lumo {
namespace {

// RunHelper drops any inherited ASAN_OPTIONS entry, so these settings are the only ones the helper
// sees.
constexpr const char* kSanitizerOptions = "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                                          "handle_sigill=0:handle_abort=0:detect_leaks=0";

// mStatus stays 0 when pipe or spawn fails, which fails the WIFSIGNALED checks. mOutput holds
// stdout and stderr of the helper and of its reporter. mReport and mRescued stay empty when their
// files are missing.
struct CrashRun {
    int mStatus = 0;
    std::string mOutput;
    std::string mReport;
    std::string mRescued;
};

using FolderStep = std::function<void(const std::filesystem::path& folder)>;

/// Runs the helper in its own folder; returns once it and the reporter it started have ended (both
/// write to the same pipe, which closes only then). plant runs on the empty folder before the helper
/// starts, inspect on the folder once it has ended.
CrashRun RunHelper(const std::string& mode, const FolderStep& plant = {}, const FolderStep& inspect = {}) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumo_crash_" + mode + "_" + std::to_string(getpid()));
    // Removing the folder first means that leftovers from an earlier run with the same mode and
    // pid are never read as this run's report.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string report = (folder / "crash.txt").string();
    if (plant)
        plant(folder);

    std::vector<std::string> environment;
    // The prefix lengths 13 and 14 include the '=', so only those exact variables are dropped.
    // Each then appears once, with the values added below.
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*entry, "LUMO_HEADLESS=", 14) != 0)
            environment.emplace_back(*entry);
    }
    environment.emplace_back(kSanitizerOptions);
    environment.emplace_back("LUMO_HEADLESS=1");
    // envp points into the strings of environment, so the pointers are taken only after that
    // vector has stopped growing, and it outlives the spawn.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = LUMO_CRASH_HELPER;
    // The helper gets the mode and the report's path. Its folder also holds rescue.dat, which is
    // read back below.
    std::vector<char*> argv = {program.data(), const_cast<char*>(mode.c_str()), const_cast<char*>(report.c_str()),
                               nullptr};

    CrashRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both stdout and stderr go to the pipe's write end. The child closes its copy of the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading. Otherwise read never sees end of file,
    // because the pipe stays open while any holder of the write end lives. The loop ends only when
    // the helper and the reporter it started have both closed it.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.mOutput.append(buffer, size_t(got));
    close(pipeEnds[0]);
    // If the spawn failed, the only write end is already closed, so the loop above ended at once.
    if (spawned != 0)
        return run;
    // Waiting comes after draining the pipe. Waiting first could block for good if the helper
    // stalled on a full pipe.
    waitpid(pid, &run.mStatus, 0);
    if (auto bytes = ReadWholeFile(report))
        run.mReport.assign(bytes->begin(), bytes->end());
    if (auto bytes = ReadWholeFile((folder / "rescue.dat").string()))
        run.mRescued.assign(bytes->begin(), bytes->end());
    // inspect runs while the folder still exists, just before it is removed.
    if (inspect)
        inspect(folder);
    std::filesystem::remove_all(folder);
    return run;
}

// Splits only on CRLF. A trailing CRLF adds no empty last line, while a lone '\n' stays inside its
// line: "a\r\n\r\nb" gives "a", "", "b", and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

/// Whether the whole text matches the extended regular expression; groups gets the parenthesised parts.
bool Matches(const std::string& text, const std::string& pattern, std::vector<std::string>* groups = nullptr) {
    regex_t expression;
    // The pattern is anchored at both ends, so a line with extra text fails. A pattern that does
    // not compile counts as no match.
    if (regcomp(&expression, ("^" + pattern + "$").c_str(), REG_EXTENDED) != 0)
        return false;
    // Four slots mean groups gets the whole match followed by at most three parenthesised parts. A
    // part that did not take part (rm_so of -1) becomes an empty string.
    regmatch_t found[4];
    const bool matched = regexec(&expression, text.c_str(), 4, found, 0) == 0;
    regfree(&expression);
    if (matched && groups) {
        groups->clear();
        for (const regmatch_t& group : found)
            groups->push_back(group.rm_so < 0 ? std::string()
                                              : text.substr(size_t(group.rm_so), size_t(group.rm_eo - group.rm_so)));
    }
    return matched;
}

/// The index of the first line that matches, or -1.
int FindLine(const std::vector<std::string>& lines, const std::string& pattern) {
    // The pattern is compiled anew for each line. The search stops at the first match, so later
    // matching lines are never seen.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Matches(lines[i], pattern))
            return int(i);
    }
    return -1;
}

struct CrashCase {
    const char* mMode;
    int mSignal;
    const char* mFirstLine; ///< pattern of the exception's name and code
    const char* mFunction;  ///< the function the trace must name
};

// Makes test output show the mode instead of the struct's raw bytes.
void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.mMode; }

class CrashTest : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashTest, TheReportFollowsTheFormatAndTheProcessEndsWithTheSignal) {
    const CrashCase& c = GetParam();
    const CrashRun run = RunHelper(c.mMode);
    // A plain exit would mean the crash handler did not re-raise the signal, so the rest of the
    // checks are skipped.
    ASSERT_TRUE(WIFSIGNALED(run.mStatus)) << "status " << run.mStatus << "\n" << run.mOutput;
    EXPECT_EQ(WTERMSIG(run.mStatus), c.mSignal);
    // The rescue file must hold the game's text even though the process died by signal.
    EXPECT_EQ(run.mRescued, "the game in progress");

    const std::vector<std::string> lines = Lines(run.mReport);
    ASSERT_GT(lines.size(), 12u) << run.mReport << run.mOutput;
    // Every line ends in a carriage return and a line feed.
    EXPECT_EQ(run.mReport.substr(run.mReport.size() - 2), "\r\n");
    // A lone line feed without its carriage return, or the reverse, shows up as unequal counts.
    EXPECT_EQ(std::count(run.mReport.begin(), run.mReport.end(), '\n'),
              std::count(run.mReport.begin(), run.mReport.end(), '\r'));

    std::vector<std::string> first;
    // first[1] captures the address and first[2] the crashing thread, both compared with later
    // lines.
    ASSERT_TRUE(
        Matches(lines[0], std::string(c.mFirstLine) + " at address ([0-9A-F]{16}) in thread ([0-9A-F]+)", &first))
        << lines[0];
    EXPECT_TRUE(Matches(lines[1], "Module: /.+")) << lines[1];
    EXPECT_TRUE(Matches(lines[2], "Logical Address: [0-9A-F]{4}:[0-9A-F]{16}")) << lines[2];
    EXPECT_EQ(lines[3], "");

    // The trace: every frame named where the module has a symbol, each followed by its parameters.
    const int named = FindLine(lines, std::string("[0-9A-F]{16} [0-9A-F]{16} .*") + c.mFunction + ".*\\+[0-9A-F]+");
    ASSERT_GE(named, 4) << run.mReport;
    EXPECT_TRUE(Matches(lines[size_t(named) + 1], "Params:( [0-9A-F]{16}){4}"));
    EXPECT_TRUE(Matches(lines[4], "[0-9A-F]{16} [0-9A-F]{16} .+")) << lines[4];

    const int registers = FindLine(lines, "RAX:[0-9A-F]{16} RBX:[0-9A-F]{16} RCX:[0-9A-F]{16} RDX:[0-9A-F]{16} "
                                          "RSI:[0-9A-F]{16} RDI:[0-9A-F]{16}");
    // The registers must come after the named frame, that is, after the trace.
    ASSERT_GT(registers, named);
    EXPECT_TRUE(Matches(lines[size_t(registers) + 1],
                        "R8:[0-9A-F]{16} R9:[0-9A-F]{16} R10:[0-9A-F]{16} R11:[0-9A-F]{16} "
                        "R12:[0-9A-F]{16} R13:[0-9A-F]{16} R14:[0-9A-F]{16} R15:[0-9A-F]{16}"));
    // The instruction pointer is the exception's address.
    EXPECT_EQ(lines[size_t(registers) + 2].substr(0, 20), "RIP:" + first[1]);
    EXPECT_TRUE(Matches(lines[size_t(registers) + 2], "RIP:[0-9A-F]{16} RSP:[0-9A-F]{16}  RBP:[0-9A-F]{16}"));
    EXPECT_TRUE(Matches(lines[size_t(registers) + 3], "CS:[0-9A-F]{4} SS:[0-9A-F]{4} DS:[0-9A-F]{4} ES:[0-9A-F]{4} "
                                                      "FS:[0-9A-F]{4} GS:[0-9A-F]{4}"));
    EXPECT_TRUE(Matches(lines[size_t(registers) + 4], "Flags:[0-9A-F]{8}"));
    EXPECT_TRUE(Matches(lines[size_t(registers) + 5], "Linux Ver: .+ Build .+"));
    EXPECT_EQ(lines[size_t(registers) + 6], "Video Driver: headless");
    EXPECT_EQ(lines[size_t(registers) + 7], "Audio Driver: headless");
    EXPECT_EQ(lines[size_t(registers) + 8], "Product: Product");
    EXPECT_TRUE(Matches(lines[size_t(registers) + 9], "Version: .*"));
    // The pattern allows 0 to 9 seconds between the helper's start and its crash.
    EXPECT_TRUE(Matches(lines[size_t(registers) + 10], "Time Loaded: 00:00:0[0-9]"));
    EXPECT_EQ(lines[size_t(registers) + 11], "Fullscreen: No");
    std::vector<std::string> primary;
    ASSERT_TRUE(Matches(lines[size_t(registers) + 12], "Primary ThreadId: ([0-9A-F]+)", &primary));
    // Only the thread case crashes away from the primary thread.
    EXPECT_EQ(primary[1] == first[2], std::string(c.mMode) != "thread");
}

// The stack case also dies by SIGSEGV but must be reported as a stack overflow. Test names are the
// modes, for example Crashes/CrashTest.segv.
INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashTest,
    testing::Values(
        CrashCase{"segv", SIGSEGV, "Exception: Access Violation \\(code 0xc0000005\\)", "CrashBySegv"},
        CrashCase{"fpe", SIGFPE, "Exception: Integer Divide by Zero \\(code 0xc0000094\\)", "CrashByDivide"},
        CrashCase{"abort", SIGABRT, "Unknown exception: \\(code 0x6\\)", "CrashByAbort"},
        CrashCase{"ill", SIGILL, "Exception: Illegal Instruction \\(code 0xc000001d\\)", "CrashByIllegalInstruction"},
        CrashCase{"stack", SIGSEGV, "Exception: Stack Overflow \\(code 0xc00000fd\\)", "CrashByRecursion"},
        CrashCase{"thread", SIGSEGV, "Exception: Access Violation \\(code 0xc0000005\\)", "CrashBySegv"}),
    [](const testing::TestParamInfo<CrashCase>& test) { return std::string(test.param.mMode); });

TEST(CrashApplication, TheTimeLoadedIsTheCrashsOwn) {
    // Nothing refreshes what the handler knows after the start: the time must be taken at the crash.
    const CrashRun run = RunHelper("late");
    ASSERT_TRUE(WIFSIGNALED(run.mStatus)) << run.mOutput;
    const std::vector<std::string> lines = Lines(run.mReport);
    // Two or three seconds pass in the helper before it crashes, so a time taken at start-up would
    // show 00:00:00 or 00:00:01.
    EXPECT_GE(FindLine(lines, "Time Loaded: 00:00:0[23]"), 0) << run.mReport;
}

TEST(CrashApplication, ACrashOnAnotherThreadReachesSEHOccuredOnTheMainThread) {
    std::string seh;
    // seh.txt must be read inside inspect, because RunHelper deletes the folder once inspect
    // returns.
    const CrashRun run = RunHelper("loop", {}, [&](const std::filesystem::path& folder) {
        if (auto bytes = ReadWholeFile((folder / "seh.txt").string()))
            seh.assign(bytes->begin(), bytes->end());
    });
    ASSERT_TRUE(WIFSIGNALED(run.mStatus)) << run.mOutput;
    EXPECT_EQ(WTERMSIG(run.mStatus), SIGSEGV);
    EXPECT_EQ(run.mReport.rfind("Exception: Access Violation", 0), 0u) << run.mReport;
    EXPECT_EQ(seh, "main thread\n");
}

TEST(CrashFiles, AReportThatCannotGoWhereAskedGoesToTheTemporaryFolderAndSaysWhere) {
    namespace fs = std::filesystem;
    // A folder in the report's place: nothing can be renamed over it, as nothing can be written on a
    // full disk.
    const fs::path temporary = fs::temp_directory_path() / ("lumo_crash_tmpdir_" + std::to_string(getpid()));
    fs::remove_all(temporary);
    fs::create_directories(temporary);
    // The old value is copied before setenv, since the pointer getenv returns may not survive the
    // change.
    const char* oldTmpdir = std::getenv("TMPDIR");
    const std::string savedTmpdir = oldTmpdir ? oldTmpdir : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    // TMPDIR is set before the spawn, so the helper inherits it. temp_directory_path reads TMPDIR
    // as well, so the helper's own folder is also created inside temporary, and RunHelper removes
    // it on return.
    const CrashRun run = RunHelper("segv", [](const fs::path& folder) { fs::create_directory(folder / "crash.txt"); });
    if (oldTmpdir)
        setenv("TMPDIR", savedTmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_TRUE(WIFSIGNALED(run.mStatus)) << run.mOutput;
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(temporary))
        reports.push_back(entry.path());
    fs::remove_all(temporary);
    // Exactly one entry is left, the fallback report, once the helper's folder has been removed.
    ASSERT_EQ(reports.size(), 1u) << run.mOutput;
    // The fallback name is "crash-", digits and ".txt".
    EXPECT_TRUE(Matches(reports[0].filename().string(), "crash-[0-9]+\\.txt")) << reports[0];
    EXPECT_NE(run.mOutput.find("the report is in " + reports[0].string()), std::string::npos) << run.mOutput;
    EXPECT_EQ(run.mRescued, "the game in progress");
}

TEST(CrashFiles, LinksPlantedAtTheTemporaryNamesAreNeitherFollowedNorRenamedIntoPlace) {
    namespace fs = std::filesystem;
    const std::string kVictimText = "not the program's to write";
    const char* kNames[] = {"crash.txt", "rescue.dat"};
    // Each name plus ".tmp" is planted as a symbolic link to a file outside, before the helper
    // starts.
    const CrashRun run = RunHelper(
        "segv",
        [&](const fs::path& folder) {
            fs::create_directory(folder / "elsewhere");
            for (const char* name : kNames) {
                const fs::path victim = folder / "elsewhere" / name;
                // An ASSERT inside the lambda returns only from the lambda, not from the test.
                ASSERT_TRUE(WriteFileAtomically(victim.string(), kVictimText.data(), kVictimText.size()));
                fs::create_symlink(victim, folder / (std::string(name) + ".tmp"));
            }
        },
        [&](const fs::path& folder) {
            for (const char* name : kNames) {
                SCOPED_TRACE(name);
                const auto victim = ReadWholeFile((folder / "elsewhere" / name).string());
                ASSERT_TRUE(victim);
                EXPECT_EQ(std::string(victim->begin(), victim->end()), kVictimText);
                // symlink_status does not follow links, so the final names must be real files. The
                // planted links must still be links, neither written through nor renamed into
                // place.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name)));
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / (std::string(name) + ".tmp"))));
            }
        });
    ASSERT_TRUE(WIFSIGNALED(run.mStatus)) << run.mOutput;
    EXPECT_EQ(run.mRescued, "the game in progress");
    EXPECT_EQ(run.mReport.rfind("Exception: Access Violation", 0), 0u) << run.mReport;
}

} // namespace
} // namespace Lumo
