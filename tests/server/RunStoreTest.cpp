// SPDX-License-Identifier: MIT
// The same store tests on SQLite and on PostgreSQL (the private cluster CTest starts).
#include <gtest/gtest.h>

#include "StoreFixture.h"

namespace Scores::test {
namespace {

// Times in the store are in seconds, so a run's day is its time divided by this.
constexpr int64_t kDay = 86400;
/// Noon UTC of day 20454 (2026-01-01), a Thursday.
constexpr int64_t kNoon = 20454 * kDay + kDay / 2;
// The number of seconds a taken run stays with its worker before another worker may take it.
constexpr int64_t kLease = 60;

// Every test runs against each store kind. SetUp skips the test when MakeStore gives no store,
// which happens when no PostgreSQL cluster is running.
class RunStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        mStore = MakeStore(GetParam(), mFolder, mAddress);
        if (mStore == nullptr)
            GTEST_SKIP() << "no PostgreSQL cluster (CTest's postgres fixture starts one)";
        std::string error;
        ASSERT_TRUE(mStore->Open(error)) << error;
    }

    // Stores the run as sent from loopback at time now and returns its id. On failure it flags the
    // test and returns 0.
    int64_t Add(const RunRequest& run, int64_t now = kNoon) {
        std::string error;
        const auto id = mStore->AddRun(run, "127.0.0.1", now, error);
        EXPECT_TRUE(id) << error;
        return id.value_or(0);
    }
    /// Takes the next run as worker and records the verdict.
    void Check(const std::string& worker, bool verified, int32_t score, int64_t now = kNoon) {
        std::string error;
        const auto run = mStore->TakeRun(worker, now, kLease, error);
        ASSERT_TRUE(run) << error;
        // Runs are taken oldest first, so a sequence of Check calls hands out verdicts in the
        // order the runs were added. A rejection is stored with the reason "edited".
        ASSERT_TRUE(mStore->FinishRun(run->mId, worker, verified, score, verified ? "" : "edited", now, error))
            << error;
    }
    // Flattens a table into (id, score) pairs and checks that the ranks run 1, 2, 3 with no gaps
    // or ties. A missing table fails the test and gives no rows.
    std::vector<std::pair<int64_t, int32_t>> Rows(const std::optional<std::vector<TableEntry>>& table) {
        std::vector<std::pair<int64_t, int32_t>> rows;
        EXPECT_TRUE(table);
        for (const TableEntry& entry : table.value_or(std::vector<TableEntry>{})) {
            EXPECT_EQ(entry.mRank, int(rows.size()) + 1);
            rows.emplace_back(entry.mId, entry.mScore);
        }
        return rows;
    }

    TempFolder mFolder;
    std::string mAddress;
    std::unique_ptr<RunStore> mStore;
};

TEST_P(RunStoreTest, AStoredRunIsPendingAndAnUnknownOneIsNotFound) {
    const int64_t id = Add(SampleRun("Ann"));
    std::string error;
    const auto status = mStore->GetRun(id, error);
    ASSERT_TRUE(status) << error;
    EXPECT_EQ(status->mState, RunState::Pending);
    // The day is whole days since the epoch: kNoon / kDay is 20454.
    EXPECT_EQ(status->mDay, kNoon / kDay);
    // An unknown id gives nothing while leaving error empty, so not found is not treated as a
    // failure.
    EXPECT_FALSE(mStore->GetRun(id + 1000, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(mStore->CountUnchecked(error), 1);
}

// Which worker asks does not matter: each run is handed out once, in the order it was added. A
// fourth take finds nothing and is not an error. mAttempts counts takes, so a first take gives 1.
TEST_P(RunStoreTest, EachRunGoesToOneWorkerOldestFirst) {
    const RunRequest first = SampleRun("Ann", 1, 1234);
    const int64_t a = Add(first);
    const int64_t b = Add(SampleRun("Bob"));
    const int64_t c = Add(SampleRun("Cid"));
    std::string error;
    const auto one = mStore->TakeRun("w1", kNoon, kLease, error);
    const auto two = mStore->TakeRun("w2", kNoon, kLease, error);
    const auto three = mStore->TakeRun("w1", kNoon, kLease, error);
    ASSERT_TRUE(one && two && three) << error;
    EXPECT_EQ(one->mId, a);
    EXPECT_EQ(two->mId, b);
    EXPECT_EQ(three->mId, c);
    EXPECT_FALSE(mStore->TakeRun("w2", kNoon, kLease, error));
    EXPECT_EQ(error, "");
    // What the checker needs comes back as stored.
    EXPECT_EQ(one->mVersion, first.mVersion);
    EXPECT_EQ(one->mMode, 1);
    EXPECT_EQ(one->mClaimedScore, 1234);
    EXPECT_EQ(one->mClaimedState, first.mClaimedState);
    EXPECT_EQ(one->mReplay, first.mReplay);
    EXPECT_EQ(one->mAttempts, 1);
}

// A worker that does not hold the lease cannot record a verdict, and the holder can record one
// only once. The first verdict, 500, stands, and with no other run on that day its rank is 1.
TEST_P(RunStoreTest, OnlyTheLeaseHolderRecordsAVerdictAndOnlyOnce) {
    const int64_t id = Add(SampleRun("Ann"));
    std::string error;
    ASSERT_TRUE(mStore->TakeRun("w1", kNoon, kLease, error));
    EXPECT_FALSE(mStore->FinishRun(id, "w2", true, 500, "", kNoon, error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(mStore->FinishRun(id, "w1", true, 500, "", kNoon, error)) << error;
    EXPECT_FALSE(mStore->FinishRun(id, "w1", false, 0, "again", kNoon, error));
    const auto status = mStore->GetRun(id, error);
    ASSERT_TRUE(status) << error;
    EXPECT_EQ(status->mState, RunState::Verified);
    EXPECT_EQ(status->mScore, 500);
    EXPECT_EQ(status->mRank, 1);
    EXPECT_EQ(mStore->CountUnchecked(error), 0);
}

// A rejected run keeps its reason but is left out of both the all-time and the daily tables,
// whatever its claimed score.
TEST_P(RunStoreTest, ARejectedRunKeepsItsReasonAndIsNeverListed) {
    const int64_t id = Add(SampleRun("Eve", 0, 99999));
    Check("w1", false, 0);
    std::string error;
    const auto status = mStore->GetRun(id, error);
    ASSERT_TRUE(status) << error;
    EXPECT_EQ(status->mState, RunState::Rejected);
    EXPECT_EQ(status->mReason, "edited");
    EXPECT_TRUE(Rows(mStore->AllTimeTable(0, 10, error)).empty());
    EXPECT_TRUE(Rows(mStore->Table(0, kNoon / kDay, kNoon / kDay, 10, error)).empty());
}

TEST_P(RunStoreTest, ALeaseThatRanOutGoesBackToTheQueue) {
    const int64_t id = Add(SampleRun("Ann"));
    std::string error;
    ASSERT_TRUE(mStore->TakeRun("w1", kNoon, kLease, error));
    // One second before the lease ends the run is still held; one second after it ends, another
    // worker gets it, and its attempts rise to 2.
    EXPECT_FALSE(mStore->TakeRun("w2", kNoon + kLease - 1, kLease, error));
    const auto again = mStore->TakeRun("w2", kNoon + kLease + 1, kLease, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->mId, id);
    EXPECT_EQ(again->mAttempts, 2);
    // The first holder's late verdict is dropped; the new holder's counts.
    EXPECT_FALSE(mStore->FinishRun(id, "w1", true, 1, "", kNoon, error));
    EXPECT_TRUE(mStore->FinishRun(id, "w2", true, 2, "", kNoon, error)) << error;
}

// ReleaseRuns hands back what a worker holds. A run held by a worker named after a process id that
// is gone on this host comes back after the store is opened again.
TEST_P(RunStoreTest, ReleasedRunsAndThoseOfADeadProcessGoBackToTheQueue) {
    const int64_t first = Add(SampleRun("Ann"));
    const int64_t second = Add(SampleRun("Bob"));
    std::string error;
    ASSERT_TRUE(mStore->TakeRun("w1", kNoon, kLease, error));
    ASSERT_TRUE(mStore->ReleaseRuns("w1", error)) << error;
    const auto released = mStore->TakeRun("w2", kNoon, kLease, error);
    ASSERT_TRUE(released) << error;
    EXPECT_EQ(released->mId, first);

    // A process of this host that is gone (no such process id) held the second run when it was killed.
    const std::string self = RunStore::ProcessWorkerName();
    // Worker names start with the host, up to the first '/'.
    const std::string host = self.substr(0, self.find('/'));
    const std::string dead = host + "/999999999/1/0";
    EXPECT_FALSE(RunStore::IsDeadLocalWorker(self + "/0"));
    // Only a name with this host and a process id that does not exist counts as dead. This
    // process's own name and another host's name do not.
    EXPECT_TRUE(RunStore::IsDeadLocalWorker(dead));
    EXPECT_FALSE(RunStore::IsDeadLocalWorker("elsewhere/999999999/1/0"));
    ASSERT_TRUE(mStore->TakeRun(dead, kNoon, kLease, error));
    mStore.reset();
    mStore = RunStore::Create(mAddress, error);
    ASSERT_TRUE(mStore && mStore->Open(error)) << error;
    const auto requeued = mStore->TakeRun("w3", kNoon, kLease, error);
    ASSERT_TRUE(requeued) << error;
    EXPECT_EQ(requeued->mId, second);
}

// Runs are taken in the order they were added, not by their submission time: Dan and Old, though
// dated earlier, are checked sixth and seventh. Ann and Cid tie at 300, and Ann ranks first
// because her run came first.
TEST_P(RunStoreTest, TablesRankByScoreThenByTheEarlierRun) {
    const int64_t day = kNoon / kDay;
    // Thursday: Ann 300, Bob 500, Cid 300 (after Ann), a Strategy run and a rejected one; Monday of the same
    // week: Dan 400; the week before: Old 900.
    const int64_t ann = Add(SampleRun("Ann", 0, 300));
    const int64_t bob = Add(SampleRun("Bob", 0, 500));
    const int64_t cid = Add(SampleRun("Cid", 0, 300));
    const int64_t other = Add(SampleRun("Str", 1, 800));
    Add(SampleRun("Eve", 0, 1000));
    const int64_t dan = Add(SampleRun("Dan", 0, 400), kNoon - 3 * kDay);
    const int64_t old = Add(SampleRun("Old", 0, 900), kNoon - 7 * kDay);
    for (int32_t score : {300, 500, 300, 800})
        Check("w", true, score);
    Check("w", false, 0);
    Check("w", true, 400);
    Check("w", true, 900);
    std::string error;
    using Rows_ = std::vector<std::pair<int64_t, int32_t>>;
    EXPECT_EQ(Rows(mStore->Table(0, day, day, 10, error)), (Rows_{{bob, 500}, {ann, 300}, {cid, 300}}));
    EXPECT_EQ(Rows(mStore->Table(0, day, day, 2, error)), (Rows_{{bob, 500}, {ann, 300}}));
    // day - 3 is Monday 20451, so Dan is included while Old, a week back, is not.
    EXPECT_EQ(Rows(mStore->Table(0, day - 3, day, 10, error)), (Rows_{{bob, 500}, {dan, 400}, {ann, 300}, {cid, 300}}));
    // The all-time table spans every day but only one mode. Old's 900 leads it, and the Strategy
    // run is left out.
    EXPECT_EQ(Rows(mStore->AllTimeTable(0, 3, error)), (Rows_{{old, 900}, {bob, 500}, {dan, 400}}));
    EXPECT_EQ(Rows(mStore->AllTimeTable(1, 10, error)), (Rows_{{other, 800}}));
    // A run's rank is its place in its mode's table of its day.
    EXPECT_EQ(mStore->GetRun(cid, error)->mRank, 3);
    EXPECT_EQ(mStore->GetRun(dan, error)->mRank, 1);
}

// A daily table holds only the runs sent with that date. Dan's run has no date and appears in none
// of them, and a date with no runs gives an empty table, not an error.
TEST_P(RunStoreTest, EachDailyGameHasItsOwnTable) {
    const int64_t a = Add(SampleRun("Ann", 0, 100, "2026-01-01"));
    const int64_t b = Add(SampleRun("Bob", 0, 200, "2026-01-01"));
    const int64_t c = Add(SampleRun("Cid", 0, 300, "2026-01-02"));
    Add(SampleRun("Dan", 0, 400));
    for (int32_t score : {100, 200, 300, 400})
        Check("w", true, score);
    std::string error;
    using Rows_ = std::vector<std::pair<int64_t, int32_t>>;
    EXPECT_EQ(Rows(mStore->DailyTable("2026-01-01", 10, error)), (Rows_{{b, 200}, {a, 100}}));
    EXPECT_EQ(Rows(mStore->DailyTable("2026-01-02", 10, error)), (Rows_{{c, 300}}));
    EXPECT_TRUE(Rows(mStore->DailyTable("2026-01-03", 10, error)).empty());
}

TEST_P(RunStoreTest, TheSchemaIsKeptOnReopeningAndANewerOneIsRefused) {
    const int64_t id = Add(SampleRun("Ann"));
    std::string error;
    mStore.reset();
    mStore = RunStore::Create(mAddress, error);
    ASSERT_TRUE(mStore && mStore->Open(error)) << error;
    EXPECT_TRUE(mStore->GetRun(id, error));
    mStore.reset();
    // Writes a schema version one above the service's own; Open must then refuse to touch the
    // store.
    ASSERT_TRUE(ExecRaw(mAddress, "INSERT INTO schema_version (version) VALUES (" +
                                      std::to_string(RunStore::kSchemaVersion + 1) + ")"));
    auto newer = RunStore::Create(mAddress, error);
    ASSERT_TRUE(newer);
    EXPECT_FALSE(newer->Open(error));
    EXPECT_NE(error.find("newer service"), std::string::npos) << error;
}

// StoreParamName names each instance after its store kind.
INSTANTIATE_TEST_SUITE_P(Stores, RunStoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         StoreParamName);

} // namespace
} // namespace Scores::test
