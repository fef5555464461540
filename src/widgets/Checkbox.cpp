// SPDX-License-Identifier: MIT
#include "widgets/Checkbox.h"

#include "base/CheckboxListener.h"
#include "base/KeyCodes.h"
#include "graphics/Graphics.h"

namespace Lumo {

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mId(id), mListener(listener), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage) {
    mDoFinger = true;
}

void Checkbox::SetChecked(bool checked) {
    mChecked = checked;
    // The listener is told even when checked equals the current state.
    if (mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

bool Checkbox::IsChecked() { return mChecked; }

void Checkbox::Draw(Graphics* g) {
    Image* image = mChecked ? mCheckedImage : mUncheckedImage;
    // With a null image for the current state, the box draws nothing.
    if (image != nullptr)
        g->DrawImage(image, 0, 0);
}

void Checkbox::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    // The box flips on the press itself, so dragging off before release does not cancel it.
    Toggle();
}

bool Checkbox::IsTabStop() { return true; }

void Checkbox::KeyDown(int keyCode) {
    if (keyCode == Key::SPACE || keyCode == Key::RETURN)
        Toggle();
    else
        Widget::KeyDown(keyCode);
}

void Checkbox::Toggle() {
    // The state flips before the listener is told, so a listener that calls IsChecked sees the new
    // value.
    mChecked = !mChecked;
    if (mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

} // namespace Lumo
