// SPDX-License-Identifier: MIT
// The values of the descriptor language: tokenising statements and converting words and lists.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "fonts/FontData.h"
#include "fonts/ListDataElement.h"
#include "fonts/SingleDataElement.h"

namespace Lumo {

namespace {

// Only space, tab, newline and comma end a word; any other character, including a carriage return,
// becomes part of the word being built.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == ','; }

bool IsQuote(char c) { return c == '\'' || c == '"'; }

} // namespace

// Counts the element itself plus everything under it, so a word costs 1 and a list costs 1 plus
// its children; for example (a (b c)) gives 1 + 1 + (1 + 1 + 1) = 5.
size_t FontData::CountElements(const DataElement* element) {
    if (!element->mIsList)
        return 1;
    size_t count = 1;
    for (const auto& child : static_cast<const ListDataElement*>(element)->mElementVector)
        count += CountElements(child.get());
    return count;
}

// A word has depth 0 and a list has one more than its deepest child, so () gives 1 and (a (b))
// gives 2.
int FontData::Depth(const DataElement* element) {
    if (!element->mIsList)
        return 0;
    int deepest = 0;
    for (const auto& child : static_cast<const ListDataElement*>(element)->mElementVector)
        deepest = std::max(deepest, Depth(child.get()));
    return deepest + 1;
}

// Reads text from *index into list, one word or nested list at a time, and recurses for each '('.
// Quote characters stay in the word so that later steps can tell quoted strings from names. A
// backslash keeps the next character as it is and drops itself. On success *index is left just
// past the closing ')' of a nested call, or at the end of the text.
bool FontData::DataToElements(const std::string& text, ListDataElement* list, bool insideList, int* index, int depth) {
    if (depth > MAX_LIST_DEPTH) {
        Error("Lists Nested Too Deeply");
        return false;
    }
    bool singleQuotes = false;
    bool doubleQuotes = false;
    // The word being built, or null after a separator or a nested list, so the next character
    // starts a new element.
    SingleDataElement* word = nullptr;
    auto append = [&](char c) {
        if (!word) {
            auto element = std::make_unique<SingleDataElement>();
            word = element.get();
            list->mElementVector.push_back(std::move(element));
        }
        word->mString += c;
    };

    // A negative start index reads from the beginning.
    size_t i = size_t(std::max(*index, 0));
    while (i < text.size()) {
        char c = text[i++];
        // A trailing backslash with nothing after it is dropped.
        if (c == '\\') {
            if (i < text.size())
                append(text[i++]);
        } else if (c == '\'' && !doubleQuotes) {
            singleQuotes = !singleQuotes;
            append(c);
        } else if (c == '"' && !singleQuotes) {
            doubleQuotes = !doubleQuotes;
            append(c);
        } else if (singleQuotes || doubleQuotes) {
            append(c);
        } else if (c == ')') {
            if (!insideList) {
                Error("Unexpected List End");
                return false;
            }
            *index = int(i);
            return true;
        } else if (c == '(') {
            // A '(' directly after word characters, as in "a(", is rejected; the list has to
            // follow a separator or start the text.
            if (word) {
                Error("Unexpected List Start");
                return false;
            }
            auto nested = std::make_unique<ListDataElement>();
            // The nested call starts just after '(' and moves nestedIndex past its matching ')',
            // where this loop then continues.
            int nestedIndex = int(i);
            if (!DataToElements(text, nested.get(), true, &nestedIndex, depth + 1))
                return false;
            list->mElementVector.push_back(std::move(nested));
            i = size_t(nestedIndex);
        } else if (IsSeparator(c)) {
            word = nullptr;
        } else {
            append(c);
        }
    }
    *index = int(i);
    // Quotes are checked before lists, so "(a 'b" reports the single quotes and not the list.
    if (singleQuotes) {
        Error("Unterminated Single Quotes");
        return false;
    }
    if (doubleQuotes) {
        Error("Unterminated Double Quotes");
        return false;
    }
    if (insideList) {
        Error("Unterminated List");
        return false;
    }
    return true;
}

// Numbers and quoted strings stand for themselves; any other word is taken as the name of a
// define.
bool FontData::IsImmediate(const std::string& word) {
    if (word.empty())
        return false;
    char c = word[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

// Drops each opening and closing quote, and turns a doubled quote into one, so 'it''s' becomes
// it's. Quotes of the other kind are kept.
std::string FontData::Unquote(const std::string& word) {
    if (word.empty() || !IsQuote(word[0]))
        return word;
    char quote = word[0];
    std::string out;
    for (size_t i = 0; i < word.size(); i++) {
        if (word[i] != quote) {
            out += word[i];
        } else if (i + 1 < word.size() && word[i + 1] == quote) {
            out += quote;
            i++;
        }
    }
    return out;
}

// Accepts an optional '-' and then either decimal digits or 0x/0X with hex digits. A '+' or any
// other character fails. For example, "0x1F" gives 31 and "-0x10" gives -16.
bool FontData::StringToInt(const std::string& text, int* value) {
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative)
        i++;
    // Arithmetic in 32 unsigned bits: huge numbers wrap as the descriptors' 32-bit integers do.
    uint32_t result = 0;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        for (i += 2; i < text.size(); i++) {
            char c = text[i];
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = uint32_t(c - '0');
            else if (c >= 'A' && c <= 'F')
                digit = uint32_t(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                digit = uint32_t(c - 'a' + 10);
            else
                return false;
            result = result * 16 + digit;
        }
    } else {
        for (; i < text.size(); i++) {
            char c = text[i];
            if (c < '0' || c > '9')
                return false;
            result = result * 10 + uint32_t(c - '0');
        }
    }
    *value = int(negative ? 0u - result : result);
    return true;
}

// Accepts an optional '-', digits, and an optional '.' followed by digits, with no exponent and no
// '+'. The scan checks the shape before from_chars parses the text after the sign.
bool FontData::StringToDouble(const std::string& text, double* value) {
    if (text.empty())
        return false;
    size_t start = text[0] == '-' ? 1 : 0;
    size_t i = start;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        i++;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        for (i++; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
            digits = true;
    }
    if (i != text.size())
        return false;
    double result = 0.0;
    if (digits) {
        auto [end, error] =
            std::from_chars(text.data() + start, text.data() + text.size(), result, std::chars_format::fixed);
        if (error != std::errc() || end != text.data() + text.size())
            return false;
    }
    *value = start ? -result : result;
    return true;
}

// Returns null for an unknown name. The element stays owned by mDefineMap.
const DataElement* FontData::FindDefine(const std::string& name) const {
    auto found = mDefineMap.find(name);
    return found == mDefineMap.end() ? nullptr : found->second.get();
}

// The total builds up over every call on this FontData and is not reset here, so many references
// to one large define add to the same limit.
bool FontData::ChargeElements(size_t count) {
    mDereferencedElements += count;
    if (mDereferencedElements > MAX_DEREFERENCED_ELEMENTS) {
        Error("Too Many Elements");
        return false;
    }
    return true;
}

// Copies source into out, resolving each word: quoted words are unquoted, numbers are copied, and
// names are replaced by a copy of their define's value. That value is pasted as it is and not
// resolved again. Each copied element is charged against the element limit.
bool FontData::GetDefinedElements(const ListDataElement* source, ListDataElement* out, int depth) {
    if (depth > MAX_LIST_DEPTH) {
        Error("Lists Nested Too Deeply");
        return false;
    }
    for (const auto& element : source->mElementVector) {
        if (element->mIsList) {
            auto nested = std::make_unique<ListDataElement>();
            // The nested list itself costs one element before its contents are charged.
            if (!ChargeElements(1) ||
                !GetDefinedElements(static_cast<const ListDataElement*>(element.get()), nested.get(), depth + 1))
                return false;
            out->mElementVector.push_back(std::move(nested));
            continue;
        }
        const std::string& word = static_cast<const SingleDataElement*>(element.get())->mString;
        // This test has to come before IsImmediate, which also accepts quoted words; otherwise
        // those words would be copied with their quotes.
        if (!word.empty() && IsQuote(word[0])) {
            if (!ChargeElements(1))
                return false;
            out->mElementVector.push_back(std::make_unique<SingleDataElement>(Unquote(word)));
        } else if (IsImmediate(word)) {
            if (!ChargeElements(1))
                return false;
            out->mElementVector.push_back(element->Duplicate());
        } else {
            const DataElement* value = FindDefine(word);
            if (!value) {
                Error("Unable to Dereference \"" + word + "\"");
                return false;
            }
            // The depth a define adds is counted here. At depth 2, a define of depth 3 reaches 5
            // against MAX_LIST_DEPTH.
            if (depth + Depth(value) > MAX_LIST_DEPTH) {
                Error("Lists Nested Too Deeply");
                return false;
            }
            // The whole value is charged, so a define of (1 2 3) costs 4.
            if (!ChargeElements(CountElements(value)))
                return false;
            out->mElementVector.push_back(value->Duplicate());
        }
    }
    return true;
}

// A word that names a define yields that define's word, unquoted; any other word yields itself,
// unquoted. A list, or a define whose value is a list, fails without reporting an error.
bool FontData::DataToString(const DataElement* element, std::string* out) {
    if (element->mIsList)
        return false;
    const std::string& word = static_cast<const SingleDataElement*>(element)->mString;
    const DataElement* value = FindDefine(word);
    if (value) {
        if (value->mIsList)
            return false;
        *out = Unquote(static_cast<const SingleDataElement*>(value)->mString);
        return true;
    }
    *out = Unquote(word);
    return true;
}

// A list is resolved through GetDefinedElements. A word must name a define whose value is a list,
// and that list's items are taken raw, without unquoting. Any item that is a list fails, and out
// may then hold the items read before it.
bool FontData::DataToStringVector(const DataElement* element, std::vector<std::string>* out) {
    // Holds the resolved copy for this call; list may point into it.
    ListDataElement dereferenced;
    const ListDataElement* list;
    if (element->mIsList) {
        if (!GetDefinedElements(static_cast<const ListDataElement*>(element), &dereferenced))
            return false;
        list = &dereferenced;
    } else {
        const std::string& word = static_cast<const SingleDataElement*>(element)->mString;
        const DataElement* value = FindDefine(word);
        if (!value) {
            Error("Unable to Dereference \"" + word + "\"");
            return false;
        }
        if (!value->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(value);
    }
    out->clear();
    out->reserve(list->mElementVector.size());
    for (const auto& item : list->mElementVector) {
        if (item->mIsList)
            return false;
        out->push_back(static_cast<const SingleDataElement*>(item.get())->mString);
    }
    return true;
}

// The strings are converted in place in order; on a bad number the earlier entries stay written
// and the rest are 0.
bool FontData::DataToIntVector(const DataElement* element, std::vector<int>* out) {
    std::vector<std::string> texts;
    if (!DataToStringVector(element, &texts))
        return false;
    out->assign(texts.size(), 0);
    for (size_t i = 0; i < texts.size(); i++) {
        if (!StringToInt(texts[i], &(*out)[i]))
            return false;
    }
    return true;
}

bool FontData::DataToDoubleVector(const DataElement* element, std::vector<double>* out) {
    std::vector<std::string> texts;
    if (!DataToStringVector(element, &texts))
        return false;
    out->assign(texts.size(), 0.0);
    for (size_t i = 0; i < texts.size(); i++) {
        if (!StringToDouble(texts[i], &(*out)[i]))
            return false;
    }
    return true;
}

// A list is resolved into out; a word must name a list define, which is charged by its full
// element count and copied without further resolving.
bool FontData::DataToList(const DataElement* element, ListDataElement* out) {
    out->mElementVector.clear();
    if (element->mIsList)
        return GetDefinedElements(static_cast<const ListDataElement*>(element), out);
    const std::string& word = static_cast<const SingleDataElement*>(element)->mString;
    const DataElement* value = FindDefine(word);
    if (!value) {
        Error("Unable to Dereference \"" + word + "\"");
        return false;
    }
    if (!value->mIsList || !ChargeElements(CountElements(value)))
        return false;
    *out = *static_cast<const ListDataElement*>(value);
    return true;
}

bool FontData::GetLayer(const DataElement* element, FontLayer*& layer) {
    if (element->mIsList)
        return false;
    // Upper-cased before lookup, so "shadow" and "Shadow" find the same entry. layer is written
    // only on success.
    std::string key = static_cast<const SingleDataElement*>(element)->mString;
    for (char& c : key)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    auto found = mFontLayerMap.find(key);
    if (found == mFontLayerMap.end()) {
        Error("Undefined Layer");
        return false;
    }
    layer = found->second;
    return true;
}

// Reads the word itself, with no define lookup or unquoting.
bool FontData::SingleToInt(const DataElement* element, int* value) {
    return !element->mIsList && StringToInt(static_cast<const SingleDataElement*>(element)->mString, value);
}

// Needs exactly four numbers, given in red, green, blue, alpha order. Each is scaled by 255 and
// truncated: 0.5 gives 127, 2.0 gives 510, and 300 is clamped to 65535.
bool FontData::DataToColor(const DataElement* element, Color* color) {
    std::vector<double> values;
    if (!DataToDoubleVector(element, &values) || values.size() != 4)
        return false;
    // Channels beyond 0..1 brighten or darken; bound them so the products in drawing stay in range.
    auto channel = [](double v) { return int(std::trunc(std::clamp(v * 255.0, -65535.0, 65535.0))); };
    *color = Color(channel(values[0]), channel(values[1]), channel(values[2]), channel(values[3]));
    return true;
}

} // namespace Lumo
