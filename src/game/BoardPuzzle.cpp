// SPDX-License-Identifier: MIT
// Puzzle layouts: groups are inserted into columns, the reverse of collecting them, so that every
// layout can be taken apart again group by group.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Rand.h"
#include "game/Board.h"

namespace Lumo {

namespace {
// Marks the coins of the group being built. PlacePuzzleGroup clears every mark before each new
// group.
constexpr int kGroupMark = 1;
}

// Groups are placed until row 6 is full or the pass limit is hit. Otherwise the grid is emptied
// and the process restarts, up to kMaxPuzzleRestarts times. Then bags are placed and drop heights
// set. Give-ups are counted across restarts.
void Board::GeneratePuzzle() {
    mPuzzleGiveUps = 0;
    for (mPuzzleRestarts = 0;; ++mPuzzleRestarts) {
        mPuzzlePasses = 0;
        while (!PuzzleLayoutDone() && mPuzzlePasses < kMaxPuzzlePasses) {
            PlacePuzzleGroup();
            ++mPuzzlePasses;
        }
        // After the last allowed restart, the layout is kept even if row 6 is not full.
        if (PuzzleLayoutDone() || mPuzzleRestarts >= kMaxPuzzleRestarts) {
            break;
        }
        // Some layouts paint a column into a corner where no group fits any more; start afresh
        // with the generator where it is.
        for (auto& row : mGrid) {
            for (auto& cell : row) {
                cell.reset();
            }
        }
    }
    PlacePuzzleBags();
    DropInColumns();
}

bool Board::PuzzleLayoutDone() const {
    return std::all_of(mGrid[6].begin(), mGrid[6].end(), [](const auto& p) { return p != nullptr; });
}

bool Board::PuzzleCellAccepted(int x, int y, int color) const {
    auto inside = [](int cx, int cy) { return cx >= 0 && cx < kColumns && cy >= 0 && cy < kRows; };
    auto foreign = [&](int cx, int cy) {
        if (!inside(cx, cy)) {
            return false;
        }
        const Piece* p = mGrid[cy][cx].get();
        return p != nullptr && !p->mSpecial && p->mColor == color && p->mMark != kGroupMark;
    };
    auto member = [&](int cx, int cy) {
        const Piece* p = inside(cx, cy) ? mGrid[cy][cx].get() : nullptr;
        return p != nullptr && p->mMark == kGroupMark;
    };
    if (!inside(x, y)) {
        return false;
    }
    // The cell needs support: the cell below must be occupied unless y is the bottom row.
    if (y != kRows - 1 && !mGrid[y + 1][x]) {
        return false;
    }
    // The coin is refused next to any same-coloured piece outside the group, so a new group never
    // joins an old one and each stays removable on its own.
    if (foreign(x, y) || foreign(x - 1, y) || foreign(x + 1, y) || foreign(x, y + 1)) {
        return false;
    }
    // The group's coins above the new one are pushed up a row: check their new neighbours.
    for (int row = y; row >= 0 && member(x, row); --row) {
        if (foreign(x - 1, row - 1) || foreign(x, row - 1) || foreign(x + 1, row - 1)) {
            return false;
        }
    }
    // Insertion pushes the column up a row, so the column must still have row 2 free.
    return !mGrid[2][x];
}

void Board::InsertPuzzleCoin(int x, int y, int color) {
    // Rows 1 to y move up one; whatever was in row 0 is overwritten.
    for (int row = 1; row <= y; ++row) {
        if (mGrid[row][x]) {
            mGrid[row][x]->mRow = row - 1;
            mGrid[row - 1][x] = std::move(mGrid[row][x]);
        }
    }
    // The coin starts at y 0; DropInColumns sets its real starting height later.
    auto coin = NewCoin(x, y, color, ColumnToX(x), 0);
    coin->mMark = kGroupMark;
    mGrid[y][x] = std::move(coin);
}

void Board::RemovePuzzleCoin(int x, int y) {
    // This undoes an insertion: everything above row y moves down a row and row 0 ends empty.
    mGrid[y][x].reset();
    for (int row = y; row > 0; --row) {
        mGrid[row][x] = std::move(mGrid[row - 1][x]);
        if (mGrid[row][x]) {
            mGrid[row][x]->mRow = row;
        }
    }
}

void Board::PlacePuzzleGroup() {
    int candidates[kColumns];
    int count = 0;
    for (int col = 0; col < kColumns; ++col) {
        // A column is a candidate if its row 6 is empty and its bottom cell or a neighbour's
        // bottom cell is occupied. With no candidates, any column is used.
        const bool base = mGrid[kRows - 1][col] || (col > 0 && mGrid[kRows - 1][col - 1]) ||
                          (col + 1 < kColumns && mGrid[kRows - 1][col + 1]);
        if (!mGrid[6][col] && base) {
            candidates[count++] = col;
        }
    }
    const int column = count > 0 ? candidates[mRandom.Next(count)] : static_cast<int>(mRandom.Next(kColumns));
    int top = 0;
    while (top < kRows && !mGrid[top][column]) {
        ++top;
    }
    // At least two empty rows must remain on top of the column.
    if (top < 2) {
        return;
    }

    for (auto& row : mGrid) {
        for (auto& p : row) {
            if (p) {
                p->mMark = 0;
            }
        }
    }
    const double u = mRandom.Next(100000) / 200000.0;
    // u lies in [0, 0.5). The start row is 14 when u is 0 and top - 1 at the limit. With top 10
    // and u 0.25: 14 - 5 × 4 × 0.0625 = 12.75, which rounds up to 13.
    int y0 = static_cast<int>(std::ceil(14 - (15 - top) * 4 * u * u));
    int color = static_cast<int>(mRandom.Next(mNumColors));
    const double v = mRandom.Next(100000) / 200000.0;
    // v lies in [0, 0.5), so the attempt target lies in 0..14. With v 0.4: 240 × 0.0256 gives 6.
    const int target = static_cast<int>(15 * 16 * v * v * v * v);

    std::vector<std::pair<int, int>> group; // (col, row), row by row from row 0, each from column 0
    auto listGroup = [&] {
        group.clear();
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                if (mGrid[row][col] && mGrid[row][col]->mMark == kGroupMark) {
                    group.emplace_back(col, row);
                }
            }
        }
    };
    // The offsets are the same cell (which pushes that member up), left, right and below.
    static constexpr int kOffsets[4][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}};
    for (int attempt = 0;; ++attempt) {
        listGroup();
        int x = column, y = y0;
        if (group.empty()) {
            if (attempt >= kMaxPuzzleAttempts) {
                ++mPuzzleGiveUps;
                return;
            }
            // After five failed first attempts, the start row moves down one per attempt, up to
            // 14.
            if (attempt > 4) {
                y0 = std::min(14, y0 + 1);
                y = y0;
            }
            // Until the group's first coin is in, every attempt tries a colour of its own.
            color = static_cast<int>(mRandom.Next(mNumColors));
        } else {
            const auto [gx, gy] = group[mRandom.Next(static_cast<uint32_t>(group.size()))];
            const int* offset = kOffsets[mRandom.Next(4)];
            x = gx + offset[0];
            y = gy + offset[1];
        }
        if (PuzzleCellAccepted(x, y, color)) {
            InsertPuzzleCoin(x, y, color);
            listGroup();
        }
        const int size = static_cast<int>(group.size());
        // A group stops once the target attempts are reached with two or more coins. A lone coin
        // after ten attempts is taken out again, so a kept group has at least two coins.
        if (attempt >= target && size >= 2) {
            return;
        }
        if (attempt >= 9 && size == 1) {
            RemovePuzzleCoin(group[0].first, group[0].second);
            return;
        }
    }
}

void Board::PlacePuzzleBags() {
    std::vector<int> columns;
    for (int col = 0; col < kColumns; ++col) {
        columns.push_back(col);
    }
    // mBagsNeeded 3 with Skill 2 keeps 5 random columns. A full column gets no bag, so fewer may
    // be placed.
    const int bags = std::clamp(mBagsNeeded + 4 - Skill(), 0, kColumns);
    for (int removed = 0; removed < kColumns - bags; ++removed) {
        columns.erase(columns.begin() + Rand() % static_cast<int>(columns.size()));
    }
    for (int col : columns) {
        int row = kRows - 1;
        // The bag takes the lowest empty cell, on top of the column's stack.
        while (row >= 0 && mGrid[row][col]) {
            --row;
        }
        if (row < 0) {
            continue;
        }
        auto bag = std::make_unique<Piece>();
        bag->mSpecial = true;
        bag->mKind = Piece::KIND_BAG;
        bag->mCol = col;
        bag->mRow = row;
        bag->mX = ColumnToX(col);
        mGrid[row][col] = std::move(bag);
    }
}

// Each column gets its own start heights, bottom-up. Every piece sits 1.2 to 4.2 cells above the
// one below, starting from -58, so the columns fall in at different times.
void Board::DropInColumns() {
    for (int col = 0; col < kColumns; ++col) {
        double y = -58;
        for (int row = kRows - 1; row >= 0; --row) {
            if (!mGrid[row][col]) {
                continue;
            }
            y -= static_cast<int>((mRandom.Next(10) / 3.0 + 1.2) * kCell);
            mGrid[row][col]->mY = y;
        }
    }
}

} // namespace Lumo
