// SPDX-License-Identifier: MIT
#pragma once
#include "widgets/Widget.h"

namespace Lumo {

class CheckboxListener;
class Image;

/// A two-image toggle: each click flips it and tells the listener. The images are not owned.
class Checkbox : public Widget {
public:
    int mId = 0;
    CheckboxListener* mListener = nullptr;
    bool mChecked = false;
    Image* mUncheckedImage = nullptr;
    Image* mCheckedImage = nullptr;

    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    /// Stores the state and tells the listener, as a click would.
    virtual void SetChecked(bool checked);
    virtual bool IsChecked();

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    /// Space or Enter flips it, as a click does.
    bool IsTabStop() override;
    void KeyDown(int keyCode) override;

private:
    void Toggle();
};

} // namespace Lumo
