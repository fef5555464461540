// SPDX-License-Identifier: MIT
#include "game/ReplayFile.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "game/Board.h"
#include "game/DailyTable.h"
#include "game/HighScoreTable.h"
#include "platform/Files.h"

namespace Lumo {

namespace {

// The files a replay's start may give are the game's own.
static_assert(std::string_view(ReplayFile::kStartFiles[0]) == Board::kSaveFileName);
// Each start file must be named exactly as the game saves it; these checks stop the build if a
// name drifts.
static_assert(std::string_view(ReplayFile::kStartFiles[1]) == HighScoreTable::kFileName);
static_assert(std::string_view(ReplayFile::kStartFiles[2]) == DailyTable::kFileName);

// The index of each name is its mode number; both ModeName and Parse index this array.
constexpr std::array<const char*, 3> kModeNames = {"Action", "Strategy", "Puzzle"};
constexpr int kMinSkill = 1;
constexpr int kMaxSkill = 3;
// An event line has five words: time, kind, parameter, X and Y.
constexpr size_t kEventFields = 5;
// Split refuses lines with more words than this, which bounds the fields vector.
constexpr size_t kMaxFields = 8;

struct KindName {
    WindowEventKind mKind;
    const char* mName;
};
// Timer is the loop's own and never comes from the desktop, so it is not in the list.
constexpr std::array<KindName, 14> kKindNames = {{
    {WindowEventKind::Paint, "Paint"},
    {WindowEventKind::Close, "Close"},
    {WindowEventKind::Activate, "Activate"},
    {WindowEventKind::SysKeyDown, "SysKeyDown"},
    {WindowEventKind::KeyDown, "KeyDown"},
    {WindowEventKind::KeyUp, "KeyUp"},
    {WindowEventKind::Char, "Char"},
    {WindowEventKind::MouseMove, "MouseMove"},
    {WindowEventKind::LeftDown, "LeftDown"},
    {WindowEventKind::LeftDoubleClick, "LeftDoubleClick"},
    {WindowEventKind::RightDown, "RightDown"},
    {WindowEventKind::RightDoubleClick, "RightDoubleClick"},
    {WindowEventKind::LeftUp, "LeftUp"},
    {WindowEventKind::RightUp, "RightUp"},
}};

// Gives null for a kind missing from the table, such as Timer; ToText leaves such events out.
const char* KindToName(WindowEventKind kind) {
    for (const KindName& entry : kKindNames)
        if (entry.mKind == kind)
            return entry.mName;
    return nullptr;
}

// The match is exact and case-sensitive.
std::optional<WindowEventKind> NameToKind(std::string_view name) {
    for (const KindName& entry : kKindNames)
        if (name == entry.mName)
            return entry.mKind;
    return std::nullopt;
}

/// A whole token as a number within [low, high].
template <class T>
std::optional<T> Number(std::string_view token, T low, T high) {
    T value{};
    // from_chars must use the whole token. "12x" fails because end stops at 'x'; "+5", an empty
    // token and "-1" into an unsigned type fail too. An overflow reports result_out_of_range, and
    // the range test follows.
    const auto [end, fault] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (fault != std::errc() || end != token.data() + token.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

/// The line's words (split at spaces); false when there are more than kMaxFields.
bool Split(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t pos = 0;
    while (pos < line.size()) {
        // Runs of spaces are skipped, so "a  b" gives two words; tabs are not separators.
        if (line[pos] == ' ') {
            ++pos;
            continue;
        }
        const size_t end = std::min(line.find(' ', pos), line.size());
        // Checked only when another word is found, so exactly eight words still pass.
        if (fields.size() == kMaxFields)
            return false;
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return true;
}

/// A word of the file as an error message may quote it: at most 24 characters, anything but printable
/// ASCII shown as '?', so that no file can put control codes on the player's terminal.
std::string Quoted(std::string_view word) {
    constexpr size_t kMaxQuoted = 24;
    std::string shown;
    for (char c : word.substr(0, kMaxQuoted))
        shown += c >= ' ' && c <= '~' ? c : '?';
    // For example, a 30-character word shows as its first 24 characters followed by "...".
    return word.size() > kMaxQuoted ? shown + "..." : shown;
}

std::string Fault(size_t lineNumber, const std::string& why) {
    return "line " + std::to_string(lineNumber) + ": " + why;
}

/// Whether token is a time past the longest run a replay may claim (as opposed to no time at all).
bool IsTooLate(std::string_view token) {
    // Parsed over the full 64-bit range first, so a huge number counts as too late while a
    // non-number does not. The two cases get different error messages.
    const auto time = Number<uint64_t>(token, 0, UINT64_MAX);
    return time && *time > ReplayFile::kMaxTime;
}

template <size_t N>
bool IsOneOf(std::string_view name, const std::array<const char*, N>& names) {
    for (const char* known : names)
        if (name == known)
            return true;
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Appends the bytes of hexadecimal digits to bytes; false (bytes unspecified) for an odd count or a
/// character that is no digit.
bool AppendHex(std::string_view hex, std::vector<uint8_t>& bytes) {
    // Every byte needs two digits, so "abc" is refused.
    if (hex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // For example, "4f" gives 4 × 16 + 15 = 79.
        bytes.push_back(uint8_t(high * 16 + low));
    }
    return true;
}

/// Lines "word name hex" of bytes, kHexPerLine digits a line.
std::string HexLines(const char* word, const std::string& name, const uint8_t* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Each line carries kHexPerLine / 2 bytes. Zero bytes give no lines, so an empty text or file
    // is left out of the output entirely.
    for (size_t start = 0; start < size; start += ReplayFile::kHexPerLine / 2) {
        text += std::string(word) + " " + name + " ";
        for (size_t i = start; i < size && i < start + ReplayFile::kHexPerLine / 2; ++i) {
            // High nibble first, in lower case; HexDigit reads either case back.
            text += kDigits[data[i] >> 4];
            text += kDigits[data[i] & 0xF];
        }
        text += "\n";
    }
    return text;
}

std::string TooLong(size_t lineNumber) {
    // Hours come from integer division and round down.
    return Fault(lineNumber, "the run would last longer than " + std::to_string(ReplayFile::kMaxTime / 3600000) +
                                 " hours (" + std::to_string(ReplayFile::kMaxTime) +
                                 " ms of loop time), longer than any game");
}

} // namespace

const char* ReplayFile::ModeName(int mode) {
    // An unknown mode is written as "?", which Parse refuses on reading back.
    return mode >= 0 && mode < int(kModeNames.size()) ? kModeNames[size_t(mode)] : "?";
}

bool ReplayFile::Parse(std::string_view text, std::string& error) {
    // Events, times, the cut, settings, texts and files are reset here. mMode, mSkill and mSeed
    // change only when their lines are read. After a failure the fields hold whatever was read
    // before the bad line.
    mEvents.clear();
    mEndTime = 0;
    mClock = kDefaultClock;
    bool clockRead = false;
    mLoadedTime = 0;
    bool loadedRead = false;
    mCut.reset();
    mSettings.clear();
    mTexts.clear();
    mFiles.clear();
    // The header lines must come in this order: format, mode, skill, seed. Events then takes
    // clock, loaded, start lines and events until the end line, and Nothing refuses any further
    // non-blank line.
    enum class Expect { Format, Mode, Skill, Seed, Events, Nothing };
    Expect expect = Expect::Format;
    std::vector<std::string_view> fields;
    size_t lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++lineNumber;
        // A last line without a newline is still read. A text ending in '\n' adds no empty line,
        // because the loop stops when pos reaches the size.
        const size_t newline = text.find('\n', pos);
        const size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = text.substr(pos, end - pos);
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
        // A file that went through an editor on another system may end its lines with "\r\n".
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Measured after the '\r' is removed; only one trailing '\r' is removed.
        if (line.size() > kMaxLineLength) {
            error = Fault(lineNumber, "longer than " + std::to_string(kMaxLineLength) + " characters");
            return false;
        }
        if (!Split(line, fields)) {
            error = Fault(lineNumber, "too many words");
            return false;
        }
        // Blank and space-only lines are skipped everywhere, even after the end line.
        if (fields.empty())
            continue;
        switch (expect) {
            case Expect::Format: {
                // Exactly two words, the first being the format name.
                if (fields.size() != 2 || fields[0] != kFormatName) {
                    error = Fault(lineNumber, std::string("not a replay (it must start with \"") + kFormatName + " " +
                                                  std::to_string(kVersion) + "\")");
                    return false;
                }
                // Low and high are both kVersion, so only that one version is accepted.
                if (Number<int>(fields[1], kVersion, kVersion) == std::nullopt) {
                    error = Fault(lineNumber, "version " + Quoted(fields[1]) + " is not known (this program reads " +
                                                  std::to_string(kVersion) + ")");
                    return false;
                }
                expect = Expect::Mode;
                break;
            }
            case Expect::Mode: {
                std::optional<int> mode;
                // mode stays empty unless there are exactly two words and the second matches a
                // name exactly, in the same case.
                for (size_t i = 0; i < kModeNames.size(); ++i)
                    if (fields.size() == 2 && fields[1] == kModeNames[i])
                        mode = int(i);
                // fields[0] always exists here, because empty lines were skipped above.
                if (fields[0] != "mode" || !mode) {
                    error = Fault(lineNumber, "expected \"mode Action\", \"mode Strategy\" or \"mode Puzzle\"");
                    return false;
                }
                mMode = *mode;
                expect = Expect::Skill;
                break;
            }
            case Expect::Skill: {
                // For example, "skill 4" and "skill 2 x" both fail.
                const auto skill = fields.size() == 2 ? Number<int>(fields[1], kMinSkill, kMaxSkill) : std::nullopt;
                if (fields[0] != "skill" || !skill) {
                    error = Fault(lineNumber, "expected \"skill N\" with N from 1 to 3");
                    return false;
                }
                mSkill = *skill;
                expect = Expect::Seed;
                break;
            }
            case Expect::Seed: {
                const auto seed = fields.size() == 2 ? Number<uint32_t>(fields[1], 0, UINT32_MAX) : std::nullopt;
                if (fields[0] != "seed" || !seed) {
                    error = Fault(lineNumber, "expected \"seed N\" with N from 0 to 4294967295");
                    return false;
                }
                mSeed = *seed;
                expect = Expect::Events;
                break;
            }
            case Expect::Events: {
                // Times never go down: each event's lower bound is the previous event's time, and
                // 0 for the first. Equal times are allowed.
                const uint32_t last = mEvents.empty() ? 0 : mEvents.back().mTime;
                if (fields[0] == "clock") {
                    const auto clock = fields.size() == 2 ? Number<int64_t>(fields[1], 0, kMaxClock) : std::nullopt;
                    // At most one clock line, and only before the first event; without one, mClock
                    // keeps kDefaultClock.
                    if (clockRead || !mEvents.empty() || !clock) {
                        error = Fault(lineNumber, "expected one \"clock S\" right after the seed, with S from 0 to " +
                                                      std::to_string(kMaxClock));
                        return false;
                    }
                    mClock = *clock;
                    clockRead = true;
                    break;
                }
                if (fields[0] == "loaded") {
                    const auto loaded = fields.size() == 2 ? Number<uint32_t>(fields[1], 0, kMaxTime) : std::nullopt;
                    // Like clock: at most one loaded line, and only before the first event;
                    // without one, the time stays 0.
                    if (loadedRead || !mEvents.empty() || !loaded) {
                        error = Fault(lineNumber, "expected one \"loaded MS\" before the events, with MS from 0 to " +
                                                      std::to_string(kMaxTime));
                        return false;
                    }
                    mLoadedTime = *loaded;
                    loadedRead = true;
                    break;
                }
                // ParseStartLine refuses these once any event has been read.
                if (fields[0] == "setting" || fields[0] == "text" || fields[0] == "file") {
                    if (!ParseStartLine(fields, lineNumber, error))
                        return false;
                    break;
                }
                if (fields[0] == "end") {
                    std::optional<CutEnd> cut;
                    // The cut form has five words: "end", MS, the cut word, SCORE, and HASH. HASH
                    // must be exactly kHashDigits hexadecimal digits.
                    if (fields.size() == 5 && fields[2] == kCutWord && fields[4].size() == kHashDigits) {
                        const auto score = Number<int32_t>(fields[3], 0, INT32_MAX);
                        uint64_t hash = 0;
                        // Base 16 accepts either case; a "0x" prefix is refused because the whole
                        // token must be digits.
                        const auto [hashEnd, hashFault] =
                            std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), hash, 16);
                        if (score && hashFault == std::errc() && hashEnd == fields[4].data() + fields[4].size())
                            cut = CutEnd{*score, hash};
                    }
                    // Whole means a two-word end or a valid cut. A five-word end with a bad score
                    // or hash is not whole and falls to the "expected end MS" error.
                    const bool whole = fields.size() == 2 || cut;
                    // Tested first, so an over-long time gets the longer-run message rather than
                    // the range message.
                    if (whole && IsTooLate(fields[1])) {
                        error = TooLong(lineNumber);
                        return false;
                    }
                    // The end time may not be earlier than the last event's time.
                    const auto endTime = whole ? Number<uint32_t>(fields[1], last, kMaxTime) : std::nullopt;
                    if (!endTime) {
                        error = Fault(lineNumber, "expected \"end MS\" with MS from the last event's time to " +
                                                      std::to_string(kMaxTime));
                        return false;
                    }
                    mEndTime = *endTime;
                    // A plain end leaves mCut empty.
                    mCut = cut;
                    expect = Expect::Nothing;
                    break;
                }
                // Any other first word is taken as an event's time.
                if (fields.size() != kEventFields) {
                    error = Fault(lineNumber, "expected \"MS KIND PARAMETER X Y\" or \"end MS\"");
                    return false;
                }
                // Tested before parsing, so the first event past kMaxEvents is the line reported.
                if (mEvents.size() == kMaxEvents) {
                    error = Fault(lineNumber, "more than " + std::to_string(kMaxEvents) + " events");
                    return false;
                }
                if (IsTooLate(fields[0])) {
                    error = TooLong(lineNumber);
                    return false;
                }
                const auto time = Number<uint32_t>(fields[0], last, kMaxTime);
                if (!time) {
                    error = Fault(lineNumber, "the time must be a number of milliseconds from the last event's (" +
                                                  std::to_string(last) + ") to " + std::to_string(kMaxTime));
                    return false;
                }
                const auto kind = NameToKind(fields[1]);
                if (!kind) {
                    error = Fault(lineNumber, "unknown event kind \"" + Quoted(fields[1]) + "\"");
                    return false;
                }
                // The parameter may be any 32-bit unsigned value; X and Y share one symmetric
                // range.
                const auto parameter = Number<uint32_t>(fields[2], 0, UINT32_MAX);
                const auto x = Number<int>(fields[3], -kMaxCoordinate, kMaxCoordinate);
                const auto y = Number<int>(fields[4], -kMaxCoordinate, kMaxCoordinate);
                if (!parameter || !x || !y) {
                    error =
                        Fault(lineNumber, "the parameter must be from 0 to 4294967295, X and Y from -" +
                                              std::to_string(kMaxCoordinate) + " to " + std::to_string(kMaxCoordinate));
                    return false;
                }
                mEvents.push_back({*time, {*kind, *parameter, *x, *y}});
                break;
            }
            case Expect::Nothing:
                error = Fault(lineNumber, "nothing may follow the end line");
                return false;
        }
    }
    // A file must reach its end line; anything missing is reported at the line after the last one.
    if (expect != Expect::Nothing) {
        const char* missing = expect == Expect::Format  ? "the format line"
                              : expect == Expect::Mode  ? "the mode line"
                              : expect == Expect::Skill ? "the skill line"
                              : expect == Expect::Seed  ? "the seed line"
                                                        : "the end line";
        error = Fault(lineNumber + 1, std::string("the file ends before ") + missing);
        return false;
    }
    return true;
}

bool ReplayFile::ParseStartLine(const std::vector<std::string_view>& fields, size_t lineNumber, std::string& error) {
    const std::string_view word = fields[0];
    // A one-word line fails the three-word checks below for every word.
    const std::string name = fields.size() > 1 ? std::string(fields[1]) : std::string();
    // All start lines must come before the first event.
    if (!mEvents.empty()) {
        error = Fault(lineNumber, std::string(word) + " lines come before the events");
        return false;
    }
    if (word == "setting") {
        const auto value = fields.size() == 3 ? Number<uint32_t>(fields[2], 0, UINT32_MAX) : std::nullopt;
        // Each setting must be a known name and may appear only once; a repeat is refused.
        if (!value || !IsOneOf(name, kStartSettings) || mSettings.count(name) != 0) {
            error = Fault(lineNumber, "expected one \"setting NAME N\" of each known name, N from 0 to 4294967295");
            return false;
        }
        mSettings[name] = *value;
        return true;
    }
    // Text and file lines may repeat, each adding its bytes to the same name. This is how HexLines
    // splits long data, and the total is capped below.
    std::vector<uint8_t> bytes;
    const bool text = word == "text";
    const bool known = text ? IsOneOf(name, kStartTexts) : IsOneOf(name, kStartFiles);
    if (fields.size() != 3 || !known || !AppendHex(fields[2], bytes)) {
        error = Fault(lineNumber, "expected \"" + std::string(word) + " NAME HEX\" of a known name");
        return false;
    }
    if (text) {
        std::string& value = mTexts[name];
        value.append(bytes.begin(), bytes.end());
        // Tested after appending, so the line that crosses the limit is the one reported.
        if (value.size() > kMaxStartText) {
            error =
                Fault(lineNumber, "the text " + name + " is longer than " + std::to_string(kMaxStartText) + " bytes");
            return false;
        }
        return true;
    }
    std::vector<uint8_t>& file = mFiles[name];
    file.insert(file.end(), bytes.begin(), bytes.end());
    if (file.size() > kMaxStartFileBytes) {
        error =
            Fault(lineNumber, "the file " + name + " is larger than " + std::to_string(kMaxStartFileBytes) + " bytes");
        return false;
    }
    return true;
}

std::string ReplayFile::ToText() const {
    // Lines are written in the order Parse expects. Clock and loaded appear only when they differ
    // from their defaults, and Parse restores those same defaults when they are absent.
    std::string text = std::string(kFormatName) + " " + std::to_string(kVersion) + "\n";
    text += std::string("mode ") + ModeName(mMode) + "\n";
    text += "skill " + std::to_string(mSkill) + "\n";
    text += "seed " + std::to_string(mSeed) + "\n";
    if (mClock != kDefaultClock)
        text += "clock " + std::to_string(mClock) + "\n";
    if (mLoadedTime != 0)
        text += "loaded " + std::to_string(mLoadedTime) + "\n";
    for (const auto& [name, value] : mSettings)
        text += "setting " + name + " " + std::to_string(value) + "\n";
    for (const auto& [name, value] : mTexts)
        text += HexLines("text", name, reinterpret_cast<const uint8_t*>(value.data()), value.size());
    for (const auto& [name, bytes] : mFiles)
        text += HexLines("file", name, bytes.data(), bytes.size());
    for (const TimedWindowEvent& timed : mEvents) {
        const char* kind = KindToName(timed.mEvent.mKind);
        // An event whose kind has no name is left out; Parse never produces one.
        if (kind == nullptr)
            continue;
        text += std::to_string(timed.mTime) + " " + kind + " " + std::to_string(timed.mEvent.mWParam) + " " +
                std::to_string(timed.mEvent.mX) + " " + std::to_string(timed.mEvent.mY) + "\n";
    }
    // The cut words stay on the end line, so no newline is written before them.
    text += "end " + std::to_string(mEndTime);
    if (mCut) {
        char hash[17];
        // Sixteen zero-padded lower-case digits; the buffer has one more byte for the terminator.
        std::snprintf(hash, sizeof hash, "%016" PRIx64, mCut->mStateHash);
        text += std::string(" ") + kCutWord + " " + std::to_string(mCut->mScore) + " " + hash;
    }
    text += "\n";
    return text;
}

bool ReplayFile::Load(const std::string& path, std::string& error) {
    bool cutShort = false;
    // Reads at most kMaxFileBytes; cutShort reports that the file held more, and such a file is
    // refused rather than parsed in part.
    const auto bytes = ReadFileStart(path, kMaxFileBytes, cutShort);
    if (!bytes) {
        error = path + ": cannot be read";
        return false;
    }
    if (cutShort) {
        error = path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    if (!Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error)) {
        // Puts the path before Parse's "line N: ..." message.
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ReplayFile::Save(const std::string& path, std::string& error) const {
    const std::string text = ToText();
    // The error text, if any, is filled in by WriteFileAtomically.
    return WriteFileAtomically(path, text.data(), text.size(), &error);
}

} // namespace Lumo
