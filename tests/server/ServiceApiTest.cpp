// SPDX-License-Identifier: MIT
// The HTTP API on loopback, served in this process over a real store, with no checkers: what a client
// sees of submissions, states, tables, faults and limits.
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

#include "ScoreService.h"
#include "StoreFixture.h"
#include "internet/JsonObject.h"
#include "internet/JsonWriter.h"

namespace Scores::test {
namespace {

using Lumo::JsonObject;
using Lumo::JsonWriter;

// A Puzzle replay, so tables read under "puzzle" are the ones this run would appear in.
constexpr const char* kReplay = "mintory-replay 1\nmode Puzzle\nskill 1\nseed 5\nend 100\n";

// JsonWriter escapes the name, so a name such as "x\ty" arrives as valid JSON with a real tab in
// it.
std::string Submission(const std::string& name) {
    return JsonWriter()
        .Member("name", name)
        .Member("version", "1.0.0")
        .Member("score", int64_t(777))
        .Member("state", "00000000000000ff")
        .Member("replay", kReplay)
        .Text();
}

/// A service on a free loopback port for the life of the object.
class RunningService {
public:
    // Port 0 lets the system pick a free port, and Bind returns it. Serve runs on its own thread.
    // The health check is tried up to 100 times, 20 ms apart, so the wait lasts at most about 2 s.
    RunningService(RunStore& store, const ScoreService::Options& options) : mService(store, "1.0.0", options, [] {}) {
        mPort = mService.Bind("127.0.0.1", 0);
        mThread = std::thread([this] { mService.Serve(); });
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mPort);
        // Serve may not have started to accept yet; the first answer tells.
        for (int i = 0; i < 100 && !mClient->Get("/api/v1/health"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Stop comes before join: the thread runs Serve, and join waits for it to return.
    ~RunningService() {
        mService.Stop();
        mThread.join();
    }
    httplib::Client& Client() { return *mClient; }

private:
    ScoreService mService;
    int mPort = 0;
    std::thread mThread;
    std::unique_ptr<httplib::Client> mClient;
};

// When there is no answer or the body is not a flat object, the test fails and an empty object is
// returned, so every getter on it gives nothing.
JsonObject Json(const httplib::Result& result) {
    JsonObject object;
    std::string error;
    EXPECT_TRUE(result) << "no answer";
    if (result) {
        EXPECT_TRUE(object.Parse(result->body, error)) << result->body;
    }
    return object;
}

class ServiceApiTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        mStore = MakeStore(GetParam(), mFolder, mAddress);
        if (mStore == nullptr)
            GTEST_SKIP() << "no PostgreSQL cluster (CTest's postgres fixture starts one)";
        std::string error;
        ASSERT_TRUE(mStore->Open(error)) << error;
    }

    TempFolder mFolder;
    std::string mAddress;
    std::unique_ptr<RunStore> mStore;
};

// A run is answered 202 and pending at once. Health counts it as unchecked, and the day's table
// stays empty because no checker has taken it.
TEST_P(ServiceApiTest, ARunIsTakenAtOnceAndReportedPending) {
    RunningService service(*mStore, {});
    auto& client = service.Client();
    const auto posted = client.Post("/api/v1/runs", Submission("Ann"), "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 202);
    const JsonObject answer = Json(posted);
    EXPECT_EQ(answer.GetString("state"), "pending");
    const auto id = answer.GetInteger("id");
    ASSERT_TRUE(id);
    const auto state = client.Get("/api/v1/runs/" + std::to_string(*id));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200);
    EXPECT_EQ(Json(state).GetString("state"), "pending");
    const JsonObject health = Json(client.Get("/api/v1/health"));
    EXPECT_EQ(health.GetString("status"), "ok");
    EXPECT_EQ(health.GetInteger("unchecked"), 1);
    const auto table = client.Get("/api/v1/tables/puzzle/today");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->status, 200);
    EXPECT_NE(table->body.find("\"entries\":[]"), std::string::npos) << table->body;
    EXPECT_EQ(Json(table).GetString("mode"), "puzzle");
}

// Each fault must get its status and an "error" member holding the reason. A body 10 bytes over
// the limit gets 413, and a non-numeric run id is an unknown path, not a missing run.
TEST_P(ServiceApiTest, FaultsAreAnsweredWithTheirStatusAndReason) {
    RunningService service(*mStore, {});
    auto& client = service.Client();
    const struct {
        const char* mMethod;
        std::string mPath;
        std::string mBody;
        int mStatus;
        const char* mReason;
    } kCases[] = {
        {"POST", "/api/v1/runs", "{", 400, "a member name was expected"},
        {"POST", "/api/v1/runs", Submission("x\ty"), 400, "name must be"},
        {"POST", "/api/v1/runs", std::string(RunRequest::kMaxBodyBytes + 10, 'x'), 413, "too large"},
        {"GET", "/api/v1/runs/123456", "", 404, "no run 123456"},
        {"GET", "/api/v1/runs/abc", "", 404, "no such resource"},
        {"GET", "/api/v1/tables/chess/today", "", 404, "no such resource"},
        {"GET", "/api/v1/tables/action/today?limit=0", "", 400, "limit must be from 1 to 100"},
        {"GET", "/api/v1/tables/action/all?limit=101", "", 400, "limit must be"},
        {"GET", "/api/v1/daily/2026-02-30", "", 400, "no such date"},
        {"GET", "/nothing", "", 404, "no such resource"},
    };
    for (const auto& c : kCases) {
        const auto result =
            std::string(c.mMethod) == "POST" ? client.Post(c.mPath, c.mBody, "application/json") : client.Get(c.mPath);
        ASSERT_TRUE(result) << c.mPath;
        EXPECT_EQ(result->status, c.mStatus) << c.mPath;
        const auto error = Json(result).GetString("error");
        EXPECT_NE(error.value_or("").find(c.mReason), std::string::npos) << c.mPath << ": " << result->body;
    }
}

// A burst of 2 lets the first two posts through, and at one submission a minute the third gets 429
// with Retry-After 60.
TEST_P(ServiceApiTest, SubmissionsFromOneAddressAreRateLimited) {
    ScoreService::Options options;
    options.mSubmissionBurst = 2;
    options.mSubmissionsPerMinute = 1;
    RunningService service(*mStore, options);
    auto& client = service.Client();
    EXPECT_EQ(client.Post("/api/v1/runs", Submission("A"), "application/json")->status, 202);
    EXPECT_EQ(client.Post("/api/v1/runs", Submission("B"), "application/json")->status, 202);
    const auto refused = client.Post("/api/v1/runs", Submission("C"), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_EQ(refused->get_header_value("Retry-After"), "60");
    // Reading is not limited.
    EXPECT_EQ(client.Get("/api/v1/tables/action/week")->status, 200);
}

TEST(ServiceApiPostgres, ADatabaseThatIsGoneGivesClearUnavailableAnswers) {
    TempFolder folder;
    std::string address;
    auto store = MakeStore(StoreKind::Postgres, folder, address);
    std::string error;
    if (store == nullptr)
        GTEST_SKIP() << "no PostgreSQL cluster (CTest's postgres fixture starts one)";
    ASSERT_TRUE(store->Open(error)) << error;
    RunningService service(*store, {});
    auto& client = service.Client();
    const std::string cluster = ClusterAddress();
    // The database name is whatever follows the last '/' in the address.
    const std::string database = address.substr(address.rfind('/') + 1);
    // Drops the database under a running service. Every read then gets 503 with the same reason,
    // and a post also gets Retry-After 5.
    ASSERT_TRUE(ExecRaw(cluster, "DROP DATABASE " + database + " WITH (FORCE)"));
    for (const std::string path : {"/api/v1/health", "/api/v1/tables/action/all", "/api/v1/runs/1"}) {
        const auto result = client.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 503) << path << ": " << result->body;
        EXPECT_NE(result->body.find("the score database is unavailable"), std::string::npos) << result->body;
    }
    const auto posted = client.Post("/api/v1/runs", Submission("Ann"), "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 503);
    EXPECT_EQ(posted->get_header_value("Retry-After"), "5");
}

// Days are counted from the epoch: 11016 is a leap day, and 2026-02-29 does not exist. Day 20450
// is a Sunday, so its week begins six days earlier, on 20444.
TEST(ScoreServiceDates, DaysWeeksAndDates) {
    EXPECT_EQ(ScoreService::DateText(0), "1970-01-01");
    EXPECT_EQ(ScoreService::DateText(20454), "2026-01-01");
    EXPECT_EQ(ScoreService::DateText(11016), "2000-02-29");
    EXPECT_EQ(ScoreService::ParseDate("2026-01-01"), 20454);
    EXPECT_EQ(ScoreService::ParseDate("2000-02-29"), 11016);
    EXPECT_FALSE(ScoreService::ParseDate("2026-02-29"));
    EXPECT_FALSE(ScoreService::ParseDate("2026-13-01"));
    EXPECT_FALSE(ScoreService::ParseDate("2026-1-01"));
    // 2026-01-01 is a Thursday; its week starts on Monday 2025-12-29 (day 20451).
    EXPECT_EQ(ScoreService::WeekStart(20454), 20451);
    EXPECT_EQ(ScoreService::WeekStart(20451), 20451);
    EXPECT_EQ(ScoreService::WeekStart(20450), 20444);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServiceApiTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         StoreParamName);

} // namespace
} // namespace Scores::test
