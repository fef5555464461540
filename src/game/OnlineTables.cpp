// SPDX-License-Identifier: MIT
#include "game/OnlineTables.h"

#include "internet/JsonObject.h"
#include "platform/HttpsClient.h"

namespace Lumo {

namespace {
// Indexed by mode number, so the order must stay action, strategy, puzzle (0, 1, 2); each key
// becomes the path segment of that mode's table request.
constexpr const char* kModeKeys[OnlineTables::kNumModes] = {"action", "strategy", "puzzle"};
constexpr long kOk = 200;
// Names are cut to their first 16 bytes before any character is replaced, so a longer name shows
// as its first 16.
constexpr size_t kMaxShownName = 16;
} // namespace

OnlineTables::OnlineTables(std::string server) : mServer(std::move(server)) {
    // The worker starts only in the body, after every member it touches (mServer, mMutex,
    // mEntries, mStop) exists. If it cannot start, the stage goes straight to Unreachable and the
    // tables stay empty.
    if (!mThread.Start([this] { Work(); }))
        mStage = Stage::Unreachable;
}

OnlineTables::~OnlineTables() {
    // mStop is handed to each Get the worker makes, so it is requested before Join rather than
    // after. Otherwise Join would wait for a request to a slow server to finish.
    mStop.Request();
    mThread.Join();
}

std::vector<OnlineTables::Entry> OnlineTables::GetEntries(int mode) const {
    std::lock_guard lock(mMutex);
    // A mode outside 0..2 gives an empty list. The tables are copied under the lock, so a caller
    // never sees them half written by Work.
    return mode >= 0 && mode < kNumModes ? mEntries[size_t(mode)] : std::vector<Entry>{};
}

void OnlineTables::Work() {
    // The tables are filled locally and published in one move only when all three modes succeed.
    // Any failing mode returns early and leaves mEntries empty, even if earlier modes were read.
    std::array<std::vector<Entry>, kNumModes> tables;
    for (int mode = 0; mode < kNumModes; ++mode) {
        const HttpsClient::Reply reply = HttpsClient::Get(
            mServer + "api/v1/tables/" + kModeKeys[mode] + "/today?limit=" + std::to_string(kEntries), &mStop);
        JsonObject table;
        std::string error;
        const std::vector<JsonObject>* entries = nullptr;
        // Any one of these leads to Unreachable: the server was not reached, the status is not
        // 200, the body is not JSON, or there is no "entries" array.
        if (reply.mReached && reply.mStatus == kOk && table.Parse(reply.mBody, error))
            entries = table.GetArray("entries");
        if (entries == nullptr) {
            mStage = Stage::Unreachable;
            return;
        }
        for (const JsonObject& entry : *entries) {
            // A reply may hold more than kEntries rows; the extras are dropped.
            if (tables[size_t(mode)].size() == size_t(kEntries))
                break;
            // A name is drawn with the game's fonts: printable ASCII only.
            std::string name;
            for (const char c : entry.GetString("name").value_or("").substr(0, kMaxShownName))
                name += c >= ' ' && c <= '~' ? c : '?';
            tables[size_t(mode)].push_back({name, int32_t(entry.GetInteger("score").value_or(0))});
        }
    }
    {
        std::lock_guard lock(mMutex);
        // Stage is stored only after the lock is released, so a reader who sees Ready finds the
        // tables already in place.
        mEntries = std::move(tables);
    }
    mStage = Stage::Ready;
}

} // namespace Lumo
