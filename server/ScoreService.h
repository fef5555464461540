// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "RateLimiter.h"
#include "RunStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Scores {

/// The HTTP JSON API (README, "The score service"):
///     POST /api/v1/runs                    a run: {"name", "version", "score", "state", "replay"[, "daily"]}
///     GET  /api/v1/runs/ID                 its state: pending, verified (score, rank today) or rejected
///     GET  /api/v1/tables/MODE/PERIOD      MODE action|strategy|puzzle, PERIOD today|week|all; ?limit=N
///     GET  /api/v1/daily/YYYY-MM-DD        a daily game's table; ?limit=N
///     GET  /api/v1/health                  200 with the unchecked runs, 503 when the database is down
/// Every answer is a JSON object; a fault is {"error": "..."} with its status (400, 404, 413, 429, 503).
/// Requests are bounded in size, slow clients are timed out, submissions are rate-limited per address.
/// Table answers are kept for a short while (Options::mTableCacheMs) and dropped when a verdict lands.
class ScoreService {
public:
    struct Options {
        double mSubmissionsPerMinute = 6;
        double mSubmissionBurst = 10;
        int mThreads = 8;
        int mTimeoutSeconds = 10;
        int64_t mTableCacheMs = 1000; ///< how long a table answer is kept (0: read the store every time)
    };
    static constexpr int kDefaultLimit = 10;
    static constexpr int kMaxLimit = 100;
    static constexpr size_t kMaxCachedTables = 1024;

    /// onSubmitted is told of every stored run (the checkers look at once).
    ScoreService(RunStore& store, std::string version, const Options& options, std::function<void()> onSubmitted);
    ~ScoreService();
    ScoreService(const ScoreService&) = delete;
    ScoreService& operator=(const ScoreService&) = delete;

    /// Binds host:port (port 0: any free port); the port, or -1.
    int Bind(const std::string& host, int port);
    /// Serves until Stop; false when it could not.
    bool Serve();
    /// Ends Serve (from any thread); requests under way are finished.
    void Stop();
    /// A verdict landed: the cached tables are old.
    void DropCachedTables();

    /// Days since 1970 of the Monday that starts the week of day (UTC).
    static int64_t WeekStart(int64_t day);
    /// "YYYY-MM-DD" of a day since 1970, and back (nothing for anything that is not a real date).
    static std::string DateText(int64_t day);
    static std::optional<int64_t> ParseDate(const std::string& text);

private:
    void Submit(const httplib::Request& request, httplib::Response& response);
    void GetRun(const httplib::Request& request, httplib::Response& response);
    void GetTable(const httplib::Request& request, httplib::Response& response);
    void GetDaily(const httplib::Request& request, httplib::Response& response);
    void Health(const httplib::Request& request, httplib::Response& response);
    /// The table's JSON for key, from the cache or made by make.
    bool CachedTable(const std::string& key, const std::function<std::optional<std::string>()>& make,
                     std::string& text);

    RunStore& mStore;
    std::string mVersion;
    Options mOptions;
    std::function<void()> mOnSubmitted;
    RateLimiter mLimiter;
    std::unique_ptr<httplib::Server> mServer;
    std::mutex mCacheMutex;
    std::map<std::string, std::pair<int64_t, std::string>> mTableCache;
};

} // namespace Scores
