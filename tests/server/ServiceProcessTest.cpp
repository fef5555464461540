// SPDX-License-Identifier: MIT
// The mintory-scores program itself on loopback: real checks of games recorded by the game's own claim
// recorder, forgeries, two processes sharing one PostgreSQL queue, and kill -9 with runs pending.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FinishedGame.h"
#include "ServiceProcess.h"
#include "StoreFixture.h"
#include "game/ReplayFile.h"
#include "internet/JsonObject.h"
#include "internet/JsonWriter.h"

namespace Scores::test {
namespace {

using Lumo::JsonObject;
using Lumo::JsonWriter;

using Lumo::ClaimRecorder;

/// Checks under the sanitizers are slow; the budget only guards against runaway replays here.
const std::vector<std::string> kCheckOptions = {"--cpu-budget", "120"};

/// options with kCheckOptions after them.
std::vector<std::string> Checking(std::vector<std::string> options) {
    // The budget goes after the caller's options; options arrives as a copy, so the caller's list
    // is not changed.
    options.insert(options.end(), kCheckOptions.begin(), kCheckOptions.end());
    return options;
}

// Builds the JSON body that Post sends to /api/v1/runs. The state goes as HashText of the hash.
// The daily member is written only when daily is non-empty, so an empty daily gives an ordinary
// run.
std::string Submission(const std::string& name, const Lumo::ReplayFile& replay, int32_t score, uint64_t state,
                       const std::string& version = MINTORY_VERSION, const std::string& daily = "") {
    JsonWriter body;
    body.Member("name", name)
        .Member("version", version)
        .Member("score", score)
        .Member("state", Lumo::RunOutcome::HashText(state))
        .Member("replay", replay.ToText());
    if (!daily.empty())
        body.Member("daily", daily);
    return body.Text();
}

// Sends a recorded claim unchanged: its own replay, score and state hash under this build's
// version, with daily passed on as given.
std::string Submission(const std::string& name, const ClaimRecorder::Claim& claim, const std::string& daily = "") {
    return Submission(name, claim.mReplay, claim.mOutcome.mScore, claim.mOutcome.mStateHash, MINTORY_VERSION, daily);
}

/// A replay that ends on the title screen: its check is short and finds no game.
Lumo::ReplayFile TitleOnly(uint32_t seed) {
    // No events are added, so nothing is played before the replay ends at time 100. The
    // two-process test expects the reason for such a run to begin "the replay ends befo".
    Lumo::ReplayFile replay;
    replay.mSeed = seed;
    replay.mEndTime = 100;
    return replay;
}

// Uses EXPECT rather than ASSERT, so the caller's test goes on. The result is 0 when there is no
// answer or no id in the 202 answer.
int64_t Post(httplib::Client& client, const std::string& body) {
    const auto result = client.Post("/api/v1/runs", body, "application/json");
    EXPECT_TRUE(result);
    if (!result)
        return 0;
    EXPECT_EQ(result->status, 202) << result->body;
    JsonObject answer;
    std::string error;
    EXPECT_TRUE(answer.Parse(result->body, error)) << error;
    return answer.GetInteger("id").value_or(0);
}

/// The state of each run once none is pending, or what was there when time ran out.
std::map<int64_t, JsonObject> WaitForVerdicts(httplib::Client& client, const std::vector<int64_t>& ids,
                                              int timeoutSeconds) {
    // Keeps the last parsed answer for each id between rounds, so settled runs are not asked for
    // again.
    std::map<int64_t, JsonObject> states;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        bool pending = false;
        for (const int64_t id : ids) {
            // Only ids not yet stored, or whose stored answer still reads pending, are fetched
            // this round.
            if (states.count(id) != 0 && states[id].GetString("state") != "pending")
                continue;
            const auto result = client.Get("/api/v1/runs/" + std::to_string(id));
            std::string error;
            // A failed request or a non-200 status leaves the stored answer as it was.
            if (result && result->status == 200)
                states[id].Parse(result->body, error);
            const auto state = states[id].GetString("state");
            // Anything other than verified or rejected counts as unsettled, including a missing
            // state.
            pending = pending || (state != "verified" && state != "rejected");
        }
        // On timeout the map is returned as it stands, so the caller's state checks fail on the
        // runs still pending.
        if (!pending || std::chrono::steady_clock::now() > deadline)
            return states;
        // With a 600 s timeout this allows about 3000 rounds at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// A failed request yields "no answer", so the find checks on the text fail instead of
// dereferencing an empty result.
std::string Body(httplib::Client& client, const std::string& path) {
    const auto result = client.Get(path);
    return result ? result->body : "no answer";
}

// Plays one scripted Action game, then posts it once honestly and three times with one claim
// altered, and waits for all four verdicts.
TEST(ServiceProcess, AFinishedGameIsVerifiedAndListedAndForgeriesAreRejected) {
    GameScript script;
    script.mMode = 0;
    script.mSkill = 3;
    script.mSeed = 11;
    const auto claim = PlayFinishedGame(script);
    ASSERT_TRUE(claim) << "the scripted Action game did not end";
    ASSERT_TRUE(claim->mOutcome.mScore > 0);

    std::printf("a finished Action game of %u ms, %zu events, score %d\n", claim->mReplay.mEndTime,
                claim->mReplay.mEvents.size(), claim->mOutcome.mScore);

    // One event changed: a click on the board halfway through the game lands one coin further right.
    Lumo::ReplayFile changed = claim->mReplay;
    // Left-button presses right of x 200 are taken as clicks on the board.
    std::vector<Lumo::TimedWindowEvent*> boardClicks;
    for (Lumo::TimedWindowEvent& timed : changed.mEvents)
        if (timed.mEvent.mKind == Lumo::WindowEventKind::LeftDown && timed.mEvent.mX > 200)
            boardClicks.push_back(&timed);
    // More than four are required, so the middle click lies well inside the game.
    ASSERT_GT(boardClicks.size(), 4u);
    // With 10 board clicks, the event at index 5 is changed.
    Lumo::WindowEvent& click = boardClicks[boardClicks.size() / 2]->mEvent;
    // Moves the click toward the middle of the board: x 300 becomes 328, and x 600 becomes 572.
    click.mX += click.mX < 500 ? 28 : -28;

    SqliteService service(Checking({"--workers", "2"}));
    ASSERT_TRUE(service.mProcess.IsUp());
    auto& client = service.mProcess.Client();
    // Four runs of the same game: the honest claim, a score raised by 1000, changed events with
    // the true claims, and a version the service does not check.
    const int64_t honest = Post(client, Submission("Ann", *claim));
    const int64_t edited =
        Post(client, Submission("Eve", claim->mReplay, claim->mOutcome.mScore + 1000, claim->mOutcome.mStateHash));
    const int64_t replayed =
        Post(client, Submission("Mal", changed, claim->mOutcome.mScore, claim->mOutcome.mStateHash));
    const int64_t oldVersion =
        Post(client, Submission("Old", claim->mReplay, claim->mOutcome.mScore, claim->mOutcome.mStateHash, "0.9"));
    auto states = WaitForVerdicts(client, {honest, edited, replayed, oldVersion}, 600);

    EXPECT_EQ(states[honest].GetString("state"), "verified") << states[honest].GetString("reason").value_or("");
    EXPECT_EQ(states[honest].GetInteger("score"), claim->mOutcome.mScore);
    // Rank 1 because the honest run is the only verified run in this fresh database.
    EXPECT_EQ(states[honest].GetInteger("rank"), 1);
    EXPECT_EQ(states[honest].GetString("mode"), "action");
    EXPECT_EQ(states[edited].GetString("state"), "rejected");
    EXPECT_EQ(states[edited].GetString("reason"), "the replay ends with the score " +
                                                      std::to_string(claim->mOutcome.mScore) + ", not the claimed " +
                                                      std::to_string(claim->mOutcome.mScore + 1000));
    EXPECT_EQ(states[replayed].GetString("state"), "rejected");
    // Only the presence of a reason is checked for the changed replay, not its wording.
    EXPECT_FALSE(states[replayed].GetString("reason").value_or("").empty());
    EXPECT_EQ(states[oldVersion].GetString("state"), "rejected");
    EXPECT_EQ(states[oldVersion].GetString("reason"),
              std::string("game version 0.9 is not checked here (this service checks ") + MINTORY_VERSION + ")");

    // The honest run must head every period's table, and neither forged name may appear in any of
    // them.
    for (const std::string period : {"today", "week", "all"}) {
        const std::string table = Body(client, "/api/v1/tables/action/" + period);
        // Matches the exact JSON member order rank, id, name, score of the table entry.
        EXPECT_NE(table.find(R"("rank":1,"id":)" + std::to_string(honest) + R"(,"name":"Ann","score":)" +
                             std::to_string(claim->mOutcome.mScore)),
                  std::string::npos)
            << table;
        EXPECT_EQ(table.find("Eve"), std::string::npos) << table;
        EXPECT_EQ(table.find("Mal"), std::string::npos) << table;
    }
    // A graceful stop.
    const int status = service.mProcess.Stop();
    // Stop sends SIGTERM; the process must have exited by itself with status 0 rather than died of
    // the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// One daily Puzzle game is sent with its own day, without a day, with the next day, and with its
// clock line removed. Only the first may enter that day's table.
TEST(ServiceProcess, ADailyGameIsCheckedOnItsOwnDayAndListedInThatDaysTable) {
    // 2026-03-05 09:30 UTC: 20517 days of 86400 s, and 9.5 hours.
    constexpr int64_t kMarch5th = 20517 * 86400 + 9 * 3600 + 1800;
    GameScript script;
    // Plays with script.mMode set to 2.
    script.mMode = 2;
    script.mDaily = true;
    script.mClock = kMarch5th;
    script.mClickEvery = 1000;
    const auto claim = PlayFinishedGame(script);
    ASSERT_TRUE(claim) << "the scripted daily Puzzle did not end";
    // The recorder must mark the game as a daily one, or the daily checks below would test
    // nothing.
    ASSERT_TRUE(claim->mOutcome.mDailyCounts);
    // kMarch5th / 86400 is 20517, because the extra 34200 s are less than a day.
    EXPECT_EQ(claim->mOutcome.mDailyDay, 20517);
    EXPECT_EQ(claim->mReplay.mClock, kMarch5th);
    // The same events on the calendar of a replay without its clock line deal another day's boards.
    Lumo::ReplayFile undated = claim->mReplay;
    // Only the clock changes; the events stay the same, so the check deals boards the player never
    // saw.
    undated.mClock = Lumo::ReplayFile::kDefaultClock;

    SqliteService service(Checking({"--workers", "2"}));
    ASSERT_TRUE(service.mProcess.IsUp());
    auto& client = service.mProcess.Client();
    const int64_t daily = Post(client, Submission("Dee", *claim, "2026-03-05"));
    const int64_t plain = Post(client, Submission("Pat", *claim));
    // The day sent is one day past the day the game was played on.
    const int64_t otherDay = Post(client, Submission("Tom", *claim, "2026-03-06"));
    const int64_t undatedId = Post(client, Submission("Una", undated, claim->mOutcome.mScore,
                                                      claim->mOutcome.mStateHash, MINTORY_VERSION, "2026-03-05"));
    auto states = WaitForVerdicts(client, {daily, plain, otherDay, undatedId}, 600);

    EXPECT_EQ(states[daily].GetString("state"), "verified") << states[daily].GetString("reason").value_or("");
    EXPECT_EQ(states[plain].GetString("state"), "verified") << states[plain].GetString("reason").value_or("");
    EXPECT_EQ(states[otherDay].GetString("state"), "rejected");
    // The reason names the claimed day, not the day of the game.
    EXPECT_EQ(states[otherDay].GetString("reason"), "the replay is not the daily game of 2026-03-06");
    EXPECT_EQ(states[undatedId].GetString("state"), "rejected");
    EXPECT_FALSE(states[undatedId].GetString("reason").value_or("").empty());

    const std::string table = Body(client, "/api/v1/daily/2026-03-05");
    EXPECT_NE(table.find(R"("rank":1,"id":)" + std::to_string(daily) + R"(,"name":"Dee","score":)" +
                         std::to_string(claim->mOutcome.mScore)),
              std::string::npos)
        << table;
    // The run sent without a day, the run sent with the wrong day and the undated replay must all
    // be missing from this day's table.
    for (const char* name : {"Pat", "Tom", "Una"})
        EXPECT_EQ(table.find(name), std::string::npos) << table;
    // A verified daily run is listed only under its own day.
    EXPECT_EQ(Body(client, "/api/v1/daily/2026-03-06").find("Dee"), std::string::npos);
    // Sent without its date, the same game is an ordinary Puzzle game of the mode's tables.
    EXPECT_NE(Body(client, "/api/v1/tables/puzzle/all").find("Pat"), std::string::npos);
    const int status = service.mProcess.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Two processes share one PostgreSQL database with one worker each. The audit must show each run
// taken exactly once, and both processes taking some.
TEST(ServiceProcess, TwoProcessesOnOnePostgresCheckEachRunOnce) {
    // Empty when the PostgreSQL cluster cannot be reached; the test is then skipped.
    const std::string database = FreshPostgresDatabase();
    if (database.empty())
        GTEST_SKIP() << "no PostgreSQL cluster (CTest's postgres fixture starts one)";
    TempFolder folder;
    // Both processes get the same options, so they differ only in their port file.
    const std::vector<std::string> options =
        Checking({"--db", database, "--workers", "1", "--rate", "100000", "--burst", "1000"});
    ServiceProcess first(folder.Path() + "/port1", options);
    ServiceProcess second(folder.Path() + "/port2", options);
    ASSERT_TRUE(first.IsUp() && second.IsUp());
    // Every tenth run is played (a replay that stops on the title screen); the others claim a game version
    // the service does not check, which it refuses without playing: the queue is what is tested here.
    constexpr int kRuns = 200;
    std::vector<int64_t> ids;
    // Even runs go to the first process and odd runs to the second. Runs 0, 10, 20 and so on claim
    // this build's version, which makes 20 played runs of 200.
    for (int i = 0; i < kRuns; ++i)
        ids.push_back(Post(
            i % 2 == 0 ? first.Client() : second.Client(),
            Submission("P" + std::to_string(i), TitleOnly(uint32_t(i)), 0, 0, i % 10 == 0 ? MINTORY_VERSION : "0.9")));
    // Polling only the first process is enough, because both processes read and write one
    // database.
    auto states = WaitForVerdicts(first.Client(), ids, 1200);
    // Index i matches the order of posting, so i % 10 tells which kind of reason to expect.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(states[ids[i]].GetString("reason").value_or("").substr(0, 20),
                  i % 10 == 0 ? "the replay ends befo" : "game version 0.9 is ")
            << ids[i];
    // Both processes are stopped before the store is opened directly, so no worker changes rows
    // during the audit.
    first.Stop();
    second.Stop();
    std::string error;
    auto store = RunStore::Create(database, error);
    ASSERT_TRUE(store && store->Open(error)) << error;
    const auto audit = store->Audit(error);
    ASSERT_TRUE(audit) << error;
    // One audit row per posted run, which shows that no run was lost or duplicated.
    ASSERT_EQ(audit->size(), size_t(kRuns));
    std::map<std::string, int> byProcess;
    for (const RunAudit& run : *audit) {
        // More than one attempt would mean both processes claimed the same queued run.
        EXPECT_EQ(run.mAttempts, 1) << "run " << run.mId << " was taken " << run.mAttempts << " times";
        // Runs are grouped by the checker text before its last slash; with no slash, the whole
        // text is kept.
        ++byProcess[run.mCheckedBy.substr(0, run.mCheckedBy.rfind('/'))];
    }
    EXPECT_EQ(byProcess.size(), 2u) << "both processes took runs";
    for (const auto& [process, count] : byProcess)
        std::printf("%s checked %d runs\n", process.c_str(), count);
}

// Fifty runs are queued with no workers, the process is killed with SIGKILL, and a restart on the
// same SQLite file must verify each of them in one attempt.
TEST(ServiceProcess, RunsPendingWhenTheServiceIsKilledAreCheckedOnceAfterARestart) {
    // A short finished game: skill 3, the board never touched.
    GameScript script;
    script.mSkill = 3;
    script.mSeed = 12;
    script.mClickEvery = 0;
    const auto claim = PlayFinishedGame(script);
    ASSERT_TRUE(claim) << "the scripted Action game did not end";
    TempFolder folder;
    // Both service lifetimes use this one address, so the restart finds the killed process's
    // queue.
    const std::string db = "sqlite:" + folder.Path() + "/runs.db";
    std::vector<int64_t> ids;
    {
        // No checkers: the runs stay pending until the kill.
        ServiceProcess service(folder.Path() + "/port",
                               {"--db", db, "--workers", "0", "--rate", "100000", "--burst", "1000"});
        ASSERT_TRUE(service.IsUp());
        for (int i = 0; i < 50; ++i)
            ids.push_back(Post(service.Client(), Submission("K" + std::to_string(i), *claim)));
        // Kill reaps the process and clears its pid, so the destructor's Stop at the closing brace
        // does nothing.
        service.Kill();
    }
    // Reuses the port file path; the constructor unlinks it first, so the killed process's old
    // port is never read.
    ServiceProcess restarted(folder.Path() + "/port", Checking({"--db", db, "--workers", "2"}));
    ASSERT_TRUE(restarted.IsUp());
    auto states = WaitForVerdicts(restarted.Client(), ids, 900);
    for (const int64_t id : ids)
        EXPECT_EQ(states[id].GetString("state"), "verified")
            << id << ": " << states[id].GetString("reason").value_or("");
    restarted.Stop();
    std::string error;
    auto store = RunStore::Create(db, error);
    ASSERT_TRUE(store && store->Open(error)) << error;
    const auto audit = store->Audit(error);
    ASSERT_TRUE(audit) << error;
    // Exactly 50 rows, matching the runs posted before the kill.
    ASSERT_EQ(audit->size(), ids.size());
    for (const RunAudit& run : *audit)
        EXPECT_EQ(run.mAttempts, 1) << "run " << run.mId;
}

} // namespace
} // namespace Scores::test
