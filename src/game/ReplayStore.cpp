// SPDX-License-Identifier: MIT
#include "game/ReplayStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "game/ReplayFile.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/UserFolders.h"

namespace Lumo {

namespace {

/// Reads a run of digits (no sign, at most ReplayStore::kMaxDigits) that ends at the next '-' or at the end
/// of text; the rest after the '-' stays in text.
template <class Number>
bool TakeNumber(std::string_view& text, Number& value, bool last) {
    // With last the number runs to the end of text; otherwise it must end at a '-', so a missing
    // dash (npos), an empty run or more than kMaxDigits digits fails. For example
    // "000042-2-18350-61230" gives 42 and leaves "2-18350-61230".
    const size_t end = last ? text.size() : text.find('-');
    if (end == 0 || end == std::string_view::npos || end > ReplayStore::kMaxDigits)
        return false;
    // Only plain digits pass, so a sign, a space or a '+' is refused here before from_chars sees
    // it.
    for (size_t i = 0; i < end; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    // from_chars still fails when the digits overflow Number: twelve nines fit the 12-digit bound
    // but not the int32_t score.
    const auto result = std::from_chars(text.data(), text.data() + end, value);
    if (result.ec != std::errc() || result.ptr != text.data() + end)
        return false;
    // The last number takes the rest; the others also drop the '-' after them.
    text.remove_prefix(last ? end : end + 1);
    return true;
}

/// Whether a ranks before b among the bests of a mode: the higher score, and of equal ones the earlier game.
bool RanksBefore(const ReplayStore::Entry& a, const ReplayStore::Entry& b) {
    // Equal scores go by sequence, so of two 18350 games the one with the smaller sequence ranks
    // first.
    return a.mScore != b.mScore ? a.mScore > b.mScore : a.mSequence < b.mSequence;
}

} // namespace

ReplayStore::ReplayStore(std::string folder) : mFolder(std::move(folder)) {}

ReplayStore ReplayStore::OfPlayer(const Profile& profile) {
    // A profile that keeps nothing has no store: nothing is listed, and adding fails.
    return ReplayStore(profile.IsWritable() ? profile.GetDataFolder() + "/" + kFolderName : std::string());
}

std::optional<ReplayStore::Entry> ReplayStore::ParseName(std::string_view name) {
    const std::string_view extension = kExtension;
    // A bare ".replay" is refused: the name must hold something before the extension.
    if (name.size() <= extension.size() || name.substr(name.size() - extension.size()) != extension)
        return std::nullopt;
    name.remove_suffix(extension.size());
    Entry entry;
    const std::string_view dailyMark = kDailyMark;
    // The mark starts with '-', so it must come off before the numbers are read, or the last
    // number would not end the text.
    if (name.size() > dailyMark.size() && name.substr(name.size() - dailyMark.size()) == dailyMark) {
        entry.mDaily = true;
        name.remove_suffix(dailyMark.size());
    }
    int mode = 0;
    // Read in name order: sequence, mode, score, from. None can be negative, since TakeNumber
    // takes no sign.
    if (!TakeNumber(name, entry.mSequence, false) || !TakeNumber(name, mode, false) ||
        !TakeNumber(name, entry.mScore, false) || !TakeNumber(name, entry.mFrom, true))
        return std::nullopt;
    // Because of this check, every listed entry's mode can index an array of kNumModes.
    if (mode >= HighScoreTable::kNumModes)
        return std::nullopt;
    entry.mMode = mode;
    return entry;
}

std::string ReplayStore::NameOf(const Entry& entry) {
    char name[96];
    // The sequence is zero-padded to at least six digits: {42, 2, 18350, 61230, daily} gives
    // "000042-2-18350-61230-daily.replay".
    std::snprintf(name, sizeof name, "%06" PRIu64 "-%d-%" PRId32 "-%" PRIu32 "%s%s", entry.mSequence, entry.mMode,
                  entry.mScore, entry.mFrom, entry.mDaily ? kDailyMark : "", kExtension);
    return name;
}

std::string ReplayStore::PathOf(const Entry& entry) const { return mFolder + "/" + NameOf(entry); }

std::vector<ReplayStore::Entry> ReplayStore::List() const {
    std::vector<Entry> entries;
    std::error_code error;
    // The error_code form throws nothing: a folder that is missing or empty-named gives an empty
    // list, and a failed step ends the loop.
    std::filesystem::directory_iterator it(mFolder, error);
    // Skipped names count too, so at most kMaxListed directory entries are ever read.
    size_t looked = 0;
    for (; !error && it != std::filesystem::directory_iterator() && looked < kMaxListed; it.increment(error)) {
        ++looked;
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // Symbolic links are skipped even when they lead to a regular file; a failed type query
        // counts as not a file.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        // One spelling per game: a name written otherwise (more leading zeros) is not the store's.
        if (auto entry = ParseName(name); entry && NameOf(*entry) == name)
            entries.push_back(*entry);
    }
    // The directory's order is unspecified, so the entries are put in sequence order: oldest
    // first.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.mSequence < b.mSequence; });
    return entries;
}

std::optional<ReplayStore::Entry> ReplayStore::Find(int mode, int32_t score) const {
    const std::vector<Entry> entries = List();
    // Scans from the end, so of equal mode and score the highest sequence is returned.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->mMode == mode && it->mScore == score)
            return *it;
    return std::nullopt;
}

bool ReplayStore::Add(const ReplayFile& replay, int mode, int32_t score, uint32_t from, bool daily,
                      std::string& whyNot) {
    // An empty folder (a profile that keeps nothing) fails here before anything is written.
    if (mFolder.empty() || !UserFolders::MakeFolders(mFolder)) {
        whyNot = mFolder + ": cannot be made";
        return false;
    }
    const std::vector<Entry> entries = List();
    Entry entry;
    // One past the newest listed sequence; the first game stored gets 1.
    entry.mSequence = entries.empty() ? 1 : entries.back().mSequence + 1;
    // Clamped so that NameOf's result parses back: a negative score would print a '-' and break
    // ParseName, and an out-of-range mode would be refused there.
    entry.mMode = std::clamp(mode, 0, HighScoreTable::kNumModes - 1);
    entry.mScore = std::max(score, 0);
    entry.mFrom = from;
    entry.mDaily = daily;
    // Save gives whyNot its reason; nothing is evicted on failure.
    if (!replay.Save(PathOf(entry), whyNot))
        return false;
    // Evicting after the write lets the new game count among the bests or recents.
    Evict();
    return true;
}

void ReplayStore::Evict() const {
    const std::vector<Entry> entries = List();
    std::set<uint64_t> kept;
    std::array<std::vector<Entry>, HighScoreTable::kNumModes> byMode;
    std::vector<Entry> dailies;
    for (const Entry& entry : entries) {
        // Each entry goes to its mode's list, and a daily one to the daily list too.
        byMode[size_t(entry.mMode)].push_back(entry);
        if (entry.mDaily)
            dailies.push_back(entry);
    }
    for (std::vector<Entry>& games : byMode) {
        // After sorting, the first kBestsPerMode of each mode are kept.
        std::sort(games.begin(), games.end(), RanksBefore);
        for (size_t i = 0; i < games.size() && i < kBestsPerMode; ++i)
            kept.insert(games[i].mSequence);
    }
    // The dailies are in sequence order, so the last kMaxDailies are the newest: with 5 dailies
    // and a bound of 3, indexes 2 to 4 stay.
    for (size_t i = dailies.size() > kMaxDailies ? dailies.size() - kMaxDailies : 0; i < dailies.size(); ++i)
        kept.insert(dailies[i].mSequence);
    // The others, newest first: the first kRecent stay.
    size_t recent = 0;
    // Kept games do not use up kRecent: only games outside every bound count, newest first, and
    // each one past the first kRecent is deleted.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (kept.count(it->mSequence) != 0)
            continue;
        if (recent < kRecent) {
            ++recent;
            continue;
        }
        DeleteFile(PathOf(*it));
    }
}

} // namespace Lumo
