// SPDX-License-Identifier: MIT
// A program that crashes on purpose, for the crash handler's tests. It runs an application (headless or
// real, as LUMO_HEADLESS says) with a game to rescue, then crashes the way MODE names:
//   lumo_crash_helper MODE REPORT_PATH      MODE: segv, fpe, abort, ill, stack, thread, late, loop
//   lumo_crash_helper --crash-report PATH   (the reporter the crash handler starts)
// The rescue file "rescue.dat" beside the report holds kRescueBytes after a crash. "late" crashes 2.5 s after
// the application started, with no loop running to refresh what the handler knows; "loop" crashes on a
// second thread while the main thread runs the application's loop, whose SEHOccured then writes "seh.txt"
// beside the report.
#include <chrono>
#include <cstdint>
#include <cstdio>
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
    RescuingApp(std::string rescuePath, std::string sehPath)
        : Lumo::LumoApp(nullptr), mRescuePath(std::move(rescuePath)), mSehPath(std::move(sehPath)) {}
    bool GetCrashRescue(std::string& fileName, std::vector<uint8_t>& bytes) override {
        fileName = mRescuePath;
        bytes.assign(kRescueBytes, kRescueBytes + std::strlen(kRescueBytes));
        return true;
    }

    void SEHOccured() override {
        LumoApp::SEHOccured();
        std::FILE* file = std::fopen(mSehPath.c_str(), "w");
        if (file != nullptr) {
            std::fputs(std::this_thread::get_id() == mPrimaryThreadId ? "main thread\n" : "other thread\n", file);
            std::fclose(file);
        }
    }

private:
    std::string mRescuePath;
    std::string mSehPath;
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
    const std::string folder = report.substr(0, report.find_last_of('/') + 1);
    RescuingApp app(folder + "rescue.dat", folder + "seh.txt");
    app.Init();
    if (mode == "thread") {
        std::thread([] { CrashBySegv(); }).join();
    } else if (mode == "late") {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        CrashBySegv();
    } else if (mode == "loop") {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            CrashBySegv();
        }).detach();
        app.Start();
    }
    Crash(mode);
    return 3;
}
