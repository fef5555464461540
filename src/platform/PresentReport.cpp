// SPDX-License-Identifier: MIT
#include "platform/PresentReport.h"

#include <atomic>
#include <csignal>

namespace Lumo {

namespace {

std::atomic<bool> gRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The handler only stores to an atomic that is always lock-free, which a signal handler may do.
void OnPresentReport(int) { gRequested.store(true); }

} // namespace

void PresentReport::Install() {
    struct sigaction action {};
    action.sa_handler = OnPresentReport;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by SIGUSR2 resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &action, nullptr);
}

// exchange reads and clears in one step, so a signal between the two is never lost; several
// signals before a Take count as one request.
bool PresentReport::Take() { return gRequested.exchange(false); }

} // namespace Lumo
