// SPDX-License-Identifier: MIT
#include <chrono>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>

#include "TestServer.h"
#include "internet/HTTPTransfer.h"

namespace Lumo {
namespace {

using test::TestServer;

/// Waits (bounded) until the transfer is no longer pending; false when it still is after 10 s.
bool Finish(HTTPTransfer& transfer) {
    // Polls IsPending at most 2000 times, 5 ms apart. WaitFor is reached only once the transfer is
    // over, so a stuck worker fails the test instead of hanging it.
    for (int i = 0; i < 2000 && transfer.IsPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (transfer.IsPending())
        return false;
    transfer.WaitFor();
    return true;
}

// Builds an IPv4 loopback URL on the test server's port, so every request in these tests stays on
// this machine.
std::string LocalURL(const TestServer& server, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(server.GetPort()) + path;
}

TEST(HTTPTransfer, SplitsHostAndPath) {
    struct Case {
        const char* mURL;
        const char* mProto;
        const char* mHost;
        int mPort;
        const char* mPath;
    } cases[] = {
        {"http://www.example.test/a/b?x=1", "http", "www.example.test", 80, "/a/b?x=1"},
        {"http://www.example.test", "http", "www.example.test", 80, "/"},
        {"www.example.test/page", "", "www.example.test", 80, "/page"},
        {"http://127.0.0.1:8080/x", "http", "127.0.0.1", 8080, "/x"},
        {"http://[::1]:81/y", "http", "::1", 81, "/y"},
        {"http://[::1]/y", "http", "::1", 80, "/y"},
        {"http://host:bad/", "http", "host", -1, "/"},
        {"http://host:70000/", "http", "host", -1, "/"},
    };
    // In these cases a URL without a scheme gives an empty protocol, and a missing port gives 80.
    // Bracketed IPv6 hosts lose their brackets, and a missing path becomes "/". A port that is not
    // a number, or is above 65535 (70000), gives -1 while the host and path still split.
    for (const Case& c : cases) {
        HTTPTransfer::URLParts parts = HTTPTransfer::SplitURL(c.mURL);
        EXPECT_EQ(parts.mProto, c.mProto) << c.mURL;
        EXPECT_EQ(parts.mHost, c.mHost) << c.mURL;
        EXPECT_EQ(parts.mPort, c.mPort) << c.mURL;
        EXPECT_EQ(parts.mPath, c.mPath) << c.mURL;
    }
}

TEST(HTTPTransfer, ResolvesRelativeLinks) {
    struct Case {
        const char* mBase;
        const char* mLink;
        const char* mExpected;
    } cases[] = {
        {"http://h.test/dir/check.php?prod=M", "http://other.test/p.html", "http://other.test/p.html"},
        {"http://h.test/dir/check.php?prod=M", "/ads/p.html", "http://h.test/ads/p.html"},
        {"http://h.test/dir/check.php?prod=M", "ads/p.html", "http://h.test/dir/ads/p.html"},
        {"http://h.test/dir/check.php?ref=a/b", "p.gif", "http://h.test/dir/p.gif"},
        {"http://h.test", "p.gif", "http://h.test/p.gif"},
        {"http://h.test", "/p.gif", "http://h.test/p.gif"},
        {"http://h.test:8080/a", "p.gif", "http://h.test:8080/p.gif"},
    };
    // A link with a scheme replaces the base. A leading slash replaces the whole path. Otherwise
    // the link replaces what follows the last slash before the query, so the slash in "ref=a/b" is
    // not counted. A base without a path acts as "/", and the base's port is kept.
    for (const Case& c : cases)
        EXPECT_EQ(HTTPTransfer::ResolveURL(c.mBase, c.mLink), c.mExpected) << c.mBase << " + " << c.mLink;
}

TEST(HTTPTransfer, ParsesStatusLinesAndBody) {
    struct Case {
        const char* mReply;
        int mResult;
        const char* mBody;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nServer: x\r\n\r\nhello\r\nworld", HTTPTransfer::RESULT_DONE, "hello\r\nworld"},
        {"HTTP/1.1 404 Not Found\r\n\r\nmissing", HTTPTransfer::RESULT_NOT_FOUND, "missing"},
        {"HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\nmoved", HTTPTransfer::RESULT_HTTP_ERROR, "moved"},
        {"no status\r\n\r\nbody", HTTPTransfer::RESULT_DONE, "body"},
        {"just bytes", HTTPTransfer::RESULT_DONE, "just bytes"},
        {"HTTP/1.0 200 OK\r\npartial", HTTPTransfer::RESULT_DONE, "partial"},
        {"HTTP/1.", HTTPTransfer::RESULT_DONE, "HTTP/1."},
        {"HTTP/1.1\r\n\r\nshort", HTTPTransfer::RESULT_HTTP_ERROR, "short"},
        {"", HTTPTransfer::RESULT_DONE, ""},
    };
    for (const Case& c : cases) {
        // Only status 200 gives RESULT_DONE and only 404 gives RESULT_NOT_FOUND. Other codes such
        // as 302 or 418 give RESULT_HTTP_ERROR, and so does a status line with no code
        // ("HTTP/1.1"). Text that is too short or lacks "HTTP/" is not a status line and becomes
        // the whole body with RESULT_DONE. With no blank line after the headers, the body starts
        // after the status line ("partial").
        HTTPTransfer::Reply reply = HTTPTransfer::ParseReply(c.mReply);
        EXPECT_EQ(reply.mResult, c.mResult) << c.mReply;
        EXPECT_EQ(reply.mBody, c.mBody) << c.mReply;
    }
}

TEST(HTTPTransfer, SendsTheExactRequest) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetReply("/a/b?x=1", "HTTP/1.0 200 OK\r\n\r\nfine");
    HTTPTransfer transfer;
    // A transfer reports RESULT_NOT_STARTED until Get is called.
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_NOT_STARTED);
    transfer.Get(LocalURL(server, "/a/b?x=1"));
    ASSERT_TRUE(Finish(transfer));
    ASSERT_EQ(server.GetRequests().size(), 1u);
    const std::string host = "127.0.0.1:" + std::to_string(server.GetPort());
    // The request is compared byte for byte. It is HTTP/1.0 with only the Agent and Host headers,
    // and Host carries the explicit port.
    EXPECT_EQ(server.GetRequests()[0],
              "GET /a/b?x=1 HTTP/1.0\r\nAgent: Mozilla/4.0 (compatible; quillon)\r\nHost: " + host + "\r\n\r\n");
    // BuildRequest writes the host exactly as given, so without a port there is no colon.
    EXPECT_EQ(HTTPTransfer::BuildRequest("/", "h.test"),
              "GET / HTTP/1.0\r\nAgent: Mozilla/4.0 (compatible; quillon)\r\nHost: h.test\r\n\r\n");
}

TEST(HTTPTransfer, ResultCodesFromALocalServer) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetReply("/ok", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n1\nhttp://h.test/new\n");
    server.SetReply("/missing", "HTTP/1.1 404 Not Found\r\n\r\n<p>not here</p>");
    // The 302 is not followed: its result is RESULT_HTTP_ERROR and its empty body is what
    // GetContent returns.
    server.SetReply("/moved", "HTTP/1.1 302 Found\r\nLocation: /ok\r\n\r\n");
    server.SetReply("/bare", "plain text without a status line");
    struct Case {
        const char* mPath;
        int mResult;
        const char* mContent;
    } cases[] = {
        {"/ok", HTTPTransfer::RESULT_DONE, "1\nhttp://h.test/new\n"},
        {"/missing", HTTPTransfer::RESULT_NOT_FOUND, "<p>not here</p>"},
        {"/moved", HTTPTransfer::RESULT_HTTP_ERROR, ""},
        {"/bare", HTTPTransfer::RESULT_DONE, "plain text without a status line"},
    };
    for (const Case& c : cases) {
        HTTPTransfer transfer;
        transfer.Get(LocalURL(server, c.mPath));
        ASSERT_TRUE(Finish(transfer)) << c.mPath;
        EXPECT_EQ(transfer.GetResultCode(), c.mResult) << c.mPath;
        EXPECT_EQ(transfer.GetContent(), c.mContent) << c.mPath;
        // mLink keeps the URL given to Get. mBaseURL stays empty because Get, unlike GetRelative,
        // takes no base.
        EXPECT_EQ(transfer.mLink, LocalURL(server, c.mPath));
        EXPECT_TRUE(transfer.mBaseURL.empty());
    }
}

TEST(HTTPTransfer, TheContentIsThereAsSoonAsTheResultIs) {
    // The owner may read the content the moment the result stops being "in progress"; a poller that
    // spins on the result would see a failure code before its page was stored if the two were published
    // the other way round. Many short transfers give the race many chances.
    constexpr int kTransfers = 600;
    // A 3000-byte page makes storing the content take long enough that a wrong publication order
    // would show.
    const std::string page = "<p>" + std::string(3000, 'x') + "</p>";
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetReply("/missing", "HTTP/1.1 404 Not Found\r\n\r\n" + page);
    server.SetReply("/teapot", "HTTP/1.1 418 Teapot\r\n\r\n" + page);
    server.SetReply("/ok", "HTTP/1.0 200 OK\r\n\r\n" + page);
    int early = 0;
    for (int i = 0; i < kTransfers; ++i) {
        // Cycles 404, 418 and 200 replies, so both the failure codes and the success code are
        // checked for early publication.
        const char* path = i % 3 == 0 ? "/missing" : i % 3 == 1 ? "/teapot" : "/ok";
        HTTPTransfer transfer;
        transfer.Get(LocalURL(server, path));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Spins without sleeping, so the content is read the instant the result changes rather
        // than some milliseconds later.
        while (transfer.GetResultCode() == HTTPTransfer::RESULT_IN_PROGRESS &&
               std::chrono::steady_clock::now() < deadline) {
        }
        ASSERT_NE(transfer.GetResultCode(), HTTPTransfer::RESULT_IN_PROGRESS);
        // A result that came out before its page counts as early when the content is shorter than
        // the full page at that moment.
        if (transfer.GetContent().size() != page.size())
            ++early;
        // Joins the worker before the transfer goes out of scope at the end of the iteration.
        transfer.WaitFor();
    }
    EXPECT_EQ(early, 0) << "of " << kTransfers << " transfers";
}

TEST(HTTPTransfer, GetRelativeFetchesBesideTheBase) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetReply("/dir/ads/p.html", "HTTP/1.0 200 OK\r\n\r\n<html></html>");
    HTTPTransfer transfer;
    // The base has a query with '&'. Resolving "ads/p.html" drops it together with "check.php", so
    // the request goes to /dir/ads/p.html.
    const std::string base = LocalURL(server, "/dir/check.php?prod=M&ver=1");
    transfer.GetRelative(base, "ads/p.html");
    ASSERT_TRUE(Finish(transfer));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_DONE);
    EXPECT_EQ(transfer.GetContent(), "<html></html>");
    EXPECT_EQ(transfer.mBaseURL, base);
    EXPECT_EQ(transfer.mLink, "ads/p.html");
    // mURL is the resolved address actually fetched, while mBaseURL and mLink keep the two inputs
    // unchanged.
    EXPECT_EQ(transfer.mURL, LocalURL(server, "/dir/ads/p.html"));
}

TEST(HTTPTransfer, AbortEndsASlowDownloadAtOnce) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    // In Trickle mode the server sends the reply slowly, a byte at a time, so the 100000-byte
    // reply stays unfinished for the length of the test.
    server.SetMode(TestServer::Mode::Trickle);
    server.SetReply("/slow", "HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'x'));
    HTTPTransfer transfer;
    transfer.Get(LocalURL(server, "/slow"));
    // Waits until at least 5 bytes have gone out, so the worker is known to be inside its receive
    // loop when Abort is called.
    for (int i = 0; i < 2000 && server.GetTrickledBytes() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(server.GetTrickledBytes(), 5);
    EXPECT_TRUE(transfer.IsPending());
    transfer.Abort();
    // The server never finishes; only the abort can end the receive the worker is blocked in.
    ASSERT_TRUE(Finish(transfer));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_ABORTED);
    // Fewer than 100000 bytes sent shows the transfer ended through the abort, not through the
    // reply completing.
    EXPECT_LT(server.GetTrickledBytes(), 100000);
}

TEST(HTTPTransfer, ASilentServerHoldsTheTransferUntilAbort) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    // In Silent mode the server records the request but never answers or closes.
    server.SetMode(TestServer::Mode::Silent);
    HTTPTransfer transfer;
    transfer.Get(LocalURL(server, "/never"));
    // Waiting for the request to be recorded proves the transfer got past connect and send before
    // the checks below.
    for (int i = 0; i < 2000 && server.GetRequests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.GetRequests().size(), 1u);
    EXPECT_TRUE(transfer.IsPending());
    // With no idle limit set, silence alone does not end the transfer.
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_IN_PROGRESS);
    transfer.Abort();
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_ABORTED);
}

TEST(HTTPTransfer, ASilenceLongerThanTheIdleLimitFailsTheTransfer) {
    TestServer silent;
    ASSERT_TRUE(silent.IsListening());
    silent.SetMode(TestServer::Mode::Silent);
    HTTPTransfer transfer;
    // An idle limit of 200 ms turns the silent server into RESULT_TIMED_OUT within Finish's 10 s
    // bound.
    transfer.SetIdleLimit(200);
    transfer.Get(LocalURL(silent, "/never"));
    ASSERT_TRUE(Finish(transfer));
    // A timed-out transfer keeps no content.
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_TIMED_OUT);
    EXPECT_EQ(transfer.GetContent(), "");
}

TEST(HTTPTransfer, ATrickleWithinTheIdleLimitKeepsTheTransferGoing) {
    // A byte every 20 ms or so: never silent for 500 ms, so only the abort ends it.
    TestServer trickle;
    ASSERT_TRUE(trickle.IsListening());
    trickle.SetMode(TestServer::Mode::Trickle);
    trickle.SetReply("/slow", "HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'x'));
    HTTPTransfer transfer;
    // Waiting for 60 bytes at roughly 20 ms each takes about 1.2 s, more than twice the 500 ms
    // limit. Had the limit counted total time rather than silence, the transfer would already be
    // over.
    transfer.SetIdleLimit(500);
    transfer.Get(LocalURL(trickle, "/slow"));
    for (int i = 0; i < 2000 && trickle.GetTrickledBytes() < 60; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(trickle.GetTrickledBytes(), 60);
    EXPECT_TRUE(transfer.IsPending());
    transfer.Abort();
    ASSERT_TRUE(Finish(transfer));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_ABORTED);
}

TEST(HTTPTransfer, SecondGetAbortsTheFirst) {
    TestServer silent;
    TestServer answering;
    ASSERT_TRUE(silent.IsListening() && answering.IsListening());
    silent.SetMode(TestServer::Mode::Silent);
    answering.SetReply("/second", "HTTP/1.0 200 OK\r\n\r\nsecond");
    HTTPTransfer transfer;
    transfer.Get(LocalURL(silent, "/first"));
    for (int i = 0; i < 2000 && silent.GetRequests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(silent.GetRequests().size(), 1u);
    // The second Get on the same object replaces a transfer that is still stuck on the silent
    // server.
    transfer.Get(LocalURL(answering, "/second"));
    ASSERT_TRUE(Finish(transfer));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_DONE);
    EXPECT_EQ(transfer.GetContent(), "second");
    // The abandoned connection must be closed by the client side. The wait polls because the close
    // reaches the server thread asynchronously.
    for (int i = 0; i < 2000 && silent.GetClosedByClientCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(silent.GetClosedByClientCount(), 1);
}

TEST(HTTPTransfer, RefusedConnection) {
    int port = 0;
    {
        // The server is destroyed at the end of this block, leaving a port on which nothing
        // listens, so the connect is refused.
        TestServer closed;
        ASSERT_TRUE(closed.IsListening());
        port = closed.GetPort();
    }
    HTTPTransfer transfer;
    transfer.Get("http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(Finish(transfer));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_CONNECT_FAIL);
}

TEST(HTTPTransfer, UnresolvableHost) {
    HTTPTransfer transfer;
    // The .invalid top-level domain is reserved and never resolves, so name lookup itself fails.
    transfer.Get("http://no-such-host.invalid/check");
    ASSERT_TRUE(Finish(transfer));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_INVALID_HOST);
}

TEST(HTTPTransfer, IPv6Loopback) {
    // true makes the server listen on the IPv6 loopback. The test skips when that is not
    // available.
    TestServer server(true);
    if (!server.IsListening())
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    server.SetReply("/six", "HTTP/1.0 200 OK\r\n\r\nover six");
    HTTPTransfer transfer;
    transfer.Get("http://[::1]:" + std::to_string(server.GetPort()) + "/six");
    ASSERT_TRUE(Finish(transfer));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_DONE);
    EXPECT_EQ(transfer.GetContent(), "over six");
    ASSERT_EQ(server.GetRequests().size(), 1u);
    // The Host header writes an IPv6 host back in brackets before the port.
    EXPECT_NE(server.GetRequests()[0].find("Host: [::1]:"), std::string::npos);
}

TEST(HTTPTransfer, OversizedReplyIsRefused) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    // The body alone is kMaxReplyBytes long, so with the status line the reply goes over the
    // limit.
    server.SetReply("/big", "HTTP/1.0 200 OK\r\n\r\n" + std::string(HTTPTransfer::kMaxReplyBytes, 'x'));
    HTTPTransfer transfer;
    transfer.Get(LocalURL(server, "/big"));
    ASSERT_TRUE(Finish(transfer));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_REPLY_TOO_LARGE);
    // A refused reply leaves no partial content behind.
    EXPECT_TRUE(transfer.GetContent().empty());
}

TEST(HTTPTransfer, DestroyingAPendingTransferAbortsIt) {
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    // The silent server keeps the transfer pending until the destructor runs at the end of the
    // inner block.
    server.SetMode(TestServer::Mode::Silent);
    {
        HTTPTransfer transfer;
        transfer.Get(LocalURL(server, "/never"));
        for (int i = 0; i < 2000 && server.GetRequests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One client-side close shows the destructor shut the connection rather than leaving the
    // worker blocked.
    for (int i = 0; i < 2000 && server.GetClosedByClientCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.GetClosedByClientCount(), 1);
}

} // namespace
} // namespace Lumo
