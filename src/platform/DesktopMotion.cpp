// SPDX-License-Identifier: MIT
#include "platform/DesktopMotion.h"

#include <string_view>
#include <utility>

#include "platform/Files.h"

namespace Lumo {

namespace {

// Both ends lose spaces, tabs and carriage returns, so CRLF lines compare equal to LF lines; a
// blank line becomes empty.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// The last value of key in section of an ini-style text ("[section]" lines, "key=value" lines, '#' and ';'
/// comments), trimmed; nothing when the key is not there.
std::optional<std::string> IniValue(const std::string& text, std::string_view section, std::string_view key) {
    std::optional<std::string> found;
    bool inSection = false;
    size_t start = 0;
    // Lines longer than kMaxLineLength are skipped whole, headers included, so an overlong header
    // leaves inSection as it was.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end - start <= DesktopMotion::kMaxLineLength) {
            const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
            if (!line.empty() && line.front() == '[' && line.back() == ']') {
                // Each header sets inSection afresh, so the next header of another section ends
                // the match; "[ Settings ]" matches too.
                inSection = Trim(line.substr(1, line.size() - 2)) == section;
            } else if (inSection && !line.empty() && line.front() != '#' && line.front() != ';') {
                const size_t equals = line.find('=');
                // Only the first '=' splits, so a value may hold '='; a later line with the same
                // key overwrites found, so the last one wins.
                if (equals != std::string_view::npos && Trim(line.substr(0, equals)) == key)
                    found = std::string(Trim(line.substr(equals + 1)));
            }
        }
        // On the final line end equals text.size(), so start passes the size and the loop ends.
        start = end + 1;
    }
    return found;
}

// When ReadWholeFile gives nothing, there is no answer and the caller moves on to the next file.
std::optional<bool> ReadFile(const std::string& path, std::optional<bool> (*parse)(const std::string&)) {
    const auto bytes = ReadWholeFile(path, DesktopMotion::kMaxFileBytes);
    if (!bytes)
        return std::nullopt;
    return parse(std::string(bytes->begin(), bytes->end()));
}

} // namespace

std::optional<bool> DesktopMotion::ParseGtkSettings(const std::string& text) {
    const auto value = IniValue(text, "Settings", "gtk-enable-animations");
    if (!value)
        return std::nullopt;
    // Animations switched off means reduced motion is preferred, so "0" gives true; any other
    // spelling gives no answer.
    if (*value == "0" || *value == "false" || *value == "FALSE" || *value == "False")
        return true;
    if (*value == "1" || *value == "true" || *value == "TRUE" || *value == "True")
        return false;
    return std::nullopt;
}

std::optional<bool> DesktopMotion::ParseKdeGlobals(const std::string& text) {
    // A factor is written as a plain decimal ("0", "0.5", "2"); it is read by its digits, so the locale's
    // decimal point plays no part. Zero means no animations.
    const auto value = IniValue(text, "KDE", "AnimationDurationFactor");
    if (!value)
        return std::nullopt;
    bool digit = false;
    bool nonZero = false;
    bool point = false;
    // "0.0" has digits but none nonzero, giving true; "0.5" gives false; "1.2.3" (a second point)
    // or "-1" gives nothing; "." has no digit, so nothing.
    for (char c : *value) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
            nonZero = nonZero || c != '0';
        } else {
            return std::nullopt;
        }
    }
    if (!digit)
        return std::nullopt;
    return !nonZero;
}

bool DesktopMotion::PrefersReducedMotion(const std::string& configHome) {
    // kdeglobals is asked first; a file that is missing or says false does not stop the search,
    // and the first true ends it.
    for (const auto& [file, parse] :
         {std::pair{"/kdeglobals", &ParseKdeGlobals}, std::pair{"/gtk-4.0/settings.ini", &ParseGtkSettings},
          std::pair{"/gtk-3.0/settings.ini", &ParseGtkSettings}})
        if (ReadFile(configHome + file, parse).value_or(false))
            return true;
    return false;
}

} // namespace Lumo
