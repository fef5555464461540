// SPDX-License-Identifier: MIT
#include "RunRequest.h"

#include <charconv>

#include "game/ReplayFile.h"
#include "internet/JsonObject.h"

namespace Scores {

using Lumo::JsonObject;

// char may be signed, so bytes from 0x80 upward are negative and fail the first test. This leaves
// only printable ASCII, space through tilde.
bool RunRequest::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.find_first_not_of(' ') == std::string_view::npos)
        return false;
    for (const char c : name)
        if (c < ' ' || c > '~')
            return false;
    return true;
}

// Only the shape is checked: digits and dashes in their places. The month and day ranges are not
// checked.
bool RunRequest::IsDate(std::string_view text) {
    constexpr std::string_view kShape = "dddd-dd-dd";
    if (text.size() != kShape.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (kShape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != kShape[i])
            return false;
    return true;
}

std::optional<uint64_t> RunRequest::ParseStateHash(std::string_view text) {
    constexpr size_t kDigits = 16;
    // Exactly 16 lower-case hexadecimal digits fill at most 64 bits. from_chars therefore cannot
    // overflow, and its result needs no check.
    if (text.size() != kDigits || text.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return std::nullopt;
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

std::optional<RunRequest> RunRequest::Parse(std::string_view body, std::string& error) {
    // The size is checked before JSON parsing, so an oversized body is never parsed.
    if (body.size() > kMaxBodyBytes) {
        error = "the request is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        return std::nullopt;
    }
    JsonObject object;
    if (!object.Parse(body, error))
        return std::nullopt;
    RunRequest run;
    const auto name = object.GetString("name");
    if (!name || !IsValidName(*name)) {
        error = "name must be 1 to " + std::to_string(kMaxNameLength) + " printable characters";
        return std::nullopt;
    }
    run.mName = *name;
    const auto version = object.GetString("version");
    if (!version || version->empty() || version->size() > kMaxVersionLength ||
        version->find_first_not_of("0123456789.") != std::string::npos) {
        error = "version must be the game's version, such as 1.0.0";
        return std::nullopt;
    }
    run.mVersion = *version;
    const auto score = object.GetInteger("score");
    // GetInteger gives a wider value, which is range-checked before the narrowing cast.
    if (!score || *score < INT32_MIN || *score > INT32_MAX) {
        error = "score must be a whole number of 32 bits";
        return std::nullopt;
    }
    run.mClaimedScore = int32_t(*score);
    const auto state = object.GetString("state");
    const auto hash = state ? ParseStateHash(*state) : std::nullopt;
    if (!hash) {
        error = "state must be 16 lower-case hexadecimal digits";
        return std::nullopt;
    }
    run.mClaimedState = *hash;
    auto replay = object.GetString("replay");
    if (!replay) {
        error = "replay is missing";
        return std::nullopt;
    }
    if (replay->size() > kMaxReplayBytes) {
        error = "the replay is larger than " + std::to_string(kMaxReplayBytes) + " bytes";
        return std::nullopt;
    }
    // The replay is parsed here to refuse bad replays before they reach the queue. The mode and
    // skill stored come from its header, not from the request.
    Lumo::ReplayFile parsed;
    std::string why;
    if (!parsed.Parse(*replay, why)) {
        error = "the replay cannot be read: " + why;
        return std::nullopt;
    }
    // If daily is absent, mDaily stays empty. If it is present but is not a date-shaped string,
    // the request is refused.
    if (object.Has("daily")) {
        const auto daily = object.GetString("daily");
        if (!daily || !IsDate(*daily)) {
            error = "daily must be the daily game's date, YYYY-MM-DD";
            return std::nullopt;
        }
        run.mDaily = *daily;
    }
    // The replay is moved in only after every check has passed.
    run.mReplay = std::move(*replay);
    run.mMode = parsed.mMode;
    run.mSkill = parsed.mSkill;
    return run;
}

} // namespace Scores
