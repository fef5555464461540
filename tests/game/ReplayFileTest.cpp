// SPDX-License-Identifier: MIT
// The replay file: its text, round trips, refused files with their one-line reasons, and a replay that
// goes another way than its recording.
#include <gtest/gtest.h>

#include <string>

#include "game/ReplayFile.h"
#include "game/ReplaySession.h"
#include "platform/Files.h"

namespace Lumo::test {
namespace {

constexpr const char* kHeader = "mintory-replay 1\nmode Strategy\nskill 2\nseed 4294967295\n";

// A recording that touches edges on purpose: a negative X (-3), two events at the same time 1250
// (times may repeat but not go back), a Char parameter of 255, and an end time equal to the last
// event's time, the lowest end the parser takes.
ReplayFile Sample() {
    ReplayFile replay;
    replay.mMode = 1;
    replay.mSkill = 2;
    replay.mSeed = 4294967295u;
    replay.mEvents = {
        {0, {WindowEventKind::Activate, 1, 0, 0}},        {1250, {WindowEventKind::MouseMove, 1, -3, 481}},
        {1250, {WindowEventKind::LeftDown, 1, 320, 240}}, {1300, {WindowEventKind::KeyDown, 13, 0, 0}},
        {1310, {WindowEventKind::Char, 255, 0, 0}},       {1400, {WindowEventKind::Close, 15, 0, 0}}};
    replay.mEndTime = 1400;
    return replay;
}

// ToText writes the header, then one "MS KIND PARAMETER X Y" line per event in stored order, then
// "end MS". With the clock, loading time, settings, texts, files and cut left at their defaults,
// none of their lines appear.
TEST(ReplayFile, WritesOneItemALine) {
    EXPECT_EQ(Sample().ToText(), std::string(kHeader) + "0 Activate 1 0 0\n"
                                                        "1250 MouseMove 1 -3 481\n"
                                                        "1250 LeftDown 1 320 240\n"
                                                        "1300 KeyDown 13 0 0\n"
                                                        "1310 Char 255 0 0\n"
                                                        "1400 Close 15 0 0\n"
                                                        "end 1400\n");
}

// Parse fills the object and returns true; the error text is filled only on false, and it is
// streamed so a failed assertion shows the reason. Each event field is compared one by one, kind,
// parameter and coordinates included.
TEST(ReplayFile, ReadsBackWhatItWrote) {
    const ReplayFile written = Sample();
    ReplayFile read;
    std::string error;
    ASSERT_TRUE(read.Parse(written.ToText(), error)) << error;
    EXPECT_EQ(read.mMode, 1);
    EXPECT_EQ(read.mSkill, 2);
    EXPECT_EQ(read.mSeed, 4294967295u);
    EXPECT_EQ(read.mEndTime, 1400u);
    ASSERT_EQ(read.mEvents.size(), written.mEvents.size());
    for (size_t i = 0; i < read.mEvents.size(); ++i) {
        EXPECT_EQ(read.mEvents[i].mTime, written.mEvents[i].mTime);
        EXPECT_EQ(read.mEvents[i].mEvent.mKind, written.mEvents[i].mEvent.mKind);
        EXPECT_EQ(read.mEvents[i].mEvent.mWParam, written.mEvents[i].mEvent.mWParam);
        EXPECT_EQ(read.mEvents[i].mEvent.mX, written.mEvents[i].mEvent.mX);
        EXPECT_EQ(read.mEvents[i].mEvent.mY, written.mEvents[i].mEvent.mY);
    }
}

TEST(ReplayFile, TheClockLineIsWrittenOnlyWhenTheRunDidNotBeginAtTheDefault) {
    // 2026-03-05 09:30 UTC: 20517 days of 86400 s, and 9.5 hours.
    constexpr int64_t kMarch5th = 20517 * 86400 + 9 * 3600 + 1800;
    // The worked clock: 20517 × 86400 = 1772668800, plus 9 × 3600 + 1800 = 34200, gives
    // 1772703000, the number expected in the clock line below.
    ReplayFile replay = Sample();
    replay.mClock = kMarch5th;
    const std::string text = replay.ToText();
    // Cutting the text at the first event keeps only the lines before the events, so this also
    // checks that the clock line comes right after the seed.
    EXPECT_EQ(text.substr(0, text.find("0 Activate")), std::string(kHeader) + "clock 1772703000\n");
    ReplayFile read;
    std::string error;
    ASSERT_TRUE(read.Parse(text, error)) << error;
    EXPECT_EQ(read.mClock, kMarch5th);
    // A file without the line (all made before it existed) began on 2026-01-01 00:00 UTC, and the same
    // object reading it forgets the clock it had.
    ASSERT_TRUE(read.Parse(Sample().ToText(), error)) << error;
    // An absent clock line does not leave the earlier value in place: Parse sets mClock back to
    // this fixed start time.
    EXPECT_EQ(read.mClock, 1767225600);
    // Sample() keeps the default clock, so ToText writes no clock line for it.
    EXPECT_EQ(Sample().ToText().find("clock"), std::string::npos);
}

TEST(ReplayFile, TheLoadedLineIsWrittenOnlyWhenTheLoadingEndedAfterTheFirstUpdate) {
    ReplayFile replay = Sample();
    replay.mClock = 1772703000;
    replay.mLoadedTime = 1530;
    const std::string text = replay.ToText();
    // When both are present, the loaded line follows the clock line, and both come before the
    // first event.
    EXPECT_EQ(text.substr(0, text.find("0 Activate")), std::string(kHeader) + "clock 1772703000\nloaded 1530\n");
    ReplayFile read;
    std::string error;
    ASSERT_TRUE(read.Parse(text, error)) << error;
    EXPECT_EQ(read.mLoadedTime, 1530u);
    // Without the line (a run that loaded before its loop, and every file made before it existed) the loading
    // was done at the first update, and the same object reading it forgets the time it had.
    ASSERT_TRUE(read.Parse(Sample().ToText(), error)) << error;
    // An absent loaded line resets mLoadedTime to 0, whatever an earlier Parse on the same object
    // left there.
    EXPECT_EQ(read.mLoadedTime, 0u);
    EXPECT_EQ(Sample().ToText().find("loaded"), std::string::npos);
}

TEST(ReplayFile, TheStartGivesSettingsTextsAndFilesAsHexadecimalLines) {
    ReplayFile replay;
    replay.mMode = 1;
    replay.mSkill = 2;
    replay.mSeed = 4294967295u;
    // GameType is given first, yet the expected text below lists DontShowHelp2 first: settings are
    // written in name order.
    replay.mSettings = {{"GameType", 2}, {"DontShowHelp2", 1}};
    replay.mTexts = {{"LastScoreName", "Ann"}};
    // 49 bytes: 48 on the first line (96 digits), one on the second.
    replay.mFiles = {{"hiscores.dat", std::vector<uint8_t>(48, 0x5A)}};
    replay.mFiles["hiscores.dat"].push_back(0x07);
    replay.mEvents = {{1250, {WindowEventKind::LeftDown, 1, 320, 240}}};
    replay.mEndTime = 1300;
    // 48 bytes of 0x5A, written in lowercase hexadecimal, are 96 characters of "5a".
    std::string fiveA;
    for (int i = 0; i < 48; ++i)
        fiveA += "5a";
    // The section order is settings, texts, files, events, end. Texts are hex bytes too: "Ann" is
    // 41 6e 6e.
    const std::string expected = std::string(kHeader) + "setting DontShowHelp2 1\nsetting GameType 2\n" +
                                 "text LastScoreName 416e6e\n" + "file hiscores.dat " + fiveA + "\n" +
                                 "file hiscores.dat 07\n" + "1250 LeftDown 1 320 240\nend 1300\n";
    EXPECT_EQ(replay.ToText(), expected);
    ReplayFile read;
    std::string error;
    ASSERT_TRUE(read.Parse(expected, error)) << error;
    // Whole maps are compared, so an extra, missing or reordered entry fails as well.
    EXPECT_EQ(read.mSettings, replay.mSettings);
    EXPECT_EQ(read.mTexts, replay.mTexts);
    EXPECT_EQ(read.mFiles, replay.mFiles);
    // Capital digits read too; the lines of a file join in their order.
    ASSERT_TRUE(read.Parse(
        std::string(kHeader) + "file daily.dat 0A\ntext LastScoreName 41\nfile daily.dat FF01\nend 0\n", error))
        << error;
    // The two daily.dat lines join into one file even with a text line between them, and uppercase
    // digits decode like lowercase ones.
    EXPECT_EQ(read.mFiles["daily.dat"], std::vector<uint8_t>({0x0A, 0xFF, 0x01}));
    EXPECT_EQ(read.mTexts["LastScoreName"], "A");
}

TEST(ReplayFile, ACutRecordingEndsWithItsGamesScoreAndBoardHash) {
    ReplayFile replay = Sample();
    // A cut adds its score and its state hash to the end line, the hash as 16 hex digits. The
    // refusal cases below show that 15 or 17 digits are refused.
    replay.mCut = ReplayFile::CutEnd{6304, 0x37b875d34a4d6c81u};
    const std::string text = replay.ToText();
    EXPECT_EQ(text.substr(text.rfind("end ")), "end 1400 cut 6304 37b875d34a4d6c81\n");
    ReplayFile read;
    std::string error;
    ASSERT_TRUE(read.Parse(text, error)) << error;
    ASSERT_TRUE(read.mCut.has_value());
    EXPECT_EQ(read.mCut->mScore, 6304);
    EXPECT_EQ(read.mCut->mStateHash, 0x37b875d34a4d6c81u);
    // Parsing a file without a cut on the same object clears the cut it had.
    ASSERT_TRUE(read.Parse(Sample().ToText(), error)) << error;
    EXPECT_FALSE(read.mCut.has_value());
}

TEST(ReplayFile, TakesWindowsLineEndsBlankLinesAndExtraSpaces) {
    ReplayFile read;
    std::string error;
    // Carriage returns before newlines, blank lines, doubled spaces and a final line with no
    // newline are all accepted. The mode word Puzzle reads as mode 2.
    ASSERT_TRUE(read.Parse("mintory-replay 1\r\n\r\nmode  Puzzle\nskill 3\r\nseed 7\n\n5 KeyUp 65 0 0\nend 9", error))
        << error;
    EXPECT_EQ(read.mMode, 2);
    EXPECT_EQ(read.mSkill, 3);
    EXPECT_EQ(read.mSeed, 7u);
    ASSERT_EQ(read.mEvents.size(), 1u);
    EXPECT_EQ(read.mEvents[0].mEvent.mKind, WindowEventKind::KeyUp);
    EXPECT_EQ(read.mEndTime, 9u);
}

TEST(ReplayFile, RefusesDamagedFilesWithTheLineAndTheReason) {
    const std::string header = kHeader;
    const std::string kTooLong = "line ";
    const std::string kTooLongWhy =
        ": the run would last longer than 8 hours (28800000 ms of loop time), longer than any game";
    const std::string kLoaded = "line ";
    const std::string kLoadedWhy = ": expected one \"loaded MS\" before the events, with MS from 0 to 28800000";
    const std::string kSettingWhy =
        "line 5: expected one \"setting NAME N\" of each known name, N from 0 to 4294967295";
    // Six lines of 48 bytes: the sixth brings the text to 288 bytes.
    std::string kSixTextLines;
    for (int i = 0; i < 6; ++i)
        kSixTextLines += "text LastScoreName " + std::string(96, '6') + "\n";
    const std::string kEndWhy = "line 5: expected \"end MS\" with MS from the last event's time to 28800000";
    // Each case is a file's whole text and the exact error Parse must give for it.
    const struct {
        std::string mText;
        std::string mError;
    } cases[] = {
        {"", "line 1: the file ends before the format line"},
        {"mintory-replay 2\n", "line 1: version 2 is not known (this program reads 1)"},
        {"mintory-replay one\n", "line 1: version one is not known (this program reads 1)"},
        {"GIF89a\n", "line 1: not a replay (it must start with \"mintory-replay 1\")"},
        {"mintory-replay 1\nmode Arcade\n", "line 2: expected \"mode Action\", \"mode Strategy\" or \"mode Puzzle\""},
        {"mintory-replay 1\nmode Action\nskill 4\n", "line 3: expected \"skill N\" with N from 1 to 3"},
        {"mintory-replay 1\nmode Action\nskill 1\nseed 4294967296\n",
         "line 4: expected \"seed N\" with N from 0 to 4294967295"},
        {"mintory-replay 1\nmode Action\nskill 1\nseed -1\n",
         "line 4: expected \"seed N\" with N from 0 to 4294967295"},
        {"mintory-replay 1\nmode Action\n", "line 3: the file ends before the skill line"},
        {header, "line 5: the file ends before the end line"},
        {header + "10 Timer 100 0 0\nend 10\n", "line 5: unknown event kind \"Timer\""},
        {header + "end 10 cut\n", kEndWhy},
        {header + "end 10 cut 5\n", kEndWhy},
        {header + "end 10 cut 5 00000000000000001\n", kEndWhy},
        {header + "end 10 cut 5 000000000000001\n", kEndWhy},
        {header + "end 10 cut 5 000000000000000g\n", kEndWhy},
        {header + "end 10 cut -5 0000000000000001\n", kEndWhy},
        {header + "end 10 cut 2147483648 0000000000000001\n", kEndWhy},
        {header + "end 10 cat 5 0000000000000001\n", kEndWhy},
        {header + "setting Volume 3\nend 0\n", kSettingWhy},
        {header + "setting GameType -1\nend 0\n", kSettingWhy},
        {header + "setting GameType 4294967296\nend 0\n", kSettingWhy},
        {header + "setting GameType\nend 0\n", kSettingWhy},
        {header + "setting SkillLevel 1\nsetting SkillLevel 1\nend 0\n",
         "line 6: expected one \"setting NAME N\" of each known name, N from 0 to 4294967295"},
        {header + "text LastScoreName 416\nend 0\n", "line 5: expected \"text NAME HEX\" of a known name"},
        {header + "text LastScoreName 41zz\nend 0\n", "line 5: expected \"text NAME HEX\" of a known name"},
        {header + "text hiscores.dat 00\nend 0\n", "line 5: expected \"text NAME HEX\" of a known name"},
        {header + "file LastScoreName 00\nend 0\n", "line 5: expected \"file NAME HEX\" of a known name"},
        {header + "file ../../.bashrc 00\nend 0\n", "line 5: expected \"file NAME HEX\" of a known name"},
        {header + "file savegame.dat\nend 0\n", "line 5: expected \"file NAME HEX\" of a known name"},
        {header + "10 KeyDown 13 0 0\nfile savegame.dat 00\nend 10\n", "line 6: file lines come before the events"},
        {header + kSixTextLines + "end 0\n", "line 10: the text LastScoreName is longer than 255 bytes"},
        {header + "10 KeyDown 13 0\nend 10\n", "line 5: expected \"MS KIND PARAMETER X Y\" or \"end MS\""},
        {header + "10 KeyDown 13 0 0\n9 KeyUp 13 0 0\n",
         "line 6: the time must be a number of milliseconds from the last event's (10) to 28800000"},
        {header + "+5 KeyDown 13 0 0\n",
         "line 5: the time must be a number of milliseconds from the last event's (0) to 28800000"},
        {header + "5 MouseMove 0 100001 0\n",
         "line 5: the parameter must be from 0 to 4294967295, X and Y from -100000 to 100000"},
        {header + "5 MouseMove 0x10 0 0\n",
         "line 5: the parameter must be from 0 to 4294967295, X and Y from -100000 to 100000"},
        {header + "10 KeyDown 13 0 0\nend 9\n",
         "line 6: expected \"end MS\" with MS from the last event's time to 28800000"},
        {header + "end 10\n11 KeyDown 13 0 0\n", "line 6: nothing may follow the end line"},
        // A run is at most 8 hours (28800000 ms) long; a longer claim is refused, however it is written.
        {header + "28800001 KeyDown 13 0 0\nend 28800001\n", kTooLong + "5" + kTooLongWhy},
        {header + "2147483648 KeyDown 13 0 0\n", kTooLong + "5" + kTooLongWhy},
        {header + "99999999999999999999999 KeyDown 13 0 0\n",
         "line 5: the time must be a number of milliseconds from the last event's (0) to 28800000"},
        {header + "10 KeyDown 13 0 0\nend 28800001\n", kTooLong + "6" + kTooLongWhy},
        {header + "10 KeyDown 13 0 0\nend 2073600000\n", kTooLong + "6" + kTooLongWhy},
        {header + "1 2 3 4 5 6 7 8 9\n", "line 5: too many words"},
        // The clock comes once, before the events, within the calendar's years 1970 to 9999.
        {header + "clock 1\nclock 2\n", "line 6: expected one \"clock S\" right after the seed, with S from 0 to "
                                        "253402300799"},
        {header + "10 KeyDown 13 0 0\nclock 1\n",
         "line 6: expected one \"clock S\" right after the seed, with S from 0 to 253402300799"},
        {header + "clock 253402300800\n",
         "line 5: expected one \"clock S\" right after the seed, with S from 0 to 253402300799"},
        {header + "clock -1\n", "line 5: expected one \"clock S\" right after the seed, with S from 0 to 253402300799"},
        {header + "clock\n", "line 5: expected one \"clock S\" right after the seed, with S from 0 to 253402300799"},
        // The loading's end comes once, before the events, within the longest run.
        {header + "loaded 1\nloaded 2\n", kLoaded + "6" + kLoadedWhy},
        {header + "10 KeyDown 13 0 0\nloaded 1\n", kLoaded + "6" + kLoadedWhy},
        {header + "loaded 28800001\n", kLoaded + "5" + kLoadedWhy},
        {header + "loaded -1\n", kLoaded + "5" + kLoadedWhy},
        {header + "loaded\n", kLoaded + "5" + kLoadedWhy},
        {header + std::string(129, '1') + "\n", "line 5: longer than 128 characters"},
        {std::string("mintory-replay 1\0\n", 18), "line 1: version 1? is not known (this program reads 1)"},
        {header + "5 \x1b[2JKeyDownKeyDownKeyDown 0 0 0\n",
         "line 5: unknown event kind \"?[2JKeyDownKeyDownKeyDow...\""},
    };
    // A fresh object for each case, so no case sees state left by an earlier one. Streaming the
    // text names the failing case in the test output.
    for (const auto& c : cases) {
        ReplayFile replay;
        std::string error;
        EXPECT_FALSE(replay.Parse(c.mText, error)) << c.mText;
        EXPECT_EQ(error, c.mError) << c.mText;
    }
}

TEST(ReplayFile, ARunOfEightHoursIsTheLongestTaken) {
    ReplayFile replay;
    std::string error;
    // 28800000 ms is accepted both as an event time and as the end, so the eight-hour bound is
    // inclusive.
    ASSERT_TRUE(replay.Parse(std::string(kHeader) + "28800000 KeyDown 13 0 0\nend 28800000\n", error)) << error;
    EXPECT_EQ(replay.mEndTime, 28800000u);
}

TEST(ReplayFile, RefusesMoreEventsThanItsBound) {
    std::string text = kHeader;
    // Every line repeats time 0, which is allowed because times may stay equal. The only thing out
    // of bounds is the count, one event past kMaxEvents.
    text.reserve(text.size() + (ReplayFile::kMaxEvents + 1) * 16);
    for (size_t i = 0; i <= ReplayFile::kMaxEvents; ++i)
        text += "0 KeyDown 65 0 0\n";
    ReplayFile replay;
    std::string error;
    EXPECT_FALSE(replay.Parse(text, error));
    EXPECT_EQ(error, "line " + std::to_string(5 + ReplayFile::kMaxEvents) + ": more than 1000000 events");
}

TEST(ReplayFile, NamesAFileThatCannotBeRead) {
    ReplayFile replay;
    std::string error;
    // A load failure reports the path followed by ": cannot be read", rather than a line number.
    EXPECT_FALSE(replay.Load("/nonexistent/none.replay", error));
    EXPECT_EQ(error, "/nonexistent/none.replay: cannot be read");
}

TEST(ReplaySession, AReplayThatOutlivesItsRecordingIsClosedAndReportedAsDiverged) {
    // The file is saved with the default mode, skill and seed and with no events, as the report's
    // first line shows: mode Action, skill 1, seed 0.
    const std::string path = ::testing::TempDir() + "replay_outlives.replay";
    ReplayFile replay;
    replay.mEndTime = 500;
    std::string error;
    ASSERT_TRUE(replay.Save(path, error)) << error;
    std::string report;
    // Nothing happens in 500 ms of the title screen, so the program is still running after the end.
    EXPECT_EQ(ReplaySession::Replay(LUMO_GAME_DIR, path, false, report), ReplaySession::kDiverged);
    // The report's first line gives the setup, the events met out of those recorded, and the loop
    // time at which the session stopped, here 510, past the 500 ms end.
    EXPECT_EQ(report.substr(0, report.find('\n')), "mode Action, skill 1, seed 0: 0 of 0 events, ended at 510 ms");
}

TEST(ReplaySession, ACutReplayIsClosedAtItsEndAndMustFindItsGameThere) {
    const std::string path = ::testing::TempDir() + "replay_cut.replay";
    ReplayFile replay;
    replay.mEndTime = 500;
    // 500 ms into the title screen there is no board: no score, and the hash of nothing, 0.
    replay.mCut = ReplayFile::CutEnd{0, 0};
    std::string error;
    ASSERT_TRUE(replay.Save(path, error)) << error;
    std::string report;
    // Exit code 0 means the replay ended on the recorded score and hash. Its report ends with a
    // "game at the end" line giving the score and the 16-digit hash.
    EXPECT_EQ(ReplaySession::Replay(LUMO_GAME_DIR, path, false, report), 0) << report;
    EXPECT_EQ(report.substr(report.rfind("game at")), "game at the end: score 0, board fnv1a64 0000000000000000\n");
    replay.mCut = ReplayFile::CutEnd{1, 0};
    ASSERT_TRUE(replay.Save(path, error)) << error;
    EXPECT_EQ(ReplaySession::Replay(LUMO_GAME_DIR, path, false, report), ReplaySession::kDiverged);
}

TEST(ReplaySession, AReplayClaimingDaysIsRefusedBeforeItPlays) {
    // Twenty lines that claim 24 days of play.
    std::string text = kHeader;
    // 15 event lines plus the four header lines and the end line make the twenty lines. Times run
    // from 1000 to 2400 ms, all valid; only the end line asks for too much.
    for (int i = 0; i < 15; ++i)
        text += std::to_string(1000 + i * 100) + " MouseMove 0 320 240\n";
    text += "end 2073600000\n";
    const std::string path = ::testing::TempDir() + "replay_days.replay";
    // The file is written with WriteFileAtomically, not Save, so the end line holds the too-long
    // value exactly as given.
    ASSERT_TRUE(WriteFileAtomically(path, text.data(), text.size()));
    std::string report;
    // Refusal gives kRefused, and the session leaves the report empty.
    EXPECT_EQ(ReplaySession::Replay(LUMO_GAME_DIR, path, false, report), ReplaySession::kRefused);
    EXPECT_EQ(report, "");
}

TEST(ReplaySession, ARefusedFileEndsWithItsOwnExitCode) {
    std::string report;
    // A file that cannot be read ends with kRefused, the same code as a damaged one, and with an
    // empty report.
    EXPECT_EQ(ReplaySession::Replay(LUMO_GAME_DIR, "/nonexistent/none.replay", false, report), ReplaySession::kRefused);
    EXPECT_EQ(report, "");
}

} // namespace
} // namespace Lumo::test
