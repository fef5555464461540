// SPDX-License-Identifier: MIT
// The score server's requests end with their owner: a submission or the online tables waiting for a server
// that accepted the connection and never answers go at once (the program quitting does not wait the
// client's 30-second time-out).
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "game/OnlineTables.h"
#include "game/ScoreSubmission.h"
#include "internet/TestServer.h"

namespace Lumo::test {
namespace {

/// How long the owner may take to go; far below the client's own time-out.
constexpr auto kPromptly = std::chrono::seconds(5);

std::string SilentServer(TestServer& server) {
    server.SetMode(TestServer::Mode::Silent);
    return "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/";
}

/// Waits (bounded) until the server has a request.
bool Asked(TestServer& server) {
    for (int i = 0; i < 1000 && server.GetRequests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !server.GetRequests().empty();
}

template <class Owner>
void ExpectGoesPromptly(std::unique_ptr<Owner> owner) {
    auto gone = std::async(std::launch::async, [&owner] { owner.reset(); });
    EXPECT_EQ(gone.wait_for(kPromptly), std::future_status::ready);
    gone.wait();
}

TEST(ScoreServerStop, ASubmissionWaitingForASilentServerGoesAtOnce) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    auto submission = std::make_unique<ScoreSubmission>(SilentServer(server), "{}");
    ASSERT_TRUE(Asked(server));
    EXPECT_EQ(submission->GetStage(), ScoreSubmission::Stage::Sending);
    ExpectGoesPromptly(std::move(submission));
}

TEST(ScoreServerStop, OnlineTablesWaitingForASilentServerGoAtOnce) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    auto tables = std::make_unique<OnlineTables>(SilentServer(server));
    ASSERT_TRUE(Asked(server));
    EXPECT_EQ(tables->GetStage(), OnlineTables::Stage::Loading);
    ExpectGoesPromptly(std::move(tables));
}

} // namespace
} // namespace Lumo::test
