// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// SIGUSR2 asks the running program how many frames its window has presented so far; the desktop back
/// end answers on stderr in its event loop ("presented frames N"). The window benchmark
/// (bench/window_cost.sh) reads frames per second this way without changing what it measures.
class PresentReport {
public:
    /// Installs the handler. Main thread.
    static void Install();
    /// Whether a request arrived since the last call. Any thread.
    static bool Take();
};

} // namespace Lumo
