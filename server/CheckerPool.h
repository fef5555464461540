// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RunChecker.h"
#include "RunStore.h"

namespace Scores {

/// The checking workers: each takes the oldest unchecked run from the store, checks it and records the
/// verdict, then takes the next; with the queue empty it waits for a submission (Wake) or a second, since
/// other processes on the same database may add runs. A run whose check failed for the service's own
/// reasons goes back to the queue; after kMaxAttempts such failures it is rejected.
class CheckerPool {
public:
    static constexpr int kMaxAttempts = 3;

    /// onVerdict is told of each verdict recorded (the service drops its cached tables).
    CheckerPool(RunStore& store, const RunChecker& checker, int workers, int64_t leaseSeconds,
                std::function<void()> onVerdict);
    ~CheckerPool();
    CheckerPool(const CheckerPool&) = delete;
    CheckerPool& operator=(const CheckerPool&) = delete;

    /// A run was submitted: a waiting worker looks at once.
    void Wake();
    /// Ends the checks under way (their runs go back to the queue) and the workers.
    void Stop();

private:
    void Work(int index);

    RunStore& mStore;
    const RunChecker& mChecker;
    int64_t mLeaseSeconds;
    std::function<void()> mOnVerdict;
    std::string mProcessName;
    std::atomic<bool> mStopping{false};
    std::mutex mMutex;
    std::condition_variable mWake;
    int mWakeCount = 0;
    std::vector<std::thread> mThreads;
};

} // namespace Scores
