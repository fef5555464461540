// SPDX-License-Identifier: MIT
#include "platform/TcpConnection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/WorkerThread.h"

namespace Lumo {

namespace {

/// A name lookup that may outlive the connection that asked for it: the helper thread and the waiting
/// connection share it, and whichever lets go last frees it.
struct ResolveJob {
    // Guards mResult and mError, which the helper thread writes and the waiting connection reads.
    std::mutex mMutex;
    addrinfo* mResult = nullptr;
    int mError = 0;
    // A blocking eventfd that the helper writes once its result is stored; Resolve polls it beside
    // the abort descriptor.
    int mDoneFd = eventfd(0, EFD_CLOEXEC);

    // Frees a result nobody took, as when the connection gave up before the lookup finished;
    // whichever side drops the last shared_ptr runs this.
    ~ResolveJob() {
        if (mResult != nullptr)
            freeaddrinfo(mResult);
        if (mDoneFd >= 0)
            close(mDoneFd);
    }
};

/// poll on two descriptors for at most limitMs in all, going on after a signal; what poll returned last
/// (0 when the time ran out).
int PollWithin(pollfd (&fds)[2], int limitMs) {
    // A fixed deadline, with the time left worked out anew on each pass, so a signal that
    // interrupts poll does not restart the full limit; a deadline already passed polls with 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        int ready = poll(fds, 2, int(std::max<int64_t>(left, 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready;
    }
}

// Stream sockets of either address family.
addrinfo Hints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

} // namespace

// Non-blocking, so the write in Abort never waits.
TcpConnection::TcpConnection() : mWakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TcpConnection::~TcpConnection() {
    Close();
    if (mWakeFd >= 0)
        close(mWakeFd);
}

// Without the wake descriptor there is nothing to signal; IsAborted already reports such a
// connection as aborted.
void TcpConnection::Abort() {
    if (mWakeFd < 0)
        return;
    const uint64_t one = 1;
    // The counter stays above zero, so every later wait sees the abort as well.
    [[maybe_unused]] ssize_t written = write(mWakeFd, &one, sizeof one);
}

bool TcpConnection::IsAborted() const {
    if (mWakeFd < 0)
        return true;
    pollfd wake{mWakeFd, POLLIN, 0};
    // Peeks with a zero timeout and never reads the counter, so the abort is not used up.
    return poll(&wake, 1, 0) > 0 && (wake.revents & POLLIN) != 0;
}

bool TcpConnection::WaitFor(short events) {
    mTimedOut = false;
    if (mWakeFd < 0 || mSocket < 0)
        return false;
    pollfd fds[2] = {{mSocket, events, 0}, {mWakeFd, POLLIN, 0}};
    int ready = PollWithin(fds, mIdleLimitMs);
    // A timeout sets mTimedOut; an abort, even one that comes together with the socket being
    // ready, or a poll error returns false with mTimedOut clear.
    if (ready == 0)
        mTimedOut = true;
    // Errors and hang-ups are left to the call that follows, which reports them.
    return ready > 0 && (fds[1].revents & POLLIN) == 0;
}

TcpConnection::Status TcpConnection::Resolve(const std::string& host, uint16_t port, void** addresses) {
    const std::string service = std::to_string(port);
    addrinfo numericHints = Hints(AI_NUMERICHOST | AI_NUMERICSERV);
    addrinfo* numeric = nullptr;
    // A literal address is resolved here without the name server, so no thread is started for it.
    if (getaddrinfo(host.c_str(), service.c_str(), &numericHints, &numeric) == 0) {
        *addresses = numeric;
        return Status::Ok;
    }
    auto job = std::make_shared<ResolveJob>();
    if (job->mDoneFd < 0 || mWakeFd < 0)
        return Status::ResolveFailed;
    // The helper holds its own shared_ptr to the job and copies of host and service, so it may go
    // on after this call has returned on abort or timeout; its result is then freed with the job.
    const bool started = StartDetachedThread([job, host, service] {
        addrinfo hints = Hints(AI_NUMERICSERV);
        addrinfo* result = nullptr;
        int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
        std::lock_guard lock(job->mMutex);
        job->mResult = result;
        job->mError = error;
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(job->mDoneFd, &one, sizeof one);
    });
    if (!started)
        return Status::ResolveFailed;
    // Waits on the helper's signal and on Abort together, so an abort ends the wait at once.
    pollfd fds[2] = {{job->mDoneFd, POLLIN, 0}, {mWakeFd, POLLIN, 0}};
    const int ready = PollWithin(fds, mIdleLimitMs);
    if (ready == 0)
        return Status::TimedOut;
    if (ready < 0 || (fds[1].revents & POLLIN) != 0)
        return Status::Aborted;
    // Locked to read what the helper wrote. On success the list passes to the caller, who frees it
    // with freeaddrinfo, and mResult is cleared so the job does not free it too.
    std::lock_guard lock(job->mMutex);
    if (job->mError != 0 || job->mResult == nullptr)
        return Status::ResolveFailed;
    *addresses = job->mResult;
    job->mResult = nullptr;
    return Status::Ok;
}

TcpConnection::Status TcpConnection::Connect(const std::string& host, uint16_t port) {
    // Any earlier socket is dropped first, and an abort made before this call returns at once
    // without a lookup.
    Close();
    mTimedOut = false;
    if (IsAborted())
        return Status::Aborted;
    void* resolved = nullptr;
    Status status = Resolve(host, port, &resolved);
    if (status != Status::Ok)
        return status;
    // Frees the address list on every return path.
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(static_cast<addrinfo*>(resolved), freeaddrinfo);
    bool madeSocket = false;
    for (addrinfo* address = list.get(); address != nullptr; address = address->ai_next) {
        // Non-blocking, so connect returns EINPROGRESS and the wait runs through WaitFor, where
        // Abort and the idle limit apply.
        mSocket = socket(address->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (mSocket < 0)
            continue;
        madeSocket = true;
        if (connect(mSocket, address->ai_addr, address->ai_addrlen) == 0)
            return Status::Ok;
        if (errno == EINPROGRESS) {
            // An abort or timeout on one address ends the whole Connect; other failures go on to
            // the next address.
            if (!WaitFor(POLLOUT)) {
                Close();
                return mTimedOut ? Status::TimedOut : Status::Aborted;
            }
            int error = 0;
            socklen_t length = sizeof error;
            // SO_ERROR holds the outcome of the finished connect: 0 means it is up.
            if (getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                return Status::Ok;
        }
        Close();
    }
    // ConnectFailed when some socket was made but every address refused it; SocketFailed when no
    // socket could be made at all.
    return madeSocket ? Status::ConnectFailed : Status::SocketFailed;
}

long TcpConnection::Send(const void* data, size_t size) {
    for (;;) {
        if (!WaitFor(POLLOUT))
            return -1;
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; a would-block
        // or interrupted send waits again.
        ssize_t sent = send(mSocket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        return long(sent);
    }
}

long TcpConnection::Receive(void* buffer, size_t size) {
    for (;;) {
        if (!WaitFor(POLLIN))
            return -1;
        // A return of 0, the peer having closed, is passed on as is; only would-block and
        // interrupts loop.
        ssize_t received = recv(mSocket, buffer, size, 0);
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        return long(received);
    }
}

void TcpConnection::Close() {
    // Does nothing without a socket, so it may be called again and again.
    if (mSocket >= 0) {
        close(mSocket);
        mSocket = -1;
    }
}

} // namespace Lumo
