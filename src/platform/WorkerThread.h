// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <thread>

namespace Lumo {

/// A thread its owner waits for. With StartDetachedThread this is the one way the program starts a
/// thread: the system's refusal to make one is a return value (never an exception), and the new thread
/// first takes an alternate signal stack so that its stack overflow is reported too. Start and Join belong
/// to the owner's thread.
class WorkerThread {
public:
    WorkerThread() = default;
    /// Joins a thread still running.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Runs body on a new thread, after joining one an earlier Start left. False when the system cannot
    /// make a thread; body does not run then.
    [[nodiscard]] bool Start(std::function<void()> body);
    /// Waits until the thread ends; returns at once when none was started or it was joined already.
    void Join();
    /// Whether a thread was started and not joined yet.
    bool IsStarted() const { return mThread.joinable(); }

private:
    std::thread mThread;
};

/// Runs body on a new thread nobody waits for; false when the system cannot make one.
[[nodiscard]] bool StartDetachedThread(std::function<void()> body);

} // namespace Lumo
