// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "ConnectionPool.h"
#include "RunStore.h"

namespace Scores {

class PostgresConnection;

/// The runs in PostgreSQL, shared by any number of service processes on any number of hosts: the unchecked
/// runs are a queue that each process takes from with FOR UPDATE SKIP LOCKED, so each run goes to one
/// checker. Several threads share a few connections, every statement prepared once on each.
class PostgresStore : public RunStore {
public:
    static constexpr int kConnections = 4;

    explicit PostgresStore(std::string address);
    ~PostgresStore() override;

    bool Open(std::string& error) override;
    std::optional<int64_t> AddRun(const RunRequest& run, const std::string& address, int64_t now,
                                  std::string& error) override;
    std::optional<RunStatus> GetRun(int64_t id, std::string& error) override;
    std::optional<RunToCheck> TakeRun(const std::string& worker, int64_t now, int64_t lease,
                                      std::string& error) override;
    bool FinishRun(int64_t id, const std::string& worker, bool verified, int32_t score, const std::string& reason,
                   int64_t now, std::string& error) override;
    bool ReleaseRuns(const std::string& worker, std::string& error) override;
    std::optional<std::vector<TableEntry>> Table(int mode, int64_t fromDay, int64_t toDay, int limit,
                                                 std::string& error) override;
    std::optional<std::vector<TableEntry>> AllTimeTable(int mode, int limit, std::string& error) override;
    std::optional<std::vector<TableEntry>> DailyTable(const std::string& date, int limit, std::string& error) override;
    std::optional<int64_t> CountUnchecked(std::string& error) override;
    std::optional<std::vector<RunAudit>> Audit(std::string& error) override;

private:
    bool Migrate(PostgresConnection& connection, std::string& error);
    bool RequeueDeadWorkers(PostgresConnection& connection, std::string& error);
    std::optional<std::vector<TableEntry>> Query(const char* sql, const std::vector<std::optional<std::string>>& params,
                                                 std::string& error);

    std::string mAddress;
    ConnectionPool<PostgresConnection> mPool;
};

} // namespace Scores
