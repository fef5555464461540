// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace Lumo {

class Platform;

/// The reporter process, started by the crash handler: it puts function names into the report's
/// stack trace, writes the report back, holds it on the clipboard and shows it in the "Fatal Error!"
/// window until the user presses "Exit".
class CrashReporter {
public:
    static constexpr const char* kWindowTitle = "Fatal Error!";
    static constexpr const char* kButtonLabel = "Exit";
    static constexpr const char* kMakerName = "Quillon";
    static constexpr const char* kSupportAddress = "support@quillon.example";

    /// Runs the reporter for the report at reportPath on platform; returns the process's exit code
    /// (0, or 1 when there is no report to read).
    static int Run(const std::string& reportPath, Platform& platform);

    /// The report with a function name ("%016X %016X name+%X") in place of every trace line of the form
    /// "%016X %016X %04X:%016X module" whose module has a symbol there; other lines stay as they are.
    static std::string NameFunctions(const std::string& report);

    /// The text above the report.
    static std::string Message();
};

} // namespace Lumo
