// SPDX-License-Identifier: MIT
// The game's keys that work wherever the focus is, and the pause when the window loses the focus.
#include "base/KeyCodes.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"

namespace Lumo {

bool WinMintoryApp::HandleKeyShortcut(int keyCode) {
    if (LumoApp::HandleKeyShortcut(keyCode))
        return true;
    // Before loading ends there is nothing to quit to, pause or mute yet; a dialog takes its own keys.
    if (mSideButtons.empty() || GetDialogCount() > 0)
        return false;
    // Help over a running game: F1 or Esc goes back to the game.
    if (mHelpWidget != nullptr && mBoard != nullptr && (keyCode == Key::F1 || keyCode == Key::ESCAPE)) {
        HideHelp();
        return true;
    }
    switch (keyCode) {
        case Key::ESCAPE:
            ConfirmQuit();
            return true;
        case Key::F1:
            ShowHelp();
            return true;
        case 'P':
            if (mBoard == nullptr || mHelpWidget != nullptr)
                return false;
            mBoard->TogglePause();
            return true;
        case 'M':
            SetMuted(!IsMuted());
            return true;
        default:
            return false;
    }
}

void WinMintoryApp::ActivationChanged(bool active) {
    LumoApp::ActivationChanged(active);
    if (!active && mBoard != nullptr && mBoard->GameType() == Board::ACTION && mBoard->mState == Board::STATE_PLAYING &&
        mBoard->mPauseCount == 0)
        mBoard->Pause(true);
}

} // namespace Lumo
