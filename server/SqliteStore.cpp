// SPDX-License-Identifier: MIT
#include "SqliteStore.h"

#include <algorithm>

#include "RunRequest.h"
#include "SqliteConnection.h"
#include "StoreQueries.h"
#include "StoreSchema.h"
#include "game/RunOutcome.h"

namespace Scores {

namespace {

// Keeps runs in a SQLite file through a pool of kConnections SqliteConnections. Each public method
// borrows one connection from mPool for its whole call, prepares the shared StoreQueries
// statements and turns their rows into the result types. Open creates the connections in turn, and
// the first one migrates the schema and sends back runs leased by dead local workers before any
// other connection is added. Faults come back as nothing with a message from Fault. GetRun and
// TakeRun leave the message empty when no row is found, which callers use to tell "none" from a
// database fault.
std::string Fault(const std::string& what, SqliteConnection& connection) {
    return "SQLite: " + what + ": " + connection.Error();
}

/// Runs of a table query.
std::optional<std::vector<TableEntry>> ReadTable(SqliteConnection::Statement& statement, SqliteConnection& connection,
                                                 std::string& error) {
    std::vector<TableEntry> entries;
    // Ranks are positions in the query's order, starting at 1; the columns are read as id, name
    // and score.
    while (statement.Step())
        entries.push_back(
            {int(entries.size()) + 1, statement.Integer(0), statement.Text(1), int32_t(statement.Integer(2))});
    if (statement.Failed()) {
        error = Fault("reading a table", connection);
        return std::nullopt;
    }
    return entries;
}

} // namespace

SqliteStore::SqliteStore(std::string path) : mPath(std::move(path)) {}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::Open(std::string& error) {
    for (int i = 0; i < kConnections; ++i) {
        auto connection = std::make_unique<SqliteConnection>();
        if (!connection->Open(mPath, error))
            return false;
        // Schema work and requeueing run once, on the first connection, before the others exist.
        // An open that fails returns at once, leaving the connections made so far in the pool.
        if (i == 0 && (!Migrate(*connection, error) || !RequeueDeadWorkers(*connection, error)))
            return false;
        mPool.Add(std::move(connection));
    }
    return true;
}

bool SqliteStore::Migrate(SqliteConnection& connection, std::string& error) {
    // BEGIN IMMEDIATE takes the write lock at once, so two processes starting together cannot both
    // create the schema.
    if (!connection.Exec("BEGIN IMMEDIATE", error))
        return false;
    // Stays -1 if the schema table cannot be made or read, and that fails the migration below.
    int64_t version = -1;
    if (connection.Exec(StoreQueries::kSchemaTable, error)) {
        if (auto statement = connection.Prepare(StoreQueries::kSchemaVersion, error); statement && statement->Step())
            version = statement->Integer(0);
    }
    bool ok = version >= 0;
    if (ok && version > kSchemaVersion) {
        error = "the database was made by a newer service (schema " + std::to_string(version) + ")";
        ok = false;
    }
    if (ok && version < 1) {
        for (const char* sql : StoreSchema::kVersion1) {
            std::string text = sql;
            // Only the first @ID@ in each statement is replaced, with SQLite's INTEGER.
            if (const size_t at = text.find("@ID@"); at != std::string::npos)
                text.replace(at, 4, "INTEGER");
            if (!connection.Exec(text, error)) {
                ok = false;
                break;
            }
        }
        if (ok) {
            auto statement = connection.Prepare(StoreQueries::kSetSchemaVersion, error);
            // The result of Step is ignored; success is judged by Failed alone, which only a fault
            // sets.
            ok = statement && (statement->Bind(1, int64_t(1)).Step(), !statement->Failed());
        }
    }
    std::string ignored;
    if (!ok) {
        // The rollback's own error goes to ignored, so error keeps the cause of the failure.
        connection.Exec("ROLLBACK", ignored);
        error = "SQLite: making the schema: " + error;
        return false;
    }
    return connection.Exec("COMMIT", error);
}

bool SqliteStore::RequeueDeadWorkers(SqliteConnection& connection, std::string& error) {
    std::vector<std::string> dead;
    {
        // The owners statement lives in its own block, so it is reset before the release
        // statements run on the same connection.
        auto owners = connection.Prepare(StoreQueries::kLeaseOwners, error);
        if (!owners)
            return false;
        while (owners->Step())
            if (IsDeadLocalWorker(owners->Text(0)))
                dead.push_back(owners->Text(0));
    }
    // Each pass prepares the cached release statement again; the Statement from the previous pass
    // was destroyed, and so reset.
    for (const std::string& worker : dead) {
        auto release = connection.Prepare(StoreQueries::kReleaseRuns, error);
        if (!release)
            return false;
        release->Bind(1, worker).Step();
        if (release->Failed()) {
            error = Fault("sending back a dead process's runs", connection);
            return false;
        }
    }
    return true;
}

std::optional<int64_t> SqliteStore::AddRun(const RunRequest& run, const std::string& address, int64_t now,
                                           std::string& error) {
    auto connection = mPool.Borrow();
    // One transaction holds both the run row and its replay, so a failure leaves neither of them.
    if (!connection->Exec("BEGIN IMMEDIATE", error)) {
        error = "SQLite: " + error;
        return std::nullopt;
    }
    std::optional<int64_t> id;
    if (auto insert = connection->Prepare(StoreQueries::kAddRun, error)) {
        insert->Bind(1, run.mName).Bind(2, address).Bind(3, run.mVersion).Bind(4, int64_t(run.mMode));
        insert->Bind(5, int64_t(run.mSkill));
        // A run that is not a daily game stores NULL as its daily date.
        if (run.mDaily.empty())
            insert->BindNull(6);
        else
            insert->Bind(6, run.mDaily);
        insert->Bind(7, int64_t(run.mClaimedScore)).Bind(8, Lumo::RunOutcome::HashText(run.mClaimedState));
        // The day is in whole UTC days, the same reckoning as the service's Today, so a run lands
        // in the table the service reads for that day.
        insert->Bind(9, now).Bind(10, now / 86400);
        // The new id comes from the first column of the row the insert yields; with no row, id
        // stays empty and the transaction is rolled back.
        if (insert->Step())
            id = insert->Integer(0);
    }
    bool ok = id.has_value();
    if (ok) {
        auto replay = connection->Prepare(StoreQueries::kAddReplay, error);
        ok = replay && (replay->Bind(1, *id).Bind(2, run.mReplay).Step(), !replay->Failed());
    }
    std::string ignored;
    if (!ok || !connection->Exec("COMMIT", error)) {
        // The message is taken before ROLLBACK runs, so it describes the failing step; any earlier
        // text in error is replaced.
        error = Fault("storing a run", *connection);
        connection->Exec("ROLLBACK", ignored);
        return std::nullopt;
    }
    return id;
}

std::optional<RunStatus> SqliteStore::GetRun(int64_t id, std::string& error) {
    auto connection = mPool.Borrow();
    RunStatus status;
    status.mId = id;
    {
        auto get = connection->Prepare(StoreQueries::kGetRun, error);
        if (!get)
            return std::nullopt;
        if (!get->Bind(1, id).Step()) {
            // No row and no fault means there is no such run, so error is set empty.
            error = get->Failed() ? Fault("reading a run", *connection) : "";
            return std::nullopt;
        }
        status.mState = RunState(get->Integer(0));
        status.mMode = int(get->Integer(1));
        status.mScore = int32_t(get->Integer(2));
        status.mDay = get->Integer(3);
        status.mReason = get->Text(4);
    }
    // Only verified runs get a rank, which is computed from mode, day, score and id.
    if (status.mState == RunState::Verified) {
        auto rank = connection->Prepare(StoreQueries::kRank, error);
        if (!rank || !rank->Bind(1, int64_t(status.mMode))
                          .Bind(2, status.mDay)
                          .Bind(3, int64_t(status.mScore))
                          .Bind(4, id)
                          .Step()) {
            error = Fault("ranking a run", *connection);
            return std::nullopt;
        }
        status.mRank = int(rank->Integer(0));
    }
    return status;
}

std::optional<RunToCheck> SqliteStore::TakeRun(const std::string& worker, int64_t now, int64_t lease,
                                               std::string& error) {
    auto connection = mPool.Borrow();
    RunToCheck run;
    {
        auto take = connection->Prepare(StoreQueries::kTakeRunSqlite, error);
        if (!take)
            return std::nullopt;
        // Binds the worker, the lease deadline now + lease, and now. No row without a fault leaves
        // error empty, which means no run was waiting to be taken.
        if (!take->Bind(1, worker).Bind(2, now + lease).Bind(3, now).Step()) {
            error = take->Failed() ? Fault("taking a run", *connection) : "";
            return std::nullopt;
        }
        run.mId = take->Integer(0);
        run.mVersion = take->Text(1);
        run.mMode = int(take->Integer(2));
        run.mClaimedScore = int32_t(take->Integer(3));
        // A stored state hash that does not parse is taken as 0.
        run.mClaimedState = RunRequest::ParseStateHash(take->Text(4)).value_or(0);
        run.mAttempts = int(take->Integer(5));
        run.mDaily = take->Text(6);
        // The rest of the rows RETURNING gives (none) must be stepped through before the change is done.
        while (take->Step()) {
        }
    }
    // Read after the block of the take statement ends, so that statement has been reset first.
    auto replay = connection->Prepare(StoreQueries::kGetReplay, error);
    if (!replay || !replay->Bind(1, run.mId).Step()) {
        error = Fault("reading a replay", *connection);
        return std::nullopt;
    }
    run.mReplay = replay->Text(0);
    return run;
}

bool SqliteStore::FinishRun(int64_t id, const std::string& worker, bool verified, int32_t score,
                            const std::string& reason, int64_t now, std::string& error) {
    auto connection = mPool.Borrow();
    auto finish = connection->Prepare(StoreQueries::kFinishRun, error);
    if (!finish)
        return false;
    // A verified run stores its score and no reason; a rejected run stores the reason and no
    // score.
    finish->Bind(1, int64_t(verified ? RunState::Verified : RunState::Rejected));
    if (verified)
        finish->Bind(2, int64_t(score)).BindNull(3);
    else
        finish->BindNull(2).Bind(3, reason);
    finish->Bind(4, now).Bind(5, id).Bind(6, worker).Step();
    if (finish->Failed()) {
        error = Fault("recording a verdict", *connection);
        return false;
    }
    error.clear();
    // The verdict counts only when exactly one row changed. If no row matched, the result is false
    // with an empty error, unlike a fault.
    return connection->Changes() == 1;
}

bool SqliteStore::ReleaseRuns(const std::string& worker, std::string& error) {
    auto connection = mPool.Borrow();
    auto release = connection->Prepare(StoreQueries::kReleaseRuns, error);
    if (!release)
        return false;
    release->Bind(1, worker).Step();
    if (release->Failed()) {
        error = Fault("sending runs back to the queue", *connection);
        return false;
    }
    return true;
}

std::optional<std::vector<TableEntry>> SqliteStore::Table(int mode, int64_t fromDay, int64_t toDay, int limit,
                                                          std::string& error) {
    auto connection = mPool.Borrow();
    std::vector<TableEntry> merged;
    // One indexed top-N per day and a merge: a range of days cannot be read in score order from the index.
    for (int64_t day = fromDay; day <= toDay; ++day) {
        auto query = connection->Prepare(StoreQueries::kDayTable, error);
        if (!query)
            return std::nullopt;
        query->Bind(1, int64_t(mode)).Bind(2, day).Bind(3, int64_t(limit));
        auto entries = ReadTable(*query, *connection, error);
        if (!entries)
            return std::nullopt;
        merged.insert(merged.end(), entries->begin(), entries->end());
    }
    // Higher score comes first and, on a tie, the lower id, so the order is the same on every
    // read.
    std::sort(merged.begin(), merged.end(), [](const TableEntry& a, const TableEntry& b) {
        return a.mScore != b.mScore ? a.mScore > b.mScore : a.mId < b.mId;
    });
    if (merged.size() > size_t(limit))
        merged.resize(size_t(limit));
    // The per-day ranks from ReadTable are replaced by positions in the merged table.
    for (size_t i = 0; i < merged.size(); ++i)
        merged[i].mRank = int(i) + 1;
    return merged;
}

std::optional<std::vector<TableEntry>> SqliteStore::AllTimeTable(int mode, int limit, std::string& error) {
    auto connection = mPool.Borrow();
    auto query = connection->Prepare(StoreQueries::kAllTimeTable, error);
    if (!query)
        return std::nullopt;
    query->Bind(1, int64_t(mode)).Bind(2, int64_t(limit));
    return ReadTable(*query, *connection, error);
}

std::optional<std::vector<TableEntry>> SqliteStore::DailyTable(const std::string& date, int limit, std::string& error) {
    auto connection = mPool.Borrow();
    auto query = connection->Prepare(StoreQueries::kDailyTable, error);
    if (!query)
        return std::nullopt;
    query->Bind(1, date).Bind(2, int64_t(limit));
    return ReadTable(*query, *connection, error);
}

std::optional<int64_t> SqliteStore::CountUnchecked(std::string& error) {
    auto connection = mPool.Borrow();
    auto query = connection->Prepare(StoreQueries::kCountUnchecked, error);
    // A missing row is treated as a fault here as well.
    if (!query || !query->Step()) {
        error = Fault("counting runs", *connection);
        return std::nullopt;
    }
    return query->Integer(0);
}

std::optional<std::vector<RunAudit>> SqliteStore::Audit(std::string& error) {
    auto connection = mPool.Borrow();
    auto query = connection->Prepare(StoreQueries::kAttempts, error);
    if (!query)
        return std::nullopt;
    std::vector<RunAudit> attempts;
    // Rows are read until the end; a fault ends the loop early and is caught by Failed below.
    while (query->Step())
        attempts.push_back({query->Integer(0), int(query->Integer(1)), query->Text(2)});
    if (query->Failed()) {
        error = Fault("counting attempts", *connection);
        return std::nullopt;
    }
    return attempts;
}

} // namespace Scores
