// SPDX-License-Identifier: MIT
#include "CheckerPool.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Scores {

namespace {
// How long a worker waits before asking the store again: a second when the queue was empty, two
// after the store failed, so a failing store is not asked in a tight loop.
constexpr auto kIdleWait = std::chrono::seconds(1);
constexpr auto kFaultWait = std::chrono::seconds(2);

int64_t Now() { return int64_t(std::time(nullptr)); }
} // namespace

// mThreads is the last member, so every other member is set before the first worker starts; each
// worker gets its index for its lease name.
CheckerPool::CheckerPool(RunStore& store, const RunChecker& checker, int workers, int64_t leaseSeconds,
                         std::function<void()> onVerdict)
    : mStore(store), mChecker(checker), mLeaseSeconds(leaseSeconds), mOnVerdict(std::move(onVerdict)),
      mProcessName(RunStore::ProcessWorkerName()) {
    for (int i = 0; i < workers; ++i)
        mThreads.emplace_back([this, i] { Work(i); });
}

CheckerPool::~CheckerPool() { Stop(); }

// The count is raised under the mutex, so a Wake sent while every worker is busy is not lost: the
// next worker to wait finds it above zero, returns at once and takes one from it.
void CheckerPool::Wake() {
    {
        std::lock_guard lock(mMutex);
        ++mWakeCount;
    }
    mWake.notify_one();
}

void CheckerPool::Stop() {
    mStopping = true;
    mWake.notify_all();
    for (std::thread& thread : mThreads)
        if (thread.joinable())
            thread.join();
    mThreads.clear();
}

void CheckerPool::Work(int index) {
    const std::string worker = mProcessName + "/" + std::to_string(index);
    while (!mStopping) {
        std::string error;
        // No run with an empty error means the queue is empty; a set error means the store failed.
        const auto run = mStore.TakeRun(worker, Now(), mLeaseSeconds, error);
        if (!run) {
            if (!error.empty())
                std::fprintf(stderr, "mintory-scores: %s\n", error.c_str());
            std::unique_lock lock(mMutex);
            mWake.wait_for(lock, error.empty() ? kIdleWait : kFaultWait,
                           [this] { return mStopping || mWakeCount > 0; });
            if (mWakeCount > 0)
                --mWakeCount;
            continue;
        }
        RunChecker::Verdict verdict = mChecker.Check(*run, mStopping);
        if (verdict.mKind == RunChecker::Verdict::Kind::Retry) {
            std::fprintf(stderr, "mintory-scores: run %lld not checked: %s\n", static_cast<long long>(run->mId),
                         verdict.mReason.c_str());
            // A retry while stopping only hands the run back. Otherwise the run is handed back
            // until its attempts reach kMaxAttempts (3), and after that it is recorded as rejected
            // below.
            if (mStopping || run->mAttempts < kMaxAttempts) {
                if (!mStore.ReleaseRuns(worker, error))
                    std::fprintf(stderr, "mintory-scores: %s\n", error.c_str());
                if (!mStopping)
                    std::this_thread::sleep_for(kFaultWait);
                continue;
            }
            verdict.mKind = RunChecker::Verdict::Kind::Rejected;
            verdict.mReason = "the run could not be checked";
        }
        const bool verified = verdict.mKind == RunChecker::Verdict::Kind::Verified;
        // FinishRun returns false with an empty error when no row matched this run and worker; the
        // verdict is then dropped with no message.
        if (mStore.FinishRun(run->mId, worker, verified, verdict.mScore, verdict.mReason, Now(), error))
            mOnVerdict();
        else if (!error.empty())
            // The lease stays; the run goes back to the queue when it runs out.
            std::fprintf(stderr, "mintory-scores: %s\n", error.c_str());
    }
    // Runs still leased under this worker's name go back to the queue when it stops.
    std::string error;
    if (!mStore.ReleaseRuns(worker, error))
        std::fprintf(stderr, "mintory-scores: %s\n", error.c_str());
}

} // namespace Scores
