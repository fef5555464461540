// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "widgets/Widget.h"

namespace Lumo {

class EditListener;
class Font;

/// A one-line text field: caret, selection, clipboard, one level of undo and limits on the number of
/// characters and on the width of the text. Only characters from 32 to 126 that the font can draw are
/// taken. Enter hands the text to the listener. The font is owned (a duplicate of the one given).
class EditWidget : public Widget {
public:
    /// Colour table indices.
    enum { COLOR_BKG = 0, COLOR_OUTLINE = 1, COLOR_TEXT = 2, COLOR_HILITE = 3, COLOR_HILITE_TEXT = 4 };
    /// Key codes the field acts on (virtual-key numbering).
    enum {
        KEY_BACK = 8,
        KEY_RETURN = 13,
        KEY_SHIFT = 16,
        KEY_CONTROL = 17,
        KEY_END = 35,
        KEY_HOME = 36,
        KEY_LEFT = 37,
        KEY_RIGHT = 39,
        KEY_DELETE = 46
    };
    /// Characters that Ctrl and a letter give.
    enum { CHAR_COPY = 3, CHAR_PASTE = 22, CHAR_CUT = 24, CHAR_UNDO = 26 };

    int mId = 0;
    std::string mString;
    Font* mFont = nullptr; ///< owned; a default is made on first draw
    EditListener* mEditListener = nullptr;
    bool mShowingCursor = false;
    int mCursorPos = 0;
    int mHilitePos = -1; ///< the other end of the selection; -1 none
    int mBlinkAcc = 0;
    int mLeftPos = 0; ///< the first visible character
    int mMaxChars = -1;
    int mMaxPixels = -1;
    std::string mUndoString;
    int mUndoCursor = 0;
    int mUndoHilitePos = 0;
    int mLastModifyIdx = 0; ///< where the last typed or deleted character was; -1 after other edits

    /// Updates between two changes of the caret's visibility.
    static constexpr int kBlinkTicks = 41;
    /// Pixels between the field's edges and its text.
    static constexpr int kTextInset = 4;

    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    virtual void ProcessKey(int keyCode, char ch);
    /// Replaces the text and selects all of it, so that typing replaces it.
    virtual void SetText(const std::string& text);
    virtual void SetFont(Font* font);
    virtual bool IsPartOfWord(char c);
    /// The character boundary nearest to x (widget pixels).
    virtual int GetCharAt(int x, int y);
    /// Scrolls so that the caret is inside the field.
    virtual void FocusCursor(bool bigJump);

    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override;
    void Draw(Graphics* g) override;
    void Update() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char c) override;
    void KeyDown(int keyCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MarkDirty() override;

    /// Whether ch may go into the text: 32 to 126 and drawn by the font with a positive width.
    bool IsAcceptedChar(char ch);

private:
    bool IsKeyHeld(int keyCode);
    int TextWidth(const std::string& text);
    bool HasSelection() const { return mHilitePos != -1 && mHilitePos != mCursorPos; }
    /// Removes the selected text and puts the caret where it was.
    void DeleteSelection();
    void InsertText(const std::string& text);
    void MoveCaret(int keyCode, bool shift, bool ctrl);
    /// Cuts the text to the character and pixel limits.
    void ApplyLimits();
    void EnsureFont();
};

} // namespace Lumo
