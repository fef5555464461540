// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Lumo {

/// Builds the service's answers: one JSON object, members added in order; Begin/End nest objects and
/// arrays. Strings are escaped so that any bytes a player sent come out as valid JSON.
class JsonWriter {
public:
    JsonWriter& Member(std::string_view name, std::string_view value);
    JsonWriter& Member(std::string_view name, int64_t value);
    /// Opens an array member; Object() starts each element.
    JsonWriter& BeginArray(std::string_view name);
    JsonWriter& EndArray();
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    /// The finished text (the outer object closed).
    std::string Text() const { return mText + "}"; }

    static std::string Escape(std::string_view text);

private:
    void Separate();
    void Name(std::string_view name);

    std::string mText = "{";
    bool mFirst = true;
};

} // namespace Lumo
