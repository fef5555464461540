// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Lumo {

/// A JSON object as the score service and its clients exchange them: string and integer members, and
/// arrays of such objects one level deep (a table's entries); true, false and null are taken as absent.
/// The text is untrusted: deeper nesting, more than kMaxMembers members or kMaxElements elements, a
/// repeated name, a number outside 64 bits and anything that is not JSON are refused with a one-line reason.
class JsonObject {
public:
    static constexpr size_t kMaxMembers = 16;
    static constexpr size_t kMaxNameLength = 32;
    static constexpr size_t kMaxElements = 1000;

    bool Parse(std::string_view text, std::string& error);

    std::optional<std::string> GetString(const std::string& name) const;
    std::optional<int64_t> GetInteger(const std::string& name) const;
    /// An array member's objects; null when there is no such array.
    const std::vector<JsonObject>* GetArray(const std::string& name) const;
    bool Has(const std::string& name) const { return mMembers.count(name) != 0; }

private:
    friend class JsonReader;
    std::map<std::string, std::variant<std::string, int64_t, std::vector<JsonObject>>> mMembers;
};

} // namespace Lumo
