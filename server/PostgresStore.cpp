// SPDX-License-Identifier: MIT
#include "PostgresStore.h"

#include "PostgresConnection.h"
#include "StoreQueries.h"
#include "StoreSchema.h"
#include "game/RunOutcome.h"

namespace Scores {

namespace {

/// Every process that starts at once makes the schema under this lock, one after the other.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7316001)";

// Every parameter goes to libpq as text, so integers are sent in decimal form.
std::optional<std::string> Text(int64_t value) { return std::to_string(value); }

} // namespace

PostgresStore::PostgresStore(std::string address) : mAddress(std::move(address)) {}

PostgresStore::~PostgresStore() = default;

// Only the first connection makes the schema and requeues dead workers, before it joins the pool.
// A failure returns false and leaves the connections already added in the pool.
bool PostgresStore::Open(std::string& error) {
    for (int i = 0; i < kConnections; ++i) {
        auto connection = std::make_unique<PostgresConnection>(mAddress);
        if (!connection->Connect(error))
            return false;
        if (i == 0 && (!Migrate(*connection, error) || !RequeueDeadWorkers(*connection, error)))
            return false;
        mPool.Add(std::move(connection));
    }
    return true;
}

// The migration runs in one transaction under an advisory lock that PostgreSQL holds until COMMIT
// or ROLLBACK. Processes starting together apply it one at a time, and a failed step leaves
// nothing half made.
bool PostgresStore::Migrate(PostgresConnection& connection, std::string& error) {
    if (!connection.Exec("BEGIN", error))
        return false;
    std::string ignored;
    // The rollback's own error goes to a spare string, so the first fault stays in error.
    auto fail = [&] {
        connection.Exec("ROLLBACK", ignored);
        return false;
    };
    if (!connection.Exec(kMigrationLock, error) || !connection.Exec(StoreQueries::kSchemaTable, error))
        return fail();
    const auto version = connection.Run(StoreQueries::kSchemaVersion, {}, error);
    if (!version)
        return fail();
    const int64_t current = version->Integer(0, 0);
    // A schema newer than this code knows is refused. A version below 1 (no schema yet) gets the
    // version 1 statements.
    if (current > kSchemaVersion) {
        error = "the database was made by a newer service (schema " + std::to_string(current) + ")";
        return fail();
    }
    if (current < 1) {
        for (const char* sql : StoreSchema::kVersion1) {
            std::string text = sql;
            // Only the first @ID@ in each statement is replaced, here with PostgreSQL's BIGSERIAL.
            if (const size_t at = text.find("@ID@"); at != std::string::npos)
                text.replace(at, 4, "BIGSERIAL");
            if (!connection.Exec(text, error))
                return fail();
        }
        if (!connection.Run(StoreQueries::kSetSchemaVersion, {Text(1)}, error))
            return fail();
    }
    return connection.Exec("COMMIT", error);
}

// Each lease owner that IsDeadLocalWorker names has its runs put back in the queue; any failed
// release stops the open.
bool PostgresStore::RequeueDeadWorkers(PostgresConnection& connection, std::string& error) {
    const auto owners = connection.Run(StoreQueries::kLeaseOwners, {}, error);
    if (!owners)
        return false;
    for (int row = 0; row < owners->Rows(); ++row) {
        const std::string worker = owners->Text(row, 0);
        if (IsDeadLocalWorker(worker) && !connection.Run(StoreQueries::kReleaseRuns, {worker}, error))
            return false;
    }
    return true;
}

// The run row and its replay are written in one transaction, so a run is never queued without its
// replay. The day is whole days since the epoch: now 172800 gives day 2. An empty daily date goes
// as NULL.
std::optional<int64_t> PostgresStore::AddRun(const RunRequest& run, const std::string& address, int64_t now,
                                             std::string& error) {
    auto connection = mPool.Borrow();
    if (!connection->Exec("BEGIN", error))
        return std::nullopt;
    std::string ignored;
    const auto inserted = connection->Run(StoreQueries::kAddRun,
                                          {run.mName, address, run.mVersion, Text(run.mMode), Text(run.mSkill),
                                           run.mDaily.empty() ? std::nullopt : std::optional<std::string>(run.mDaily),
                                           Text(run.mClaimedScore), Lumo::RunOutcome::HashText(run.mClaimedState),
                                           Text(now), Text(now / 86400)},
                                          error);
    // Anything but exactly one returned row, the new id, rolls back.
    if (!inserted || inserted->Rows() != 1) {
        connection->Exec("ROLLBACK", ignored);
        return std::nullopt;
    }
    const int64_t id = inserted->Integer(0, 0);
    if (!connection->Run(StoreQueries::kAddReplay, {Text(id), run.mReplay}, error) ||
        !connection->Exec("COMMIT", error)) {
        connection->Exec("ROLLBACK", ignored);
        return std::nullopt;
    }
    return id;
}

// No value with an empty error means no such run; with error set, the database failed. The rank is
// asked only for a verified run, from its mode, day, score and id.
std::optional<RunStatus> PostgresStore::GetRun(int64_t id, std::string& error) {
    auto connection = mPool.Borrow();
    const auto got = connection->Run(StoreQueries::kGetRun, {Text(id)}, error);
    if (!got)
        return std::nullopt;
    if (got->Rows() == 0) {
        error.clear();
        return std::nullopt;
    }
    RunStatus status;
    status.mId = id;
    status.mState = RunState(got->Integer(0, 0));
    status.mMode = int(got->Integer(0, 1));
    status.mScore = int32_t(got->Integer(0, 2));
    status.mDay = got->Integer(0, 3);
    status.mReason = got->Text(0, 4);
    if (status.mState == RunState::Verified) {
        const auto rank = connection->Run(
            StoreQueries::kRank, {Text(status.mMode), Text(status.mDay), Text(status.mScore), Text(id)}, error);
        if (!rank)
            return std::nullopt;
        status.mRank = int(rank->Integer(0, 0));
    }
    return status;
}

// One statement claims a run and sets its lease to end at now + lease (now 1000, lease 60 gives
// 1060). No row, with error cleared, tells CheckerPool the queue is empty.
std::optional<RunToCheck> PostgresStore::TakeRun(const std::string& worker, int64_t now, int64_t lease,
                                                 std::string& error) {
    auto connection = mPool.Borrow();
    const auto taken = connection->Run(StoreQueries::kTakeRunPostgres, {worker, Text(now + lease), Text(now)}, error);
    if (!taken)
        return std::nullopt;
    if (taken->Rows() == 0) {
        error.clear();
        return std::nullopt;
    }
    RunToCheck run;
    run.mId = taken->Integer(0, 0);
    run.mVersion = taken->Text(0, 1);
    run.mMode = int(taken->Integer(0, 2));
    run.mClaimedScore = int32_t(taken->Integer(0, 3));
    // A stored hash that does not parse is taken as 0.
    run.mClaimedState = RunRequest::ParseStateHash(taken->Text(0, 4)).value_or(0);
    run.mAttempts = int(taken->Integer(0, 5));
    run.mDaily = taken->Text(0, 6);
    const auto replay = connection->Run(StoreQueries::kGetReplay, {Text(run.mId)}, error);
    // A run that was claimed but has no replay row is reported as an error.
    if (!replay || replay->Rows() != 1) {
        if (replay)
            error = "PostgreSQL: the replay of run " + std::to_string(run.mId) + " is missing";
        return std::nullopt;
    }
    run.mReplay = replay->Text(0, 0);
    return run;
}

// A verified run is stored with its score and no reason, a rejected one with its reason and no
// score. True means exactly one row changed; false with error cleared means no row matched the id
// and worker together.
bool PostgresStore::FinishRun(int64_t id, const std::string& worker, bool verified, int32_t score,
                              const std::string& reason, int64_t now, std::string& error) {
    auto connection = mPool.Borrow();
    const auto finished = connection->Run(
        StoreQueries::kFinishRun,
        {Text(int64_t(verified ? RunState::Verified : RunState::Rejected)), verified ? Text(score) : std::nullopt,
         verified ? std::nullopt : std::optional<std::string>(reason), Text(now), Text(id), worker},
        error);
    if (!finished)
        return false;
    error.clear();
    return finished->Changed() == 1;
}

bool PostgresStore::ReleaseRuns(const std::string& worker, std::string& error) {
    auto connection = mPool.Borrow();
    return connection->Run(StoreQueries::kReleaseRuns, {worker}, error).has_value();
}

// Rows become entries ranked 1, 2, 3 in the order the statement returns them. Columns 0, 1 and 2
// are read as an integer, text and a 32-bit integer.
std::optional<std::vector<TableEntry>>
PostgresStore::Query(const char* sql, const std::vector<std::optional<std::string>>& params, std::string& error) {
    auto connection = mPool.Borrow();
    const auto rows = connection->Run(sql, params, error);
    if (!rows)
        return std::nullopt;
    std::vector<TableEntry> entries;
    for (int row = 0; row < rows->Rows(); ++row)
        entries.push_back({row + 1, rows->Integer(row, 0), rows->Text(row, 1), int32_t(rows->Integer(row, 2))});
    return entries;
}

std::optional<std::vector<TableEntry>> PostgresStore::Table(int mode, int64_t fromDay, int64_t toDay, int limit,
                                                            std::string& error) {
    // A week's table in one statement: a query for each day would pay a round trip for each.
    return Query(StoreQueries::kDaysTablePostgres, {Text(mode), Text(fromDay), Text(toDay), Text(limit)}, error);
}

std::optional<std::vector<TableEntry>> PostgresStore::AllTimeTable(int mode, int limit, std::string& error) {
    return Query(StoreQueries::kAllTimeTable, {Text(mode), Text(limit)}, error);
}

// The daily table is chosen by its date text rather than a day number.
std::optional<std::vector<TableEntry>> PostgresStore::DailyTable(const std::string& date, int limit,
                                                                 std::string& error) {
    return Query(StoreQueries::kDailyTable, {date, Text(limit)}, error);
}

std::optional<int64_t> PostgresStore::CountUnchecked(std::string& error) {
    auto connection = mPool.Borrow();
    const auto count = connection->Run(StoreQueries::kCountUnchecked, {}, error);
    if (!count)
        return std::nullopt;
    return count->Integer(0, 0);
}

// Each row gives an integer, an int and a text field, in that column order.
std::optional<std::vector<RunAudit>> PostgresStore::Audit(std::string& error) {
    auto connection = mPool.Borrow();
    const auto rows = connection->Run(StoreQueries::kAttempts, {}, error);
    if (!rows)
        return std::nullopt;
    std::vector<RunAudit> attempts;
    for (int row = 0; row < rows->Rows(); ++row)
        attempts.push_back({rows->Integer(row, 0), int(rows->Integer(row, 1)), rows->Text(row, 2)});
    return attempts;
}

} // namespace Scores
