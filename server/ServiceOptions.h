// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Scores {

/// The command line of mintory-scores.
struct ServiceOptions {
    std::string mDatabase = "sqlite:mintory-scores.db";
    std::string mHost = "127.0.0.1";
    int mPort = 8090;
    int mWorkers = 0;           ///< 0: one per core
    std::string mContentFolder; ///< empty: the game's, found from this program's location
    int mCpuSeconds = 10;
    int64_t mLeaseSeconds = 300;
    double mPerMinute = 6;
    double mBurst = 10;
    bool mCheck = false;   ///< --check: the checker child (RunChecker)
    std::string mPortFile; ///< --port-file: where the bound port is written once listening

    /// Reads args (without the program's name); nothing, with a one-line reason, when they are wrong.
    static std::optional<ServiceOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string HelpText();
};

} // namespace Scores
