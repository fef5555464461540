// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Lumo {

/// One blocking TCP client connection (IPv4 or IPv6) whose every wait, name resolution included, can be
/// cut short at once from another thread by Abort, and ends by itself when nothing happens on it for the
/// idle limit. Connect, Send, Receive and Close belong to one thread
/// (the transfer's worker); Abort may be called from any thread at any time, also before Connect.
class TcpConnection {
public:
    enum class Status {
        Ok,
        SocketFailed,  ///< no socket could be made
        ResolveFailed, ///< the host is neither a numeric address nor a name that resolves
        ConnectFailed, ///< no address of the host accepted the connection
        Aborted,
        TimedOut ///< the name server or the host did not answer within the idle limit
    };
    /// How long one wait (for the name server, the connection, a send or a receive) may last by default.
    static constexpr int kDefaultIdleLimitMs = 20000;

    TcpConnection();
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    /// Connects to host (a dotted IPv4 address, an IPv6 address without brackets, or a name) on port,
    /// trying each address the host resolves to in turn.
    Status Connect(const std::string& host, uint16_t port);
    /// Sends up to size bytes; the number sent, or 0 or less on failure or abort.
    long Send(const void* data, size_t size);
    /// Receives up to size bytes; the number received, 0 when the peer closed, below 0 on failure or abort.
    long Receive(void* buffer, size_t size);
    /// Ends a pending or later Connect, Send or Receive at once (any thread).
    void Abort();
    bool IsAborted() const;
    /// How long a wait may last before the call gives up (owner thread, before Connect).
    void SetIdleLimit(int milliseconds) { mIdleLimitMs = milliseconds; }
    /// Whether the last Connect, Send or Receive gave up because nothing happened for the idle limit.
    bool TimedOut() const { return mTimedOut; }
    /// Closes the socket (owner thread).
    void Close();

private:
    /// Waits until the socket is ready for events; false when aborted or when the idle limit passed first
    /// (TimedOut tells which).
    bool WaitFor(short events);
    /// Resolves host on a helper thread, so an abort need not wait for a slow name server.
    Status Resolve(const std::string& host, uint16_t port, void** addresses);

    int mSocket = -1;
    int mWakeFd = -1; ///< an eventfd that Abort signals; every wait polls it
    int mIdleLimitMs = kDefaultIdleLimitMs;
    bool mTimedOut = false;
};

} // namespace Lumo
