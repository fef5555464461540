// SPDX-License-Identifier: MIT
// The daily game: today's date, starting the day's game, and the file of the player's daily results.
#include <algorithm>

#include "game/DailyGame.h"
#include "game/WinMintoryApp.h"
#include "platform/Files.h"

namespace Lumo {

int64_t WinMintoryApp::CalendarSeconds() const {
    Platform* platform = GetPlatform();
    return (platform != nullptr ? platform->WallClockSeconds() : 0) + mCalendarShift;
}

int64_t WinMintoryApp::DailyToday() const { return DailyGame::DayOf(CalendarSeconds()); }

void WinMintoryApp::StartDailyGame(int gameType) {
    mGameType = std::clamp(gameType, 0, 2);
    mSkillLevel = DailyGame::kSkill;
    mNextGameDaily = true;
    StartChosenGame();
}

DailyTable WinMintoryApp::ReadDailyTable() {
    DailyTable table;
    const std::string path = mProfile.DataPath(DailyTable::kFileName);
    // A file too large for any table, one that cannot be read, or something else in its place (a folder) is
    // damage like a file whose contents fail: it is set aside, so that the results can be written again.
    const auto bytes = ReadWholeFile(path, DailyTable::kMaxFileBytes);
    if (!bytes && !PathExists(path))
        return table;
    DailyTable::ReadResult result = DailyTable::ReadResult::FILE_REFUSED;
    if (bytes)
        result = table.Read(bytes->data(), bytes->size());
    if (result == DailyTable::ReadResult::WHOLE)
        return table;
    const std::string aside = SetFileAside(path);
    WriteDailyTable(table);
    if (mDailyDamageShown)
        return table;
    mDailyDamageShown = true;
    std::string lines = result == DailyTable::ReadResult::FILE_REFUSED
                            ? "The daily games file was damaged and could not be read; the daily table starts anew."
                            : "The daily games file was damaged; the results that could not be read were left out.";
    lines += aside.empty() ? "" : "\nThe damaged file was kept as " + aside + ".";
    TellPlayer(DIALOG_DAILY_DAMAGED, "Daily Games", lines);
    return table;
}

bool WinMintoryApp::WriteDailyTable(const DailyTable& table) {
    // A run that keeps nothing keeps its daily results for as long as it runs.
    if (!mProfile.IsWritable())
        return true;
    const std::vector<uint8_t> bytes = table.Write();
    const std::string path = mProfile.DataPath(DailyTable::kFileName);
    std::string whyNot;
    if (WriteFileAtomically(path, bytes.data(), bytes.size(), &whyNot))
        return true;
    if (!mDailyFailureShown) {
        mDailyFailureShown = true;
        TellPlayer(DIALOG_DAILY_NOT_SAVED, "Daily Games",
                   "The daily games file could not be written:\n" + whyNot +
                       "\nDaily results are not kept until it can be written.");
    }
    return false;
}

void WinMintoryApp::RecordDailyResult(int mode, int64_t day, int32_t score) {
    DailyTable table = ReadDailyTable();
    if (table.Record(mode, day, score))
        WriteDailyTable(table);
}

} // namespace Lumo
