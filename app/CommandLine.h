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

/// Answers --help and --version (printing to stdout) and returns the exit code; nothing for any other
/// command line, which the program then runs with.
std::optional<int> AnswerInfoOptions(const std::vector<std::string>& args);

} // namespace Mintory
