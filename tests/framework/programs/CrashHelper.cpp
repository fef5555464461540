// SPDX-License-Identifier: MIT
// A program that crashes on purpose, for the crash handler's tests. It runs an application (headless or
// real, as LUMO_HEADLESS says) with a game to rescue, then crashes the way MODE names:
//   lumo_crash_helper MODE REPORT_PATH      MODE: segv, fpe, abort, ill, stack, thread
//   lumo_crash_helper --crash-report PATH   (the reporter the crash handler starts)
// The rescue file "rescue.dat" beside the report holds kRescueBytes after a crash.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/CrashHandler.h"
#include "framework/CrashReporter.h"
#include "framework/LumoApp.h"

namespace {

constexpr const char* kRescueBytes = "the game in progress";

volatile bool gKeepGoing = true;
/// Null, but the compiler cannot know it: a store through it must reach the processor.
volatile uintptr_t gNowhere = 0;

[[gnu::noinline]] void CrashBySegv() { *reinterpret_cast<volatile int*>(gNowhere) = 1; }

/// Where results go, so that the compiler cannot drop the work that makes them.
volatile int gSink = 0;

[[gnu::noinline]] void CrashByDivide(int divisor) {
    volatile int by = divisor;
    gSink = 100 / by;
}

[[gnu::noinline]] void CrashByAbort() { std::abort(); }

[[gnu::noinline]] void CrashByIllegalInstruction() { __builtin_trap(); }

[[gnu::noinline]] int CrashByRecursion(int depth) {
    volatile char pad[512];
    pad[0] = char(depth);
    if (gKeepGoing)
        gSink = CrashByRecursion(depth + 1) + pad[0];
    return gSink;
}

class RescuingApp : public Lumo::LumoApp {
public:
    explicit RescuingApp(std::string rescuePath) : mRescuePath(std::move(rescuePath)) {}
    bool GetCrashRescue(std::string& fileName, std::vector<uint8_t>& bytes) override {
        fileName = mRescuePath;
        bytes.assign(kRescueBytes, kRescueBytes + std::strlen(kRescueBytes));
        return true;
    }

private:
    std::string mRescuePath;
};

void Crash(const std::string& mode) {
    if (mode == "segv")
        CrashBySegv();
    else if (mode == "fpe")
        CrashByDivide(0);
    else if (mode == "abort")
        CrashByAbort();
    else if (mode == "ill")
        CrashByIllegalInstruction();
    else if (mode == "stack")
        CrashByRecursion(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    if (std::strcmp(argv[1], Lumo::CrashHandler::kReporterFlag) == 0) {
        std::unique_ptr<Lumo::Platform> platform = Lumo::CreatePlatform();
        return Lumo::CrashReporter::Run(argv[2], *platform);
    }
    const std::string mode = argv[1];
    const std::string report = argv[2];
    Lumo::CrashHandler handler(report);
    RescuingApp app(report.substr(0, report.find_last_of('/') + 1) + "rescue.dat");
    app.Init();
    if (mode == "thread") {
        std::thread([] { CrashBySegv(); }).join();
    }
    Crash(mode);
    return 3;
}
