// SPDX-License-Identifier: MIT
#pragma once
#include "widgets/ButtonWidget.h"

namespace Lumo {

class WinMintoryApp;

/// A button that also knows the application; it draws and behaves as a plain button. The selector's
/// game types and the game's dialogs use it.
class LockableButton : public ButtonWidget {
public:
    WinMintoryApp* mApp = nullptr; ///< not owned

    LockableButton(WinMintoryApp* app, int id, ButtonListener* listener);
};

} // namespace Lumo
