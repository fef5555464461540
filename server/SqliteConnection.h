// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Scores {

/// One connection to a SQLite file with its prepared statements, each prepared on first use and kept.
/// Parameters are bound by number (?1, ?2, ...). One thread at a time.
class SqliteConnection {
public:
    /// A statement while it runs: reset and cleared when it goes.
    class Statement {
    public:
        explicit Statement(sqlite3_stmt* statement) : mStatement(statement) {}
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& Bind(int index, int64_t value);
        Statement& Bind(int index, std::string_view value);
        Statement& BindNull(int index);
        /// The next row: true with a row, false at the end or on a fault (then Failed).
        bool Step();
        bool Failed() const { return mFailed; }
        int64_t Integer(int column) const;
        std::string Text(int column) const;

    private:
        sqlite3_stmt* mStatement;
        bool mFailed = false;
    };

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Opens (or makes) the file, in WAL mode, waiting up to a few seconds for a lock.
    bool Open(const std::string& path, std::string& error);
    /// Runs statements without results.
    bool Exec(const std::string& sql, std::string& error);
    /// The prepared statement for sql (written with $N parameters); nothing on a fault (see Error).
    std::optional<Statement> Prepare(const char* sql, std::string& error);
    std::string Error() const;
    /// Rows the last statement changed.
    int Changes() const;

private:
    sqlite3* mDb = nullptr;
    std::map<const char*, sqlite3_stmt*> mStatements;
};

} // namespace Scores
