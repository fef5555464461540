// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/WorkerThread.h"

#include "platform/HttpsClient.h"

namespace Lumo {

/// One finished game sent to the score server on a worker thread of its own: the run is posted, then its
/// state asked for until the server has replayed it. The main loop reads the stage and the text to show;
/// the object may go at any time (the request in flight is stopped and the worker joined at once).
class ScoreSubmission {
public:
    enum class Stage { Sending, Verified, Refused, Unreachable };

    static constexpr const char* kSendingText = "Sending...";
    static constexpr const char* kUnreachableText = "Server unreachable - try again";
    static constexpr const char* kUnavailableText = "Score server unavailable - try again";
    static constexpr const char* kNotCheckedText = "Not checked yet - try again";
    /// How often and how long the state of a sent run is asked for.
    static constexpr int kPollMs = 1000;
    static constexpr int kMaxPolls = 600;

    /// server: the score server's address ending in '/'; body: the run as the API takes it.
    ScoreSubmission(std::string server, std::string body);
    ~ScoreSubmission();
    ScoreSubmission(const ScoreSubmission&) = delete;
    ScoreSubmission& operator=(const ScoreSubmission&) = delete;

    Stage GetStage() const { return mStage; }
    /// "Sending...", "Verified - #N today", the server's reason for a refusal, or what to try again.
    std::string GetText() const;

    /// The text of a verified run's place.
    static std::string VerifiedText(int64_t rank);

private:
    void Work();
    void Finish(Stage stage, const std::string& text);
    /// Waits ms unless the object is going; false when it is.
    bool Wait(int ms);

    std::string mServer;
    std::string mBody;
    std::atomic<Stage> mStage{Stage::Sending};
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    bool mGoing = false;
    std::string mText = kSendingText;
    HttpsClient::Stop mStop;
    WorkerThread mThread;
};

} // namespace Lumo
