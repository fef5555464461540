// SPDX-License-Identifier: MIT
// The score tables: check values and day numbers worked out by hand, places, recording, the file's
// bytes, damaged files, and the widget's reading and writing of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "fonts/ImageFont.h"
#include "game/HighScoreTable.h"
#include "game/HighScoreWidget.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/Files.h"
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
    EXPECT_EQ(table.Read(data.data(), data.size(), kJan1st2003), HighScoreTable::ReadResult::ENTRIES_REFUSED);
    EXPECT_EQ(table.mToday[0].mName, "Top");
    EXPECT_EQ(table.mToday[0].mScore, 777);
    EXPECT_EQ(table.mToday[1].mName, "");
    EXPECT_EQ(table.mToday[1].mScore, 0);
    EXPECT_EQ(table.mToday[2].mScore, 0);
    EXPECT_EQ(table.mEntries[0][0].mName, "Ann");
    EXPECT_EQ(table.mEntries[0][0].mScore, 5000);
    EXPECT_EQ(table.mEntries[1][4].mScore, -1000);
    // Records whose checks fail are refused, name and score: mode 2 is left with its defaults.
    const HighScoreTable defaults;
    for (int i = 0; i < HighScoreTable::kNumEntries; ++i) {
        EXPECT_EQ(table.mEntries[2][size_t(i)].mName, defaults.mEntries[2][size_t(i)].mName) << i;
        EXPECT_EQ(table.mEntries[2][size_t(i)].mScore, defaults.mEntries[2][size_t(i)].mScore) << i;
    }
}

TEST(HighScoreTable, AnEntryWhoseCheckFailsLeavesItsPlaceToTheNextBest) {
    struct Case {
        const char* mWhat;
        std::vector<std::pair<std::string, int32_t>> mStored;
        size_t mBadEntry;
        std::vector<std::pair<std::string, int32_t>> mRead;
    };
    // Mode 0's defaults are Rosa 1000, Milo 900, Tess 800, Abe 700 and Nina 600.
    const Case cases[] = {
        {"the defaults fill the last place",
         {{"Ann", 5000}, {"Bob", 4000}, {"Cat", 3000}, {"Dan", 2000}, {"Eve", 1500}},
         2,
         {{"Ann", 5000}, {"Bob", 4000}, {"Dan", 2000}, {"Eve", 1500}, {"Rosa", 1000}}},
        {"a default comes back in its own place, once",
         {{"Rosa", 1000}, {"Milo", 900}, {"Tess", 800}, {"Abe", 700}, {"Nina", 600}},
         2,
         {{"Rosa", 1000}, {"Milo", 900}, {"Tess", 800}, {"Abe", 700}, {"Nina", 600}}},
        {"a stored score equal to a default ranks above it",
         {{"Ann", 2000}, {"Bob", 1000}, {"Cat", 950}, {"Dan", 900}, {"Eve", 100}},
         0,
         {{"Bob", 1000}, {"Rosa", 1000}, {"Cat", 950}, {"Dan", 900}, {"Milo", 900}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data;
        for (int mode = 0; mode < HighScoreTable::kNumModes; ++mode) {
            Bytes block = Block(kJan1st2003, "", 0, HighScoreTable::CheckValue("", 0), c.mStored, true);
            data.insert(data.end(), block.mData.begin(), block.mData.end());
        }
        // The bad entry's check is the last four bytes of its record: find them by the entry's end.
        size_t end = 4 + 2 + 0 + 8;
        for (size_t i = 0; i <= c.mBadEntry; ++i)
            end += 2 + c.mStored[i].first.size() + 8;
        data[end - 1] ^= 0x01;
        HighScoreTable table;
        EXPECT_EQ(table.Read(data.data(), data.size(), kJan1st2003), HighScoreTable::ReadResult::ENTRIES_REFUSED)
            << c.mWhat;
        for (size_t i = 0; i < c.mRead.size(); ++i) {
            EXPECT_EQ(table.mEntries[0][i].mName, c.mRead[i].first) << c.mWhat << " " << i;
            EXPECT_EQ(table.mEntries[0][i].mScore, c.mRead[i].second) << c.mWhat << " " << i;
            // The other modes were whole.
            EXPECT_EQ(table.mEntries[1][i].mName, c.mStored[i].first) << c.mWhat << " " << i;
        }
    }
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

TEST(HighScoreTable, AFileThatIsNotWholeIsRefusedWhole) {
    HighScoreTable written;
    written.Record(0, "Ann", 5000);
    const std::vector<uint8_t> bytes = written.Write(kJan1st2003);
    {
        HighScoreTable table;
        EXPECT_EQ(table.Read(bytes.data(), bytes.size(), kJan1st2003), HighScoreTable::ReadResult::WHOLE);
        EXPECT_EQ(table.mEntries[0][0].mScore, 5000);
    }
    // Every shorter file, and the file with a byte more: nothing is taken, the defaults stay.
    const HighScoreTable defaults;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    for (size_t size = 0; size <= bytes.size() + 1; ++size) {
        if (size == bytes.size())
            continue;
        HighScoreTable table;
        EXPECT_EQ(table.Read(longer.data(), size, kJan1st2003), HighScoreTable::ReadResult::FILE_REFUSED) << size;
        EXPECT_EQ(table.mEntries[0][0].mName, defaults.mEntries[0][0].mName) << size;
        EXPECT_EQ(table.mEntries[0][0].mScore, 1000) << size;
        EXPECT_EQ(table.mToday[0].mName, "") << size;
    }
    // Negative and oversized name lengths.
    for (int16_t length : {int16_t(-1), int16_t(-32768), int16_t(256), int16_t(32767)}) {
        Bytes bad;
        bad.Int32(kJan1st2003).Name("", 0).Int32(0).Int32(HighScoreTable::CheckValue("", 0));
        bad.Name("Zed", 3).Int32(7).Int32(HighScoreTable::CheckValue("Zed", 7));
        bad.Name(std::string(300, 'x'), length).Int32(9).Int32(9);
        HighScoreTable table;
        EXPECT_EQ(table.Read(bad.mData.data(), bad.mData.size(), kJan1st2003), HighScoreTable::ReadResult::FILE_REFUSED)
            << length;
        EXPECT_EQ(table.mEntries[0][0].mName, defaults.mEntries[0][0].mName) << length;
    }
    // One flipped name-length byte: "Ann" (3) read as 67 bytes swallows the fields after it, and the rest of
    // the file no longer lines up; no name made of them is taken.
    std::vector<uint8_t> flipped = bytes;
    const size_t annLength = 4 + 2 + 3 + 8; // after the day and the day's best "Ann"
    ASSERT_EQ(flipped[annLength], 3);
    flipped[annLength] ^= 0x40;
    {
        HighScoreTable table;
        EXPECT_NE(table.Read(flipped.data(), flipped.size(), kJan1st2003), HighScoreTable::ReadResult::WHOLE);
        for (const auto& mode : table.mEntries)
            for (const HighScoreTable::Entry& entry : mode)
                EXPECT_LE(entry.mName.size(), 4u) << entry.mName;
    }
    // A name of exactly 255 bytes is fine.
    HighScoreTable longest;
    longest.Record(1, std::string(255, 'n'), 1);
    const std::vector<uint8_t> longBytes = longest.Write(kJan1st2003);
    HighScoreTable table;
    EXPECT_EQ(table.Read(longBytes.data(), longBytes.size(), kJan1st2003), HighScoreTable::ReadResult::WHOLE);
    EXPECT_EQ(table.mToday[1].mName.size(), 255u);
    EXPECT_EQ(table.Read(nullptr, 100, kJan1st2003), HighScoreTable::ReadResult::FILE_REFUSED);
}

/// The widget reads the file when made and writes it when it goes; a damaged or unwritable file keeps
/// the defaults and tells the player once.
TEST(HighScoreWidget, FileOnDiskRoundTripAndFailures) {
    GameFolder folder;
    auto owned = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform* platform = owned.get();
    platform->SetWallClock(1041379200 + 12 * 3600);
    WinMintoryApp app(std::move(owned), GameFolder::Current());
    {
        HighScoreWidget widget(&app);
        EXPECT_EQ(widget.Today(), kJan1st2003);
        EXPECT_EQ(widget.mTable.mEntries[0][0].mScore, 1000);
        widget.mTable.Record(0, "Disk", 4321);
    }
    const std::string path = folder.GetProfile().DataPath(HighScoreTable::kFileName);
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

    // A huge file is damage: the defaults, the file kept aside, and the player told once.
    {
        std::ofstream huge(path, std::ios::binary | std::ios::trunc);
        huge << std::string(1 << 20, 'x');
    }
    {
        HighScoreWidget widget(&app);
        EXPECT_EQ(widget.mTable.mEntries[0][0].mScore, 1000);
    }
    EXPECT_EQ(std::filesystem::file_size(path + ".bad"), size_t(1) << 20);
    ASSERT_EQ(platform->GetMessageBoxes().size(), 1u);
    EXPECT_EQ(platform->GetMessageBoxes()[0].mCaption.find("FATAL"), std::string::npos);
    EXPECT_NE(platform->GetMessageBoxes()[0].mText.find("damaged"), std::string::npos);
    EXPECT_NE(platform->GetMessageBoxes()[0].mText.find(path + ".bad"), std::string::npos);
    // An entry whose check fails: refused, the file kept aside too, nothing more said.
    {
        HighScoreWidget widget(&app);
        widget.mTable.Record(0, "Disk", 4321);
    }
    auto edited = ReadWholeFile(path);
    ASSERT_TRUE(edited.has_value());
    const size_t diskScore = 4 + 2 + 4 + 8 + 2 + 4; // after the day, the day's best "Disk" and the name "Disk"
    (*edited)[diskScore] ^= 0x01;
    ASSERT_TRUE(WriteFileAtomically(path, edited->data(), edited->size()));
    {
        HighScoreWidget widget(&app);
        EXPECT_EQ(widget.mTable.mEntries[0][0].mName, "Rosa");
        EXPECT_EQ(widget.mTable.mToday[0].mName, "Disk");
    }
    EXPECT_EQ(ReadWholeFile(path + ".bad2"), edited);
    EXPECT_EQ(platform->GetMessageBoxes().size(), 1u);
    // A folder in the file's place: defaults, the folder stays, and one message for two failed writes that
    // says what is wrong and where; the game goes on.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    {
        HighScoreWidget widget(&app);
        EXPECT_EQ(widget.mTable.mEntries[1][0].mScore, 1000);
    }
    { HighScoreWidget widget(&app); }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    ASSERT_EQ(platform->GetMessageBoxes().size(), 2u);
    EXPECT_EQ(platform->GetMessageBoxes()[1].mCaption.find("FATAL"), std::string::npos);
    EXPECT_EQ(platform->GetMessageBoxes()[1].mText.rfind(
                  "Failed to create high score file!\n" + path + ": Is a directory\n", 0),
              0u);
    EXPECT_FALSE(app.mShutdown);
}

/// The application's font, remembering the text and colour of every string drawn with it.
class ColourRecordingFont : public ImageFont {
public:
    explicit ColourRecordingFont(const ImageFont& other) : ImageFont(other) {}
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) override {
        mDrawn.emplace_back(text, color);
        ImageFont::DrawString(g, x, y, text, color, clip);
    }
    std::vector<std::pair<std::string, Color>> mDrawn;
};

TEST(HighScoreWidget, TheTableRipplesInTheIntegerHslColours) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ColourRecordingFont font(*app.mTitleFont);
    ImageFont* own = app.mTitleFont;
    app.mTitleFont = &font;
    {
        HighScoreWidget widget(&app);
        widget.Resize(0, HighScoreWidget::kDrawTop, 396, 236);
        MemoryImage image(nullptr);
        image.Create(396, 236);
        Graphics g(&image);
        widget.Draw(&g);
    }
    app.mTitleFont = own;
    // Before the first step, row i has hue |10 i - 85| = 85, 75, 65, 55, 45: sector 1 (h * 6 / 256), where
    // f = (h - 42) * 6 and the falling value is m2 - (m2 - m1) * f / 255 in integers. Scores at lightness 150:
    // m2 = 150 + 255 - 150 = 255, m1 = 45; names at 96: m2 = 510 * 96 / 255 = 192, m1 = 0. For h 85, f = 258:
    // 255 - 210 * 258 / 255 = 255 - 212 = 43 and 192 - 192 * 258 / 255 = 192 - 194, at least 0.
    const Color scores[] = {Color(43, 255, 45), Color(92, 255, 45), Color(142, 255, 45), Color(191, 255, 45),
                            Color(241, 255, 45)};
    const Color names[] = {Color(0, 192, 0), Color(43, 192, 0), Color(89, 192, 0), Color(134, 192, 0),
                           Color(179, 192, 0)};
    const HighScoreTable defaults;
    for (size_t i = 0; i < 5; ++i) {
        const std::string place = std::to_string(i + 1) + ".";
        const std::string score = std::to_string(defaults.mEntries[0][i].mScore);
        const std::string& name = defaults.mEntries[0][i].mName;
        int found = 0;
        for (const auto& [text, colour] : font.mDrawn) {
            const Color& expected = text == name ? names[i] : scores[i];
            if (text != place && text != score && text != name)
                continue;
            ++found;
            EXPECT_EQ(colour.mRed, expected.mRed) << text;
            EXPECT_EQ(colour.mGreen, expected.mGreen) << text;
            EXPECT_EQ(colour.mBlue, expected.mBlue) << text;
        }
        EXPECT_EQ(found, 3) << i;
    }
}

} // namespace
} // namespace Lumo::test
