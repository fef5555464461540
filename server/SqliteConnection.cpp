// SPDX-License-Identifier: MIT
#include "SqliteConnection.h"

#include <sqlite3.h>

namespace Scores {

namespace {
// Wraps one SQLite connection. Open opens the file in WAL mode with a busy wait of kBusyWaitMs,
// and Prepare hands out cached prepared statements wrapped in Statement. A Statement binds, steps
// and reads columns, and records the first fault in mFailed. Each Statement resets its
// sqlite3_stmt when destroyed, so the next Prepare of the same SQL reuses it; two Statements alive
// for one SQL would share the same handle.
constexpr int kBusyWaitMs = 5000;
}

SqliteConnection::Statement::~Statement() {
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, int64_t value) {
    // A failed bind is remembered, and it makes Step return false without running the statement.
    if (sqlite3_bind_int64(mStatement, index, value) != SQLITE_OK)
        mFailed = true;
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end once Bind returns.
    if (sqlite3_bind_text64(mStatement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        mFailed = true;
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::BindNull(int index) {
    if (sqlite3_bind_null(mStatement, index) != SQLITE_OK)
        mFailed = true;
    return *this;
}

bool SqliteConnection::Statement::Step() {
    if (mFailed)
        return false;
    const int result = sqlite3_step(mStatement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        mFailed = true;
    return false;
}

int64_t SqliteConnection::Statement::Integer(int column) const { return sqlite3_column_int64(mStatement, column); }

std::string SqliteConnection::Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(mStatement, column);
    // A NULL column gives an empty string; the byte count is used, so text with embedded zero
    // bytes is kept whole.
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(mStatement, column)));
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, statement] : mStatements)
        sqlite3_finalize(statement);
    sqlite3_close(mDb);
}

bool SqliteConnection::Open(const std::string& path, std::string& error) {
    // NOMUTEX turns off SQLite's locking per connection, so each connection must be used by one
    // thread at a time.
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + Error();
        return false;
    }
    sqlite3_busy_timeout(mDb, kBusyWaitMs);
    // WAL: readers see the last commit while a writer works; NORMAL sync is still safe against a killed
    // process (only a lost power supply can take the last commits).
    return Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON", error);
}

bool SqliteConnection::Exec(const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message != nullptr ? message : Error();
    sqlite3_free(message);
    return false;
}

std::optional<SqliteConnection::Statement> SqliteConnection::Prepare(const char* sql, std::string& error) {
    // The cache is keyed by pointer, not by text: callers pass the same string constant each time,
    // and equal text at another address is prepared again.
    auto found = mStatements.find(sql);
    if (found == mStatements.end()) {
        std::string text = sql;
        // $N parameters become ?N, which SQLite numbers the same way.
        for (char& c : text)
            if (c == '$')
                c = '?';
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(mDb, text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            error = Error();
            return std::nullopt;
        }
        found = mStatements.emplace(sql, statement).first;
    }
    return std::optional<Statement>(std::in_place, found->second);
}

int SqliteConnection::Changes() const { return sqlite3_changes(mDb); }

std::string SqliteConnection::Error() const { return mDb != nullptr ? sqlite3_errmsg(mDb) : "out of memory"; }

} // namespace Scores
