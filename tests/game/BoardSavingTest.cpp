// SPDX-License-Identifier: MIT
// The saved game: its byte layout, round trips, the file operations and damaged files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "BoardFixture.h"
#include "platform/Files.h"
#include "platform/TemporaryProfile.h"

namespace Lumo::test {
namespace {

// Header: version, mode, skill, state, generator length (4 each) + 2496 generator bytes = 2516.
constexpr size_t kHeader = 4 * 5 + 2496;
// Fixed fields after the preview row, section by section:
// 21 (ints and a byte) + 40 (5 doubles) + 16 (tint) + 16 (score) + 76 (meter) + 4 (moving count)
// + 4 (meter coin count) + 24 (bags) + 66 (banner) + 39 (counters) + 21 (countdown) + 24 (stats)
// + 21 (bomb, moves flash) + 1 (button) = 373.
constexpr size_t kFixed = 373;
// Bytes in one piece record. The tests read x at offset 0, column at 40, row at 44, colour at 48,
// the special byte at 52, kind at 54, frame at 62, the flying byte at 66 and fly target y at 95.
constexpr size_t kRecord = 108;

std::vector<uint8_t> SaveOf(Board& board) { return board.SaveToBytes(); }

TEST(BoardSaving, FileSizeFollowsTheLayout) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1);
    std::vector<std::string> full(Board::kRows, "01230123012301");
    SetGrid(*board, full);
    board->mMoving.clear();
    // Emptying the moving list and the meter flyers leaves only the grid, the preview and the
    // fixed fields to count.
    board->mMeterFlyers.clear();
    // Every cell: a presence byte and a record.
    EXPECT_EQ(SaveOf(*board).size(), kHeader + 210 * (1 + kRecord) + 14 * kRecord + kFixed);
    // 2516 + 210 * 109 + 14 * 108 + 373 = 27291.
    EXPECT_EQ(SaveOf(*board).size(), 27291u);

    ClearBoard(*board);
    // The cleared board now has one moving piece (the bag) and one meter coin made with default
    // values.
    board->DropBag(Piece::KIND_BAG);
    board->mMeterFlyers.emplace_back();
    // Empty cells are one zero byte; a moving piece is a record; a meter coin 8 + 8 + 4 bytes.
    EXPECT_EQ(SaveOf(*board).size(), kHeader + 210 + 14 * kRecord + kFixed + kRecord + 20);
}

TEST(BoardSaving, PieceRecordLayout) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::ACTION, 1);
    SetGrid(*board, {"3............."});
    Piece& p = *board->mGrid[14][0];
    p.mX = 12.5;
    p.mFrame = 7;
    p.mFlyTargetY = -3;
    const auto bytes = SaveOf(*board);
    // Cells are saved row by row. Rows 0 to 13 are 196 empty bytes, then comes the presence byte
    // of (0, 14), and its record follows.
    const size_t record = kHeader + 14 * 14 + 1; // 14 empty rows, then the presence byte
    ASSERT_EQ(bytes[record - 1], 1);
    double x;
    // memcpy reads the field from an unaligned offset, in the host's byte order.
    std::memcpy(&x, &bytes[record + 0], 8);
    EXPECT_EQ(x, 12.5);
    int32_t value;
    std::memcpy(&value, &bytes[record + 40], 4);
    EXPECT_EQ(value, 0); // column
    std::memcpy(&value, &bytes[record + 44], 4);
    EXPECT_EQ(value, 14); // row
    std::memcpy(&value, &bytes[record + 48], 4);
    EXPECT_EQ(value, 3); // colour
    std::memcpy(&value, &bytes[record + 62], 4);
    EXPECT_EQ(value, 7); // frame
    std::memcpy(&value, &bytes[record + 95], 4);
    EXPECT_EQ(value, -3); // fly target y
}

/// The load resets the rise delay to 200; everything else saves back byte for byte.
void ExpectRoundTrip(RecordingApp& app, Board& board) {
    auto bytes = SaveOf(board);
    // The copy begins as a different game (Action, skill 1, seed 99), so a field the load failed
    // to restore would show up as a difference.
    auto copy = MakeBoard(app, Board::ACTION, 1, 99);
    ASSERT_TRUE(copy->LoadFromBytes(bytes));
    const int32_t riseDelay = 200;
    // The rise delay is the 4 bytes that start 106 bytes before the end. The source's value is
    // replaced with the 200 the load sets.
    std::memcpy(&bytes[bytes.size() - 106], &riseDelay, 4);
    EXPECT_EQ(SaveOf(*copy), bytes);
}

// Each game type, at skill 3 with seed 5, is saved after 250 ticks of play. The load must also
// switch the application to that type and skill.
TEST(BoardSaving, RoundTripInSeveralStates) {
    for (int type = 0; type < 3; ++type) {
        RecordingApp app;
        auto board = MakeBoard(app, type, 3, 5);
        for (int i = 0; i < 250; ++i) {
            board->Update();
        }
        ExpectRoundTrip(app, *board);
        EXPECT_EQ(app.mGameType, type);
        EXPECT_EQ(app.mSkillLevel, 3);
    }
}

TEST(BoardSaving, LevelSummaryComesBackWithItsButtonFlag) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::STRATEGY, 2);
    board->mState = Board::STATE_LEVEL_SUMMARY;
    board->mPlayed = true;
    const auto bytes = SaveOf(*board);
    // The final byte is the button flag.
    EXPECT_EQ(bytes.back(), 1);
    auto loaded = MakeBoard(app, Board::ACTION, 1);
    ASSERT_TRUE(loaded->LoadFromBytes(bytes));
    EXPECT_EQ(loaded->mState, Board::STATE_LEVEL_SUMMARY);
    EXPECT_FALSE(loaded->mPlayed); // the first group after loading counts the game as played
    EXPECT_EQ(loaded->mRiseDelay, 200);
}

TEST(BoardSaving, PuzzleSaveSwitchesTheApplication) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::PUZZLE, 3);
    const auto bytes = SaveOf(*board);
    app.mGameType = Board::ACTION;
    app.mSkillLevel = 1;
    // Built directly rather than through MakeBoard, while the application says Action at skill 1.
    // The load alone must bring Puzzle's settings.
    auto loaded = std::make_unique<Board>(&app);
    ASSERT_TRUE(loaded->LoadFromBytes(bytes));
    EXPECT_EQ(app.mGameType, Board::PUZZLE);
    EXPECT_EQ(app.mSkillLevel, 3);
    EXPECT_EQ(loaded->mMinGroup, 2);
    EXPECT_EQ(loaded->mNumColors, 5); // L = 7 at skill 3
}

template <class T>
void Poke(std::vector<uint8_t>& bytes, size_t at, T value) {
    // Overwrites sizeof(T) bytes at the given offset with the value's bytes, in host order.
    std::memcpy(&bytes[at], &value, sizeof(T));
}

TEST(BoardSaving, DamagedFilesAreRejectedAndLeaveTheBoardAsItWas) {
    RecordingApp app;
    auto source = MakeBoard(app, Board::ACTION, 1, 3);
    source->DropBag(Piece::KIND_BAG);
    // The dropped bag makes the moving count 1, so there is a moving record for the "column 14"
    // case to damage.
    const auto good = SaveOf(*source);
    // An Action board: rows 0..8 are empty, so the first piece record (row 9, column 0) starts
    // after 126 empty cells and its presence byte.
    const size_t first = kHeader + 126 + 1;
    // 84 pieces fill rows 9 to 14, each a presence byte and a record. The preview row follows
    // them.
    const size_t preview = kHeader + 126 + 84 * (1 + kRecord);
    const size_t fixed = preview + 14 * kRecord;
    // Skips the first five fixed sections (21 + 40 + 16 + 16 + 76 = 169 bytes) to reach the moving
    // count.
    const size_t movingCount = fixed + 21 + 40 + 16 + 16 + 76;

    struct Case {
        const char* mWhat;
        std::function<void(std::vector<uint8_t>&)> mDamage;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"only the version", [](auto& b) { b.resize(4); }},
        {"cut in the generator", [](auto& b) { b.resize(100); }},
        {"cut in a record", [&](auto& b) { b.resize(first + 50); }},
        {"one byte short", [](auto& b) { b.pop_back(); }},
        {"one byte too many", [](auto& b) { b.push_back(0); }},
        {"version 1", [](auto& b) { Poke<int32_t>(b, 0, 1); }},
        {"mode 3", [](auto& b) { Poke<int32_t>(b, 4, 3); }},
        {"skill 0", [](auto& b) { Poke<int32_t>(b, 8, 0); }},
        {"state 9", [](auto& b) { Poke<int32_t>(b, 12, 9); }},
        {"generator length 2495", [](auto& b) { Poke<int32_t>(b, 16, 2495); }},
        {"presence byte 2", [&](auto& b) { b[first - 1] = 2; }},
        {"column of another cell", [&](auto& b) { Poke<int32_t>(b, first + 40, 1); }},
        {"row of another cell", [&](auto& b) { Poke<int32_t>(b, first + 44, 8); }},
        {"colour 5", [&](auto& b) { Poke<int32_t>(b, first + 48, 5); }},
        {"kind 4",
         [&](auto& b) {
             // Sets the special byte, then writes kind 4.
             b[first + 52] = 1;
             Poke<int32_t>(b, first + 54, 4);
         }},
        {"burst in the grid",
         [&](auto& b) {
             // Kind 1 is a burst, which is not allowed to sit in the grid.
             b[first + 52] = 1;
             Poke<int32_t>(b, first + 54, 1);
         }},
        {"coin frame 99", [&](auto& b) { Poke<int32_t>(b, first + 62, 99); }},
        {"flying coin in the grid", [&](auto& b) { b[first + 66] = 1; }},
        {"NaN position", [&](auto& b) { Poke<double>(b, first, std::nan("")); }},
        {"preview in row 14", [&](auto& b) { Poke<int32_t>(b, preview + 44, 14); }},
        {"15 columns", [&](auto& b) { Poke<int32_t>(b, fixed + 9, 15); }},
        {"rise per click 0", [&](auto& b) { Poke<double>(b, fixed + 21 + 32, 0.0); }},
        {"negative moving count", [&](auto& b) { Poke<int32_t>(b, movingCount, -1); }},
        {"huge moving count", [&](auto& b) { Poke<int32_t>(b, movingCount, 1 << 30); }},
        {"moving piece in column 14", [&](auto& b) { Poke<int32_t>(b, movingCount + 4 + 40, 14); }},
        // the pause count follows the rise delay, the pieces-falling byte, the level and the tally delay
        {"paused outside play",
         [](auto& b) {
             // Sets the header's state field to 2 and the pause count to 1. The pause count sits
             // 13 bytes after the rise delay: 4 for the delay, 1 for the pieces-falling byte, 4
             // for the level and 4 for the tally delay.
             Poke<int32_t>(b, 12, 2);
             Poke<int32_t>(b, b.size() - 106 + 13, 1);
         }},
    };
    for (const Case& c : cases) {
        // Every case loads into a board that differs from the source (Strategy, skill 2, seed 11).
        // A failed load must change neither the application's type and skill nor a single saved
        // byte.
        auto board = MakeBoard(app, Board::STRATEGY, 2, 11);
        const auto before = SaveOf(*board);
        auto bytes = good;
        c.mDamage(bytes);
        EXPECT_FALSE(board->LoadFromBytes(bytes)) << c.mWhat;
        EXPECT_EQ(app.mGameType, Board::STRATEGY) << c.mWhat;
        EXPECT_EQ(app.mSkillLevel, 2) << c.mWhat;
        EXPECT_EQ(SaveOf(*board), before) << c.mWhat;
    }
    // The undamaged bytes do load, so each rejection above comes from its damage.
    auto board = MakeBoard(app, Board::STRATEGY, 2, 11);
    EXPECT_TRUE(board->LoadFromBytes(good));
}

TEST(BoardSaving, FileOperations) {
    // The profile's folders are made under a temporary root, so the save file is written there.
    TemporaryProfile folders(WinMintoryApp::kFolderName, "");
    ASSERT_TRUE(folders.IsReady());
    const Profile& profile = folders.Get();
    RecordingApp app(profile);
    EXPECT_FALSE(Board::SavedGameExists(profile));
    auto board = MakeBoard(app, Board::ACTION, 2);
    // Nothing has been saved yet, so loading fails.
    EXPECT_FALSE(board->LoadGame());
    ASSERT_TRUE(board->SaveGame());
    EXPECT_TRUE(Board::SavedGameExists(profile));
    EXPECT_EQ(Board::SaveFilePath(profile), folders.GetRoot() + "/data/mintory/savegame.dat");
    auto loaded = MakeBoard(app, Board::PUZZLE, 1);
    EXPECT_TRUE(loaded->LoadGame());
    EXPECT_EQ(app.mGameType, Board::ACTION);
    EXPECT_TRUE(Board::DeleteSavedGame(profile));
    EXPECT_FALSE(Board::SavedGameExists(profile));
    // Deleting again fails because there is no file left.
    EXPECT_FALSE(Board::DeleteSavedGame(profile));
}

/// Runs ticks until the board reaches state (or the tick budget is spent).
void RunUntil(Board& board, int state, int budget) {
    // Stops at the budget even if the state is never reached. The caller writes whatever state the
    // board is in.
    for (int tick = 0; tick < budget && board.mState != state; ++tick) {
        board.Update();
    }
}

TEST(BoardSaving, WritesTheLoadGameSeedCorpusWhenAsked) {
    const char* folder = std::getenv("LUMO_WRITE_LOADGAME_CORPUS");
    if (folder == nullptr) {
        // Skipped unless the variable names a folder. The files written become seed inputs for
        // fuzzing the load.
        GTEST_SKIP() << "set LUMO_WRITE_LOADGAME_CORPUS to a folder to rewrite the fuzzing seeds";
    }
    RecordingApp app;
    auto write = [&](const char* name, Board& board) {
        const auto bytes = board.SaveToBytes();
        // An ASSERT inside the lambda returns from the lambda only, and the next board is still
        // written.
        ASSERT_TRUE(WriteFileAtomically(std::string(folder) + "/" + name, bytes.data(), bytes.size()));
    };

    auto action = MakeBoard(app, Board::ACTION, 2, 21);
    for (int tick = 0; tick < 400; ++tick) {
        action->Update();
    }
    write("playing-action", *action);

    auto strategy = MakeBoard(app, Board::STRATEGY, 1, 22);
    for (int tick = 0; tick < 300; ++tick) {
        strategy->Update();
    }
    write("playing-strategy", *strategy);

    auto bomb = MakeBoard(app, Board::ACTION, 3, 23);
    SetGrid(*bomb, {"X.............", "01201201201201", "12012012012012"});
    // The X piece is marked dropped, and then the board runs until it enters STATE_BOMB, within
    // 100 ticks at most. Ten more ticks follow.
    bomb->mGrid[12][0]->mDropped = true;
    RunUntil(*bomb, Board::STATE_BOMB, 100);
    for (int tick = 0; tick < 10; ++tick) {
        bomb->Update();
    }
    write("bomb", *bomb);

    auto summary = MakeBoard(app, Board::ACTION, 1, 24);
    SetGrid(*summary, {"B.............", "23232323232323"});
    summary->mGrid[13][0]->mDropped = true;
    RunUntil(*summary, Board::STATE_LEVEL_SUMMARY, 3000);
    write("level-summary", *summary);

    auto over = MakeBoard(app, Board::ACTION, 1, 25);
    std::vector<std::string> rows;
    for (int row = 0; row < Board::kRows; ++row) {
        rows.push_back(row % 2 == 0 ? "01010101010101" : "10101010101010");
    }
    SetGrid(*over, rows);
    // The full board and a rise of 1.5 drive it into game over. Twenty more ticks save it
    // mid-scatter before it runs on to the summary.
    over->mRise = 1.5;
    RunUntil(*over, Board::STATE_GAME_OVER, 400);
    for (int tick = 0; tick < 20; ++tick) {
        over->Update();
    }
    write("game-over-scatter", *over);
    RunUntil(*over, Board::STATE_GAME_OVER_SUMMARY, 3000);
    write("game-over-summary", *over);

    auto puzzle = MakeBoard(app, Board::PUZZLE, 3, 26);
    for (int tick = 0; tick < 300; ++tick) {
        puzzle->Update();
    }
    Piece* pair = nullptr;
    for (const auto& row : puzzle->mGrid) {
        for (const auto& p : row) {
            // Takes the first coin in a group of at least two, scanning rows from the top.
            if (pair == nullptr && p && !p->mSpecial && p->mGroupSize >= 2) {
                pair = p.get();
            }
        }
    }
    ASSERT_NE(pair, nullptr);
    puzzle->CollectGroup(pair);
    // Five ticks after collecting save the board while the collected group is still in motion.
    for (int tick = 0; tick < 5; ++tick) {
        puzzle->Update();
    }
    write("puzzle", *puzzle);
}

} // namespace
} // namespace Lumo::test
