// SPDX-License-Identifier: MIT
// The one way threads are started: a worker its owner joins, and a detached one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/WorkerThread.h"

namespace Lumo {
namespace {

TEST(WorkerThreadTest, StartRunsTheBodyAndJoinWaitsForIt) {
    std::atomic<int> runs{0};
    WorkerThread worker;
    EXPECT_FALSE(worker.IsStarted());
    ASSERT_TRUE(worker.Start([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++runs;
    }));
    EXPECT_TRUE(worker.IsStarted());
    worker.Join();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(worker.IsStarted());
    worker.Join(); // joined already: returns at once
}

TEST(WorkerThreadTest, ASecondStartJoinsTheFirstAndTheDestructorTheLast) {
    std::atomic<int> runs{0};
    {
        WorkerThread worker;
        ASSERT_TRUE(worker.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++runs;
        }));
        ASSERT_TRUE(worker.Start([&] {
            // The first body has ended before this one begins.
            EXPECT_EQ(runs, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++runs;
        }));
    }
    EXPECT_EQ(runs, 2);
}

TEST(WorkerThreadTest, ADetachedThreadRunsOnItsOwn) {
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    ASSERT_TRUE(StartDetachedThread([&] {
        std::lock_guard lock(mutex);
        ran = true;
        done.notify_one();
    }));
    std::unique_lock lock(mutex);
    EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return ran; }));
}

} // namespace
} // namespace Lumo
