// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace Lumo {

class LumoApp;

/// The program's crash handling, installed for as long as the object lives (main makes one at start
/// and it puts the previous handling back when it goes). A crash writes the report (CrashReport) to
/// the report file, rescues the game in progress, and starts this program again as the reporter
/// (CrashReporter) with kReporterFlag and the report's path; then the process ends with its signal.
class CrashHandler {
public:
    /// The command-line flag that makes the program the reporter of a crash: PROGRAM --crash-report PATH.
    static constexpr const char* kReporterFlag = "--crash-report";
    /// The report's file name, in the program's folder.
    static constexpr const char* kReportFileName = "crash.txt";

    /// Installs the handling; the report goes to reportPath.
    explicit CrashHandler(const std::string& reportPath);
    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;
    ~CrashHandler();

    bool IsInstalled() const { return mInstalled; }

    /// Brings the handler's copies of the application's state up to date: the lines the report ends
    /// with (their "Time Loaded" is brought up to the moment of a crash by the handler) and the saved game
    /// to rescue. Nothing happens while no handler is installed.
    static void Refresh(LumoApp& app);

private:
    bool mInstalled = false;
};

} // namespace Lumo
