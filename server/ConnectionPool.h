// SPDX-License-Identifier: MIT
#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Scores {

/// A fixed set of database connections shared by the service's threads: Borrow waits for a free one and
/// hands it back when the lease object goes.
template <class Connection>
class ConnectionPool {
public:
    // Copying is deleted and no move is declared, so a Lease exists only where Borrow makes it,
    // through C++17's guaranteed elision. Each connection therefore goes back once, from the
    // destructor.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : mPool(pool), mConnection(std::move(connection)) {}
        ~Lease() { mPool.GiveBack(std::move(mConnection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *mConnection; }
        Connection* operator->() { return mConnection.get(); }

    private:
        ConnectionPool& mPool;
        std::unique_ptr<Connection> mConnection;
    };

    // Add does not notify, so a Borrow already waiting is woken only by a GiveBack.
    void Add(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mMutex);
        mFree.push_back(std::move(connection));
    }
    Lease Borrow() {
        std::unique_lock lock(mMutex);
        // With no connection free this blocks until a lease ends; if none was ever added it never
        // returns.
        mAvailable.wait(lock, [this] { return !mFree.empty(); });
        std::unique_ptr<Connection> connection = std::move(mFree.back());
        mFree.pop_back();
        return Lease(*this, std::move(connection));
    }

private:
    void GiveBack(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard lock(mMutex);
            mFree.push_back(std::move(connection));
        }
        // Notified after the unlock, so the woken borrower does not block on a mutex still held.
        mAvailable.notify_one();
    }

    std::mutex mMutex;
    std::condition_variable mAvailable;
    std::vector<std::unique_ptr<Connection>> mFree;
};

} // namespace Scores
