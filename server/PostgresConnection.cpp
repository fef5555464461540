// SPDX-License-Identifier: MIT
#include "PostgresConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <string>

namespace Scores {

namespace {

// Makes a libpq message fit one log line. Trailing newlines and spaces go and inner newlines
// become spaces, so "ERROR:  x\nDETAIL:  y\n" gives "ERROR:  x DETAIL:  y"; null gives an empty
// string.
std::string LastLine(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

} // namespace

PostgresConnection::Result::Result(pg_result* result) : mResult(result) {}

PostgresConnection::Result::~Result() { PQclear(mResult); }

int PostgresConnection::Result::Rows() const { return PQntuples(mResult); }

// PQcmdTuples gives the count as text ("1" after an UPDATE of one row), or an empty string for
// commands with no count, which is read here as 0.
int64_t PostgresConnection::Result::Changed() const {
    const char* count = PQcmdTuples(mResult);
    return count != nullptr && *count != '\0' ? std::stoll(count) : 0;
}

// SQL NULL reads as 0; other values are parsed from their text form.
int64_t PostgresConnection::Result::Integer(int row, int column) const {
    if (PQgetisnull(mResult, row, column))
        return 0;
    return std::strtoll(PQgetvalue(mResult, row, column), nullptr, 10);
}

// The length comes from libpq, so bytes after a zero byte are kept.
std::string PostgresConnection::Result::Text(int row, int column) const {
    return std::string(PQgetvalue(mResult, row, column), size_t(PQgetlength(mResult, row, column)));
}

PostgresConnection::PostgresConnection(std::string address) : mAddress(std::move(address)) {}

PostgresConnection::~PostgresConnection() { PQfinish(mConnection); }

// The old connection is closed and the prepared names forgotten, since statements prepared on it
// do not exist on the new one. A failed connection is kept, so EnsureConnected tries again on the
// next call.
bool PostgresConnection::Connect(std::string& error) {
    PQfinish(mConnection);
    mPrepared.clear();
    mConnection = PQconnectdb(mAddress.c_str());
    if (PQstatus(mConnection) != CONNECTION_OK) {
        error = "PostgreSQL: cannot connect: " + LastLine(PQerrorMessage(mConnection));
        return false;
    }
    return true;
}

bool PostgresConnection::EnsureConnected(std::string& error) {
    if (mConnection != nullptr && PQstatus(mConnection) == CONNECTION_OK)
        return true;
    return Connect(error);
}

bool PostgresConnection::Exec(const std::string& sql, std::string& error) {
    if (!EnsureConnected(error))
        return false;
    // The result is wrapped before the status check so it is cleared on every path.
    pg_result* raw = PQexec(mConnection, sql.c_str());
    const ExecStatusType status = PQresultStatus(raw);
    Result result(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        error = "PostgreSQL: " + LastLine(PQerrorMessage(mConnection));
        return false;
    }
    return true;
}

std::optional<PostgresConnection::Result>
PostgresConnection::Run(const char* sql, const std::vector<std::optional<std::string>>& params, std::string& error) {
    if (!EnsureConnected(error))
        return std::nullopt;
    // The map is keyed by the pointer, not the text, so a statement is prepared once only when it
    // always comes from the same constant.
    auto prepared = mPrepared.find(sql);
    if (prepared == mPrepared.end()) {
        // Names count up from s0; Connect clears the map, so a reconnect starts again at s0.
        const std::string name = "s" + std::to_string(mPrepared.size());
        pg_result* made = PQprepare(mConnection, name.c_str(), sql, int(params.size()), nullptr);
        const ExecStatusType status = PQresultStatus(made);
        Result owned(made);
        if (status != PGRES_COMMAND_OK) {
            error = "PostgreSQL: " + LastLine(PQerrorMessage(mConnection));
            return std::nullopt;
        }
        prepared = mPrepared.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    for (const auto& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    pg_result* raw =
        PQexecPrepared(mConnection, prepared->second.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(raw);
    Result result(raw);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        error = "PostgreSQL: " + LastLine(PQerrorMessage(mConnection));
        return std::nullopt;
    }
    return std::optional<Result>(std::move(result));
}

} // namespace Scores
