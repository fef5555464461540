// SPDX-License-Identifier: MIT
// The mintory program: makes the game's application, runs it until it ends, and returns its exit code
// (1 when the window or the display could not be made). The application's destructor saves a game in
// progress.
#include <memory>

#include "game/WinMintoryApp.h"

int main() {
    auto app = std::make_unique<Lumo::WinMintoryApp>();
    app->Init();
    app->Start();
    app->Shutdown();
    const int exitCode = app->mExitCode;
    app.reset();
    return exitCode;
}
