// SPDX-License-Identifier: MIT
#include "internet/JsonWriter.h"

#include <cstdio>

namespace Lumo {

std::string JsonWriter::Escape(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Names are printable ASCII; anything else (a reason quoting a file) is shown as a code.
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", unsigned(byte));
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void JsonWriter::Separate() {
    // Puts a comma before every item except the first one at the current level.
    if (!mFirst)
        mText += ',';
    mFirst = false;
}

void JsonWriter::Name(std::string_view name) {
    Separate();
    mText += Escape(name);
    mText += ':';
}

JsonWriter& JsonWriter::Member(std::string_view name, std::string_view value) {
    Name(name);
    mText += Escape(value);
    return *this;
}

JsonWriter& JsonWriter::Member(std::string_view name, int64_t value) {
    Name(name);
    mText += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::BeginArray(std::string_view name) {
    Name(name);
    mText += '[';
    // A new array starts with no item yet, so its first element gets no comma.
    mFirst = true;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    // After the array closes, the next member of the enclosing object needs a comma.
    mText += ']';
    mFirst = false;
    return *this;
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    mText += '{';
    // Objects reset the first-item flag the same way arrays do.
    mFirst = true;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    mText += '}';
    mFirst = false;
    return *this;
}

} // namespace Lumo
