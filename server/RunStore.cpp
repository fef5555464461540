// SPDX-License-Identifier: MIT
#include "RunStore.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unistd.h>

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace Scores {

namespace {

constexpr size_t kMaxHostName = 255;

std::string HostName() {
    char name[kMaxHostName + 1] = {};
    // Passing kMaxHostName leaves the last byte of the zeroed buffer untouched, so the name stays
    // terminated even when gethostname truncates it.
    if (gethostname(name, kMaxHostName) != 0)
        return "localhost";
    return name;
}

/// The process's start time in clock ticks since boot (field 22 of /proc/PID/stat); empty when it is gone.
std::string StartTime(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(file, text))
        return "";
    // The command name (field 2) may hold spaces; the fields after it start behind its closing parenthesis.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return "";
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    constexpr int kStartTimeAfterName = 20;
    for (int i = 0; i < kStartTimeAfterName && fields >> field; ++i) {
    }
    return field;
}

} // namespace

std::unique_ptr<RunStore> RunStore::Create(const std::string& address, std::string& error) {
    const std::string sqlite = "sqlite:";
    // "sqlite:" with nothing after it matches neither prefix and gets the error. A PostgreSQL
    // address is passed on whole, scheme included.
    if (address.rfind(sqlite, 0) == 0 && address.size() > sqlite.size())
        return std::make_unique<SqliteStore>(address.substr(sqlite.size()));
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(address);
    error = "--db takes sqlite:PATH or postgresql://...";
    return nullptr;
}

std::string RunStore::ProcessWorkerName() {
    const long pid = long(getpid());
    // For example, host h, pid 42 and start time 9000 give "h/42/9000". A dead process's reused
    // pid then gets a different start time.
    return HostName() + "/" + std::to_string(pid) + "/" + StartTime(pid);
}

bool RunStore::IsDeadLocalWorker(const std::string& worker) {
    // host/pid/start, then the thread's own suffix.
    const size_t first = worker.find('/');
    const size_t second = first == std::string::npos ? first : worker.find('/', first + 1);
    // A worker on another host, or a name without two slashes, is never reported dead, because
    // only this host's /proc can be read.
    if (second == std::string::npos || worker.substr(0, first) != HostName())
        return false;
    long pid = 0;
    const std::string_view digits = std::string_view(worker).substr(first + 1, second - first - 1);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), pid).ec != std::errc())
        return false;
    const size_t end = worker.find('/', second + 1);
    // The start time runs to the third slash, where a thread's suffix begins, or to the end of the
    // name.
    const std::string start = worker.substr(second + 1, end == std::string::npos ? end : end - second - 1);
    // A process that is gone reads as an empty start time. A reused pid reads as a different start
    // time. Both differ from the recorded one, so both count as dead.
    return pid <= 0 || StartTime(pid) != start;
}

} // namespace Scores
