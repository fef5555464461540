// SPDX-License-Identifier: MIT
// The score tables: check values and day numbers worked out by hand, places, recording, the file's
// bytes, damaged files, and the widget's reading and writing of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "game/HighScoreTable.h"
#include "game/HighScoreWidget.h"
#include "platform/Files.h"
#include "platform/UserFolders.h"
#include "widgets/DialogButton.h"

namespace Lumo::test {
namespace {

/// Little-endian fields, as the file lays them out.
class Bytes {
public:
    Bytes& Int32(int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            mData.push_back(uint8_t(uint32_t(value) >> shift));
        return *this;
    }
    Bytes& Name(const std::string& name, int16_t length) {
        mData.push_back(uint8_t(uint16_t(length)));
        mData.push_back(uint8_t(uint16_t(length) >> 8));
        mData.insert(mData.end(), name.begin(), name.end());
        return *this;
    }
    Bytes& Name(const std::string& name) { return Name(name, int16_t(name.size())); }
    std::vector<uint8_t> mData;
};

constexpr int32_t kJan1st2003 = 37698;

TEST(HighScoreTable, CheckValuesWorkedByHand) {
    struct Case {
        const char* mName;
        int32_t mScore;
        uint32_t mCheck;
    };
    const Case cases[] = {
        {"", 0, 0x0042BEEF},     // the seed alone
        {"", 1000, 0x0042BD07},  // 0x3E8 ^ 0x42BEEF
        {"A", 1000, 0x0042B956}, // then 'A' (65) * 17 = 0x451
        {"\xE9", 0, 0xFFBD4096}, // a byte above 127 counts as -23: -391 = 0xFFFFFE79
        {"AA", -1, 0xFFBD4110},  // 0xFFFFFFFF ^ 0x42BEEF, and 0x451 twice cancels
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(HighScoreTable::CheckValue(c.mName, c.mScore)), c.mCheck) << c.mName << " " << c.mScore;
}

TEST(HighScoreTable, DayNumbers) {
    EXPECT_EQ(HighScoreTable::DayNumber(103, 0), kJan1st2003);
    EXPECT_EQ(HighScoreTable::DayNumber(104, 365), 38429); // 31 December 2004: 104 * 366 + 365
    // The headless calendar: 1 January 2003, 00:00 UTC is 1041379200 s after 1970; a day later is the 2nd.
    HeadlessPlatform platform;
    platform.SetWallClock(1041379200);
    int year = 0;
    int day = 0;
    platform.GetLocalDate(year, day);
    EXPECT_EQ(year, 103);
    EXPECT_EQ(day, 0);
    platform.AdvanceClock(86400u * 1000u);
    platform.GetLocalDate(year, day);
    EXPECT_EQ(day, 1);
}

TEST(HighScoreTable, PlacesAndRecording) {
    HighScoreTable table;
    struct Case {
        int32_t mScore;
        int mPlace;
    };
    const Case cases[] = {{600, 0}, {601, 5}, {700, 5}, {701, 4}, {950, 2}, {1000, 2}, {1001, 1}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(table.GetPlace(1, c.mScore), c.mPlace) << c.mScore;

    table.Record(1, "Zed", 950);
    const int32_t expected[] = {1000, 950, 900, 800, 700};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.mEntries[1][size_t(i)].mScore, expected[i]);
    EXPECT_EQ(table.mEntries[1][1].mName, "Zed");
    EXPECT_EQ(table.mToday[1].mName, "Zed");
    EXPECT_EQ(table.mToday[1].mScore, 950);
    EXPECT_EQ(table.mEntries[0][1].mScore, 900); // other modes untouched

    table.Record(1, "", 5000); // an empty name records nothing
    EXPECT_EQ(table.mEntries[1][0].mScore, 1000);
    table.Record(1, "Low", 10); // the day's best only
    EXPECT_EQ(table.mToday[1].mScore, 950);
}

TEST(HighScoreTable, Ordinals) {
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                 {5, "5th"},   {11, "11th"}, {12, "12th"}, {13, "13th"},
                                                 {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {111, "111th"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(HighScoreWidget::Ordinal(n), text);
    EXPECT_EQ(HighScoreWidget::RecordMessage(true, 2),
              "You got the highest score of the day and 2nd place of all time!");
    EXPECT_EQ(HighScoreWidget::RecordMessage(true, 0), "You got the highest score of the day!");
    EXPECT_EQ(HighScoreWidget::RecordMessage(false, 3), "You got 3rd place of all time!");
    EXPECT_EQ(HighScoreWidget::RecordMessage(false, 0), "");
}

/// One mode block built field by field.
Bytes Block(int32_t day, const std::string& todayName, int32_t todayScore, int32_t todayCheck,
            const std::vector<std::pair<std::string, int32_t>>& entries, bool goodChecks) {
    Bytes bytes;
    bytes.Int32(day).Name(todayName).Int32(todayScore).Int32(todayCheck);
    for (const auto& [name, score] : entries)
        bytes.Name(name).Int32(score).Int32(goodChecks ? HighScoreTable::CheckValue(name, score) : 12345);
    return bytes;
}

TEST(HighScoreTable, ReadingTakesWhatItsChecksAndDayAllow) {
    const std::vector<std::pair<std::string, int32_t>> entries = {
        {"Ann", 5000}, {"Bob", 4000}, {"Cat", 3000}, {"Dan", 2000}, {"Eve", -1000}};
    std::vector<uint8_t> data;
    // Mode 0: today's record of today with its check; mode 1: of yesterday; mode 2: a wrong check,
    // and all-time scores whose checks do not match.
    for (const Bytes& block :
         {Block(kJan1st2003, "Top", 777, HighScoreTable::CheckValue("Top", 777), entries, true),
          Block(kJan1st2003 - 1, "Old", 888, HighScoreTable::CheckValue("Old", 888), entries, true),
          Block(kJan1st2003, "Bad", 999, 0, entries, false)})
        data.insert(data.end(), block.mData.begin(), block.mData.end());

    HighScoreTable table;
    table.Read(data.data(), data.size(), kJan1st2003);
    EXPECT_EQ(table.mToday[0].mName, "Top");
    EXPECT_EQ(table.mToday[0].mScore, 777);
    EXPECT_EQ(table.mToday[1].mName, "");
    EXPECT_EQ(table.mToday[1].mScore, 0);
    EXPECT_EQ(table.mToday[2].mScore, 0);
    EXPECT_EQ(table.mEntries[0][0].mName, "Ann");
    EXPECT_EQ(table.mEntries[0][0].mScore, 5000);
    EXPECT_EQ(table.mEntries[1][4].mScore, -1000);
    // Unchecked scores keep their remainder modulo 256, with the score's sign; the names are taken.
    EXPECT_EQ(table.mEntries[2][0].mName, "Ann");
    EXPECT_EQ(table.mEntries[2][0].mScore, 5000 % 256); // 136
    EXPECT_EQ(table.mEntries[2][0].mScore, 136);
    EXPECT_EQ(table.mEntries[2][4].mScore, -232); // -1000 = -3 * 256 - 232
}

TEST(HighScoreTable, WrittenBytesAndReadingBack) {
    HighScoreTable table;
    table.Record(2, "Player One", 12345);
    const std::vector<uint8_t> bytes = table.Write(kJan1st2003);
    // Default names: 19, 17 and 17 characters per mode, and "Player One" (10) in mode 2 replaces "Ada" (3),
    // once as the day's best and once in place 1: each block is 4 + 6 * (2 + 4 + 4) bytes plus its names.
    EXPECT_EQ(bytes.size(), size_t(3 * 64 + 19 + 17 + (10 + 17 + 10 - 3)));
    const uint8_t head[] = {0x42, 0x93, 0, 0, 0, 0, 0, 0, 0, 0, 0xEF, 0xBE, 0x42, 0};
    for (size_t i = 0; i < sizeof head; ++i)
        EXPECT_EQ(bytes[i], head[i]) << i;

    HighScoreTable again;
    again.mEntries = {};
    again.Read(bytes.data(), bytes.size(), kJan1st2003);
    for (int mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(again.mToday[size_t(mode)].mName, table.mToday[size_t(mode)].mName);
        EXPECT_EQ(again.mToday[size_t(mode)].mScore, table.mToday[size_t(mode)].mScore);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(again.mEntries[size_t(mode)][size_t(i)].mName, table.mEntries[size_t(mode)][size_t(i)].mName);
            EXPECT_EQ(again.mEntries[size_t(mode)][size_t(i)].mScore, table.mEntries[size_t(mode)][size_t(i)].mScore);
        }
    }
    EXPECT_EQ(again.Write(kJan1st2003), bytes);
    // The next day the day's best is gone, the all-time table stays.
    HighScoreTable tomorrow;
    tomorrow.Read(bytes.data(), bytes.size(), kJan1st2003 + 1);
    EXPECT_EQ(tomorrow.mToday[2].mScore, 0);
    EXPECT_EQ(tomorrow.mEntries[2][0].mName, "Player One");
}

TEST(HighScoreTable, DamagedFilesKeepTheDefaultsOfWhatCannotBeRead) {
    HighScoreTable written;
    written.Record(0, "Ann", 5000);
    const std::vector<uint8_t> bytes = written.Write(kJan1st2003);
    // Every shorter file: what was read whole is taken, the rest keeps its defaults.
    const HighScoreTable defaults;
    for (size_t size = 0; size < bytes.size(); ++size) {
        HighScoreTable table;
        table.Read(bytes.data(), size, kJan1st2003);
        const bool firstEntryWhole = size >= 4 + 2 + 3 + 8 + 2 + 3 + 8;
        EXPECT_EQ(table.mEntries[0][0].mScore, firstEntryWhole ? 5000 : 1000) << size;
        EXPECT_EQ(table.mEntries[2][4].mScore, defaults.mEntries[2][4].mScore) << size;
    }
    // Negative and oversized name lengths end the readable part.
    for (int16_t length : {int16_t(-1), int16_t(-32768), int16_t(256), int16_t(32767)}) {
        Bytes bad;
        bad.Int32(kJan1st2003).Name("", 0).Int32(0).Int32(HighScoreTable::CheckValue("", 0));
        bad.Name("Zed", 3).Int32(7).Int32(HighScoreTable::CheckValue("Zed", 7));
        bad.Name(std::string(300, 'x'), length).Int32(9).Int32(9);
        HighScoreTable table;
        table.Read(bad.mData.data(), bad.mData.size(), kJan1st2003);
        EXPECT_EQ(table.mEntries[0][0].mName, "Zed") << length;
        EXPECT_EQ(table.mEntries[0][1].mName, defaults.mEntries[0][1].mName) << length;
        EXPECT_EQ(table.mEntries[0][1].mScore, 900) << length;
    }
    // A name of exactly 255 bytes is fine.
    Bytes longest;
    longest.Int32(0).Name("", 0).Int32(0).Int32(0).Name(std::string(255, 'n')).Int32(1).Int32(0);
    HighScoreTable table;
    table.Read(longest.mData.data(), longest.mData.size(), kJan1st2003);
    EXPECT_EQ(table.mEntries[0][0].mName.size(), 255u);
    table.Read(nullptr, 100, kJan1st2003);
}

/// The widget reads the file when made and writes it when it goes; a damaged or unwritable file keeps
/// the defaults and tells the player once.
TEST(HighScoreWidget, FileOnDiskRoundTripAndFailures) {
    GameFolder folder;
    auto owned = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform* platform = owned.get();
    platform->SetWallClock(1041379200 + 12 * 3600);
    WinMintoryApp app(std::move(owned));
    {
        HighScoreWidget widget(&app);
        EXPECT_EQ(widget.Today(), kJan1st2003);
        EXPECT_EQ(widget.mTable.mEntries[0][0].mScore, 1000);
        widget.mTable.Record(0, "Disk", 4321);
    }
    const std::string path = UserFolders::DataPath(HighScoreTable::kFileName);
    const auto first = ReadWholeFile(path);
    ASSERT_TRUE(first.has_value());
    {
        HighScoreWidget widget(&app);
        EXPECT_EQ(widget.mTable.mEntries[0][0].mName, "Disk");
        EXPECT_EQ(widget.mTable.mToday[0].mScore, 4321);
        EXPECT_TRUE(widget.mSubmitButton->mDisabled); // no score page is configured
        EXPECT_EQ(widget.mSubmitButton->GetColor(0).mRed, 92);
    }
    EXPECT_EQ(ReadWholeFile(path), first); // read back and written identically
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A huge file is damage: the defaults.
    {
        std::ofstream huge(path, std::ios::binary | std::ios::trunc);
        huge << std::string(1 << 20, 'x');
    }
    {
        HighScoreWidget widget(&app);
        EXPECT_EQ(widget.mTable.mEntries[0][0].mScore, 1000);
    }
    // A folder in the file's place: defaults, the folder stays, and one message for two failed writes.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    {
        HighScoreWidget widget(&app);
        EXPECT_EQ(widget.mTable.mEntries[1][0].mScore, 1000);
    }
    { HighScoreWidget widget(&app); }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    ASSERT_EQ(platform->GetMessageBoxes().size(), 1u);
    EXPECT_EQ(platform->GetMessageBoxes()[0].mText.rfind("Failed to create high score file!\n", 0), 0u);
}

} // namespace
} // namespace Lumo::test
