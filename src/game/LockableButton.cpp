// SPDX-License-Identifier: MIT
#include "game/LockableButton.h"

namespace Lumo {

// Hands id and listener to the plain button; the application pointer is only stored.
LockableButton::LockableButton(WinMintoryApp* app, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mApp(app) {}

} // namespace Lumo
