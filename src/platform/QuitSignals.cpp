// SPDX-License-Identifier: MIT
#include "platform/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace Lumo {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

/// Lock-free, so the handler may set it.
std::atomic<int> gPendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnQuitSignal(int signal) {
    int none = 0;
    gPendingSignal.compare_exchange_strong(none, signal);
}

} // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: a second signal finds the default action and ends the program even if saving hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : kQuitSignals)
        sigaction(signal, &action, nullptr);
}

int QuitSignals::Take() { return gPendingSignal.exchange(0); }

int QuitSignals::Pending() { return gPendingSignal.load(); }

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
        default:
            return "signal";
    }
}

} // namespace Lumo
