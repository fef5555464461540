// SPDX-License-Identifier: MIT
#include "internet/HTTPTransfer.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/TcpConnection.h"

namespace Lumo {

namespace {

constexpr std::string_view kHttpScheme = "http://";

/// The port written after a host, or -1 when it is not a number from 1 to 65535.
int ParsePort(std::string_view text) {
    int port = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be the number, so "80a" fails. A sign or an out-of-range value also
    // gives -1.
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return -1;
    return port;
}

} // namespace

HTTPTransfer::HTTPTransfer()
    : mConnection(std::make_unique<TcpConnection>()), mIdleLimitMs(TcpConnection::kDefaultIdleLimitMs) {}

HTTPTransfer::~HTTPTransfer() {
    Abort();
    WaitFor();
}

std::string HTTPTransfer::BuildRequest(const std::string& path, const std::string& host) {
    // HTTP/1.0 lets the server end the reply by closing the connection, which is how Run's receive
    // loop knows the reply is complete. path and host are inserted as given.
    return "GET " + path + " HTTP/1.0\r\nAgent: Mozilla/4.0 (compatible; quillon)\r\nHost: " + host + "\r\n\r\n";
}

HTTPTransfer::URLParts HTTPTransfer::SplitURL(const std::string& url) {
    URLParts parts;
    size_t hostStart = 0;
    if (size_t slashes = url.find("//"); slashes != std::string::npos) {
        parts.mProto = url.substr(0, slashes == 0 ? 0 : slashes - 1);
        hostStart = slashes + 2;
    }
    // Without a "/" after the host, mPath keeps its default "/".
    size_t pathStart = url.find('/', hostStart);
    if (pathStart == std::string::npos) {
        parts.mHostHeader = url.substr(hostStart);
    } else {
        parts.mHostHeader = url.substr(hostStart, pathStart - hostStart);
        parts.mPath = url.substr(pathStart);
    }
    const std::string& authority = parts.mHostHeader;
    parts.mHost = authority;
    // Bracketed IPv6 host: "[::1]:8080" gives host "::1" and port 8080. A missing "]" sets port
    // -1, which Run reports as RESULT_INVALID_HOST.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) {
            parts.mPort = -1;
            return parts;
        }
        parts.mHost = authority.substr(1, close - 1);
        // Nothing after "]" keeps the default port 80. Anything after it other than ":" gives -1.
        if (close + 1 < authority.size())
            parts.mPort = authority[close + 1] == ':' ? ParsePort(std::string_view(authority).substr(close + 2)) : -1;
    } else if (size_t colon = authority.find(':'); colon != std::string::npos) {
        parts.mHost = authority.substr(0, colon);
        // "host:" or "host:x" give -1 because ParsePort rejects an empty or non-numeric text.
        parts.mPort = ParsePort(std::string_view(authority).substr(colon + 1));
    }
    return parts;
}

std::string HTTPTransfer::ResolveURL(const std::string& baseURL, const std::string& link) {
    if (link.compare(0, kHttpScheme.size(), kHttpScheme) == 0)
        return link;
    size_t slashes = baseURL.find("//");
    size_t hostStart = slashes == std::string::npos ? 0 : slashes + 2;
    size_t pathStart = baseURL.find('/', hostStart);
    size_t queryStart = baseURL.find('?', hostStart);
    // A "/" inside the query is not a folder of the path.
    if (pathStart != std::string::npos && queryStart != std::string::npos && queryStart < pathStart)
        pathStart = std::string::npos;
    size_t hostEnd = pathStart != std::string::npos ? pathStart : std::min(queryStart, baseURL.size());
    if (!link.empty() && link[0] == '/')
        return baseURL.substr(0, hostEnd) + link;
    if (pathStart == std::string::npos)
        return baseURL.substr(0, hostEnd) + "/" + link;
    size_t lastSlash = baseURL.rfind('/', queryStart == std::string::npos ? std::string::npos : queryStart);
    return baseURL.substr(0, lastSlash + 1) + link;
}

HTTPTransfer::Reply HTTPTransfer::ParseReply(const std::string& reply) {
    Reply parsed;
    size_t position = 0;
    size_t bodyStart = 0;
    for (;;) {
        size_t end = reply.find("\r\n", position);
        if (end == std::string::npos)
            break;
        std::string_view line(reply.data() + position, end - position);
        position = end + 2;
        bodyStart = position;
        if (line.empty())
            break;
        // Any header line starting with "HTTP/1." is checked, and its code sits in characters 9 to
        // 11: "HTTP/1.1 404 Not Found" gives "404".
        if (line.substr(0, 7) == "HTTP/1.") {
            std::string_view status = line.size() > 9 ? line.substr(9, 3) : std::string_view();
            if (status == "404")
                parsed.mResult = RESULT_NOT_FOUND;
            else if (status != "200")
                parsed.mResult = RESULT_HTTP_ERROR;
        }
    }
    // The body is everything after the blank line, or after the last complete line read.
    parsed.mBody = reply.substr(bodyStart);
    return parsed;
}

void HTTPTransfer::Get(const std::string& url) {
    mBaseURL.clear();
    mLink = url;
    Start(url);
}

void HTTPTransfer::GetRelative(const std::string& baseURL, const std::string& link) {
    mBaseURL = baseURL;
    mLink = link;
    Start(ResolveURL(baseURL, link));
}

void HTTPTransfer::Start(const std::string& url) {
    // The old worker must be joined before the fields it reads are rewritten below.
    if (mTransferPending)
        Abort();
    WaitFor();
    mURL = url;
    mTransferPending = true;
    mFailed = false;
    mExiting = false;
    mFailure = RESULT_IN_PROGRESS;
    mResult = RESULT_IN_PROGRESS;
    URLParts parts = SplitURL(url);
    mProto = parts.mProto;
    mHost = parts.mHost;
    mHostHeader = parts.mHostHeader;
    mPort = parts.mPort;
    mPath = parts.mPath;
    mContent.clear();
    // The connection exists before the worker starts, so Abort from the main thread always reaches
    // the one the worker uses.
    mConnection = std::make_unique<TcpConnection>();
    mConnection->SetIdleLimit(mIdleLimitMs);
    // When no worker starts, the failure is published right here and the transfer counts as
    // finished.
    if (!mThread.Start([this] { Run(); })) {
        mFailed = true;
        mResult = RESULT_SOCKET_ERROR;
        mTransferPending = false;
    }
}

void HTTPTransfer::Abort() {
    mExiting = true;
    mFailed = true;
    if (mConnection)
        mConnection->Abort();
}

void HTTPTransfer::WaitFor() { mThread.Join(); }

void HTTPTransfer::Fail(int result) {
    mFailure = result;
    mFailed = true;
}

void HTTPTransfer::Run() {
    // Start joins any earlier worker before replacing mConnection, so this reference stays valid
    // for the whole run.
    TcpConnection& connection = *mConnection;
    if (mPort < 1) {
        Fail(RESULT_INVALID_HOST);
    } else {
        switch (connection.Connect(mHost, uint16_t(mPort))) {
            case TcpConnection::Status::Ok:
            // No failure is recorded for Aborted: Abort has already set mFailed, and mExiting
            // turns the result into RESULT_ABORTED below.
            case TcpConnection::Status::Aborted:
                break;
            case TcpConnection::Status::SocketFailed:
                Fail(RESULT_SOCKET_ERROR);
                break;
            case TcpConnection::Status::ResolveFailed:
                Fail(RESULT_INVALID_HOST);
                break;
            case TcpConnection::Status::ConnectFailed:
                Fail(RESULT_CONNECT_FAIL);
                break;
            case TcpConnection::Status::TimedOut:
                Fail(RESULT_TIMED_OUT);
                break;
        }
    }
    std::string buffer;
    if (!mFailed) {
        const std::string request = BuildRequest(mPath, mHostHeader);
        size_t sent = 0;
        // Send may take only part of the request, so the loop keeps resending the remainder.
        while (sent < request.size() && !mFailed) {
            long count = connection.Send(request.data() + sent, request.size() - sent);
            if (count <= 0)
                Fail(connection.TimedOut() ? RESULT_TIMED_OUT : RESULT_SEND_FAIL);
            else
                sent += size_t(count);
        }
        char chunk[kReceiveChunk];
        while (!mFailed) {
            long count = connection.Receive(chunk, sizeof chunk);
            // Zero or an error ends the reply, since an HTTP/1.0 server closes after answering. It
            // counts as a failure only when the idle limit ran out.
            if (count <= 0) {
                if (connection.TimedOut())
                    Fail(RESULT_TIMED_OUT);
                break;
            }
            // The check comes before appending, so the buffer never grows past 1048576 bytes.
            // Clearing it keeps any partial content from being published.
            if (buffer.size() + size_t(count) > kMaxReplyBytes) {
                Fail(RESULT_REPLY_TOO_LARGE);
                buffer.clear();
                break;
            }
            buffer.append(chunk, size_t(count));
        }
    }
    connection.Close();
    Reply reply = ParseReply(buffer);
    // A non-200 status overwrites an earlier network failure, because the latest Fail wins.
    if (reply.mResult != RESULT_DONE)
        Fail(reply.mResult);
    // An abort overrides every other outcome.
    if (mExiting)
        Fail(RESULT_ABORTED);
    // The content is stored before the result is published: whoever sees the result may read it at once.
    mContent = std::move(reply.mBody);
    // mFailure still holds RESULT_IN_PROGRESS only when nothing failed.
    mResult = mFailure == RESULT_IN_PROGRESS ? int(RESULT_DONE) : mFailure;
    // Cleared last, so once IsPending returns false, the result and the content are final.
    mTransferPending = false;
}

} // namespace Lumo
