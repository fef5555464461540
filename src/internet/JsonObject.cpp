// SPDX-License-Identifier: MIT
#include "internet/JsonObject.h"

#include <charconv>

#include "internet/JsonWriter.h"

namespace Lumo {

/// Reads JSON text with the bounds of JsonObject.
class JsonReader {
public:
    // Keeps only a view of the text, so the text must outlive the reader; reading starts at
    // position 0.
    explicit JsonReader(std::string_view text) : mText(text) {}

    // Skips only the four whitespace characters JSON allows; any other byte stops it.
    void SkipSpace() {
        while (mPos < mText.size() &&
               (mText[mPos] == ' ' || mText[mPos] == '\t' || mText[mPos] == '\n' || mText[mPos] == '\r'))
            ++mPos;
    }
    bool AtEnd() const { return mPos >= mText.size(); }
    char Peek() const { return AtEnd() ? '\0' : mText[mPos]; }
    bool Take(char c) {
        // Peek gives '\0' both at the end and for a zero byte in the text; the AtEnd test keeps a
        // '\0' from matching past the end.
        if (Peek() != c || AtEnd())
            return false;
        ++mPos;
        return true;
    }
    bool TakeWord(std::string_view word) {
        // substr stops at the end, so a word cut short by the end compares unequal. No boundary is
        // checked after the word: "truex" takes "true", and the caller then fails on 'x' when it
        // looks for a comma or a closing brace.
        if (mText.substr(mPos, word.size()) != word)
            return false;
        mPos += word.size();
        return true;
    }

    /// A string after its opening quote, as UTF-8.
    bool String(std::string& out, std::string& error) {
        // Bytes other than controls, backslashes and quotes are copied unchecked, so UTF-8 in the
        // text passes through as it stands.
        out.clear();
        while (!AtEnd()) {
            const char c = mText[mPos++];
            if (c == '"')
                return true;
            // Raw bytes below 0x20, a newline among them, must be escaped in JSON and are refused
            // here.
            if (static_cast<unsigned char>(c) < 0x20) {
                error = "a control character inside a string";
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the very last byte leaves the loop, and the string is reported as
            // lacking its closing quote.
            if (AtEnd())
                break;
            const char e = mText[mPos++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) {
                        error = "a bad \\u escape";
                        return false;
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        uint32_t low = 0;
                        if (!TakeWord("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            error = "a lone surrogate in a \\u escape";
                            return false;
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        error = "a lone surrogate in a \\u escape";
                        return false;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    error = "an unknown escape in a string";
                    return false;
            }
        }
        error = "a string without its closing quote";
        return false;
    }

    /// An integer (a JSON number without fraction or exponent that fits 64 bits).
    bool Integer(int64_t& out, std::string& error) {
        // Scans an optional minus and then digits; the checks below decide whether that token is
        // acceptable.
        const size_t start = mPos;
        if (Peek() == '-')
            ++mPos;
        while (!AtEnd() && mText[mPos] >= '0' && mText[mPos] <= '9')
            ++mPos;
        const std::string_view token = mText.substr(start, mPos - start);
        // A fraction or an exponent after the digits is refused outright, instead of being left
        // for the caller to trip over.
        if (Peek() == '.' || Peek() == 'e' || Peek() == 'E') {
            error = "only whole numbers are taken";
            return false;
        }
        // Leading zeros such as "07" or "-07" are refused. A lone "0" passes because the token
        // must be longer than one character to count.
        const bool leadingZero = token.size() > 1 && (token[0] == '0' || (token[0] == '-' && token[1] == '0'));
        const auto [end, fault] = std::from_chars(token.data(), token.data() + token.size(), out);
        // from_chars reports out-of-range values such as 9223372036854775808. It also rejects a
        // lone "-", whose token is not empty but holds no digits.
        if (token.empty() || leadingZero || fault != std::errc() || end != token.data() + token.size()) {
            error = "a number that is not a whole number of 64 bits";
            return false;
        }
        return true;
    }

private:
    bool Hex4(uint32_t& code) {
        // Needs four characters left. Characters are consumed as they are read, so a bad digit
        // leaves mPos partway through, but the caller fails at once anyway. For example, "00e9"
        // gives 0xE9.
        if (mText.size() - mPos < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = mText[mPos++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= uint32_t(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    static void AppendUtf8(std::string& out, uint32_t code) {
        // Encodes one code point as 1 to 4 bytes. For example, 0xE9 becomes 0xC3 0xA9; a code
        // point built from a surrogate pair (up to 0x10FFFF) takes four bytes.
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

public:
    /// An object from its opening brace on; arrays are taken only at depth 0.
    bool Object(JsonObject& object, int depth, std::string& error);

private:
    std::string_view mText;
    size_t mPos = 0;
};

bool JsonReader::Object(JsonObject& object, int depth, std::string& error) {
    // Depth 0 is the body and depth 1 an array element. Recursion happens only for arrays at depth
    // 0, so nesting never goes deeper than one level.
    object.mMembers.clear();
    SkipSpace();
    if (!Take('{')) {
        error = depth == 0 ? "the body is not a JSON object" : "an array holds objects only";
        return false;
    }
    SkipSpace();
    if (Take('}'))
        return true;
    for (;;) {
        SkipSpace();
        std::string name;
        if (!Take('"')) {
            error = "a member name was expected";
            return false;
        }
        if (!String(name, error))
            return false;
        // The limit applies to the unescaped name, so it counts UTF-8 bytes rather than characters
        // of the source text.
        if (name.size() > JsonObject::kMaxNameLength) {
            error = "a member name is too long";
            return false;
        }
        if (object.mMembers.count(name) != 0) {
            // Shown escaped: the reason is one line, and the name may hold any character.
            error = "the member " + JsonWriter::Escape(name) + " is given twice";
            return false;
        }
        // Checked before the value is read, so the 17th stored name is the one refused.
        if (object.mMembers.size() == JsonObject::kMaxMembers) {
            error = "more than " + std::to_string(JsonObject::kMaxMembers) + " members";
            return false;
        }
        SkipSpace();
        if (!Take(':')) {
            error = "a colon was expected after a member name";
            return false;
        }
        SkipSpace();
        // The value's kind is chosen by its first character.
        const char c = Peek();
        if (c == '"') {
            Take('"');
            std::string value;
            if (!String(value, error))
                return false;
            object.mMembers.emplace(std::move(name), std::move(value));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            int64_t value = 0;
            if (!Integer(value, error))
                return false;
            object.mMembers.emplace(std::move(name), value);
        } else if (c == '[' && depth == 0) {
            // Elements are read at depth + 1, where neither arrays nor the array branch are
            // allowed, so an array inside an element is refused.
            Take('[');
            std::vector<JsonObject> elements;
            SkipSpace();
            if (!Take(']')) {
                for (;;) {
                    // Checked before each element is added, so the 1001st element is refused.
                    if (elements.size() == JsonObject::kMaxElements) {
                        error = "more than " + std::to_string(JsonObject::kMaxElements) + " elements";
                        return false;
                    }
                    elements.emplace_back();
                    if (!Object(elements.back(), depth + 1, error))
                        return false;
                    SkipSpace();
                    if (Take(']'))
                        break;
                    if (!Take(',')) {
                        error = "a comma or the end of the array was expected";
                        return false;
                    }
                }
            }
            object.mMembers.emplace(std::move(name), std::move(elements));
        } else if (!TakeWord("true") && !TakeWord("false") && !TakeWord("null")) {
            error = depth == 0 && c == '{' ? "objects do not nest" : "member values are strings or whole numbers";
            return false;
        }
        SkipSpace();
        if (Take('}'))
            return true;
        if (!Take(',')) {
            error = "a comma or the end of the object was expected";
            return false;
        }
    }
}

bool JsonObject::Parse(std::string_view text, std::string& error) {
    // Reads one object, then requires that nothing but whitespace follows it.
    JsonReader reader(text);
    if (!reader.Object(*this, 0, error))
        return false;
    reader.SkipSpace();
    if (!reader.AtEnd()) {
        error = "something follows the object";
        return false;
    }
    return true;
}

const std::vector<JsonObject>* JsonObject::GetArray(const std::string& name) const {
    // A member of another kind gives null, just as a missing one does.
    const auto found = mMembers.find(name);
    if (found == mMembers.end() || !std::holds_alternative<std::vector<JsonObject>>(found->second))
        return nullptr;
    return &std::get<std::vector<JsonObject>>(found->second);
}

std::optional<std::string> JsonObject::GetString(const std::string& name) const {
    // A member that is not a string gives nullopt, as a missing one does; a found string is
    // returned as a copy.
    const auto found = mMembers.find(name);
    if (found == mMembers.end() || !std::holds_alternative<std::string>(found->second))
        return std::nullopt;
    return std::get<std::string>(found->second);
}

std::optional<int64_t> JsonObject::GetInteger(const std::string& name) const {
    // A string holding digits is not converted: only members stored as integers are returned.
    const auto found = mMembers.find(name);
    if (found == mMembers.end() || !std::holds_alternative<int64_t>(found->second))
        return std::nullopt;
    return std::get<int64_t>(found->second);
}

} // namespace Lumo
