// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "RunStore.h"

namespace Scores::test {

/// A temporary folder for the life of the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mintory-scores-test.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

/// The address of the private PostgreSQL cluster CTest's fixture started (tests/server/postgres_cluster.sh;
/// SCORES_POSTGRES_STATE names another state file); empty when there is none.
inline std::string ClusterAddress() {
    const char* state = std::getenv("SCORES_POSTGRES_STATE");
#ifdef SCORES_POSTGRES_STATE
    if (state == nullptr)
        state = SCORES_POSTGRES_STATE;
#endif
    std::ifstream file(state != nullptr ? state : "");
    std::string folder, address;
    std::getline(file, folder);
    std::getline(file, address);
    return address;
}

/// A new, empty database in the cluster for one test; its address, or empty.
inline std::string FreshPostgresDatabase() {
    const std::string cluster = ClusterAddress();
    if (cluster.empty())
        return "";
    static int counter = 0;
    const std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    PGconn* connection = PQconnectdb(cluster.c_str());
    const bool connected = PQstatus(connection) == CONNECTION_OK;
    if (connected)
        PQclear(PQexec(connection, ("CREATE DATABASE " + name).c_str()));
    PQfinish(connection);
    if (!connected)
        return "";
    return cluster.substr(0, cluster.rfind('/') + 1) + name;
}

/// The store kinds every store test runs on.
enum class StoreKind { Sqlite, Postgres };

inline std::string StoreKindName(StoreKind kind) { return kind == StoreKind::Sqlite ? "Sqlite" : "Postgres"; }
/// Names the instances of a test over the store kinds.
inline std::string StoreParamName(const ::testing::TestParamInfo<StoreKind>& param) {
    return StoreKindName(param.param);
}

/// A store of kind on a fresh database (in folder for SQLite); its --db address in address.
inline std::unique_ptr<RunStore> MakeStore(StoreKind kind, const TempFolder& folder, std::string& address) {
    address = kind == StoreKind::Sqlite ? "sqlite:" + folder.Path() + "/runs.db" : FreshPostgresDatabase();
    if (address.empty())
        return nullptr;
    std::string error;
    return RunStore::Create(address, error);
}

/// Runs sql on the database at address outside the store (to plant what the store must cope with); false
/// with the database's one-line reason in error.
inline bool ExecRaw(const std::string& address, const std::string& sql, std::string& error) {
    if (address.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        char* message = nullptr;
        const bool ok = sqlite3_open(address.substr(7).c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok)
            error = "SQLite: " + std::string(message != nullptr ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        sqlite3_close(db);
        return ok;
    }
    PGconn* connection = PQconnectdb(address.c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok) {
        error = "PostgreSQL: " + std::string(PQerrorMessage(connection));
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        std::replace(error.begin(), error.end(), '\n', ' ');
    }
    PQclear(result);
    PQfinish(connection);
    return ok;
}
inline bool ExecRaw(const std::string& address, const std::string& sql) {
    std::string ignored;
    return ExecRaw(address, sql, ignored);
}

/// A submitted run of mode with a claim; the replay text is not read by the store.
inline RunRequest SampleRun(const std::string& name, int mode = 0, int32_t score = 1000,
                            const std::string& daily = "") {
    RunRequest run;
    run.mName = name;
    run.mVersion = "1.0.0";
    run.mClaimedScore = score;
    run.mClaimedState = 0x0123456789abcdefull;
    run.mReplay = "mintory-replay 1\nmode Action\nskill 1\nseed 7\nend 0\n";
    run.mMode = mode;
    run.mDaily = daily;
    return run;
}

} // namespace Scores::test
