// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace Scores {

/// One connection to PostgreSQL through libpq with its prepared statements. Parameters go as text. A
/// connection that broke (the server restarted) is made again on the next use. One thread at a time.
class PostgresConnection {
public:
    /// The rows of one statement.
    class Result {
    public:
        explicit Result(pg_result* result);
        ~Result();
        Result(Result&& other) noexcept : mResult(other.mResult) { other.mResult = nullptr; }
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        Result& operator=(Result&&) = delete;

        int Rows() const;
        /// Rows a change touched.
        int64_t Changed() const;
        int64_t Integer(int row, int column) const;
        std::string Text(int row, int column) const;

    private:
        pg_result* mResult;
    };

    explicit PostgresConnection(std::string address);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    bool Connect(std::string& error);
    /// Runs sql without parameters (schema, transactions).
    bool Exec(const std::string& sql, std::string& error);
    /// Runs the statement sql (prepared on this connection the first time) with params; nothing, with the
    /// server's message, on a fault. NULL parameters are given as nothing.
    std::optional<Result> Run(const char* sql, const std::vector<std::optional<std::string>>& params,
                              std::string& error);

private:
    bool EnsureConnected(std::string& error);

    std::string mAddress;
    pg_conn* mConnection = nullptr;
    std::map<const char*, std::string> mPrepared; ///< statement text to its name on this connection
};

} // namespace Scores
