// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Scores {

/// Submissions per address: a bucket of `burst` tokens that refills at `perMinute` a minute; a submission
/// takes one. The number of addresses kept is bounded: when full, the buckets that are full again (idle
/// addresses) are dropped, and if none is, every bucket is. Safe to call from several threads.
class RateLimiter {
public:
    static constexpr size_t kMaxAddresses = 65536;

    RateLimiter(double perMinute, double burst) : mPerMinute(perMinute), mBurst(burst) {}

    /// Whether address may submit at nowMs (milliseconds on a steady clock); if not, the seconds to wait.
    bool Allow(const std::string& address, int64_t nowMs, int& retryAfterSeconds);

private:
    struct Bucket {
        double mTokens = 0;
        int64_t mLastMs = 0;
    };
    double mPerMinute;
    double mBurst;
    std::mutex mMutex;
    std::unordered_map<std::string, Bucket> mBuckets;
};

} // namespace Scores
