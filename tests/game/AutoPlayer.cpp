// SPDX-License-Identifier: MIT
#include "AutoPlayer.h"

#include <algorithm>
#include <vector>

#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "widgets/WidgetManager.h"

namespace Lumo::test {

// clickEvery is clamped so the modulo in Tick never divides by zero: 0 or -3 becomes 1, which
// means a click on every playing tick. The seed makes RANDOM picks repeat from run to run.
AutoPlayer::AutoPlayer(WinMintoryApp& app, Choice choice, int clickEvery, uint32_t seed)
    : mChoice(choice), mClickEvery(std::max(1, clickEvery)), mRandom(seed), mApp(app) {}

void AutoPlayer::Tick() {
    // The widget tree updates before the tick count goes up, so the first call sees mTicks 1; with
    // clickEvery 3, clicks fall on ticks 3, 6 and 9.
    mApp.mWidgetManager->UpdateFrame();
    ++mTicks;
    Board* board = mApp.mBoard;
    // Without a board, ticks still count but nothing is clicked or pressed.
    if (board == nullptr) {
        return;
    }
    // At most one action per tick. The summary button is pressed only every kButtonEvery (50)
    // ticks, and other states just update.
    if (board->mState == Board::STATE_PLAYING && mTicks % mClickEvery == 0) {
        ClickGroup();
    } else if (board->mState == Board::STATE_LEVEL_SUMMARY && mTicks % kButtonEvery == 0) {
        PressButton();
    }
}

bool AutoPlayer::ClickGroup() {
    Board& board = *mApp.mBoard;
    std::vector<const Piece*> candidates;
    for (const auto& row : board.mGrid) {
        for (const auto& p : row) {
            // Group sizes come from the board's last group analysis. Specials are skipped, so a
            // bag never becomes a target.
            if (p && !p->mSpecial && p->mGroupSize >= board.mMinGroup) {
                candidates.push_back(p.get());
            }
        }
    }
    // With no candidate, no mouse event is sent and mClicks stays unchanged.
    if (candidates.empty()) {
        return false;
    }
    const Piece* target = candidates.front();
    switch (mChoice) {
        case Choice::LARGEST:
            // Among equal sizes, max_element and min_element return the first one, so ties go to
            // the earliest piece in row order from row 0.
            target = *std::max_element(candidates.begin(), candidates.end(),
                                       [](const Piece* a, const Piece* b) { return a->mGroupSize < b->mGroupSize; });
            break;
        case Choice::SMALLEST:
            target = *std::min_element(candidates.begin(), candidates.end(),
                                       [](const Piece* a, const Piece* b) { return a->mGroupSize < b->mGroupSize; });
            break;
        case Choice::RANDOM:
            // The list is known to be non-empty here, so size - 1 cannot wrap around.
            target = candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(mRandom)];
            break;
    }
    // Board origin plus piece offset plus 14 in each axis, e.g. board x 10 and piece x 30 give 54.
    const int x = board.mX + static_cast<int>(target->mX) + 14;
    const int y = board.mY + static_cast<int>(target->mY) + 14;
    WidgetManager& manager = *mApp.mWidgetManager;
    // A full move/down/up sequence goes through the manager, so hit testing routes it to the
    // widget under the point.
    manager.MouseMove(x, y);
    manager.MouseDown(x, y, 1);
    manager.MouseUp(x, y);
    ++mClicks;
    return true;
}

void AutoPlayer::PressButton() {
    Board& board = *mApp.mBoard;
    Widget* button = board.mClickHereButton;
    WidgetManager& manager = *mApp.mWidgetManager;
    // The button is clicked only when the manager holds it and it has a width. Its centre is used:
    // x 200 with width 100 gives 250.
    if (button != nullptr && manager.HasWidget(button) && button->mWidth > 0) {
        const int x = button->mX + button->mWidth / 2;
        const int y = button->mY + button->mHeight / 2;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y);
        return;
    }
    // Without a button widget the press goes where the button would send it.
    board.ButtonPress(0);
    board.ButtonDepress(0);
}

} // namespace Lumo::test
