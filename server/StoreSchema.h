// SPDX-License-Identifier: MIT
#pragma once

namespace Scores {

/// The schema both stores make, by version. A run's row is narrow (the tables read only it); its replay
/// lives beside it. The partial indexes serve the queue (unchecked runs by id), the day tables (verified
/// runs by mode, day and score), the all-time tables and the daily games' tables.
struct StoreSchema {
    /// The statements that make version 1 from nothing; id is the store's own auto-numbered key type.
    static constexpr const char* kVersion1[] = {
        "CREATE TABLE runs ("
        " id @ID@ PRIMARY KEY,"
        " name TEXT NOT NULL,"
        " address TEXT NOT NULL,"
        " game_version TEXT NOT NULL,"
        " mode INTEGER NOT NULL,"
        " skill INTEGER NOT NULL,"
        " daily TEXT,"
        " claimed_score INTEGER NOT NULL,"
        " claimed_state TEXT NOT NULL,"
        " submitted_at BIGINT NOT NULL,"
        " day BIGINT NOT NULL,"
        " state INTEGER NOT NULL,"
        " lease_owner TEXT,"
        " lease_until BIGINT,"
        " attempts INTEGER NOT NULL DEFAULT 0,"
        " score INTEGER,"
        " reason TEXT,"
        " checked_at BIGINT,"
        " checked_by TEXT)",
        "CREATE TABLE run_replays (run_id BIGINT PRIMARY KEY REFERENCES runs (id), replay TEXT NOT NULL)",
        "CREATE INDEX runs_queue ON runs (id) WHERE state IN (0, 1)",
        "CREATE INDEX runs_by_day ON runs (mode, day, score DESC, id) WHERE state = 2",
        "CREATE INDEX runs_all_time ON runs (mode, score DESC, id) WHERE state = 2",
        "CREATE INDEX runs_by_daily ON runs (daily, score DESC, id) WHERE state = 2 AND daily IS NOT NULL",
        "CREATE INDEX runs_leases ON runs (lease_owner) WHERE state = 1",
    };
};

} // namespace Scores
