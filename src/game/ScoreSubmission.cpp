// SPDX-License-Identifier: MIT
#include "game/ScoreSubmission.h"

#include <chrono>

#include "internet/JsonObject.h"
#include "platform/HttpsClient.h"

namespace Lumo {

namespace {

constexpr long kAccepted = 202;
constexpr long kOk = 200;
constexpr long kUnavailable = 503;
constexpr size_t kMaxShownReason = 120;

/// The server's one-line reason, as the game may show it: printable ASCII only, bounded.
std::string Shown(const std::string& text) {
    std::string shown;
    // Only the first 120 bytes are kept, and each byte outside space to '~' (every byte of a UTF-8
    // character included) becomes '?'.
    for (const char c : text.substr(0, kMaxShownReason))
        shown += c >= ' ' && c <= '~' ? c : '?';
    return shown;
}

} // namespace

ScoreSubmission::ScoreSubmission(std::string server, std::string body)
    : mServer(std::move(server)), mBody(std::move(body)) {
    // When no thread starts, nothing is posted and the stage is Unreachable at once.
    if (!mThread.Start([this] { Work(); }))
        Finish(Stage::Unreachable, kUnreachableText);
}

ScoreSubmission::~ScoreSubmission() {
    {
        // mGoing is set under the lock, so a Wait between its check and its sleep cannot miss the
        // wake.
        std::lock_guard lock(mMutex);
        mGoing = true;
    }
    mWake.notify_all();
    // Stops a request in flight so the join does not wait for it to time out.
    mStop.Request();
    mThread.Join();
}

std::string ScoreSubmission::GetText() const {
    std::lock_guard lock(mMutex);
    return mText;
}

std::string ScoreSubmission::VerifiedText(int64_t rank) { return "Verified - #" + std::to_string(rank) + " today"; }

void ScoreSubmission::Finish(Stage stage, const std::string& text) {
    {
        std::lock_guard lock(mMutex);
        // The text is written before the stage, so a reader that sees the new stage finds its
        // text.
        mText = text;
    }
    mStage = stage;
}

bool ScoreSubmission::Wait(int ms) {
    std::unique_lock lock(mMutex);
    // The predicate's value comes back: true when mGoing was set, which this turns into false.
    return !mWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return mGoing; });
}

void ScoreSubmission::Work() {
    const HttpsClient::Reply posted = HttpsClient::PostJson(mServer + "api/v1/runs", mBody, &mStop);
    JsonObject answer;
    std::string error;
    const bool readable = posted.mReached && answer.Parse(posted.mBody, error);
    if (!posted.mReached) {
        Finish(Stage::Unreachable, kUnreachableText);
        return;
    }
    // 503 means the server is down rather than a refusal, so it is shown as something to try
    // again.
    if (posted.mStatus == kUnavailable) {
        Finish(Stage::Unreachable, kUnavailableText);
        return;
    }
    const auto id = readable ? answer.GetInteger("id") : std::nullopt;
    // Anything but 202 with an integer id is a refusal, shown with the server's "error" when it
    // gave one.
    if (posted.mStatus != kAccepted || !id) {
        const auto why = readable ? answer.GetString("error") : std::nullopt;
        Finish(Stage::Refused, Shown(why.value_or("The server refused the game")));
        return;
    }
    const std::string stateURL = mServer + "api/v1/runs/" + std::to_string(*id);
    // Each poll waits first, so the first ask comes one second after the post; at most 600 asks,
    // about ten minutes, and the destructor ends the loop.
    for (int poll = 0; poll < kMaxPolls && Wait(kPollMs); ++poll) {
        const HttpsClient::Reply reply = HttpsClient::Get(stateURL, &mStop);
        JsonObject state;
        // A failed or unreadable poll is skipped but still uses up one of the polls.
        if (!reply.mReached || reply.mStatus != kOk || !state.Parse(reply.mBody, error))
            continue;
        const auto stage = state.GetString("state");
        if (stage == "verified") {
            // A verdict without a rank shows as "Verified - #0 today".
            Finish(Stage::Verified, VerifiedText(state.GetInteger("rank").value_or(0)));
            return;
        }
        if (stage == "rejected") {
            Finish(Stage::Refused, Shown(state.GetString("reason").value_or("refused")));
            return;
        }
    }
    // Reached when polls ran out, or the object is going, with no verdict.
    Finish(Stage::Unreachable, kNotCheckedText);
}

} // namespace Lumo
