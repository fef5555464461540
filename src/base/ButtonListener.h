// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// Receives the presses of buttons. Ids are the buttons' own; a dialog's yes button reports the
/// dialog's id + 2000, its no button the id + 3000.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    /// clickCount: 1 left, 2 left double, -1 right, -2 right double. By default forwards to ButtonPress(id).
    virtual void ButtonPress(int id, int clickCount) {
        (void)clickCount;
        ButtonPress(id);
    }
    virtual void ButtonPress(int id) { (void)id; }
    virtual void ButtonDepress(int id) { (void)id; }
    /// Called on every update while the button is held down over the button.
    virtual void ButtonDownTick(int id) { (void)id; }
};

} // namespace Lumo
