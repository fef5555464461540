// SPDX-License-Identifier: MIT
#include "widgets/Slider.h"

#include <algorithm>

#include "base/KeyCodes.h"
#include "base/SliderListener.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

/// The keyboard's step: ten presses cross the track.
constexpr double kKeyStep = 0.1;

} // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage) {}

void Slider::SetValue(double value) {
    mVal = value;
    MarkDirtyFull();
}

bool Slider::HasTransparencies() { return true; }

int Slider::GetThumbX() {
    const int thumbWidth = mThumbImage != nullptr ? mThumbImage->GetWidth() : 0;
    // mVal 0 puts the thumb at the left edge and 1 puts it flush with the right edge; width 200,
    // thumb 20 and mVal 0.5 give x 90.
    return int((mWidth - thumbWidth) * mVal);
}

int Slider::GetThumbY() {
    const int thumbHeight = mThumbImage != nullptr ? mThumbImage->GetHeight() : 0;
    return (mHeight - thumbHeight) / 2;
}

bool Slider::IsOverThumb(int x) {
    const int thumbX = GetThumbX();
    const int thumbWidth = mThumbImage != nullptr ? mThumbImage->GetWidth() : 0;
    return x >= thumbX && x < thumbX + thumbWidth;
}

void Slider::Draw(Graphics* g) {
    if (mTrackImage != nullptr) {
        // The track image is cut into three equal cells; an image narrower than three pixels gives
        // cell 0 and no track is drawn.
        const int cell = mTrackImage->GetWidth() / 3;
        const int height = mTrackImage->GetHeight();
        const int y = (mHeight - height) / 2;
        if (cell > 0) {
            g->DrawImage(mTrackImage, 0, y, Rect(0, 0, cell, height));
            Graphics middle(*g);
            middle.ClipRect(cell, y, mWidth - 2 * cell, height);
            // The middle cell is tiled from x = cell, clipped so no tile runs into the right cap;
            // width 100 and cell 10 give 8 tiles ending at x 90, where the right cap starts.
            const int repeats = (mWidth - cell - 1) / cell;
            for (int i = 0; i < repeats; ++i)
                middle.DrawImage(mTrackImage, cell + i * cell, y, Rect(cell, 0, cell, height));
            g->DrawImage(mTrackImage, mWidth - cell, y, Rect(2 * cell, 0, cell, height));
        }
    }
    if (mThumbImage != nullptr)
        g->DrawImage(mThumbImage, GetThumbX(), GetThumbY());
}

void Slider::MouseMove(int x, int y) {
    Widget::MouseMove(x, y);
    // The dragging cursor shows only while the pointer is over the thumb.
    SetAppCursor(IsOverThumb(x) ? WidgetHost::CURSOR_DRAGGING : WidgetHost::CURSOR_POINTER);
}

void Slider::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    if (!IsOverThumb(x))
        return;
    SetAppCursor(WidgetHost::CURSOR_DRAGGING);
    mDragging = true;
    // The grab offset keeps the thumb from jumping under the pointer when the drag starts.
    mRelX = x - GetThumbX();
}

void Slider::MouseDrag(int x, int y) {
    Widget::MouseDrag(x, y);
    if (!mDragging)
        return;
    const int thumbWidth = mThumbImage != nullptr ? mThumbImage->GetWidth() : 0;
    const int range = mWidth - thumbWidth;
    // A track no wider than the thumb has nowhere to slide to.
    if (range <= 0)
        return;
    // Pointer position to value: range 180, x 100 and mRelX 10 give 0.5; SlideTo clamps drags past
    // either end.
    SlideTo(double(x - mRelX) / range);
}

void Slider::SlideTo(double value) {
    value = std::clamp(value, 0.0, 1.0);
    // An unchanged value, such as a drag held past an end, neither calls the listener nor
    // repaints.
    if (value == mVal)
        return;
    mVal = value;
    if (mListener != nullptr)
        mListener->SliderVal(mId, mVal);
    MarkDirtyFull();
}

bool Slider::IsTabStop() { return true; }

void Slider::KeyDown(int keyCode) {
    switch (keyCode) {
        case Key::LEFT:
            SlideTo(mVal - kKeyStep);
            break;
        case Key::RIGHT:
            SlideTo(mVal + kKeyStep);
            break;
        case Key::HOME:
            SlideTo(0.0);
            break;
        case Key::END:
            SlideTo(1.0);
            break;
        default:
            // Other keys, Tab and Up/Down included, go to Widget::KeyDown, which moves the focus.
            Widget::KeyDown(keyCode);
            break;
    }
}

void Slider::MouseUp(int x, int y) {
    Widget::MouseUp(x, y);
    // Every release ends a drag, even a press that never landed on the thumb.
    mDragging = false;
    SetAppCursor(WidgetHost::CURSOR_POINTER);
}

void Slider::MouseLeave() {
    Widget::MouseLeave();
    // During a drag, the dragging cursor stays after the pointer leaves the widget.
    if (!mDragging)
        SetAppCursor(WidgetHost::CURSOR_POINTER);
}

} // namespace Lumo
