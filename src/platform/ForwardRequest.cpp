// SPDX-License-Identifier: MIT
#include "platform/ForwardRequest.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Lumo {

namespace {

std::atomic<bool> gRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnForwardRequest(int) { gRequested.store(true); }

/// The program name the kernel keeps for a process ("comm"), or "" when it cannot be read.
std::string ProgramName(const std::string& pid) {
    std::ifstream file("/proc/" + pid + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

} // namespace

void ForwardRequest::Install() {
    struct sigaction action {};
    action.sa_handler = OnForwardRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

bool ForwardRequest::Take() { return gRequested.exchange(false); }

bool ForwardRequest::Send(pid_t pid) {
    if (pid <= 0)
        return false;
    const std::string own = ProgramName("self");
    if (own.empty() || ProgramName(std::to_string(pid)) != own)
        return false;
    return ::kill(pid, SIGUSR1) == 0;
}

} // namespace Lumo
