// SPDX-License-Identifier: MIT
#include "widgets/ButtonWidget.h"

#include "base/ButtonListener.h"
#include "base/Font.h"
#include "base/KeyCodes.h"
#include "fonts/SysFont.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {
const Color kFaceGrey(212, 212, 212);
const Color kShadowGrey(132, 132, 132);
} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mButtonListener(listener) {
    // Colour 0 is the label colour of image buttons.
    static const int kColors[1][3] = {{0, 0, 0}};
    SetColors(kColors, 1);
}

// Only the font is deleted here; the images belong to the caller.
ButtonWidget::~ButtonWidget() { delete mFont; }

void ButtonWidget::SetFont(Font* font) {
    delete mFont;
    mFont = font != nullptr ? font->Duplicate() : nullptr;
}

bool ButtonWidget::IsButtonDown() { return mIsDown && mIsOver && !mDisabled; }

void ButtonWidget::SetDisabled(bool disabled) {
    // Only DrawFromImages has a separate disabled look, so a redraw is requested only when that
    // image is set.
    Widget::SetDisabled(disabled);
    if (mDisabledImage != nullptr)
        MarkDirty();
}

Font* ButtonWidget::MakeDefaultFont(int pointSize, bool bold) {
    // app is null while the button has no widget manager; it is passed to SysFont unchanged.
    WidgetHost* app = mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr;
    return new SysFont(app, "SansSerif", pointSize, bold, false, false);
}

void ButtonWidget::GetLabelPosition(int& x, int& y) {
    x = (mWidth - mFont->StringWidth(mLabel)) / 2;
    const int ascent = mFont->GetAscent();
    // For example, a height of 30 and an ascent of 12 give a baseline at (30 + 12 - 2 - 1) / 2 =
    // 19.
    y = (mHeight + ascent - ascent / 6 - 1) / 2;
}

void ButtonWidget::Draw(Graphics* g) {
    if (mBtnNoDraw)
        return;
    if (mFont == nullptr && !mLabel.empty())
        mFont = MakeDefaultFont(10, false);

    // The pressed look needs the button held and the mouse over it, so dragging a press off the
    // button shows the raised look again.
    bool down = mIsDown && mIsOver && !mDisabled;
    if (mInverted)
        down = !down;

    int labelX = 0;
    int labelY = 0;
    if (mFont != nullptr) {
        GetLabelPosition(labelX, labelY);
        g->SetFont(mFont);
    }

    // Bevelled drawing is used whenever neither the normal nor the down image is set; an over or
    // disabled image on its own is then ignored.
    if (mButtonImage == nullptr && mDownImage == nullptr)
        DrawBevelled(g, down, labelX, labelY);
    else
        DrawFromImages(g, down, labelX, labelY);
}

void ButtonWidget::DrawBevelled(Graphics* g, bool down, int labelX, int labelY) {
    g->SetColor(kFaceGrey);
    g->FillRect(0, 0, mWidth, mHeight);

    // The raised look lights the top-left edges and shades the bottom-right ones; pressed swaps them.
    const Color& topLeft = down ? Color::Black : Color::White;
    const Color& bottomRight = down ? Color::White : Color::Black;
    g->SetColor(topLeft);
    g->FillRect(0, 0, mWidth - 1, 1);
    g->FillRect(0, 0, 1, mHeight - 1);
    g->SetColor(bottomRight);
    g->FillRect(0, mHeight - 1, mWidth, 1);
    g->FillRect(mWidth - 1, 0, 1, mHeight);
    g->SetColor(kShadowGrey);
    // The grey inner line sits inside the top-left edges when pressed and inside the bottom-right
    // edges when raised, giving a two-pixel shade on the dark side.
    if (down) {
        g->FillRect(1, 1, mWidth - 3, 1);
        g->FillRect(1, 1, 1, mHeight - 3);
    } else {
        g->FillRect(1, mHeight - 2, mWidth - 2, 1);
        g->FillRect(mWidth - 2, 1, 1, mHeight - 2);
    }

    if (mFont == nullptr)
        return;
    g->SetColor(Color::Black);
    // The label moves one pixel right and down while pressed, following the face.
    const int offset = down ? 1 : 0;
    g->DrawString(mLabel, labelX + offset, labelY + offset);
}

void ButtonWidget::DrawFromImages(Graphics* g, bool down, int labelX, int labelY) {
    // The checks run in this order: pressed, disabled, over or held, normal. With no down image,
    // the normal image drawn one pixel right and down serves as the pressed look.
    if (down) {
        if (mDownImage != nullptr)
            g->DrawImage(mDownImage, 0, 0);
        else if (mButtonImage != nullptr)
            g->DrawImage(mButtonImage, 1, 1);
    } else if (mDisabled && mDisabledImage != nullptr) {
        g->DrawImage(mDisabledImage, 0, 0);
    } else if ((mIsOver || mIsDown) && mOverImage != nullptr) {
        g->DrawImage(mOverImage, 0, 0);
    } else if (mButtonImage != nullptr) {
        g->DrawImage(mButtonImage, 0, 0);
    }

    if (mFont == nullptr)
        return;
    g->SetColor(GetColor(0));
    const int offset = down ? 1 : 0;
    g->DrawString(mLabel, labelX + offset, labelY + offset);
}

bool ButtonWidget::IsTabStop() { return true; }

void ButtonWidget::KeyDown(int keyCode) {
    if (keyCode != Key::RETURN && keyCode != Key::SPACE) {
        Widget::KeyDown(keyCode);
        return;
    }
    if (mDisabled || mButtonListener == nullptr)
        return;
    // The listener may remove this button (a dialog closing): nothing of ours is touched afterwards.
    ButtonListener* listener = mButtonListener;
    const int id = mId;
    // A key press uses click count 1 and sends press and depress back to back, with no
    // ButtonDownTick between them.
    listener->ButtonPress(id, 1);
    listener->ButtonDepress(id);
}

void ButtonWidget::Update() {
    Widget::Update();
    // The tick is sent on every update while IsButtonDown holds, not just once.
    if (IsButtonDown() && mButtonListener != nullptr)
        mButtonListener->ButtonDownTick(mId);
}

void ButtonWidget::MouseEnter() {
    Widget::MouseEnter();
    // A redraw is needed only when the look can change: a held button switches its pressed look
    // with mIsOver, or an over image exists.
    if (mIsDown || mOverImage != nullptr)
        MarkDirtyFull();
}

void ButtonWidget::MouseLeave() {
    Widget::MouseLeave();
    if (mIsDown || mOverImage != nullptr)
        MarkDirtyFull();
}

void ButtonWidget::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    if (!mDisabled && mButtonListener != nullptr)
        mButtonListener->ButtonPress(mId, clickCount);
    MarkDirtyFull();
}

void ButtonWidget::MouseUp(int x, int y) {
    Widget::MouseUp(x, y);
    // A press dragged off the button and released elsewhere does not count.
    if (mIsOver && !mDisabled && mButtonListener != nullptr)
        mButtonListener->ButtonDepress(mId);
    MarkDirtyFull();
}

} // namespace Lumo
