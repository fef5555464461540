// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// The signals that ask the program to end: SIGTERM (the desktop or the system shutting down), SIGINT
/// (Ctrl+C), SIGHUP (logout, a closed terminal) and SIGQUIT (Ctrl+\). Each becomes a request to close,
/// which the back ends hand out as a Close window event with the signal's number, so that the game is
/// saved before the program ends. A second such signal, while the first is being handled, ends the
/// program at once (the handlers are reset on first use). The crash signals are not touched here.
class QuitSignals {
public:
    /// Installs the handlers (again, after a signal reset them). Main thread.
    static void Install();
    /// The first quit signal that arrived since the last call, or 0. Any thread.
    static int Take();
    /// The signal Take would return, left in place. Any thread.
    static int Pending();
    /// The name of a quit signal ("SIGHUP"), for messages.
    static const char* Name(int signal);
};

} // namespace Lumo
