// SPDX-License-Identifier: MIT
// A tiny HTTP server on the loopback address for the transfer tests: it answers each connection from a
// table of replies by path, and can trickle its reply or stay silent until it is stopped. Nothing here
// reaches beyond 127.0.0.1 or ::1.
#pragma once
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Lumo::test {

class TestServer {
public:
    enum class Mode {
        Answer,  ///< send the reply at once and close
        Trickle, ///< send the reply one byte every 20 ms, then keep the connection open until stopped
        Silent   ///< read the request and never answer
    };

    /// Listens on 127.0.0.1 (or ::1 with ipv6) at a free port; IsListening tells whether that worked.
    explicit TestServer(bool ipv6 = false) {
        mListener = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (mListener < 0)
            return;
        int yes = 1;
        setsockopt(mListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        bool bound = false;
        if (ipv6) {
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_loopback;
            bound = bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            socklen_t length = sizeof address;
            getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
            mPort = ntohs(address.sin6_port);
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bound = bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            socklen_t length = sizeof address;
            getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
            mPort = ntohs(address.sin_port);
        }
        if (!bound || listen(mListener, 16) != 0) {
            close(mListener);
            mListener = -1;
            return;
        }
        mThread = std::thread([this] { Serve(); });
    }
    ~TestServer() { Stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool IsListening() const { return mListener >= 0; }
    int GetPort() const { return mPort; }
    /// What to send for a request path ("/a/b?x"); unknown paths get a 404 page.
    void SetReply(const std::string& path, const std::string& reply) {
        std::lock_guard lock(mMutex);
        mReplies[path] = reply;
    }
    /// What to send for paths without a reply of their own (by default a 404 page).
    void SetDefaultReply(const std::string& reply) {
        std::lock_guard lock(mMutex);
        mDefaultReply = reply;
    }
    void SetMode(Mode mode) { mMode = mode; }
    /// The mode for one request path, in place of SetMode's.
    void SetPathMode(const std::string& path, Mode mode) {
        std::lock_guard lock(mMutex);
        mPathModes[path] = mode;
    }
    /// Every request received so far, in full, in order.
    std::vector<std::string> GetRequests() {
        std::lock_guard lock(mMutex);
        return mRequests;
    }
    /// Connections that the client closed while the server still held them open.
    int GetClosedByClientCount() const { return mClosedByClient; }
    /// Bytes sent while trickling, over all connections.
    int GetTrickledBytes() const { return mTrickled; }

    void Stop() {
        mStopping = true;
        if (mThread.joinable())
            mThread.join();
        if (mListener >= 0)
            close(mListener);
        mListener = -1;
    }

private:
    void Serve() {
        std::vector<std::thread> handlers;
        while (!mStopping) {
            pollfd listener{mListener, POLLIN, 0};
            if (poll(&listener, 1, 10) <= 0)
                continue;
            int client = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                handlers.emplace_back([this, client] { Handle(client); });
        }
        for (std::thread& handler : handlers)
            handler.join();
    }

    /// Waits up to 10 ms for the client to send or close; true when it closed.
    bool ClientClosed(int client) {
        pollfd fd{client, POLLIN, 0};
        if (poll(&fd, 1, 10) <= 0)
            return false;
        char byte = 0;
        return recv(client, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    void Handle(int client) {
        std::string request;
        char chunk[512];
        while (!mStopping && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd fd{client, POLLIN, 0};
            if (poll(&fd, 1, 10) <= 0)
                continue;
            ssize_t count = recv(client, chunk, sizeof chunk, 0);
            if (count <= 0)
                break;
            request.append(chunk, size_t(count));
        }
        std::string reply;
        Mode mode = mMode;
        {
            std::lock_guard lock(mMutex);
            mRequests.push_back(request);
            size_t pathStart = request.find(' ');
            size_t pathEnd = request.find(' ', pathStart + 1);
            std::string path = pathStart == std::string::npos || pathEnd == std::string::npos
                                   ? ""
                                   : request.substr(pathStart + 1, pathEnd - pathStart - 1);
            if (auto pathMode = mPathModes.find(path); pathMode != mPathModes.end())
                mode = pathMode->second;
            auto it = mReplies.find(path);
            if (it != mReplies.end())
                reply = it->second;
            else if (!mDefaultReply.empty())
                reply = mDefaultReply;
            else
                reply = "HTTP/1.0 404 Not Found\r\n\r\nno page " + path;
        }
        if (mode == Mode::Answer) {
            size_t sent = 0;
            while (sent < reply.size()) {
                ssize_t count = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (count <= 0)
                    break;
                sent += size_t(count);
            }
        } else {
            size_t next = 0;
            while (!mStopping) {
                if (ClientClosed(client)) {
                    ++mClosedByClient;
                    break;
                }
                if (mode == Mode::Trickle && next < reply.size()) {
                    if (send(client, reply.data() + next, 1, MSG_NOSIGNAL) == 1) {
                        ++next;
                        ++mTrickled;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
        }
        close(client);
    }

    int mListener = -1;
    int mPort = 0;
    std::thread mThread;
    std::atomic<bool> mStopping{false};
    std::atomic<Mode> mMode{Mode::Answer};
    std::atomic<int> mClosedByClient{0};
    std::atomic<int> mTrickled{0};
    std::mutex mMutex;
    std::map<std::string, std::string> mReplies;
    std::map<std::string, Mode> mPathModes;
    std::string mDefaultReply;
    std::vector<std::string> mRequests;
};

} // namespace Lumo::test
