// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RunRequest.h"

namespace Scores {

/// Where a run stands. The numbers are stored.
enum class RunState { Pending = 0, Checking = 1, Verified = 2, Rejected = 3 };

/// A run as GET /runs/ID reports it.
struct RunStatus {
    int64_t mId = 0;
    RunState mState = RunState::Pending;
    int mMode = 0;
    int32_t mScore = 0;  ///< the verified score
    int64_t mDay = 0;    ///< days since 1970 (UTC) of the submission
    int mRank = 0;       ///< verified: the place in its mode's table of its day
    std::string mReason; ///< rejected: why
};

/// A run handed to a checker: the claim and the replay.
struct RunToCheck {
    int64_t mId = 0;
    std::string mVersion;
    int mMode = 0;
    int32_t mClaimedScore = 0;
    uint64_t mClaimedState = 0;
    std::string mReplay;
    int mAttempts = 0;  ///< times the run was taken, this one included
    std::string mDaily; ///< the daily game's date the run claims to be (YYYY-MM-DD), or empty
};

/// How a run was checked: how often it was taken, and by which worker the verdict came.
struct RunAudit {
    int64_t mId = 0;
    int mAttempts = 0;
    std::string mCheckedBy;
};

/// One line of a score table.
struct TableEntry {
    int mRank = 0;
    int64_t mId = 0;
    std::string mName;
    int32_t mScore = 0;
};

/// The service's storage: the runs, the queue of runs still to check and the score tables. Two kinds
/// serve: SQLite in one file (one service process) and PostgreSQL (any number of processes on any number
/// of hosts). Every operation reports a failure of the database as false or nothing with a one-line
/// reason; the caller answers 503. Safe to call from several threads.
class RunStore {
public:
    /// The schema version this program makes and reads; older schemas are migrated on Open.
    static constexpr int kSchemaVersion = 1;
    /// A lease older than this on a run being checked is taken as lost: the run goes back to the queue.
    static constexpr int64_t kDefaultLeaseSeconds = 300;

    virtual ~RunStore() = default;

    /// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); null with a reason for anything else.
    static std::unique_ptr<RunStore> Create(const std::string& address, std::string& error);

    /// Connects, creates or migrates the schema, and sends back to the queue the runs this host's dead
    /// processes were checking (a service killed while checking).
    virtual bool Open(std::string& error) = 0;
    /// Stores a new pending run submitted at now (seconds since 1970) from address; its id.
    virtual std::optional<int64_t> AddRun(const RunRequest& run, const std::string& address, int64_t now,
                                          std::string& error) = 0;
    /// A run's state; nothing with an empty error when there is no such run.
    virtual std::optional<RunStatus> GetRun(int64_t id, std::string& error) = 0;
    /// Takes the oldest pending run (or one whose lease ran out) for worker, leased until now + lease.
    /// Nothing with an empty error when the queue is empty. Any number of processes may take at once;
    /// each run goes to one of them.
    virtual std::optional<RunToCheck> TakeRun(const std::string& worker, int64_t now, int64_t lease,
                                              std::string& error) = 0;
    /// Records the verdict of worker's lease on run id: verified with the score, or rejected with reason.
    /// False with an empty error when the lease was no longer worker's (the verdict is dropped).
    virtual bool FinishRun(int64_t id, const std::string& worker, bool verified, int32_t score,
                           const std::string& reason, int64_t now, std::string& error) = 0;
    /// Puts the runs worker holds back in the queue (a graceful shutdown).
    virtual bool ReleaseRuns(const std::string& worker, std::string& error) = 0;
    /// The best verified runs of mode submitted on days fromDay to toDay (days since 1970, UTC), best first
    /// (an equal score ranks the earlier run first).
    virtual std::optional<std::vector<TableEntry>> Table(int mode, int64_t fromDay, int64_t toDay, int limit,
                                                         std::string& error) = 0;
    /// The same over all time.
    virtual std::optional<std::vector<TableEntry>> AllTimeTable(int mode, int limit, std::string& error) = 0;
    /// The best verified runs of one daily game (its date, YYYY-MM-DD).
    virtual std::optional<std::vector<TableEntry>> DailyTable(const std::string& date, int limit,
                                                              std::string& error) = 0;
    /// Runs not yet verified or rejected.
    virtual std::optional<int64_t> CountUnchecked(std::string& error) = 0;
    /// How each run was checked, by id (tests use it to see that none was checked twice).
    virtual std::optional<std::vector<RunAudit>> Audit(std::string& error) = 0;

    /// This process's name as a lease holder: host, process id and the process's start time, so that a
    /// later process with the same id is told apart.
    static std::string ProcessWorkerName();
    /// Whether a lease holder named by ProcessWorkerName on this host is gone.
    static bool IsDeadLocalWorker(const std::string& worker);
};

} // namespace Scores
