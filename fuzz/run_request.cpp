// SPDX-License-Identifier: MIT
// Submissions to the score service are untrusted: any body must be taken or refused with a one-line reason,
// and a run that is taken must hold only what the service accepts (a valid name, a replay within its bounds
// that the game's parser reads).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "RunRequest.h"
#include "game/ReplayFile.h"
#include "internet/JsonObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Scores::RunRequest;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string error;
    Lumo::JsonObject object;
    if (!object.Parse(body, error) && (error.empty() || error.find('\n') != std::string::npos))
        std::abort();
    error.clear();
    const auto run = RunRequest::Parse(body, error);
    if (!run) {
        if (error.empty() || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    Lumo::ReplayFile replay;
    if (!RunRequest::IsValidName(run->mName) || run->mReplay.size() > RunRequest::kMaxReplayBytes ||
        !replay.Parse(run->mReplay, error) || replay.mMode != run->mMode)
        std::abort();
    return 0;
}
