// SPDX-License-Identifier: MIT
// Score tables under load: a bounded load generator on loopback reads the tables of a service whose store
// holds 10^6 verified runs (spread over 100 days, three modes), on SQLite and on PostgreSQL (a private
// cluster started here), with the service's short table cache and without it. Reports reads per second,
// latency percentiles and the processor time this process (service and clients) and the PostgreSQL
// cluster's processes took, in % of one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "ScoreService.h"
#include "StoreFixture.h"

namespace {

using namespace Scores;

constexpr int kRuns = 1000000;
constexpr int kClients = 4;
constexpr int kRequestsPerClient = 5000;
constexpr auto kTimeCap = std::chrono::seconds(60);

/// The runs' scores scatter by a product that stays within 32 bits: PostgreSQL's series counts in int4.
std::string FillSql(bool postgres) {
    const int64_t now = int64_t(std::time(nullptr));
    const int64_t today = now / 86400;
    const std::string n = std::to_string(kRuns);
    const std::string values =
        " SELECT 'P' || (i % 5000), '127.0.0.1', '1.0.0', i % 3, 1 + i % 3, NULL, (i % 100000) * 7919 % 100000,"
        " '0000000000000000', " +
        std::to_string(now) + " - (i % 100) * 86400, " + std::to_string(today) +
        " - (i % 100), 2, 1, (i % 100000) * 7919 % 100000, " + std::to_string(now);
    const std::string insert = "INSERT INTO runs (name, address, game_version, mode, skill, daily, claimed_score,"
                               " claimed_state, submitted_at, day, state, attempts, score, checked_at)";
    if (postgres)
        return insert + values + " FROM generate_series(1, " + n + ") AS i;";
    return "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") " + insert +
           values + " FROM n; COMMIT; ANALYZE;";
}

/// Processor time of the whole process (service and load clients) so far.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// Processor time so far of the private cluster's server processes (its postmaster and the postmaster's
/// children, from /proc); 0 without a cluster. A child that ended in between is not counted.
double ClusterCpuSeconds(const std::string& stateFile) {
    std::ifstream state(stateFile);
    std::string folder;
    std::getline(state, folder);
    std::ifstream pidFile(folder + "/data/postmaster.pid");
    long postmaster = 0;
    if (folder.empty() || !(pidFile >> postmaster))
        return 0;
    long ticks = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream statFile(entry.path() / "stat");
        std::string line;
        std::getline(statFile, line);
        // The fields after the command's closing parenthesis: state, ppid, then utime and stime as the 12th and
        // 13th after ppid.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        std::string field;
        long ppid = 0, utime = 0, stime = 0;
        fields >> field >> ppid;
        for (int i = 0; i < 10; ++i)
            fields >> field;
        fields >> utime >> stime;
        if (std::stol(name) == postmaster || ppid == postmaster)
            ticks += utime + stime;
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "cannot fill the store: %s\n", why.c_str());
    std::exit(1);
}

/// The benchmark's folder (the SQLite file, the cluster's state file). It is removed, and the cluster named
/// in it stopped, when this process has ended, however it ended (a failure, an abort, a signal, a kill): a
/// shell in a session of its own reads a pipe that only this process holds open to its end, then runs the
/// stop. Nothing here removes the folder earlier, so the cluster's state is still there for the stop.
const std::string& BenchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/mintory-scores-bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            Fail("cannot make a temporary folder");
        const std::string path = pattern;
        const std::string watch =
            "cat <&3 >/dev/null; " + std::string(SCORES_CLUSTER_SCRIPT) + " stop " + path + "/cluster; rm -rf " + path;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            Fail("cannot make a pipe");
        const pid_t watcher = fork();
        if (watcher < 0)
            Fail("cannot start the watcher of the cluster");
        if (watcher == 0) {
            // Only calls that are safe between fork and exec; the read end becomes the shell's descriptor 3.
            setsid();
            if (ends[0] == 3)
                fcntl(3, F_SETFD, 0);
            else
                dup2(ends[0], 3);
            execl("/bin/sh", "sh", "-c", watch.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The write end stays open here (and is closed by exec in every child) until this process is gone.
        close(ends[0]);
        return path;
    }();
    return folder;
}

/// A store of kind filled with kRuns verified runs, made once per kind.
RunStore& FilledStore(test::StoreKind kind) {
    static std::unique_ptr<RunStore> stores[2];
    std::unique_ptr<RunStore>& store = stores[int(kind)];
    if (store != nullptr)
        return *store;
    const std::string& folder = BenchFolder();
    std::string address = "sqlite:" + folder + "/runs.db";
    if (kind == test::StoreKind::Postgres) {
        const std::string state = folder + "/cluster";
        setenv("SCORES_POSTGRES_STATE", state.c_str(), 1);
        if (std::system((std::string(SCORES_CLUSTER_SCRIPT) + " start " + state).c_str()) != 0)
            Fail("PostgreSQL did not start");
        address = test::FreshPostgresDatabase();
        if (address.empty())
            Fail("no database could be made in the cluster");
    }
    std::string error;
    store = RunStore::Create(address, error);
    if (store == nullptr || !store->Open(error) ||
        !test::ExecRaw(address, FillSql(kind == test::StoreKind::Postgres), error))
        Fail(error);
    // As a kept database is: its statistics made, and vacuumed (so that the visibility map is set and no
    // vacuum of the new rows starts in the middle of a measurement). VACUUM runs on its own, outside a
    // transaction.
    if (kind == test::StoreKind::Postgres && !test::ExecRaw(address, "VACUUM ANALYZE runs", error))
        Fail(error);
    return *store;
}

void BM_TableReads(benchmark::State& state) {
    const auto kind = test::StoreKind(state.range(0));
    RunStore& store = FilledStore(kind);
    ScoreService::Options options;
    options.mTableCacheMs = state.range(1);
    ScoreService service(store, "1.0.0", options, [] {});
    const int port = service.Bind("127.0.0.1", 0);
    std::thread server([&service] { service.Serve(); });
    const char* modes[] = {"action", "strategy", "puzzle"};
    const char* periods[] = {"today", "week", "all"};
    std::vector<double> latencies;
    double seconds = 0;
    double cpuSeconds = 0;
    double clusterCpuSeconds = 0;
    const std::string clusterState = BenchFolder() + "/cluster";
    int failures = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> perClient(kClients);
        std::atomic<int> failed{0};
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        const double clusterCpuStart = ClusterCpuSeconds(clusterState);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                std::mt19937 random{uint32_t(c)};
                for (int i = 0; i < kRequestsPerClient && std::chrono::steady_clock::now() - start < kTimeCap; ++i) {
                    const std::string path = std::string("/api/v1/tables/") + modes[random() % 3] + "/" +
                                             periods[random() % 3] + "?limit=10";
                    const auto sent = std::chrono::steady_clock::now();
                    const auto result = client.Get(path);
                    const auto answered = std::chrono::steady_clock::now();
                    if (!result || result->status != 200)
                        ++failed;
                    perClient[size_t(c)].push_back(std::chrono::duration<double, std::milli>(answered - sent).count());
                }
            });
        for (std::thread& client : clients)
            client.join();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds = ProcessCpuSeconds() - cpuStart;
        clusterCpuSeconds = ClusterCpuSeconds(clusterState) - clusterCpuStart;
        for (const auto& list : perClient)
            latencies.insert(latencies.end(), list.begin(), list.end());
        failures = failed;
    }
    service.Stop();
    server.join();
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) { return latencies[size_t(p * double(latencies.size() - 1))]; };
    state.counters["reads_per_s"] = double(latencies.size()) / seconds;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = latencies.back();
    state.counters["failed"] = failures;
    // Of one core: 200 is both of a two-core machine.
    state.counters["cpu_pct"] = 100 * cpuSeconds / seconds;
    if (kind == test::StoreKind::Postgres)
        state.counters["db_cpu_pct"] = 100 * clusterCpuSeconds / seconds;
    state.SetLabel(std::string(kind == test::StoreKind::Sqlite ? "SQLite" : "PostgreSQL") +
                   (options.mTableCacheMs > 0 ? ", tables cached 1 s" : ", no cache"));
}
// Arguments: store (0 SQLite, 1 PostgreSQL), table cache in ms.
BENCHMARK(BM_TableReads)->Args({0, 0})->Args({0, 1000})->Args({1, 0})->Args({1, 1000})->Iterations(1)->UseRealTime();

/// The store's table queries alone, one thread, no HTTP: a day, a whole week of seven days (a week's table
/// early in the week covers fewer, so the HTTP figures depend on the weekday) and all time.
void BM_StoreTable(benchmark::State& state) {
    const auto kind = test::StoreKind(state.range(0));
    const int64_t period = state.range(1);
    RunStore& store = FilledStore(kind);
    const int64_t today = int64_t(std::time(nullptr)) / 86400;
    int mode = 0;
    for (auto _ : state) {
        std::string error;
        const auto entries = period == 2 ? store.AllTimeTable(mode, 10, error)
                                         : store.Table(mode, period == 1 ? today - 6 : today, today, 10, error);
        if (!entries || entries->size() != 10) {
            state.SkipWithError(("the table was not read: " + error).c_str());
            return;
        }
        mode = (mode + 1) % 3;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(kind == test::StoreKind::Sqlite ? "SQLite" : "PostgreSQL") + (period == 0 ? ", a day"
                                                                                             : period == 1
                                                                                                 ? ", seven days"
                                                                                                 : ", all time"));
}
// Arguments: store (0 SQLite, 1 PostgreSQL), period (0 a day, 1 seven days, 2 all time).
BENCHMARK(BM_StoreTable)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

} // namespace
