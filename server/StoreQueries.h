// SPDX-License-Identifier: MIT
#pragma once

namespace Scores {

/// The statements both stores prepare, with PostgreSQL's numbered parameters ($1); SQLite reads them as
/// ?1, ?2 (SqliteConnection rewrites the sign).
struct StoreQueries {
    // Holds one row per schema version applied; created with IF NOT EXISTS so the version can be
    // read even from an empty store.
    static constexpr const char* kSchemaTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
    // COALESCE turns an empty table into version 0, so a fresh store reads as having no schema
    // yet.
    static constexpr const char* kSchemaVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_version";
    static constexpr const char* kSetSchemaVersion = "INSERT INTO schema_version (version) VALUES ($1)";
    // A new run starts in state 0 (unchecked); RETURNING hands back the store's auto-numbered id,
    // which kAddReplay then takes as run_id.
    static constexpr const char* kAddRun =
        "INSERT INTO runs (name, address, game_version, mode, skill, daily, claimed_score, claimed_state,"
        " submitted_at, day, state) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, 0) RETURNING id";
    static constexpr const char* kAddReplay = "INSERT INTO run_replays (run_id, replay) VALUES ($1, $2)";
    // An unchecked run has no score or reason yet, so these read as 0 and the empty string.
    static constexpr const char* kGetRun = "SELECT state, mode, COALESCE(score, 0), day, COALESCE(reason, '') "
                                           "FROM runs WHERE id = $1";
    // Rank among verified runs (state 2) of the same mode and day: one plus those with a higher
    // score, or an equal score and a smaller id, so ties go to the earlier run. Example: scores
    // 500, 400 (id 7) and 400 (id 9); for id 9 that counts 1 + 1, giving rank 3.
    static constexpr const char* kRank = "SELECT COUNT(*) + 1 FROM runs WHERE state = 2 AND mode = $1 AND day = $2"
                                         " AND (score > $3 OR (score = $3 AND id < $4))";
    // Leases the lowest-id run that is unchecked or whose lease ran out before $3, in one
    // statement, counting the attempt and returning what a check needs.
    static constexpr const char* kTakeRunSqlite =
        "UPDATE runs SET state = 1, lease_owner = $1, lease_until = $2, attempts = attempts + 1"
        " WHERE id = (SELECT id FROM runs WHERE state IN (0, 1) AND (state = 0 OR lease_until < $3)"
        " ORDER BY id LIMIT 1)"
        " RETURNING id, game_version, mode, claimed_score, claimed_state, attempts, COALESCE(daily, '')";
    // SKIP LOCKED lets concurrent takers pass over a row another transaction has locked instead of
    // waiting on it.
    static constexpr const char* kTakeRunPostgres =
        "UPDATE runs SET state = 1, lease_owner = $1, lease_until = $2, attempts = attempts + 1"
        " WHERE id = (SELECT id FROM runs WHERE state IN (0, 1) AND (state = 0 OR lease_until < $3)"
        " ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED)"
        " RETURNING id, game_version, mode, claimed_score, claimed_state, attempts, COALESCE(daily, '')";
    static constexpr const char* kGetReplay = "SELECT replay FROM run_replays WHERE run_id = $1";
    // $6 is both the checker recorded and the lease condition: once the lease has been retaken by
    // another owner, this updates no row.
    static constexpr const char* kFinishRun =
        "UPDATE runs SET state = $1, score = $2, reason = $3, checked_at = $4, checked_by = $6, lease_owner = NULL,"
        " lease_until = NULL WHERE id = $5 AND state = 1 AND lease_owner = $6";
    // Puts every run leased by $1 back in the queue; attempts keep their count.
    static constexpr const char* kReleaseRuns = "UPDATE runs SET state = 0, lease_owner = NULL, lease_until = NULL"
                                                " WHERE state = 1 AND lease_owner = $1";
    static constexpr const char* kLeaseOwners = "SELECT DISTINCT lease_owner FROM runs WHERE state = 1";
    // Same order as kRank (score down, then id), so positions in the table agree with ranks.
    static constexpr const char* kDayTable = "SELECT id, name, score FROM runs WHERE state = 2 AND mode = $1"
                                             " AND day = $2 ORDER BY score DESC, id LIMIT $3";
    /// Days $2 to $3 in one statement, so in one round trip: the best $4 of each day (each a range of the
    /// day index), merged.
    static constexpr const char* kDaysTablePostgres =
        "SELECT t.id, t.name, t.score FROM generate_series($2::bigint, $3::bigint) AS d (day),"
        " LATERAL (SELECT id, name, score FROM runs WHERE state = 2 AND mode = $1 AND day = d.day"
        " ORDER BY score DESC, id LIMIT $4) AS t ORDER BY t.score DESC, t.id LIMIT $4";
    static constexpr const char* kAllTimeTable = "SELECT id, name, score FROM runs WHERE state = 2 AND mode = $1"
                                                 " ORDER BY score DESC, id LIMIT $2";
    // The IS NOT NULL term repeats the runs_by_daily partial index's condition.
    static constexpr const char* kDailyTable = "SELECT id, name, score FROM runs WHERE state = 2 AND daily = $1"
                                               " AND daily IS NOT NULL ORDER BY score DESC, id LIMIT $2";
    static constexpr const char* kCountUnchecked = "SELECT COUNT(*) FROM runs WHERE state IN (0, 1)";
    // checked_by reads as empty for runs never finished.
    static constexpr const char* kAttempts = "SELECT id, attempts, COALESCE(checked_by, '') FROM runs ORDER BY id";
};

} // namespace Scores
