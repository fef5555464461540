// SPDX-License-Identifier: MIT
// The Puzzle layout generator: its acceptance rule and the shape of the layouts it makes.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace Lumo::test {
namespace {

// Checks PuzzleCellAccepted(column, row, colour) against a hand-built grid. The strings fill the
// bottom rows, with the last one at row 14.
TEST(BoardPuzzle, CellAcceptanceKeepsNewCoinsAwayFromTheirColourOutsideTheGroup) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::PUZZLE, 1);
    // Column 3 holds (from the bottom) 0, 1 (group) and 2; column 4 holds 0, 0, 1.
    SetGrid(*board, {"...21.........", "...10.........", "...00........."});
    // Only this coin keeps mark 1. The loop below sets every other piece to mark 0, so it alone
    // counts as the group being built.
    board->mGrid[13][3]->mMark = 1; // the 1 at (3, 13) belongs to the group being built
    for (auto& row : board->mGrid) {
        for (auto& p : row) {
            // This compares the two unique_ptrs by the address they hold, which skips exactly the
            // group coin.
            if (p && p != board->mGrid[13][3]) {
                p->mMark = 0;
            }
        }
    }
    struct Case {
        int mX, mY, mColor;
        bool mAccepted;
        const char* mWhy;
    };
    const Case cases[] = {
        {3, 13, 1, false, "the group's 1 is pushed up to row 12, beside the foreign 1 at (4, 12)"},
        {3, 14, 1, true, "no 1 at (3, 14), (2, 14), (4, 14); the cell holds no group coin to walk up from"},
        {3, 12, 1, false, "the foreign 1 at (4, 12) would be its right neighbour"},
        {2, 14, 1, true, "empty floor cell, no 1 around"},
        {2, 14, 0, false, "the foreign 0 at (3, 14) would be its right neighbour"},
        {2, 13, 3, false, "nothing below it"},
        {5, 14, 1, true, "floor, a 0 on its left"},
        {-1, 14, 1, false, "outside the grid"},
    };
    for (const Case& c : cases) {
        // mWhy is printed on a failure to explain the expected verdict.
        EXPECT_EQ(board->PuzzleCellAccepted(c.mX, c.mY, c.mColor), c.mAccepted) << c.mWhy;
    }
}

TEST(BoardPuzzle, RowTwoMustStayEmpty) {
    RecordingApp app;
    auto board = MakeBoard(app, Board::PUZZLE, 1);
    std::vector<std::string> rows;
    // Rows 2 to 14 become 13 strings, so column 0 is full from row 2 down to the floor and columns
    // 1 to 13 stay empty.
    for (int row = 2; row < Board::kRows; ++row) {
        rows.push_back(row % 2 == 0 ? "0............." : "1.............");
    }
    SetGrid(*board, rows);
    // Colour 4 appears nowhere, so neither verdict depends on a neighbour of the same colour. Only
    // the height of column 0 tells the two cells apart.
    EXPECT_FALSE(board->PuzzleCellAccepted(0, 14, 4));
    EXPECT_TRUE(board->PuzzleCellAccepted(1, 14, 4));
}

// Walks each column from the floor up. It checks that there are no gaps, that pieces sit at their
// grid positions, and that drop-in heights climb by 34 to 121 pixels. Bags must be topmost, coins
// must use valid colours, each column needs at least 9 coins with rows 0 and 1 free of them, and
// the bag total must match. An ASSERT here returns only from this helper, and the calling test
// carries on.
void CheckLayout(const Board& board, int bagsOnBoard) {
    int bags = 0;
    for (int col = 0; col < Board::kColumns; ++col) {
        int coins = 0;
        int topCoin = Board::kRows;
        // Starts at -58 so that the lowest piece's gap is measured from the same line that new
        // Action rows use.
        double y = -58;
        for (int row = Board::kRows - 1; row >= 0; --row) {
            const Piece* p = board.mGrid[row][col].get();
            if (p == nullptr) {
                // At the first empty cell, everything above it must be empty too.
                for (int above = row - 1; above >= 0; --above) {
                    ASSERT_EQ(board.mGrid[above][col], nullptr) << "gap in column " << col;
                }
                break;
            }
            ASSERT_EQ(p->mCol, col);
            ASSERT_EQ(p->mRow, row);
            ASSERT_EQ(p->mX, Board::ColumnToX(col));
            // drop-in: each piece a gap of 34..121 pixels above the one below (the first above -58)
            ASSERT_GE(y - p->mY, 34);
            ASSERT_LE(y - p->mY, 121);
            y = p->mY;
            if (p->mSpecial) {
                ASSERT_EQ(p->mKind, Piece::KIND_BAG);
                ASSERT_TRUE(row == 0 || board.mGrid[row - 1][col] == nullptr) << "bag not on top";
                ++bags;
            } else {
                ASSERT_LT(p->mColor, board.mNumColors);
                ++coins;
                topCoin = row;
            }
        }
        ASSERT_GE(coins, 9) << "column " << col;
        // The highest coin must be in row 2 or lower, which leaves rows 0 and 1 without coins.
        ASSERT_GE(topCoin, 2) << "column " << col;
    }
    ASSERT_EQ(bags, bagsOnBoard);
}

TEST(BoardPuzzle, LayoutsHoldTheirShapeOverManySeeds) {
    RecordingApp app;
    int restarts = 0;
    for (int skill = 1; skill <= 3; ++skill) {
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            auto board = MakeBoard(app, Board::PUZZLE, skill, seed);
            SCOPED_TRACE(testing::Message() << "skill " << skill << " seed " << seed);
            // Each layout holds the bags the level needs plus 4 - skill extra: 3 at skill 1 and 1
            // at skill 3.
            CheckLayout(*board, board->mBagsNeeded + 4 - skill);
            // Restarts are read from the first layout only, before SetupLevel builds the second.
            restarts += board->mPuzzleRestarts;
            // Levels 0 to 11 are set, and SetLevelParams runs before SetupLevel, so the rebuilt
            // layout uses that level's colours and bag count.
            board->mLevel = static_cast<int>(seed % 12);
            board->SetLevelParams();
            board->SetupLevel();
            CheckLayout(*board, board->mBagsNeeded + 4 - skill);
        }
    }
    // 3 skills times 400 seeds makes 1200 first layouts, and together they may restart fewer than
    // 120 times.
    EXPECT_LT(restarts, 2400 / 20); // a stuck layout is rare
}

TEST(BoardPuzzle, FirstLayoutsFollowTheDrawsExactly) {
    // Worked out without the game's code by tests/game/puzzle_layouts.py from the written rules:
    // the board's generator seeded with (first shared draw) * 65535, the groups inserted draw by
    // draw, then the bag columns taken from the shared generator. A change in the order of the
    // draws changes these grids.
    struct Case {
        int mSkill;
        uint32_t mSeed;
        std::vector<std::string> mRows;
    };
    const Case cases[] = {
        {1,
         1,
         {"..............", "..............", "......11....3.", "31....00....3B", "31B...20....11", "22003.30BB2.02",
          "12010330111200", "12003102232000", "22013022302303", "12221130131303", "02120020002003", "12031030320123",
          "11030221033203", "20212220113233", "12001221220203"}},
        {1,
         2,
         {"..............", "..............", "....2.........", "....2..3.....0", ".B.B1.20B.B..0", ".1123.311103.1",
          "03001113210033", "00303022331312", "20221212311333", "23331203000222", "00201002312032", "31301232103323",
          "00233202032223", "33321122020000", "13023202010311"}},
        {1,
         3,
         {"..............", "..............", ".....B.....2..", ".....2.B...2..", "..22B1.2.1.2.2", ".00110B32222.2",
          "13321133130213", "01203233000210", "13101123210232", "00110213030202", "10300203111033", "32332123022011",
          "33100303203022", "01202102320000", "03131223003233"}},
        {2,
         1,
         {"..............", "........B.....", ".0......3B.0..", ".0......0201..", ".4B...1.2114.B", ".400.42.134412",
          "20220123244411", "40433414033423", "40220244002413", "30014340200242", "33411214133013", "12320310324410",
          "00420142222432", "32302330222430", "31444211222443"}},
        {2,
         2,
         {"..............", "........B.....", ".B.B4...3..4..", ".0.32...3..4..", ".4.34.3.4.B1.3", ".1231.3.310423",
          "30231411404132", "44011300334430", "41424414304403", "41424304304013", "42241344014012", "13444132243143",
          "33410314120124", "41100313424404", "30020014133044"}},
        {2,
         3,
         {"..............", ".....BB.......", "2....14...1.3.", "1.2..10...4.3.", "3.0..24.4.0.2.", "101.B20B1.3.3.",
          "34122204433433", "41340221433044", "23303314134211", "44423321330043", "44333330330233", "41301330311001",
          "11141221140231", "44404140301310", "33113141220310"}},
        {3,
         1,
         {"..............", "........B.....", ".0......3B.0..", ".0......0201..", ".4B...1.2114.B", ".400.42.134412",
          "20220123244411", "40433414033423", "40220244002413", "30014340200242", "33411214133013", "12320310324410",
          "00420142222432", "32302330222430", "31444211222443"}},
        {3,
         2,
         {"..............", "........B.....", ".B.B4...3..4..", ".0.32...3..4..", ".4.34.3.4.B1.3", ".1231.3.310423",
          "30231411404132", "44011300334430", "41424414304403", "41424304304013", "42241344014012", "13444132243143",
          "33410314120124", "41100313424404", "30020014133044"}},
        {3,
         3,
         {"..............", ".....BB.......", "2....14...1.3.", "1.2..10...4.3.", "3.0..24.4.0.2.", "101.B20B1.3.3.",
          "34122204433433", "41340221433044", "23303314134211", "44423321330043", "44333330330233", "41301330311001",
          "11141221140231", "44404140301310", "33113141220310"}},
    };
    RecordingApp app;
    for (const Case& c : cases) {
        auto board = MakeBoard(app, Board::PUZZLE, c.mSkill, c.mSeed);
        // With no restarts or give-ups, the grid comes from the first run of draws alone, which is
        // what the expected rows assume.
        EXPECT_EQ(board->mPuzzleRestarts, 0);
        EXPECT_EQ(board->mPuzzleGiveUps, 0);
        // Row strings use '.' for an empty cell, a digit for a coin's colour and 'B' for a bag.
        // The skill 2 and skill 3 rows are identical for each seed.
        EXPECT_EQ(GridText(*board), c.mRows) << "skill " << c.mSkill << " seed " << c.mSeed;
    }
}

} // namespace
} // namespace Lumo::test
