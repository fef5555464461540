// SPDX-License-Identifier: MIT
#include "framework/CrashHandler.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "framework/CrashReport.h"
#include "framework/LumoApp.h"
#include "platform/CrashSignals.h"

namespace Lumo {

CrashHandler::CrashHandler(const std::string& reportPath) {
    mInstalled = InstallCrashSignals(&CrashReport::Write, reportPath, {"mintory-crash-reporter", kReporterFlag});
}

CrashHandler::~CrashHandler() {
    if (mInstalled)
        RemoveCrashSignals();
}

void CrashHandler::Refresh(LumoApp& app) {
    if (!CrashSignalsInstalled())
        return;
    // The handler brings the application's "Time Loaded" up to the moment of a crash from its age now.
    SetCrashNotes(app.GetPlatform()->GetLibraryVersions(), app.GetGameSEHInfo(),
                  int64_t(uint32_t(app.GetPlatform()->TickCount() - app.mTimeLoaded)));
    std::string fileName;
    std::vector<uint8_t> bytes;
    // Clearing cannot fail. A game too large for the handler's buffers is not rescued (the previous copy is
    // dropped, never a stale one written): the saves the player makes remain.
    if (!app.GetCrashRescue(fileName, bytes)) {
        (void)SetCrashRescueFile({}, {});
        return;
    }
    // The handler cannot ask where the working folder is: it gets the full path.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(fileName, error);
    (void)SetCrashRescueFile(error ? std::string() : path.string(), bytes);
}

} // namespace Lumo
