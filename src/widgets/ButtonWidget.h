// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "widgets/Widget.h"

namespace Lumo {

class ButtonListener;
class Font;
class Image;

/// A push button that reports to a ButtonListener: ButtonPress on the press, ButtonDepress on a
/// release over the button, ButtonDownTick on each update while held over it. Drawn from its images,
/// or without images as a plain grey bevelled button. The images are not owned; the font is.
class ButtonWidget : public Widget {
public:
    int mId = 0;                     ///< reported to the listener
    std::string mLabel;              ///< drawn centred on the button
    Font* mFont = nullptr;           ///< owned; a default is made on first draw when a label exists
    Image* mButtonImage = nullptr;   ///< normal look
    Image* mOverImage = nullptr;     ///< look while the mouse is over it
    Image* mDownImage = nullptr;     ///< look while pressed
    Image* mDisabledImage = nullptr; ///< look while disabled
    bool mInverted = false;          ///< swaps the pressed and the normal look
    bool mBtnNoDraw = false;         ///< draws nothing: an invisible click area
    ButtonListener* mButtonListener = nullptr;

    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    /// Keeps a duplicate of font (the caller keeps its own); null only drops the old one.
    virtual void SetFont(Font* font);
    /// Down, over and enabled: the pressed look and the down ticks.
    virtual bool IsButtonDown();

    void SetDisabled(bool disabled) override;
    /// Buttons can be reached with Tab and the arrow keys.
    bool IsTabStop() override;
    /// Enter or Space presses and releases the button, as a click would; other keys as Widget.
    void KeyDown(int keyCode) override;
    void Draw(Graphics* g) override;
    void Update() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y) override;

protected:
    /// The label's position: centred horizontally, baseline a little above the vertical centre.
    void GetLabelPosition(int& x, int& y);
    /// The "SansSerif" font made when the widget has none; null when it cannot be made.
    Font* MakeDefaultFont(int pointSize, bool bold);

private:
    void DrawBevelled(Graphics* g, bool down, int labelX, int labelY);
    void DrawFromImages(Graphics* g, bool down, int labelX, int labelY);
};

} // namespace Lumo
