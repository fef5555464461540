// SPDX-License-Identifier: MIT
// The mintory program: makes the game's application, runs it until it ends, and returns its exit code
// (1 when the window or the display could not be made). The application's destructor saves a game in
// progress. Started with the crash handler's flag, it is instead the reporter of a crash that just
// happened. With --record or --replay it records a game or plays one back (ReplaySession).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "framework/CrashHandler.h"
#include "framework/CrashReporter.h"
#include "game/ReplaySession.h"
#include "game/WinMintoryApp.h"
#include "platform/Files.h"
#include "platform/Profile.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], Lumo::CrashHandler::kReporterFlag) == 0) {
        std::unique_ptr<Lumo::Platform> platform = Lumo::CreatePlatform();
        return Lumo::CrashReporter::Run(argv[2], *platform);
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (auto exitCode = Mintory::AnswerInfoOptions(args))
        return *exitCode;
    std::string error;
    const auto options = Mintory::ParseRunOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "mintory: %s (see mintory --help)\n", error.c_str());
        return 2;
    }
    // The run's folders, chosen once here: the program's content, and the player's folders by the desktop's
    // rules.
    const Lumo::Profile profile =
        Lumo::Profile::FromEnvironment(Lumo::WinMintoryApp::kFolderName, Lumo::ContentFolder());
    // The report goes where the player's other files are: the program's folder may not be writable. A
    // recorded or replayed run has its own temporary folders, which a crash would leave behind: its report
    // goes to the player's data folder too, named before those folders are made. Without a data folder it
    // goes to the temporary folder.
    Lumo::CrashHandler crashHandler(profile.IsWritable() ? profile.DataPath(Lumo::CrashHandler::kReportFileName)
                                                         : Lumo::CrashHandler::kReportFileName);
    std::string report;
    if (!options->mRecordPath.empty()) {
        const int exitCode = Lumo::ReplaySession::Record(profile.GetContentFolder(), Lumo::CreatePlatform(),
                                                         options->mRecordPath, report);
        std::fputs(report.c_str(), stdout);
        return exitCode;
    }
    if (!options->mReplayPath.empty()) {
        const int exitCode =
            Lumo::ReplaySession::Replay(profile.GetContentFolder(), options->mReplayPath, options->mWindow, report);
        std::fputs(report.c_str(), stdout);
        return exitCode;
    }
    auto app = std::make_unique<Lumo::WinMintoryApp>(Lumo::CreatePlatform(), profile);
    app->mKeepReplays = true;
    app->Init();
    app->Start();
    app->Shutdown();
    const int exitCode = app->mExitCode;
    app.reset();
    return exitCode;
}
