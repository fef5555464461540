// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/WorkerThread.h"

namespace Lumo {

class TcpConnection;

/// Fetches one document with an HTTP/1.0 GET on a worker thread of its own, so the main loop never
/// blocks on the network. The owner starts a transfer with Get or GetRelative, polls GetResultCode
/// until it is no longer RESULT_IN_PROGRESS, then reads GetContent. Everything from the network is
/// untrusted: the reply is bounded, and Abort ends any wait at once. Main thread only, except the
/// worker, which alone writes the content and the result while the transfer is pending.
class HTTPTransfer {
public:
    enum Result {
        RESULT_DONE = 0,
        RESULT_NOT_STARTED = 1,
        RESULT_IN_PROGRESS = 2,
        RESULT_NOT_FOUND = 3,  ///< the status line carried 404
        RESULT_HTTP_ERROR = 4, ///< the status line carried a code other than 200 and 404
        RESULT_ABORTED = 5,
        RESULT_SOCKET_ERROR = 6, ///< no socket could be made
        RESULT_INVALID_HOST = 7, ///< the host name did not resolve
        RESULT_CONNECT_FAIL = 8,
        RESULT_SEND_FAIL = 9,
        RESULT_REPLY_TOO_LARGE = 10, ///< the reply passed kMaxReplyBytes; its content is dropped
        RESULT_TIMED_OUT = 11        ///< the name server or the host sent nothing for the idle limit
    };
    /// The largest reply (status line, headers and body) that is accepted.
    static constexpr size_t kMaxReplyBytes = size_t(1) << 20;
    /// Bytes asked for by one receive.
    static constexpr size_t kReceiveChunk = 256;
    static constexpr int kDefaultPort = 80;

    /// What the status and header lines of a reply say, and its body.
    struct Reply {
        int mResult = RESULT_DONE; ///< RESULT_DONE, RESULT_NOT_FOUND or RESULT_HTTP_ERROR
        std::string mBody;
    };
    /// The parts of a URL the request is made from.
    struct URLParts {
        std::string mProto;      ///< the scheme without its colon ("http"); empty when the URL has no "//"
        std::string mHost;       ///< without brackets for an IPv6 address
        std::string mHostHeader; ///< the host as written in the URL, port included
        int mPort = kDefaultPort;
        std::string mPath = "/"; ///< path and query, starting with "/"
    };

    HTTPTransfer();
    /// Aborts a pending transfer and waits for its worker.
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    /// Starts fetching url, first aborting and waiting for a pending transfer.
    void Get(const std::string& url);
    /// Resolves link against baseURL (see ResolveURL) and fetches the result.
    void GetRelative(const std::string& baseURL, const std::string& link);
    /// Ends the pending transfer at once (result RESULT_ABORTED); its worker is done soon after.
    void Abort();
    /// Waits until no transfer is pending.
    void WaitFor();
    int GetResultCode() const { return mResult; }
    /// The reply's body; read it only once the result is no longer RESULT_IN_PROGRESS.
    const std::string& GetContent() const { return mContent; }
    bool IsPending() const { return mTransferPending; }
    /// How long the transfer waits for any sign of the server (the name, the connection, each piece of the
    /// reply) before it gives up with RESULT_TIMED_OUT; for the transfers started from now on.
    void SetIdleLimit(int milliseconds) { mIdleLimitMs = milliseconds; }

    /// The request bytes for path and host.
    static std::string BuildRequest(const std::string& path, const std::string& host);
    /// Splits a URL; a port after the host (":8080", "[::1]:8080") is honoured.
    static URLParts SplitURL(const std::string& url);
    /// link unchanged when it starts with "http://"; after the scheme and host of baseURL when it starts
    /// with "/"; otherwise in place of what follows the last "/" of baseURL's path (the query is ignored).
    static std::string ResolveURL(const std::string& baseURL, const std::string& link);
    /// Reads the status lines and splits off the body of a whole reply.
    static Reply ParseReply(const std::string& reply);

    std::string mBaseURL; ///< the base given to GetRelative; empty after Get
    std::string mLink;    ///< the link given to GetRelative, or the URL given to Get
    std::string mURL;     ///< the URL fetched
    std::string mProto;
    std::string mHost;
    int mPort = kDefaultPort;
    std::string mPath;

private:
    void Start(const std::string& url);
    void Run();
    /// Records the failure the worker will publish as the result and ends its loops; a later failure
    /// overwrites an earlier one.
    void Fail(int result);

    std::string mHostHeader;
    std::string mContent;
    std::unique_ptr<TcpConnection> mConnection;
    WorkerThread mThread;
    std::atomic<bool> mTransferPending{false};
    std::atomic<bool> mFailed{false};
    std::atomic<bool> mExiting{false};
    std::atomic<int> mResult{RESULT_NOT_STARTED};
    int mFailure = RESULT_IN_PROGRESS; ///< the worker's failure so far (worker only while pending)
    int mIdleLimitMs;
};

} // namespace Lumo
