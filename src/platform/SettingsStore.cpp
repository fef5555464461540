// SPDX-License-Identifier: MIT
#include "platform/SettingsStore.h"

#include "platform/Files.h"

#include <cerrno>
#include <sys/stat.h>

namespace Lumo {

namespace {

// Load reads at most this many bytes (1 MiB); anything past that is dropped and the file counts as
// damaged.
constexpr size_t kMaxFileBytes = size_t(1) << 20;

// Backslashes are doubled and CR and LF are written as \r and \n, so every value stays on its one
// line of the file.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// A backslash takes the next character, turning n into LF, r into CR and anything else into
// itself, so two backslashes give one; a lone backslash at the very end is kept as it is.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Makes each folder above the file, one prefix per '/': for "/a/b/settings.ini" it makes "/a",
// then "/a/b". The search starts at 1 so a leading '/' never yields an empty name, and a folder
// already there is accepted.
bool MakeFolders(const std::string& filePath) {
    for (size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1)) {
        std::string folder = filePath.substr(0, slash);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

std::string SettingsStore::FileForKey(const std::string& configFolder, const std::string& keyPath) {
    std::string key = NativePath(keyPath);
    // "SOFTWARE\Maker\Product" keeps only what names the product: the leading hive folder says nothing here.
    const std::string software = "SOFTWARE/";
    if (key.compare(0, software.size(), software) == 0)
        key = key.substr(software.size());
    std::string safe;
    // A '.' that opens a path component becomes '_', so no component can be "." or "..": "A/../B"
    // gives "A/_./B".
    for (char c : key)
        safe += (c == '.' && (safe.empty() || safe.back() == '/')) ? '_' : c;
    return configFolder + "/" + safe + "/settings.ini";
}

SettingsStore::SettingsStore(std::string filePath) : mFilePath(std::move(filePath)) {}

bool SettingsStore::Load() {
    mValues.clear();
    mDamaged = false;
    bool cutShort = false;
    auto bytes = ReadFileStart(mFilePath, kMaxFileBytes, cutShort);
    if (!bytes) {
        struct stat st {};
        // A missing file just means an empty store, but a file that exists yet could not be read
        // is marked damaged, so Save sets it aside instead of writing over it.
        mDamaged = ::lstat(NativePath(mFilePath).c_str(), &st) == 0;
        return false;
    }
    std::string text(bytes->begin(), bytes->end());
    if (cutShort) {
        // The last line may be cut in the middle of a value: only whole lines count.
        mDamaged = true;
        size_t lastEnd = text.rfind('\n');
        // For "x=dword:1\ny=str" only "x=dword:1\n" is kept; with no newline at all nothing is
        // kept.
        text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Written on another system or edited there: a CR before the LF is part of the line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t eq = line.find('=');
        // Lines without '=', or with an empty name, are skipped.
        if (eq == std::string::npos || eq == 0)
            continue;
        std::string name = line.substr(0, eq);
        std::string rest = line.substr(eq + 1);
        Value value;
        if (rest.rfind("dword:", 0) == 0) {
            std::string digits = rest.substr(6);
            char* stop = nullptr;
            errno = 0;
            // errno is cleared first so an out-of-range number shows as ERANGE; the digits must
            // make up the whole rest and fit 32 bits, so "dword:4294967296" and "dword:12x" are
            // skipped.
            unsigned long long parsed = std::strtoull(digits.c_str(), &stop, 10);
            if (digits.empty() || *stop != '\0' || errno != 0 || parsed > 0xFFFFFFFFull)
                continue;
            value.mDword = uint32_t(parsed);
        } else if (rest.rfind("string:", 0) == 0) {
            value.mIsString = true;
            value.mText = Unescape(rest.substr(7));
        } else {
            continue;
        }
        // A name seen twice keeps its last line.
        mValues[name] = value;
    }
    return true;
}

bool SettingsStore::Save() const {
    std::string text;
    // The map is ordered by name, so the file lists the names sorted.
    for (const auto& [name, value] : mValues) {
        text += name;
        text += value.mIsString ? "=string:" + Escape(value.mText) : "=dword:" + std::to_string(value.mDword);
        text += '\n';
    }
    if (!MakeFolders(mFilePath))
        return false;
    // The damaged file goes aside before the write, and if that fails nothing is written. Clearing
    // the flag keeps a later Save from setting aside the file this one writes.
    if (mDamaged) {
        if (SetFileAside(mFilePath).empty())
            return false;
        mDamaged = false;
    }
    return WriteFileAtomically(mFilePath, text.data(), text.size());
}

std::optional<uint32_t> SettingsStore::ReadDword(const std::string& name) const {
    auto it = mValues.find(name);
    // A name held with the other type reads as absent.
    if (it == mValues.end() || it->second.mIsString)
        return std::nullopt;
    return it->second.mDword;
}

std::optional<std::string> SettingsStore::ReadString(const std::string& name) const {
    auto it = mValues.find(name);
    if (it == mValues.end() || !it->second.mIsString)
        return std::nullopt;
    return it->second.mText;
}

void SettingsStore::WriteDword(const std::string& name, uint32_t value) {
    Value v;
    v.mDword = value;
    // Replaces any earlier value of the name, of either type; nothing reaches the disk until Save.
    mValues[name] = v;
}

void SettingsStore::WriteString(const std::string& name, const std::string& value) {
    Value v;
    v.mIsString = true;
    v.mText = value;
    mValues[name] = v;
}

} // namespace Lumo
