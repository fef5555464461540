// SPDX-License-Identifier: MIT
// Which coin lies under the mouse, which coins form a group, collecting a group and closing up.
#include <algorithm>
#include <cmath>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"

namespace Lumo {

// Maps a screen point to a board piece, finds connected groups with an iterative flood fill, and
// turns a click or key press on a group into points, bonuses, sounds and the removal of its coins.
// The mMark field on each piece is shared state: FreshMark hands out a new value for each search
// so older marks never match, while AnalyseGroups leaves each coin's group size in it and copies
// it to mGroupSize. CollectGroup scores the group first, then RemoveGroupAndSettle moves the
// marked coins into mMoving, and Compact lets columns fall and closes empty columns inward.
// Compact ends with AnalyseGroups, so group sizes and mHasMove are current again after every
// collection.
Piece* Board::PieceAt(int x, int y) const {
    for (int row = 0; row < mRows; ++row) {
        for (int col = 0; col < mColumns; ++col) {
            Piece* p = mGrid[row][col].get();
            // The hit test uses each piece's mX and mY rather than its grid index, so a piece is
            // found where its position places it. The square is half-open, so a point on the edge
            // shared by two cells belongs to the right or lower one.
            if (p != nullptr && p->mX <= x && x < p->mX + kCell && p->mY <= y && y < p->mY + kCell) {
                return p;
            }
        }
    }
    return nullptr;
}

// Marks every non-special piece reachable from (col,row) through left, right, up and down
// neighbours, with the same colour only when sameColor is set. It adds one to count per piece and,
// when sum is given, adds each piece's mX and mY to it. count and sum are added to, not reset. An
// empty or special start yields nothing. Pieces already carrying mark are not entered, so the
// caller must pass a mark that no piece on the board still holds.
void Board::FloodFill(int col, int row, int mark, bool sameColor, int& count, int* sum) {
    // Depth first with an explicit stack; neighbours are tried left, right, up, down, exactly as a
    // recursive fill would, so marks and position sums come out the same.
    struct Frame {
        int mCol, mRow, mDir;
    };
    static constexpr int kDirCol[4] = {-1, 1, 0, 0};
    static constexpr int kDirRow[4] = {0, 0, -1, 1};
    // A cell is marked before its frame is pushed, and marked cells are not pushed again, so the
    // stack holds at most one frame per cell.
    std::array<Frame, kRows * kColumns + 1> stack;
    int depth = 0;

    auto visit = [&](Piece& p, int c, int r) {
        if (sum != nullptr) {
            sum[0] = static_cast<int>(sum[0] + p.mX);
            sum[1] = static_cast<int>(sum[1] + p.mY);
        }
        ++count;
        p.mMark = mark;
        stack[depth++] = Frame{c, r, 0};
    };

    Piece* start = mGrid[row][col].get();
    if (start == nullptr || start->mSpecial) {
        return;
    }
    visit(*start, col, row);
    while (depth > 0) {
        Frame& f = stack[depth - 1];
        // mDir counts the directions already tried; at 4 the cell is finished and its frame is
        // popped.
        if (f.mDir == 4) {
            --depth;
            continue;
        }
        // The direction is advanced before any child is pushed, so when this frame is on top again
        // it resumes with the next direction.
        const int dir = f.mDir++;
        const int c = f.mCol + kDirCol[dir];
        const int r = f.mRow + kDirRow[dir];
        if (c < 0 || c >= mColumns || r < 0 || r >= mRows) {
            continue;
        }
        Piece* next = mGrid[r][c].get();
        const Piece& here = *mGrid[f.mRow][f.mCol];
        if (next != nullptr && !next->mSpecial && (!sameColor || next->mColor == here.mColor) && next->mMark != mark) {
            visit(*next, c, r);
        }
    }
}

// For each unmarked coin, the first fill uses mark -1 to count the group and the second fill marks
// the same coins with that count. For example, four touching red coins are marked -1 with size 4,
// then all four are revisited (since -1 differs from 4) and left marked 4. A non-zero mark then
// means "already measured", so each group is filled only twice. Special pieces are never filled,
// so their mark, and then their mGroupSize, ends as 0.
void Board::AnalyseGroups() {
    mHasMove = false;
    // Clearing every mark first is what lets the skip test below treat a non-zero mark as a group
    // already measured in this pass.
    for (auto& row : mGrid) {
        for (auto& p : row) {
            if (p) {
                p->mMark = 0;
            }
        }
    }
    for (int row = 0; row < mRows; ++row) {
        for (int col = 0; col < mColumns; ++col) {
            Piece* p = mGrid[row][col].get();
            if (p == nullptr || p->mSpecial || p->mMark != 0) {
                continue;
            }
            int size = 0;
            FloodFill(col, row, -1, true, size);
            int again = 0;
            FloodFill(col, row, size, true, again);
            if (size >= mMinGroup) {
                mHasMove = true;
            }
        }
    }
    for (auto& row : mGrid) {
        for (auto& p : row) {
            if (p) {
                p->mGroupSize = p->mMark;
            }
        }
    }
}

// When the keyboard cursor is on, its cell centre overwrites the stored mouse position, so the
// hover follows the cursor. Only a change of mHighlight calls MarkDirty. Every mark is reset to 0
// afterwards, which erases the sizes AnalyseGroups left in mMark; mGroupSize still holds them.
void Board::UpdateHover() {
    if (mKeyCursorOn)
        GetKeyCursorPoint(mLastMouseX, mLastMouseY);
    Piece* over = PieceAt(mLastMouseX, mLastMouseY);
    int n = 0;
    const int mark = FreshMark();
    if (over != nullptr && !over->mSpecial && mState == STATE_PLAYING) {
        FloodFill(over->mCol, over->mRow, mark, true, n);
    }
    for (auto& row : mGrid) {
        for (auto& p : row) {
            if (!p) {
                continue;
            }
            // n stays 0 when no fill ran, and a group smaller than mMinGroup also lights nothing.
            const bool highlight = n >= mMinGroup && p->mMark == mark;
            if (highlight != p->mHighlight) {
                p->mHighlight = highlight;
                MarkDirty();
            }
            p->mMark = 0;
        }
    }
}

// Counts columns holding at least one non-special piece. A column that holds only bags or bombs
// counts as empty.
int Board::ColumnsWithCoins() const {
    int columns = 0;
    for (int col = 0; col < mColumns; ++col) {
        for (int row = 0; row < mRows; ++row) {
            const Piece* p = mGrid[row][col].get();
            if (p != nullptr && !p->mSpecial) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// Table values up to 15 coins, then 25 more per extra coin. Examples: 3 coins give 10, 15 give
// 180, 18 give 180 + 25 * 3 = 255. Fewer than 2 give 0.
int Board::GroupBasePoints(int n) {
    static constexpr int kPoints[16] = {0, 0, 5, 10, 15, 20, 30, 40, 50, 65, 80, 95, 115, 135, 155, 180};
    if (n < 2) {
        return 0;
    }
    return n <= 15 ? kPoints[n] : 180 + 25 * (n - 15);
}

void Board::CollectGroup(Piece* piece) {
    bool spoken = mState != STATE_PLAYING; // only the first bonus of a click speaks, and only in play
    const int mark = FreshMark();
    int n = 0;
    int sum[2] = {0, 0};
    // sum collects the coins' positions so the points can be shown at the group's average
    // position.
    FloodFill(piece->mCol, piece->mRow, mark, true, n, sum);
    // A group too small to collect is left in the grid; its coins keep this mark, which the next
    // FreshMark value will not match.
    if (n < mMinGroup) {
        MarkDirty();
        return;
    }

    mPlayed = true;
    mApp->mGroupCollectedOnce = true;
    MoveHintPastFirstGroup();

    // This must be counted while the marked coins are still in the grid, because
    // RemoveGroupAndSettle moves them out. A non-zero count doubles the base points and turns the
    // group into bursts instead of dying coins.
    const int underSpecial = CountUnderSpecial(mark);
    int base = GroupBasePoints(n) * (underSpecial > 0 ? 2 : 1);
    base += ComboBonus(n, spoken);
    base += ColorRunBonus(piece->mColor, spoken);
    base += SpeedBonus(spoken);
    CountCollected(n);
    PlayCollectSounds(n);

    // Counted before removal. After Compact, the difference is the number of columns this click
    // emptied; for example, 7 before and 3 after gives 4 cleared, worth 50.
    const int columnsBefore = ColumnsWithCoins();
    RemoveGroupAndSettle(mark, underSpecial, n);
    if (CheckTowers()) {
        base += 125;
    }
    base += ColumnClearingBonus(columnsBefore - ColumnsWithCoins(), spoken);

    // n is at least mMinGroup here, so the averages never divide by zero.
    AddPoints(base, sum[0] / n + 14, sum[1] / n + 14, true);

    // In Strategy, only a plain group raises the rise target; a group lying under a special piece
    // does not.
    if (GameType() == STRATEGY && underSpecial == 0) {
        mRiseTarget += mRisePerClick;
        UpdateMovesLeft();
    }
    // Keeps the sizes of the last two collected groups.
    mPrevPrevGroupSize = mPrevGroupSize;
    mPrevGroupSize = n;
    MarkDirty();
}

// Acts only while a group hint is showing. In Puzzle it moves the hint to the first bag found,
// scanning rows from the top; if there is no bag, ShowHint returns without showing anything.
// Otherwise the meter hint is shown, but ShowHintAt shows it only at skill 1, so mHintAtMeter
// copies mHintShown and is true only if the hint really appeared.
void Board::MoveHintPastFirstGroup() {
    if (!mHintShown || (mHintId != HINT_GROUP && mHintId != HINT_PUZZLE_GROUP)) {
        return;
    }
    HideHint();
    if (GameType() == PUZZLE) {
        Piece* bag = nullptr;
        for (int row = 0; row < mRows && bag == nullptr; ++row) {
            for (int col = 0; col < mColumns && bag == nullptr; ++col) {
                Piece* p = mGrid[row][col].get();
                if (p != nullptr && p->mSpecial && p->mKind == Piece::KIND_BAG) {
                    bag = p;
                }
            }
        }
        ShowHint(HINT_PUZZLE_BAG, bag, 1000);
    } else {
        ShowHintAt(HINT_METER, 610, 0, 1000);
        mHintAtMeter = mHintShown;
    }
}

// Counts marked coins whose cell directly above holds a special piece. Row 0 is skipped because it
// has no row above.
int Board::CountUnderSpecial(int mark) const {
    int count = 0;
    for (int row = 1; row < mRows; ++row) {
        for (int col = 0; col < mColumns; ++col) {
            const Piece* p = mGrid[row][col].get();
            const Piece* above = mGrid[row - 1][col].get();
            if (p != nullptr && p->mMark == mark && above != nullptr && above->mSpecial) {
                ++count;
            }
        }
    }
    return count;
}

// Counts consecutive collected groups of one colour, restarting at 1 on a colour change. The
// fourth same-colour group in a row pays 20 and the sixth pays 50; the fifth and the seventh
// onward pay nothing.
int Board::ColorRunBonus(int color, bool& spoken) {
    if (color != mLastColor) {
        mLastColor = color;
        mColorRun = 1;
        return 0;
    }
    mColorRun += 1;
    if (mColorRun == 4) {
        AwardBonus("Color Combo Bonus!", PHRASE_BONUS, SOUND_BONUS, spoken);
        return 20;
    }
    if (mColorRun == 6) {
        AwardBonus("Super Color Combo Bonus!", PHRASE_SUPER_BONUS, SOUND_SUPERBONUS, spoken);
        return 50;
    }
    return 0;
}

// Pays only in Action. Starting from 0, with nothing else changing the meter, six collections
// reach 0.96 and the seventh reaches 1.12, which pays 40 and resets the meter to 0.
int Board::SpeedBonus(bool& spoken) {
    if (GameType() != ACTION) {
        return 0;
    }
    mSpeedMeter += 0.16;
    if (mSpeedMeter < 1.0) {
        return 0;
    }
    mSpeedMeter = 0;
    AwardBonus("Speed Bonus!", PHRASE_SPEED_BONUS, SOUND_SPEEDBONUS, spoken);
    return 40;
}

// Slot 0 is cleared by NextLevel and slot 1 is not, so slot 0 covers the level and slot 1 the
// whole game.
void Board::CountCollected(int n) {
    for (int i = 0; i < 2; ++i) {
        mCoinsCleared[i] += n;
        mBiggestCombo[i] = std::max(mBiggestCombo[i], n);
    }
}

void Board::PlayCollectSounds(int n) {
    // Sizes below 5, 5 to 9, and 10 or more pick the three clearing samples. For the tone, a meter
    // at 0.5 gives 4.5, truncated to 4 (the fifth tone); min keeps a full meter at 8.
    mApp->PlaySample(n < 5 ? SOUND_CLEARCOINS : n < 10 ? SOUND_CLEARCOINS2 : SOUND_CLEARCOINS3);
    if (GameType() == PUZZLE) {
        mApp->PlaySample(SOUND_TONEPUZZLE);
    } else {
        // The meter's fullness picks the pitch: tone1 empty .. tone9 full.
        mApp->PlaySample(SOUND_TONE1 + static_cast<int>(std::min(9 * mMeterFraction, 8.0)));
    }
}

void Board::RemoveGroupAndSettle(int mark, int underSpecial, int n) {
    int minRow = kRows, maxRow = -1;
    RemoveMarkedGroup(mark, underSpecial, n, minRow, maxRow);
    // maxRow stays -1 when nothing was removed. For a group spanning rows 5 to 9, the delay
    // becomes at least 8 * 4 + 24 = 56.
    if (maxRow >= 0) {
        // A tall group holds the rising back a little longer.
        mRiseDelay = std::max(mRiseDelay, 8 * (maxRow - minRow) + 24);
    }
    Compact();
}

// 3 to 5 emptied columns pay 50; 6 or more pay 200.
int Board::ColumnClearingBonus(int cleared, bool& spoken) {
    if (cleared >= 6) {
        AwardBonus("Super Column Clearing Bonus!", PHRASE_SUPER_BONUS, SOUND_SUPERBONUS, spoken);
        return 200;
    }
    if (cleared >= 3) {
        AwardBonus("Column Clearing Bonus!", PHRASE_BONUS, SOUND_BONUS, spoken);
        return 50;
    }
    return 0;
}

// Moves each marked coin's ownership from its grid cell into mMoving, leaving the cell empty for
// Compact. underBag is the count from CountUnderSpecial. With no coin under a special, a group
// below 7 dies in place (with sparkles at 5 or 6) and a bigger group dies in flight. If any coin
// lies under a special, the whole group becomes bursts.
void Board::RemoveMarkedGroup(int mark, int underBag, int n, int& minRow, int& maxRow) {
    for (int row = 0; row < mRows; ++row) {
        for (int col = 0; col < mColumns; ++col) {
            std::unique_ptr<Piece>& cell = mGrid[row][col];
            if (!cell || cell->mSpecial || cell->mMark != mark) {
                continue;
            }
            Piece& p = *cell;
            // A hint pointing at this coin is hidden before the coin leaves the grid.
            if (mHintPiece == &p) {
                HideHint();
            }
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
            p.mWarning = false;
            p.mGroupSize = 0;
            p.mHighlight = false;
            p.mVelX = 0;
            p.mVelY = 0;
            if (underBag == 0 && n < 7) {
                if (n == 5 || n == 6) {
                    for (int i = -1; i <= 1; ++i) {
                        AddSparkle(2, p.mX + 14, p.mY + 14, 1.5 * i, -1.5, 0.2);
                    }
                }
                p.mDying = true;
                p.mFrame = 0;
            } else if (underBag == 0) {
                p.mDying = true;
                p.mStrip = 1 + Rand() % 2;
                StartFlight(p, 611, 25, 0.2, 9);
            } else {
                p.mSpecial = true;
                p.mKind = Piece::KIND_BURST;
                p.mFrame = 0;
            }
            mMoving.push_back(std::move(cell));
        }
    }
}

// mFlySpeed is the share of the path covered per tick, so pixelsPerTick / distance, capped at
// maxSpeed. Example: a distance of 90 at 9 pixels per tick gives 0.1; a distance of 30 would give
// 0.3 and is capped at 0.2. A zero distance takes maxSpeed, which avoids dividing by zero.
void Board::StartFlight(Piece& p, int targetX, int targetY, double maxSpeed, double pixelsPerTick) {
    p.mFlying = true;
    p.mFlyStartX = static_cast<int>(p.mX);
    p.mFlyStartY = static_cast<int>(p.mY);
    p.mFlyTargetX = targetX;
    p.mFlyTargetY = targetY;
    p.mFlyProgress = 0;
    const double distance = std::hypot(targetX - p.mFlyStartX, targetY - p.mFlyStartY);
    p.mFlySpeed = distance > 0 ? std::min(maxSpeed, pixelsPerTick / distance) : maxSpeed;
}

// Counts every non-special piece, of any colour, connected to the bottom cell of col; the result
// is 0 when that cell is empty or special. The fresh mark overwrites mMark, which Compact rebuilds
// by calling AnalyseGroups at its end.
int Board::SideMass(int col) {
    const Piece* bottom = mGrid[kRows - 1][col].get();
    if (bottom == nullptr || bottom->mSpecial) {
        return 0;
    }
    int mass = 0;
    FloodFill(col, kRows - 1, FreshMark(), false, mass);
    return mass;
}

void Board::ShiftColumns(int from, int to, int delta) {
    // Moves the block of columns from..to (inclusive) by delta columns; the far side is processed
    // first so that no column is overwritten before it moved.
    const int first = delta > 0 ? to : from;
    const int last = delta > 0 ? from : to;
    const int step = delta > 0 ? -1 : 1;
    for (int col = first;; col += step) {
        for (int row = 0; row < mRows; ++row) {
            // The moved-from pointer is left null, so the source cell ends up empty.
            mGrid[row][col + delta] = std::move(mGrid[row][col]);
            if (mGrid[row][col + delta]) {
                mGrid[row][col + delta]->mCol = col + delta;
            }
        }
        // The tower average travels with its column, and the vacated column starts from 0.
        mTowerAverage[col + delta] = mTowerAverage[col];
        mTowerAverage[col] = 0;
        if (col == last) {
            break;
        }
    }
}

// Runs in two phases. First each column falls: pieces keep their order and pack down to the bottom
// row. Then each run of empty columns that has coins on both sides is closed by shifting the two
// sides toward each other. Edge gaps stay open. Compact finishes by recomputing groups.
void Board::Compact() {
    const bool puzzle = GameType() == PUZZLE;
    for (int col = 0; col < mColumns; ++col) {
        std::array<bool, kRows> filledBefore{};
        for (int row = 0; row < mRows; ++row) {
            filledBefore[row] = mGrid[row][col] != nullptr;
        }
        // free is the lowest cell not yet filled in this column.
        int free = kRows - 1;
        for (int row = kRows - 1; row >= 0; --row) {
            if (!mGrid[row][col]) {
                continue;
            }
            if (row != free) {
                Piece& p = *mGrid[row][col];
                p.mRow = free;
                // Only a special piece that actually moved is flagged. In Puzzle, the flag is set
                // only when it lands on the bottom row and is cleared otherwise. In other modes,
                // it is set when the cell just below it was empty before this pass.
                if (p.mSpecial) {
                    if (puzzle) {
                        p.mDropped = free == kRows - 1;
                    } else if (row + 1 < kRows && !filledBefore[row + 1]) {
                        p.mDropped = true;
                    }
                }
                mGrid[free][col] = std::move(mGrid[row][col]);
            }
            --free;
        }
    }

    std::array<int, kColumns> columnMap;
    for (int col = 0; col < mColumns; ++col) {
        columnMap[col] = col;
    }
    bool moved = false;
    for (int col = 0; col < mColumns; ++col) {
        // After the fall, an empty bottom cell means the whole column is empty.
        if (mGrid[kRows - 1][col]) {
            continue;
        }
        int left = col - 1;
        while (left >= 0 && !mGrid[kRows - 1][left]) {
            --left;
        }
        int right = col + 1;
        while (right < mColumns && !mGrid[kRows - 1][right]) {
            ++right;
        }
        if (left < 0 || right >= mColumns) {
            continue;
        }
        // Example: left 2 and right 6 leave a gap of 3; each side moves 1, and the odd column goes
        // to the side with the smaller SideMass. So if the left side is lighter, columns 0 to 2
        // move right by 2 and columns 6 onward move left by 1, and they meet.
        const int gap = right - left - 1;
        int leftMove = gap / 2;
        int rightMove = gap / 2;
        if (gap % 2 == 1) {
            if (SideMass(left) < SideMass(right)) {
                ++leftMove;
            } else {
                ++rightMove;
            }
        }
        if (leftMove > 0) {
            ShiftColumns(0, left, leftMove);
        }
        if (rightMove > 0) {
            ShiftColumns(right, mColumns - 1, -rightMove);
        }
        // columnMap records where each original column ended up, composed over every gap closed in
        // this call.
        for (int& mapped : columnMap) {
            if (mapped <= left) {
                mapped += leftMove;
            } else if (mapped >= right) {
                mapped -= rightMove;
            }
        }
        moved = true;
    }
    if (moved) {
        for (auto& p : mMoving) {
            // Bags and bombs still falling in mMoving are retargeted to their column's new index.
            // The clamp keeps the lookup inside the map.
            if (p->mSpecial && !p->mFlying && (p->mKind == Piece::KIND_BAG || p->mKind == Piece::KIND_BOMB)) {
                p->mCol = columnMap[std::clamp(p->mCol, 0, kColumns - 1)];
            }
        }
    }
    AnalyseGroups();
}

void Board::MouseMove(int x, int y) {
    // A real mouse move (the application saw it) hands the hover back to the mouse.
    if (mKeyCursorOn && !mApp->mKeyboardInUse) {
        mKeyCursorOn = false;
        MarkDirty();
    }
    // While the keyboard cursor owns the hover, mouse positions are not stored.
    if (mKeyCursorOn)
        return;
    mLastMouseX = x;
    mLastMouseY = y;
    UpdateHover();
}

void Board::MouseLeave() {
    Widget::MouseLeave();
    UpdateHover();
}

// While paused, a click only resumes play. Outside play, clicks do nothing, and special pieces
// cannot be collected by clicking.
void Board::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    if (mPauseCount >= 1) {
        Pause(false);
        return;
    }
    if (mState != STATE_PLAYING) {
        return;
    }
    Piece* p = PieceAt(x, y);
    if (p != nullptr && !p->mSpecial) {
        CollectGroup(p);
    }
}

} // namespace Lumo
