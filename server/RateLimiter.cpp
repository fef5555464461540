// SPDX-License-Identifier: MIT
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace Scores {

// The bucket is first refilled for the time since its last use, capped at mBurst, and then gives
// one token if it holds at least one. A refused call still moves mLastMs, because the refill it
// just added is kept in mTokens.
bool RateLimiter::Allow(const std::string& address, int64_t nowMs, int& retryAfterSeconds) {
    constexpr double kMsPerMinute = 60000.0;
    std::lock_guard lock(mMutex);
    auto found = mBuckets.find(address);
    if (found == mBuckets.end()) {
        // Only a new address can grow the table. Any bucket that would be full again is the same
        // as a fresh one, so dropping it loses nothing. If every address is still busy, the whole
        // table is cleared.
        if (mBuckets.size() >= kMaxAddresses) {
            for (auto it = mBuckets.begin(); it != mBuckets.end();) {
                const double refilled = it->second.mTokens + (nowMs - it->second.mLastMs) * mPerMinute / kMsPerMinute;
                it = refilled >= mBurst ? mBuckets.erase(it) : std::next(it);
            }
            if (mBuckets.size() >= kMaxAddresses)
                mBuckets.clear();
        }
        // A new address starts with a full bucket and may send mBurst submissions at once.
        found = mBuckets.emplace(address, Bucket{mBurst, nowMs}).first;
    }
    Bucket& bucket = found->second;
    bucket.mTokens = std::min(mBurst, bucket.mTokens + (nowMs - bucket.mLastMs) * mPerMinute / kMsPerMinute);
    bucket.mLastMs = nowMs;
    if (bucket.mTokens >= 1.0) {
        bucket.mTokens -= 1.0;
        return true;
    }
    // This is the wait until the bucket reaches one token, at least 1 s. For example, with 0.25
    // tokens and 6 a minute, (1 - 0.25) * 60 / 6 = 7.5, which rounds up to 8 s.
    retryAfterSeconds = std::max(1, int(std::ceil((1.0 - bucket.mTokens) * 60.0 / mPerMinute)));
    return false;
}

} // namespace Scores
