// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <httplib.h>

#include "StoreFixture.h"

extern char** environ;

namespace Scores::test {

/// The mintory-scores program started on a free loopback port with the given options; stopped (SIGTERM,
/// as an operator would) when the object goes, unless killed before.
class ServiceProcess {
public:
    ServiceProcess(const std::string& portFile, std::vector<std::string> options) {
        unlink(portFile.c_str());
        std::vector<std::string> args = {SCORES_PROGRAM, "--listen", "127.0.0.1:0", "--port-file", portFile};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&mPid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            mPid = 0;
            return;
        }
        // Up to a minute for the store to open (a sanitized build on a busy machine).
        for (int i = 0; i < 600 && mPort == 0; ++i) {
            std::ifstream file(portFile);
            if (!(file >> mPort))
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (mPort != 0)
            mClient = std::make_unique<httplib::Client>("127.0.0.1", mPort);
    }
    ~ServiceProcess() { Stop(); }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool IsUp() const { return mClient != nullptr; }
    int Port() const { return mPort; }
    httplib::Client& Client() { return *mClient; }

    /// SIGTERM and wait; the exit status (-1 when it was not running).
    int Stop() { return End(SIGTERM); }
    /// kill -9.
    void Kill() { End(SIGKILL); }

private:
    int End(int signal) {
        if (mPid == 0)
            return -1;
        kill(mPid, signal);
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = 0;
        return status;
    }

    pid_t mPid = 0;
    int mPort = 0;
    std::unique_ptr<httplib::Client> mClient;
};

/// The service on SQLite in a temporary folder of its own, with the given further options.
struct SqliteService {
    explicit SqliteService(const std::vector<std::string>& options)
        : mProcess(mFolder.Path() + "/port", WithDatabase(mFolder, options)) {}
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mProcess.Port()) + "/"; }

    TempFolder mFolder;
    ServiceProcess mProcess;

private:
    static std::vector<std::string> WithDatabase(const TempFolder& folder, std::vector<std::string> options) {
        options.insert(options.begin(), {"--db", "sqlite:" + folder.Path() + "/runs.db"});
        return options;
    }
};

} // namespace Scores::test
