// SPDX-License-Identifier: MIT
#pragma once
#include "widgets/Widget.h"

namespace Lumo {

class Image;
class SliderListener;

/// A horizontal track with a thumb that is dragged to a value from 0 to 1; the listener hears every
/// change made by the mouse (not those made by SetValue). Only the thumb can be grabbed. The images
/// are not owned.
class Slider : public Widget {
public:
    SliderListener* mListener = nullptr;
    double mVal = 0.0;
    int mId = 0;
    Image* mTrackImage = nullptr; ///< three cells side by side: left end, middle (repeated), right end
    Image* mThumbImage = nullptr;
    bool mDragging = false;
    int mRelX = 0; ///< where the thumb was grabbed, from its left edge

    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    /// Moves the thumb without telling the listener.
    virtual void SetValue(double value);

    bool HasTransparencies() override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseLeave() override;
    /// Left and Right move the thumb a tenth of the track, Home and End to either end; the listener hears
    /// it as it hears a drag. Up and Down move the focus on.
    bool IsTabStop() override;
    void KeyDown(int keyCode) override;

    /// The thumb's left edge and top in widget pixels.
    int GetThumbX();
    int GetThumbY();

private:
    bool IsOverThumb(int x);
    /// Moves the thumb to value (clamped) and tells the listener when it changed.
    void SlideTo(double value);
};

} // namespace Lumo
