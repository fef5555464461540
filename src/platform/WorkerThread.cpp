// SPDX-License-Identifier: MIT
#include "platform/WorkerThread.h"

#include <system_error>

#include "platform/CrashSignals.h"

namespace Lumo {

namespace {

/// The new thread's first step, whichever way it was started.
std::function<void()> Prepared(std::function<void()> body) {
    // The body is moved into the lambda, so the thread owns its own copy. The crash stack is
    // prepared on the new thread before body runs, which covers a stack overflow anywhere inside
    // body.
    return [body = std::move(body)] {
        PrepareCrashStackForThisThread();
        body();
    };
}

} // namespace

WorkerThread::~WorkerThread() { Join(); }

bool WorkerThread::Start(std::function<void()> body) {
    // Assigning to a std::thread that is still joinable calls std::terminate, so any thread left
    // by an earlier Start is joined first.
    Join();
    try {
        // The std::thread constructor throws std::system_error when the system cannot make a
        // thread. That is turned into false, and body is destroyed without running.
        mThread = std::thread(Prepared(std::move(body)));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void WorkerThread::Join() {
    if (mThread.joinable())
        mThread.join();
}

bool StartDetachedThread(std::function<void()> body) {
    try {
        std::thread(Prepared(std::move(body))).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

} // namespace Lumo
