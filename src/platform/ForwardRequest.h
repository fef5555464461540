// SPDX-License-Identifier: MIT
#pragma once
#include <sys/types.h>

namespace Lumo {

/// A second copy of the program, refused by the instance lock, asks the running copy to come to the
/// front with SIGUSR1, so that a player who starts the game again finds the window they already have.
/// The back ends take the request in their event loop and raise the window.
class ForwardRequest {
public:
    /// Installs the handler. Main thread, before the instance lock is taken.
    static void Install();
    /// Whether a request arrived since the last call. Any thread.
    static bool Take();
    /// Asks the process pid to come forward; only a process running this same program is sent the
    /// signal, so a stale or reused pid never reaches a stranger. Whether the request was sent.
    static bool Send(pid_t pid);
};

} // namespace Lumo
