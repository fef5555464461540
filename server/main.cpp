// SPDX-License-Identifier: MIT
// mintory-scores: the score service. Stores submitted runs, checks each by replaying it with the game
// headless, and answers the score tables over HTTP (ScoreService). SIGTERM or SIGINT ends it gracefully:
// no new requests, the checks under way go back to the queue, every stored run is kept.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include "CheckerPool.h"
#include "RunChecker.h"
#include "RunStore.h"
#include "ScoreService.h"
#include "ServiceOptions.h"
#include "platform/Files.h"

namespace {

/// The game's version, the only one this service checks.
constexpr const char* kGameVersion = MINTORY_VERSION;

int Fail(const std::string& text) {
    std::fprintf(stderr, "mintory-scores: %s\n", text.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(Scores::ServiceOptions::HelpText().c_str(), stdout);
        return 0;
    }
    std::string error;
    const auto options = Scores::ServiceOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "mintory-scores: %s (see mintory-scores --help)\n", error.c_str());
        return 2;
    }
    const std::string content = options->mContentFolder.empty()
                                    ? Lumo::ContentFolderFor(Lumo::ProgramFolder(), "mintory")
                                    : options->mContentFolder;
    if (options->mCheck)
        return Scores::RunChecker::RunChild(content);

    // A checker that dies while its replay is written must not end the service; the signals that end it
    // are taken by one thread below.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto store = Scores::RunStore::Create(options->mDatabase, error);
    if (!store || !store->Open(error))
        return Fail(error);
    const int workers =
        options->mWorkers >= 0 ? options->mWorkers : int(std::max(1u, std::thread::hardware_concurrency()));
    const Scores::RunChecker checker(Lumo::ProgramFolder() + "/" + Lumo::ProgramName(), content, kGameVersion,
                                     options->mCpuSeconds);
    Scores::ScoreService* servicePointer = nullptr;
    Scores::CheckerPool pool(*store, checker, workers, options->mLeaseSeconds, [&servicePointer] {
        if (servicePointer != nullptr)
            servicePointer->DropCachedTables();
    });
    Scores::ScoreService::Options serviceOptions;
    serviceOptions.mSubmissionsPerMinute = options->mPerMinute;
    serviceOptions.mSubmissionBurst = options->mBurst;
    Scores::ScoreService service(*store, kGameVersion, serviceOptions, [&pool] { pool.Wake(); });
    servicePointer = &service;
    const int port = service.Bind(options->mHost, options->mPort);
    if (port < 0)
        return Fail("cannot listen on " + options->mHost + ":" + std::to_string(options->mPort));
    if (!options->mPortFile.empty()) {
        const std::string text = std::to_string(port) + "\n";
        std::string why;
        if (!Lumo::WriteFileAtomically(options->mPortFile, text.data(), text.size(), &why))
            return Fail("cannot write " + options->mPortFile + ": " + why);
    }
    std::fprintf(stderr, "mintory-scores: listening on %s:%d, %s, %d checkers\n", options->mHost.c_str(), port,
                 options->mDatabase.rfind("sqlite:", 0) == 0 ? options->mDatabase.c_str() : "PostgreSQL", workers);
    std::thread stopper([&service, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        service.Stop();
    });
    const bool served = service.Serve();
    if (!served) {
        // Serve ended without a signal: wake the stopper so that it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    pool.Stop();
    servicePointer = nullptr;
    std::fprintf(stderr, "mintory-scores: stopped\n");
    return served ? 0 : 1;
}
