// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <mutex>
#include <string>

namespace Lumo {

/// Requests to the score server: HTTPS with the system's certificates, or plain HTTP to this machine only
/// (a server under test), with bounded time and reply size and no redirects followed. Each call blocks
/// until the answer, the time-out or its Stop: call it from a worker thread. Any thread; calls may overlap.
class HttpsClient {
public:
    /// Ends a request at once from another thread, so that nothing that ends (a program quitting) waits for
    /// a server. A stopped request, and every later one given the same Stop, fails at once.
    class Stop {
    public:
        Stop() = default;
        Stop(const Stop&) = delete;
        Stop& operator=(const Stop&) = delete;
        /// Any thread.
        void Request();
        bool IsRequested();

    private:
        friend class HttpsClient;
        std::mutex mMutex;
        bool mRequested = false;
        void* mWaiting = nullptr; ///< the request in flight (its transfer set), woken by Request
    };

    static constexpr size_t kMaxReplyBytes = size_t(1) << 20;
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTimeoutSeconds = 30;
    static constexpr size_t kMaxURLLength = 512;

    struct Reply {
        bool mReached = false; ///< an HTTP answer came (any status)
        long mStatus = 0;
        std::string mBody;
        std::string mError; ///< why no answer came
    };

    /// Whether url may be asked: "https://" and a host, or "http://" to 127.0.0.1 (any 127.x address),
    /// localhost or [::1], with an optional port and path; plain printable characters only.
    static bool IsAllowedURL(const std::string& url);
    static constexpr const char* kStoppedError = "stopped";

    [[nodiscard]] static Reply Get(const std::string& url, Stop* stop = nullptr);
    /// POSTs body as application/json.
    [[nodiscard]] static Reply PostJson(const std::string& url, const std::string& body, Stop* stop = nullptr);

private:
    [[nodiscard]] static Reply Send(const std::string& url, const std::string* body, Stop* stop);
};

} // namespace Lumo
