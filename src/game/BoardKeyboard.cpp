// SPDX-License-Identifier: MIT
// Playing with the keyboard or a game controller: a cursor that walks the grid cell by cell and stands
// in for the mouse, so the group under it lights up and Space or Enter collects it as a click would.
#include <algorithm>

#include "base/KeyCodes.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

const Color kCursorOuter(0, 0, 0);
const Color kCursorInner(255, 214, 0);

} // namespace

void Board::KeyDown(int keyCode) {
    switch (keyCode) {
        case Key::LEFT:
        case 'A':
            MoveKeyCursor(-1, 0);
            return;
        case Key::RIGHT:
        case 'D':
            MoveKeyCursor(1, 0);
            return;
        case Key::UP:
        case 'W':
            MoveKeyCursor(0, -1);
            return;
        case Key::DOWN:
        case 'S':
            MoveKeyCursor(0, 1);
            return;
        case Key::SPACE:
        case Key::RETURN:
            PressKeyCursor();
            return;
        default:
            Widget::KeyDown(keyCode);
            return;
    }
}

bool Board::IsTabStop() { return true; }

void Board::DrawFocusRing(Graphics* g) { (void)g; }

void Board::TogglePause() {
    if (mState != STATE_PLAYING)
        return;
    Pause(mPauseCount == 0);
}

void Board::MoveKeyCursor(int dCol, int dRow) {
    if (mPauseCount > 0 || mState != STATE_PLAYING)
        return;
    if (mKeyCursorOn) {
        mKeyCursorCol = std::clamp(mKeyCursorCol + dCol, 0, kColumns - 1);
        mKeyCursorRow = std::clamp(mKeyCursorRow + dRow, 0, kRows - 1);
    }
    mKeyCursorOn = true;
    UpdateHover();
    MarkDirty();
}

void Board::PressKeyCursor() {
    if (mPauseCount >= 1) {
        // Only the player's own pause; a dialog or the help page over the board keeps theirs.
        if (!mApp->IsDialogOpen() && mApp->mHelpWidget == nullptr)
            Pause(false);
        return;
    }
    if (mState == STATE_LEVEL_SUMMARY || mState == STATE_GAME_OVER_SUMMARY) {
        // The summary's button, as if clicked; it is a button widget, so Enter presses it.
        if (mClickHereButton != nullptr && mWidgetManager != nullptr && mWidgetManager->HasWidget(mClickHereButton))
            mClickHereButton->KeyDown(Key::RETURN);
        return;
    }
    if (mState != STATE_PLAYING)
        return;
    if (!mKeyCursorOn) {
        MoveKeyCursor(0, 0);
        return;
    }
    int x = 0;
    int y = 0;
    GetKeyCursorPoint(x, y);
    Piece* p = PieceAt(x, y);
    if (p != nullptr && !p->mSpecial)
        CollectGroup(p);
}

void Board::GetKeyCursorPoint(int& x, int& y) const {
    x = ColumnToX(mKeyCursorCol) + kCell / 2;
    y = RowToY(mKeyCursorRow) + mRisenPixels + kCell / 2;
}

void Board::DrawKeyCursor(Graphics* g) {
    if (!mKeyCursorOn || mState != STATE_PLAYING || mPauseCount > 0)
        return;
    const int x = ColumnToX(mKeyCursorCol);
    const int y = RowToY(mKeyCursorRow) + mRisenPixels;
    // A dark edge keeps the gold frame visible on the yellow coins.
    g->SetColor(kCursorOuter);
    g->DrawRect(x, y, kCell - 1, kCell - 1);
    g->SetColor(kCursorInner);
    g->DrawRect(x + 1, y + 1, kCell - 3, kCell - 3);
    g->DrawRect(x + 2, y + 2, kCell - 5, kCell - 5);
}

} // namespace Lumo
