// SPDX-License-Identifier: MIT
// The mintory program: makes the application, runs it until its window is closed, and returns its exit
// code (1 when the window or the display could not be made).
#include <memory>

#include "framework/LumoApp.h"

int main() {
    auto app = std::make_unique<Lumo::LumoApp>();
    app->mTitle = "Mintory Deluxe";
    app->Init();
    app->Start();
    app->Shutdown();
    return app->mExitCode;
}
