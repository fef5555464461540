// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/HttpsClient.h"
#include "platform/WorkerThread.h"

namespace Lumo {

/// Today's online tables of the three modes, fetched from the score server on a worker thread of its own
/// when made. The main loop reads them once ready; the object may go at any time (the request in flight is
/// stopped and the worker joined at once).
class OnlineTables {
public:
    enum class Stage { Loading, Ready, Unreachable };
    struct Entry {
        std::string mName;
        int32_t mScore = 0;
    };
    static constexpr int kNumModes = 3;
    static constexpr int kEntries = 5;
    static constexpr const char* kLoadingText = "Loading...";
    static constexpr const char* kUnreachableText = "Server unreachable";

    /// server: the score server's address ending in '/'.
    explicit OnlineTables(std::string server);
    ~OnlineTables();
    OnlineTables(const OnlineTables&) = delete;
    OnlineTables& operator=(const OnlineTables&) = delete;

    Stage GetStage() const { return mStage; }
    /// A mode's entries, best first (empty until Ready).
    std::vector<Entry> GetEntries(int mode) const;

private:
    void Work();

    std::string mServer;
    std::atomic<Stage> mStage{Stage::Loading};
    mutable std::mutex mMutex;
    std::array<std::vector<Entry>, kNumModes> mEntries;
    HttpsClient::Stop mStop;
    WorkerThread mThread;
};

} // namespace Lumo
