// SPDX-License-Identifier: MIT
#include "widgets/Dialog.h"

#include <algorithm>

#include "base/Font.h"
#include "fonts/SysFont.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

// Null stays null, so the dialog drops its font and EnsureFonts makes a default on the next draw
// or measurement. Otherwise the dialog keeps a duplicate, and the caller still owns the font it
// passed.
Font* DuplicateOrNull(Font* font) { return font != nullptr ? font->Duplicate() : nullptr; }

// A widget in no manager is left alone, so this does nothing for a button that was never added or
// was already taken out.
void RemoveFromItsManager(Widget* widget) {
    if (widget != nullptr && widget->mWidgetManager != nullptr)
        widget->mWidgetManager->RemoveWidget(widget);
}

} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool modal, const std::string& header,
               const std::string& lines, const std::string& footer, int buttonMode)
    : mComponentImage(componentImage), mButtonComponentImage(buttonComponentImage), mDialogHeader(header),
      mDialogFooter(footer), mDialogLines(lines), mButtonMode(buttonMode), mId(id), mIsModal(modal) {
    // A dialog over other widgets always repaints what is under it.
    mHasTransparencies = true;
    mDirtyFull = true;

    // Modes 1 and 2 make both buttons, mode 3 only the yes button, and any other mode none. Dialog
    // 5 reports ids 2005 and 3005. The dialog is each button's listener, which is how presses come
    // back through ButtonPress below.
    if (mButtonMode == 1 || mButtonMode == 2) {
        mYesButton = new DialogButton(mButtonComponentImage, mId + kYesIdOffset, this);
        mYesButton->mLabel = mButtonMode == 1 ? "YES" : "OK";
        mNoButton = new DialogButton(mButtonComponentImage, mId + kNoIdOffset, this);
        mNoButton->mLabel = mButtonMode == 1 ? "NO" : "CANCEL";
    } else if (mButtonMode == 3) {
        mYesButton = new DialogButton(mButtonComponentImage, mId + kYesIdOffset, this);
        // In mode 3 the footer becomes the button's label, which is why Draw and
        // GetPreferredHeight skip the footer text in that mode.
        mYesButton->mLabel = mDialogFooter;
    }

    // 0 header, 1 lines, 2 footer, 3 button text.
    static const int kColors[4][3] = {{255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255}};
    SetColors(kColors, 4);
}

Dialog::~Dialog() {
    // The buttons must not stay listed in a manager once they are gone.
    RemoveFromItsManager(mYesButton);
    RemoveFromItsManager(mNoButton);
    // The buttons are deleted only after the removal above, so the manager never keeps a pointer
    // to a freed button. Deleting the null pointers left by modes with fewer buttons does nothing.
    delete mYesButton;
    delete mNoButton;
    delete mHeaderFont;
    delete mLinesFont;
}

void Dialog::SetButtonFont(Font* font) {
    if (mYesButton != nullptr)
        mYesButton->SetFont(font);
    if (mNoButton != nullptr)
        mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font) {
    delete mHeaderFont;
    mHeaderFont = DuplicateOrNull(font);
}

void Dialog::SetLinesFont(Font* font) {
    delete mLinesFont;
    mLinesFont = DuplicateOrNull(font);
}

bool Dialog::IsModal() { return mIsModal; }

// Both defaults get the host behind the manager, or null when the dialog is in none. A font given
// later through SetHeaderFont or SetLinesFont replaces the default.
void Dialog::EnsureFonts() {
    WidgetHost* app = mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr;
    if (mHeaderFont == nullptr)
        mHeaderFont = new SysFont(app, "SansSerif", 14, true, false, false);
    if (mLinesFont == nullptr)
        mLinesFont = new SysFont(app, "SansSerif", 12, true, false, false);
}

// Sums the same pieces that Draw lays out, from top to bottom. Example with a 17-pixel header
// font, no lines, no footer and a 30-pixel button image: 24 + 24 + 17, then 8 before the buttons
// and 8 + 30 for them, giving 111.
int Dialog::GetPreferredHeight(int width) {
    EnsureFonts();
    int height = mContentInsets.mTop + mContentInsets.mBottom;
    bool somethingBefore = false;
    if (!mDialogHeader.empty()) {
        height += mHeaderFont->GetHeight();
        somethingBefore = true;
    }
    if (!mDialogLines.empty()) {
        if (somethingBefore)
            height += 10;
        // A local Graphics only carries the lines font into the wrap measurement; nothing is drawn
        // with it.
        Graphics scratch;
        scratch.SetFont(mLinesFont);
        // The wrap width takes off the side insets and 4 more, the same width Draw gives its lines
        // rectangle, so measured and drawn lines break at the same words.
        height +=
            GetWordWrappedHeight(&scratch, width - mContentInsets.mLeft - mContentInsets.mRight - 4, mDialogLines, -1);
        somethingBefore = true;
    }
    if (!mDialogFooter.empty() && mButtonMode != 3) {
        if (somethingBefore)
            height += 8;
        // The footer is drawn in the header font, so its height comes from that font.
        height += mHeaderFont->GetHeight();
        somethingBefore = true;
    }
    if (mYesButton != nullptr) {
        if (somethingBefore)
            height += 8;
        // The buttons take 8 pixels plus the button image's height; a missing image counts as 0.
        height += 8 + (mButtonComponentImage != nullptr ? mButtonComponentImage->GetHeight() : 0);
    }
    return height;
}

bool Dialog::Cancel() {
    // The no button is preferred; in mode 3 the only button answers instead.
    DialogButton* button = mNoButton != nullptr ? mNoButton : mYesButton;
    if (button == nullptr)
        return false;
    // The answer may close and discard this dialog; only the id is used afterwards.
    const int id = button->mId;
    // The press and then the depress are both sent, so the application sees a full click of the
    // button's id.
    ButtonPress(id, 1);
    ButtonDepress(id);
    return true;
}

// The buttons are not children but separate widgets in the same manager, added after the dialog,
// so Resize places them in the manager's coordinates.
void Dialog::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    if (mYesButton != nullptr)
        manager->AddWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->AddWidget(mNoButton);
}

// Mirrors AddedToManager, so taking the dialog out of its manager takes its buttons out too.
void Dialog::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    if (mYesButton != nullptr)
        manager->RemoveWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->RemoveWidget(mNoButton);
}

// Index 3 is the button-text entry of the dialog's table; each button draws its label in its own
// colour 0, so the value is copied there.
void Dialog::SetColor(int index, const Color& color) {
    Widget::SetColor(index, color);
    if (index != 3)
        return;
    if (mYesButton != nullptr)
        mYesButton->SetColor(0, color);
    if (mNoButton != nullptr)
        mNoButton->SetColor(0, color);
}

// Places the buttons on the bottom inset, offset by mX and mY. Example: a 300-wide dialog with
// 24-pixel insets has 252 inner pixels, so two buttons get (252 - 8) / 2 = 122 each, and the
// second starts 130 pixels right of the first. A lone yes button spans all 252.
void Dialog::Resize(int x, int y, int width, int height) {
    Widget::Resize(x, y, width, height);
    const int buttonHeight = mButtonComponentImage != nullptr ? mButtonComponentImage->GetHeight() : 0;
    const int buttonX = mX + mContentInsets.mLeft;
    const int buttonY = mY + mHeight - mContentInsets.mBottom - buttonHeight;
    const int innerWidth = mWidth - mContentInsets.mLeft - mContentInsets.mRight;
    if (mYesButton != nullptr && mNoButton != nullptr) {
        const int buttonWidth = (innerWidth - 8) / 2;
        mYesButton->Resize(buttonX, buttonY, buttonWidth, buttonHeight);
        mNoButton->Resize(buttonX + buttonWidth + 8, buttonY, buttonWidth, buttonHeight);
    } else if (mYesButton != nullptr) {
        mYesButton->Resize(buttonX, buttonY, innerWidth, buttonHeight);
    }
}

// Cuts the image into a 3 x 3 grid of cw x ch cells. Corners are drawn once, the top and bottom
// edges repeat across, the side edges repeat down, and the centre fills both ways. Example: a 30 x
// 30 image and a 100-wide dialog give cw = 10, right = 90 and columns = (100 - 10 - 1) / 10 = 8,
// so tiles sit at x = 10 to 80 and cover 10 to 90.
void Dialog::DrawFrame(Graphics* g) {
    if (mComponentImage == nullptr)
        return;
    const int cw = mComponentImage->GetWidth() / 3;
    const int ch = mComponentImage->GetHeight() / 3;
    // An image too small for three cells each way has no frame to cut.
    if (cw <= 0 || ch <= 0)
        return;
    Image* img = mComponentImage;
    const int right = mWidth - cw;
    const int bottom = mHeight - ch;

    g->DrawImage(img, 0, 0, Rect(0, 0, cw, ch));
    g->DrawImage(img, right, 0, Rect(2 * cw, 0, cw, ch));
    g->DrawImage(img, 0, bottom, Rect(0, 2 * ch, cw, ch));
    g->DrawImage(img, right, bottom, Rect(2 * cw, 2 * ch, cw, ch));

    const int columns = (mWidth - cw - 1) / cw;
    const int rows = (mHeight - ch - 1) / ch;

    // Each pass draws through its own copy of g with a clip, so a last tile that runs past the
    // opposite corner is cut off there, and g's own clip stays unchanged.
    Graphics edges(*g);
    edges.ClipRect(cw, 0, mWidth - 2 * cw, mHeight);
    for (int i = 0; i < columns; ++i) {
        const int x = cw + i * cw;
        edges.DrawImage(img, x, 0, Rect(cw, 0, cw, ch));
        edges.DrawImage(img, x, bottom, Rect(cw, 2 * ch, cw, ch));
    }

    Graphics sides(*g);
    sides.ClipRect(0, ch, mWidth, mHeight - 2 * ch);
    for (int j = 0; j < rows; ++j) {
        const int y = ch + j * ch;
        sides.DrawImage(img, 0, y, Rect(0, ch, cw, ch));
        sides.DrawImage(img, right, y, Rect(2 * cw, ch, cw, ch));
    }

    Graphics centre(*g);
    centre.ClipRect(cw, ch, mWidth - 2 * cw, mHeight - 2 * ch);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            centre.DrawImage(img, cw + i * cw, ch + j * ch, Rect(cw, ch, cw, ch));
}

// Lays the text out from the top inset: header baseline, wrapped lines, then footer baseline. The
// buttons draw themselves as separate widgets.
void Dialog::Draw(Graphics* g) {
    EnsureFonts();
    DrawFrame(g);

    int y = mContentInsets.mTop;
    if (!mDialogHeader.empty()) {
        // The header is placed by its baseline: y moves down by the ascent before drawing, and by
        // the rest of the font height plus a 10-pixel gap after.
        const int ascent = mHeaderFont->GetAscent();
        y += ascent;
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(0));
        WriteCenteredLine(g, y, mDialogHeader);
        y += (mHeaderFont->GetHeight() - ascent) + 10;
    }

    g->SetFont(mLinesFont);
    g->SetColor(GetColor(1));
    const Rect linesRect(mContentInsets.mLeft + 2, y, mWidth - mContentInsets.mLeft - mContentInsets.mRight - 4, 0);
    // y moves down by what WriteWordWrapped returns, so the footer follows however many lines the
    // text wrapped into.
    y += WriteWordWrapped(g, linesRect, mDialogLines, -1, mTextAlign);

    if (!mDialogFooter.empty() && mButtonMode != 3) {
        y += 8 + mHeaderFont->GetHeight();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(2));
        WriteCenteredLine(g, y, mDialogFooter);
    }
}

// Only a single click starts a drag, and it records where in the dialog the mouse grabbed it.
// MouseDrag keeps that point under the mouse.
void Dialog::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    if (clickCount != 1)
        return;
    SetAppCursor(WidgetHost::CURSOR_DRAGGING);
    mDragging = true;
    mDragMouseX = x;
    mDragMouseY = y;
}

// Ends a drag started by MouseDown; any other release leaves the cursor alone.
void Dialog::MouseUp(int x, int y) {
    Widget::MouseUp(x, y);
    if (!mDragging)
        return;
    SetAppCursor(WidgetHost::CURSOR_POINTER);
    mDragging = false;
}

void Dialog::MouseDrag(int x, int y) {
    Widget::MouseDrag(x, y);
    // Only a left press on the dialog itself grabs it; without one there is no grab point.
    if (!mDragging || mWidgetManager == nullptr)
        return;
    const int screenWidth = mWidgetManager->mWidth;
    const int screenHeight = mWidgetManager->mHeight;

    // x and y are relative to the dialog, so mX + x - mDragMouseX puts the grab point back under
    // the mouse. Example: on an 800-pixel-wide screen, a 300-wide dialog keeps newX between -8 and
    // 508.
    int newX = mX + x - mDragMouseX;
    int newY = mY + y - mDragMouseY;
    if (newX < -kDragMargin)
        newX = -kDragMargin;
    if (newX + mWidth > screenWidth + kDragMargin)
        newX = screenWidth - mWidth + kDragMargin;
    if (newY < -kDragMargin)
        newY = -kDragMargin;
    if (newY + mHeight > screenHeight + kDragMargin)
        newY = screenHeight - mHeight + kDragMargin;

    // The grab point follows the clamp so that the mouse stays on the dialog's body.
    mDragMouseX = std::clamp(mX + x - newX, kDragMargin, std::max(kDragMargin, mWidth - kDragMargin - 1));
    mDragMouseY = std::clamp(mY + y - newY, kDragMargin, std::max(kDragMargin, mHeight - kDragMargin - 1));
    Move(newX, newY);
}

// The dialog listens only to its own buttons, so any other id is dropped here; ButtonPress,
// ButtonDepress and ButtonDownTick each forward only inside a manager and only for these ids.
bool Dialog::IsOwnButtonId(int id) const { return id == mId + kYesIdOffset || id == mId + kNoIdOffset; }

// The manager's mApp is used here as the ButtonListener that receives the answers.
ButtonListener* Dialog::GetApplication() { return mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr; }

void Dialog::ButtonPress(int id) {
    ButtonListener* app = GetApplication();
    if (app != nullptr && IsOwnButtonId(id))
        app->ButtonPress(id);
}

void Dialog::ButtonDepress(int id) {
    ButtonListener* app = GetApplication();
    if (app != nullptr && IsOwnButtonId(id))
        app->ButtonDepress(id);
}

void Dialog::ButtonDownTick(int id) {
    ButtonListener* app = GetApplication();
    if (app != nullptr && IsOwnButtonId(id))
        app->ButtonDownTick(id);
}

} // namespace Lumo
