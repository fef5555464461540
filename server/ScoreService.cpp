// SPDX-License-Identifier: MIT
#include "ScoreService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <httplib.h>

#include "RunRequest.h"
#include "game/ReplayFile.h"
#include "internet/JsonWriter.h"

namespace Scores {

using Lumo::JsonWriter;

namespace {

// Serves the score API over cpp-httplib. The constructor tunes the server and routes five paths to
// member handlers, which check the request, call the RunStore and answer with a JSON object built
// by JsonWriter. Client faults go through Fail, and database faults go through Unavailable, which
// logs the store's message and sends a generic 503. Submissions pass the per-address rate limiter
// before their body is parsed, and each stored run fires the onSubmitted callback. Table answers
// are shared between requests through a time-stamped cache guarded by mCacheMutex, which
// DropCachedTables empties, and days are whole UTC days since 1970.
constexpr const char* kJson = "application/json";
constexpr int64_t kSecondsPerDay = 86400;
constexpr int kModes = 3;
// Indexed by the store's mode number: GetTable finds a mode by its position here, and GetRun
// clamps a stored mode into this range before indexing.
constexpr const char* kModeKeys[kModes] = {"action", "strategy", "puzzle"};

// Monotonic milliseconds for rate limiting and cache ages, so a change of the wall clock can
// neither shorten nor stretch either.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The current UTC day number is seconds since 1970 divided by 86400, so it turns over at midnight
// UTC; the store stamps added runs with the same now / 86400.
int64_t Today() { return int64_t(std::time(nullptr)) / kSecondsPerDay; }

void Answer(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, kJson);
}

void Fail(httplib::Response& response, int status, const std::string& why) {
    Answer(response, status, JsonWriter().Member("error", why).Text());
}

/// The database is down or failing: the client may try again later.
void Unavailable(httplib::Response& response, const std::string& why) {
    // Only the log gets the store's message; the client sees a fixed text, and Retry-After asks it
    // to wait 5 seconds.
    std::fprintf(stderr, "mintory-scores: %s\n", why.c_str());
    response.set_header("Retry-After", "5");
    Fail(response, 503, "the score database is unavailable; try again later");
}

/// ?limit=N within 1..kMaxLimit; the default without one.
std::optional<int> Limit(const httplib::Request& request) {
    if (!request.has_param("limit"))
        return ScoreService::kDefaultLimit;
    const std::string text = request.get_param_value("limit");
    // Only one to three digits pass, so stoi never sees a sign, spaces or a number too large for
    // int. "007" gives 7, "1000" and "-5" are refused here, and "0" is refused by the range check
    // below.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int limit = std::stoi(text);
    if (limit < 1 || limit > ScoreService::kMaxLimit)
        return std::nullopt;
    return limit;
}

// The writer comes by value with its leading members (mode, period and from, or daily) already
// written; the entries array is appended after them and the whole object returned as text.
std::string TableJson(JsonWriter writer, const std::vector<TableEntry>& entries) {
    writer.BeginArray("entries");
    for (const TableEntry& entry : entries)
        writer.BeginObject()
            .Member("rank", entry.mRank)
            .Member("id", entry.mId)
            .Member("name", entry.mName)
            .Member("score", entry.mScore)
            .EndObject();
    writer.EndArray();
    return writer.Text();
}

} // namespace

ScoreService::ScoreService(RunStore& store, std::string version, const Options& options,
                           std::function<void()> onSubmitted)
    : mStore(store), mVersion(std::move(version)), mOptions(options), mOnSubmitted(std::move(onSubmitted)),
      mLimiter(options.mSubmissionsPerMinute, options.mSubmissionBurst), mServer(std::make_unique<httplib::Server>()) {
    httplib::Server& server = *mServer;
    const int threads = options.mThreads;
    // Each request runs on a pool of options.mThreads threads.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    // Bodies over the run request's size limit are refused by the server with 413, which the error
    // handler below puts into words.
    server.set_payload_max_length(RunRequest::kMaxBodyBytes);
    server.set_read_timeout(options.mTimeoutSeconds, 0);
    server.set_write_timeout(options.mTimeoutSeconds, 0);
    server.set_keep_alive_timeout(options.mTimeoutSeconds);
    server.set_keep_alive_max_count(100);
    // An answer goes out as two writes, head then body: with Nagle's algorithm on, the body waited for the
    // ACK of the head, which the client delays by up to 40 ms, and so held every answer on a kept-alive
    // connection for that long.
    server.set_tcp_nodelay(true);
    server.Post("/api/v1/runs", [this](const httplib::Request& q, httplib::Response& r) { Submit(q, r); });
    server.Get(R"(/api/v1/runs/(\d{1,18}))", [this](const httplib::Request& q, httplib::Response& r) { GetRun(q, r); });
    server.Get(R"(/api/v1/tables/(action|strategy|puzzle)/(today|week|all))",
               [this](const httplib::Request& q, httplib::Response& r) { GetTable(q, r); });
    server.Get(R"(/api/v1/daily/(\d{4}-\d{2}-\d{2}))",
               [this](const httplib::Request& q, httplib::Response& r) { GetDaily(q, r); });
    server.Get("/api/v1/health", [this](const httplib::Request& q, httplib::Response& r) { Health(q, r); });
    // Handlers that fail have already written a JSON body through Fail, so only answers the server
    // made itself with no body, such as an unmatched path (404) or an oversize request (413), get
    // the generic text here.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty())
            return;
        const char* why = response.status == 404   ? "no such resource"
                          : response.status == 413 ? "the request is too large"
                                                   : "the request was not understood";
        Fail(response, response.status, why);
    });
}

ScoreService::~ScoreService() = default;

int ScoreService::Bind(const std::string& host, int port) {
    // With port 0 the system chooses, and the chosen port is whatever bind_to_any_port returns.
    if (port == 0)
        return mServer->bind_to_any_port(host);
    return mServer->bind_to_port(host, port) ? port : -1;
}

bool ScoreService::Serve() { return mServer->listen_after_bind(); }

void ScoreService::Stop() { mServer->stop(); }

void ScoreService::DropCachedTables() {
    std::lock_guard lock(mCacheMutex);
    // Clears every key, for all modes, periods and daily tables alike, so the next request for
    // each reads the store again.
    mTableCache.clear();
}

int64_t ScoreService::WeekStart(int64_t day) {
    // 1 January 1970 was a Thursday: day 0 is 3 days after a Monday.
    const int64_t weekday = ((day + 3) % 7 + 7) % 7;
    // Adding 7 and taking the remainder again keeps weekday in 0..6 for days before 1970. Day 0
    // gives 3 and so -3, the Monday before; day -5 gives (-2 + 7) % 7 = 5 and so -10.
    return day - weekday;
}

std::string ScoreService::DateText(int64_t day) {
    // Days to the civil date (proleptic Gregorian), counting eras of 400 years from 1 March 0000.
    const int64_t z = day + 719468;
    // Subtracting 146096 first makes the division round down for negative z, so days before 1
    // March 0000 fall in era -1 rather than era 0.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The year here starts in March, so mp counts months from March (0) to February (11), and
    // February's varying length falls at the year's end.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // Traced for day 0: z = 719468, era = 4, doe = 135080, yoe = 369, doy = 306, mp = 10, d = 1, m
    // = 1; since m <= 2 the year is 369 + 1600 + 1 = 1970.
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(y), int(m), int(d));
    return text;
}

std::optional<int64_t> ScoreService::ParseDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    // The size and range checks only admit the shape YYYY-MM-DD with month 1..12 and day 1..31.
    // Text such as " 202-01-01", which sscanf accepts, still fails the round trip below, because
    // DateText always pads with zeros.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 ||
        d > 31)
        return std::nullopt;
    // January and February count as months 10 and 11 of the year before, the same March-based year
    // that DateText uses. For "1970-01-01": yy = 1969, era = 4, yoe = 369, doy = 306, doe =
    // 135080, and day = 584388 + 135080 - 719468 = 0.
    const int64_t yy = m <= 2 ? y - 1 : y;
    const int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    const int64_t yoe = yy - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t day = era * 146097 + doe - 719468;
    // 31 April and the like come back as another date.
    if (DateText(day) != text)
        return std::nullopt;
    return day;
}

void ScoreService::Submit(const httplib::Request& request, httplib::Response& response) {
    int retryAfter = 0;
    // Checked before the body is parsed, so a refused address costs no parsing or database work;
    // retryAfter is filled with the seconds to wait.
    if (!mLimiter.Allow(request.remote_addr, SteadyMs(), retryAfter)) {
        response.set_header("Retry-After", std::to_string(retryAfter));
        Fail(response, 429, "too many runs from this address; try again in " + std::to_string(retryAfter) + " s");
        return;
    }
    std::string error;
    const auto run = RunRequest::Parse(request.body, error);
    if (!run) {
        Fail(response, 400, error);
        return;
    }
    // The run is stored with the client's address and the wall-clock time in seconds; a failure
    // here is a database fault and is answered with 503.
    const auto id = mStore.AddRun(*run, request.remote_addr, int64_t(std::time(nullptr)), error);
    if (!id) {
        Unavailable(response, error);
        return;
    }
    // Called only after the run is stored, so whatever it wakes finds the new run waiting; the
    // answer is 202 because the run has not been checked yet.
    mOnSubmitted();
    Answer(response, 202, JsonWriter().Member("id", *id).Member("state", "pending").Text());
}

void ScoreService::GetRun(const httplib::Request& request, httplib::Response& response) {
    // The route admits at most 18 digits, so the number always fits in int64_t and stoll cannot
    // throw.
    const int64_t id = std::stoll(request.matches[1].str());
    std::string error;
    const auto status = mStore.GetRun(id, error);
    if (!status) {
        // The store leaves error empty when there is simply no such run, so an empty error means
        // 404 and any other text means the database failed.
        if (error.empty())
            Fail(response, 404, "no run " + std::to_string(id));
        else
            Unavailable(response, error);
        return;
    }
    JsonWriter writer;
    writer.Member("id", id);
    switch (status->mState) {
        // A run that is being checked is still reported as pending; clients only ever see pending,
        // verified or rejected.
        case RunState::Pending:
        case RunState::Checking:
            writer.Member("state", "pending");
            break;
        case RunState::Verified:
            writer.Member("state", "verified")
                .Member("mode", kModeKeys[std::clamp(status->mMode, 0, kModes - 1)])
                .Member("score", status->mScore)
                .Member("rank", status->mRank)
                .Member("day", DateText(status->mDay));
            break;
        case RunState::Rejected:
            writer.Member("state", "rejected").Member("reason", status->mReason);
            break;
    }
    Answer(response, 200, writer.Text());
}

bool ScoreService::CachedTable(const std::string& key, const std::function<std::optional<std::string>()>& make,
                               std::string& text) {
    // Taken before the lookup and stored as the entry's time, so an entry's age includes the time
    // spent building it.
    const int64_t now = SteadyMs();
    {
        std::lock_guard lock(mCacheMutex);
        const auto found = mTableCache.find(key);
        // With mTableCacheMs of 0 or less no entry is ever young enough, and none is stored below.
        if (found != mTableCache.end() && now - found->second.first < mOptions.mTableCacheMs) {
            text = found->second.second;
            return true;
        }
    }
    // Built outside the lock, so a slow store query does not block other lookups. Two requests
    // that miss the same key at once both build it, and the later write wins.
    const auto made = make();
    if (!made)
        return false;
    text = *made;
    if (mOptions.mTableCacheMs <= 0)
        return true;
    std::lock_guard lock(mCacheMutex);
    // At 1024 keys the whole cache is dropped rather than single entries; this bounds the memory
    // that keys from past days and differing limits would otherwise take.
    if (mTableCache.size() >= kMaxCachedTables)
        mTableCache.clear();
    mTableCache[key] = {now, text};
    return true;
}

void ScoreService::GetTable(const httplib::Request& request, httplib::Response& response) {
    const auto limit = Limit(request);
    if (!limit) {
        Fail(response, 400, "limit must be from 1 to " + std::to_string(kMaxLimit));
        return;
    }
    const std::string modeKey = request.matches[1].str();
    const std::string period = request.matches[2].str();
    int mode = 0;
    // The route pattern admits only the three keys, so the loop finds its own key, and stopping at
    // kModes - 1 keeps mode in range in any case.
    while (mode < kModes - 1 && modeKey != kModeKeys[mode])
        ++mode;
    const int64_t today = Today();
    std::string error;
    std::string text;
    // The day number is part of the key, so after midnight UTC a new entry is built instead of
    // serving the previous day's table. For example, "action/week/D/10" is the key for day D with
    // limit 10.
    const std::string key = modeKey + "/" + period + "/" + std::to_string(today) + "/" + std::to_string(*limit);
    const bool found = CachedTable(
        key,
        [&]() -> std::optional<std::string> {
            // "all" makes one all-time query; "week" reads from this week's Monday to today and
            // "today" reads a single day, both through Table. Any fault message lands in error,
            // which is captured by reference, for Unavailable below.
            const auto entries = period == "all"    ? mStore.AllTimeTable(mode, *limit, error)
                                 : period == "week" ? mStore.Table(mode, WeekStart(today), today, *limit, error)
                                                    : mStore.Table(mode, today, today, *limit, error);
            if (!entries)
                return std::nullopt;
            JsonWriter writer;
            writer.Member("mode", modeKey).Member("period", period);
            // The all-time table has no start date; the other tables state the first day they
            // cover.
            if (period != "all")
                writer.Member("from", DateText(period == "week" ? WeekStart(today) : today));
            return TableJson(writer, *entries);
        },
        text);
    if (!found) {
        Unavailable(response, error);
        return;
    }
    Answer(response, 200, text);
}

void ScoreService::GetDaily(const httplib::Request& request, httplib::Response& response) {
    const auto limit = Limit(request);
    const std::string date = request.matches[1].str();
    // The date is only validated here. The store is queried with the same text, which ParseDate
    // has confirmed is a real date written in canonical form.
    if (!limit || !ParseDate(date)) {
        Fail(response, 400, !limit ? "limit must be from 1 to " + std::to_string(kMaxLimit) : "no such date");
        return;
    }
    std::string error;
    std::string text;
    const bool found = CachedTable(
        "daily/" + date + "/" + std::to_string(*limit),
        [&]() -> std::optional<std::string> {
            const auto entries = mStore.DailyTable(date, *limit, error);
            if (!entries)
                return std::nullopt;
            return TableJson(JsonWriter().Member("daily", date), *entries);
        },
        text);
    if (!found) {
        Unavailable(response, error);
        return;
    }
    Answer(response, 200, text);
}

void ScoreService::Health(const httplib::Request& request, httplib::Response& response) {
    (void)request;
    std::string error;
    // The count of unchecked runs doubles as the check that the database answers at all.
    const auto unchecked = mStore.CountUnchecked(error);
    if (!unchecked) {
        std::fprintf(stderr, "mintory-scores: %s\n", error.c_str());
        Answer(
            response, 503,
            JsonWriter().Member("status", "unavailable").Member("error", "the score database is unavailable").Text());
        return;
    }
    Answer(response, 200,
           JsonWriter().Member("status", "ok").Member("version", mVersion).Member("unchecked", *unchecked).Text());
}

} // namespace Scores
