// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Mintory {

/// The text --help prints: what the program is, its options, the keys and the game controller buttons.
std::string HelpText();
/// The line --version prints.
std::string VersionText();

/// How the program runs: played in the window (the default), recorded, or a replay played back.
struct RunOptions {
    std::string mRecordPath; ///< --record FILE
    std::string mReplayPath; ///< --replay FILE
    bool mWindow = false;    ///< --window: the replay shows in the window instead of running headless
};

/// Reads --record, --replay and --window, once --help and --version are answered (AnswerInfoOptions);
/// nothing, with a one-line reason in error, when they are given wrongly or anything else is given.
std::optional<RunOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& error);

/// Answers --help and --version (printing to stdout) and returns the exit code; nothing for any other
/// command line, which the program then runs with.
std::optional<int> AnswerInfoOptions(const std::vector<std::string>& args);

} // namespace Mintory
