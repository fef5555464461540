// SPDX-License-Identifier: MIT
#include "widgets/EditWidget.h"

#include <algorithm>
#include <utility>

#include "base/EditListener.h"
#include "fonts/SysFont.h"
#include "graphics/Graphics.h"
#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {
constexpr int kFirstLetterKey = 65;     // 'A'
constexpr int kLastPlainLetterKey = 89; // 'Y': 'Z' also reaches ProcessKey
constexpr char kFirstPrintable = 32;
constexpr char kLastPrintable = 126;
// FocusCursor scrolls by this many characters per step when asked for a big jump.
constexpr int kBigJump = 10;
/// A paste looks at no more of the clipboard than this: far more than one line of any field, and little
/// enough to measure within one update, whatever the clipboard holds.
constexpr size_t kMaxPasteChars = 1024;
} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener) {
    // Entries follow the COLOR_ indices: white background; black outline, text and highlight;
    // white highlighted text.
    static const int kColors[5][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    SetColors(kColors, 5);
}

EditWidget::~EditWidget() { delete mFont; }

void EditWidget::SetFont(Font* font) {
    delete mFont;
    // A duplicate is kept, so the caller still owns the font it passed. Null leaves EnsureFont to
    // make a default.
    mFont = font != nullptr ? font->Duplicate() : nullptr;
    MarkDirty();
}

void EditWidget::EnsureFont() {
    if (mFont == nullptr)
        mFont = new SysFont(mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr, "SansSerif", 10, false, false,
                            false);
}

int EditWidget::TextWidth(const std::string& text) {
    EnsureFont();
    return mFont->StringWidth(text);
}

// Reads the manager's held-key table; outside a manager no key counts as held.
bool EditWidget::IsKeyHeld(int keyCode) { return mWidgetManager != nullptr && mWidgetManager->mKeyDown[keyCode]; }

bool EditWidget::IsPartOfWord(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool EditWidget::IsAcceptedChar(char ch) {
    if (ch < kFirstPrintable || ch > kLastPrintable)
        return false;
    EnsureFont();
    // A character the font draws with zero width is refused too, so typed or pasted text never
    // holds invisible characters.
    return mFont->CharWidth(ch) > 0;
}

void EditWidget::SetText(const std::string& text) {
    mString = text;
    mCursorPos = int(mString.size());
    // An anchor at 0 with the caret at the end selects the whole text, so the next typed character
    // replaces it. An empty text has no selection, since both ends are 0.
    mHilitePos = 0;
    // The field may have scrolled along the old text: the new one is shown from its start, as far as the
    // caret at its end lets it.
    mLeftPos = 0;
    FocusCursor(false);
    MarkDirty();
}

void EditWidget::Resize(int x, int y, int width, int height) {
    Widget::Resize(x, y, width, height);
    FocusCursor(false);
}

bool EditWidget::WantsFocus() { return true; }

void EditWidget::MarkDirty() {
    // A see-through field needs what lies under it repainted too.
    if (GetColor(COLOR_BKG).mAlpha == 255)
        Widget::MarkDirty();
    else
        Widget::MarkDirtyFull();
}

void EditWidget::GotFocus() {
    Widget::GotFocus();
    mShowingCursor = true;
    // Restarting the count shows the caret for a full blink period once focus arrives.
    mBlinkAcc = 0;
    MarkDirty();
}

void EditWidget::LostFocus() {
    Widget::LostFocus();
    mShowingCursor = false;
    MarkDirty();
}

void EditWidget::Update() {
    Widget::Update();
    if (!mHasFocus)
        return;
    // Every kBlinkTicks (41) updates the caret flips between shown and hidden and the field
    // repaints.
    if (++mBlinkAcc >= kBlinkTicks) {
        MarkDirty();
        mBlinkAcc = 0;
        mShowingCursor = !mShowingCursor;
    }
}

void EditWidget::MouseEnter() {
    Widget::MouseEnter();
    SetAppCursor(WidgetHost::CURSOR_TEXT);
}

void EditWidget::MouseLeave() {
    Widget::MouseLeave();
    SetAppCursor(WidgetHost::CURSOR_POINTER);
}

void EditWidget::KeyDown(int keyCode) {
    // Letters arrive as typed characters (KeyChar); only their key codes stay out of the editing.
    if (keyCode < kFirstLetterKey || keyCode > kLastPlainLetterKey)
        ProcessKey(keyCode, 0);
    Widget::KeyDown(keyCode);
}

void EditWidget::KeyChar(char c) {
    // Key code 0 sends ProcessKey down its character branch.
    ProcessKey(0, c);
    Widget::KeyChar(c);
}

// Expects a selection, which callers check with HasSelection. Example: caret 7 and anchor 2 remove
// the 5 characters from index 2, leaving the caret at 2 with no selection.
void EditWidget::DeleteSelection() {
    const int from = std::min(mCursorPos, mHilitePos);
    const int to = std::max(mCursorPos, mHilitePos);
    mString.erase(size_t(from), size_t(to - from));
    mCursorPos = from;
    mHilitePos = -1;
}

// A selection is replaced by the text, and the caret ends just after what was inserted.
void EditWidget::InsertText(const std::string& text) {
    if (HasSelection())
        DeleteSelection();
    mString.insert(size_t(mCursorPos), text);
    mCursorPos += int(text.size());
    mHilitePos = -1;
}

// Ctrl moves by words: left skips the non-word characters and then the word before the caret, and
// right skips the word and then the gap after it. Example in "ab cd": Ctrl-right from 0 stops at
// 3, and Ctrl-left from 5 stops at 3.
void EditWidget::MoveCaret(int keyCode, bool shift, bool ctrl) {
    const int length = int(mString.size());
    int pos = mCursorPos;
    if (keyCode == KEY_HOME) {
        pos = 0;
    } else if (keyCode == KEY_END) {
        pos = length;
    } else if (keyCode == KEY_LEFT) {
        if (!ctrl) {
            pos = std::max(0, pos - 1);
        } else {
            while (pos > 0 && !IsPartOfWord(mString[size_t(pos - 1)]))
                --pos;
            while (pos > 0 && IsPartOfWord(mString[size_t(pos - 1)]))
                --pos;
        }
    } else if (keyCode == KEY_RIGHT) {
        if (!ctrl) {
            pos = std::min(length, pos + 1);
        } else {
            while (pos < length && IsPartOfWord(mString[size_t(pos)]))
                ++pos;
            while (pos < length && !IsPartOfWord(mString[size_t(pos)]))
                ++pos;
        }
    }
    mCursorPos = pos;
    // With shift held, the anchor that ProcessKey set stays, so the selection runs from it to the
    // new caret.
    if (!shift)
        mHilitePos = -1;
}

void EditWidget::ApplyLimits() {
    // A negative limit means none. The character limit is applied first, so the pixel search
    // starts from the shorter text.
    if (mMaxChars >= 0 && int(mString.size()) > mMaxChars)
        mString.resize(size_t(mMaxChars));
    if (mMaxPixels >= 0 && TextWidth(mString) > mMaxPixels) {
        // The longest start of the text that fits. Widths grow with the length, so halving the range finds it
        // in a few measurements where taking one character off at a time measured the text once per character.
        size_t fits = 0;
        size_t over = mString.size();
        while (over - fits > 1) {
            const size_t middle = fits + (over - fits) / 2;
            if (TextWidth(mString.substr(0, middle)) > mMaxPixels)
                over = middle;
            else
                fits = middle;
        }
        mString.resize(fits);
    }
    const int length = int(mString.size());
    // The caret, anchor and scroll start are pulled back inside the shortened text.
    mCursorPos = std::min(mCursorPos, length);
    if (mHilitePos > length)
        mHilitePos = length;
    mLeftPos = std::min(mLeftPos, mCursorPos);
}

void EditWidget::ProcessKey(int keyCode, char ch) {
    // A modifier key alone changes nothing; its held state is read below.
    if (keyCode == KEY_SHIFT || keyCode == KEY_CONTROL)
        return;
    const bool shift = IsKeyHeld(KEY_SHIFT);
    const bool ctrl = IsKeyHeld(KEY_CONTROL);
    // Shift with no selection anchors one at the caret before any move, so Shift and an arrow
    // select from where the caret was.
    if (shift && mHilitePos == -1)
        mHilitePos = mCursorPos;

    // Holds the state before the key; it becomes the undo state unless the edit joins the previous
    // step.
    const std::string oldString = mString;
    const int oldCursor = mCursorPos;
    const int oldHilite = mHilitePos;

    // What the key did to the text: nothing, one character typed or deleted (which may join the
    // previous undo step), or a bigger edit (always its own step).
    enum class Change { None, OneChar, Other } change = Change::None;
    bool joinsUndo = false;

    if (keyCode != 0) {
        switch (keyCode) {
            case KEY_LEFT:
            case KEY_RIGHT:
            case KEY_HOME:
            case KEY_END:
                MoveCaret(keyCode, shift, ctrl);
                MarkDirty();
                FocusCursor(false);
                break;
            case KEY_BACK:
            case KEY_DELETE:
                if (HasSelection()) {
                    DeleteSelection();
                    change = Change::Other;
                } else {
                    const int at = keyCode == KEY_BACK ? mCursorPos - 1 : mCursorPos;
                    if (at >= 0 && at < int(mString.size())) {
                        // A single deletion joins the step when the caret is still where the last
                        // one-character edit left it. After each deletion mLastModifyIdx is the
                        // caret, so a held Backspace or Delete builds one undo step.
                        joinsUndo = mCursorPos == mLastModifyIdx;
                        mString.erase(size_t(at), 1);
                        mCursorPos = at;
                        mLastModifyIdx = at;
                        change = Change::OneChar;
                    }
                    mHilitePos = -1;
                }
                break;
            case KEY_RETURN:
                if (mEditListener != nullptr)
                    mEditListener->EditWidgetText(mId, mString);
                break;
            default:
                break;
        }
    } else if (ch == CHAR_COPY || ch == CHAR_CUT) {
        // Copy and cut need a selection and the host. A cut deletes only after the copy has been
        // handed over.
        if (HasSelection() && mWidgetManager != nullptr && mWidgetManager->mApp != nullptr) {
            const int from = std::min(mCursorPos, mHilitePos);
            const int to = std::max(mCursorPos, mHilitePos);
            mWidgetManager->mApp->CopyToClipboard(mString.substr(size_t(from), size_t(to - from)));
            if (ch == CHAR_CUT) {
                DeleteSelection();
                change = Change::Other;
            }
        }
    } else if (ch == CHAR_PASTE) {
        std::string pasted;
        if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr) {
            const std::string clip = mWidgetManager->mApp->GetClipboard();
            // Takes the clipboard up to its first line break, capped at kMaxPasteChars; npos from
            // find_first_of loses to the size. Refused characters are dropped one by one.
            const size_t end = std::min({clip.find_first_of("\r\n"), clip.size(), kMaxPasteChars});
            for (size_t i = 0; i < end; ++i)
                if (IsAcceptedChar(clip[i]))
                    pasted += clip[i];
        }
        // An empty paste still deletes a selection; with no selection it changes nothing.
        if (!pasted.empty() || HasSelection()) {
            InsertText(pasted);
            change = Change::Other;
        }
    } else if (ch == CHAR_UNDO) {
        // Undo swaps rather than copies, so a second undo redoes the edit. It ends the join chain
        // and skips ApplyLimits.
        std::swap(mString, mUndoString);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mHilitePos, mUndoHilitePos);
        // Keeps the swapped-in caret inside the swapped-in text.
        mCursorPos = std::clamp(mCursorPos, 0, int(mString.size()));
        mLastModifyIdx = -1;
        FocusCursor(false);
        MarkDirty();
    } else if (IsAcceptedChar(ch)) {
        if (HasSelection()) {
            InsertText(std::string(1, ch));
            change = Change::Other;
        } else {
            // Typing where the last one-character edit ended joins its undo step. After typing a
            // at caret 3, mLastModifyIdx is 4, so b typed at 4 keeps the undo state from before
            // the a.
            joinsUndo = mCursorPos == mLastModifyIdx;
            InsertText(std::string(1, ch));
            change = Change::OneChar;
        }
        mLastModifyIdx = mCursorPos;
    }

    if (change == Change::None)
        return;
    // Bigger edits break the chain, so the next typed character starts a new undo step.
    if (change == Change::Other)
        mLastModifyIdx = -1;
    if (!joinsUndo) {
        mUndoString = oldString;
        mUndoCursor = oldCursor;
        mUndoHilitePos = oldHilite;
    }
    // Limited first, so that the field scrolls to the text that stays.
    ApplyLimits();
    FocusCursor(false);
    MarkDirty();
}

// Scrolls by whole steps of one character, or kBigJump when asked. Moving left, the start goes
// back by the gap rounded up to a step: step 10, start 25 and caret 12 give 25 - 20 = 5.
void EditWidget::FocusCursor(bool bigJump) {
    const int step = bigJump ? kBigJump : 1;
    if (mCursorPos < mLeftPos) {
        mLeftPos = std::max(0, mLeftPos - (mLeftPos - mCursorPos + step - 1) / step * step);
        MarkDirty();
    }
    const int room = mWidth - 2 * kTextInset;
    const int caretX = TextWidth(mString.substr(0, size_t(mCursorPos)));
    // The caret counts as hidden while it sits at least room pixels right of the given start; a
    // start at the caret never hides it.
    const auto caretHidden = [&](int left) {
        return left < mCursorPos && caretX - TextWidth(mString.substr(0, size_t(left))) >= room;
    };
    if (!caretHidden(mLeftPos))
        return;
    // The fewest steps right that bring the caret into view, found by halving (widths grow with the
    // length): a step at a time measured the text once per step.
    int hidden = 0;
    // hidden and shown count steps. hidden steps still leave the caret out of view, and shown,
    // rounded up to reach the caret, always brings it in, so the search ends on the smallest count
    // that shows it.
    int shown = (mCursorPos - mLeftPos + step - 1) / step;
    while (shown - hidden > 1) {
        const int middle = hidden + (shown - hidden) / 2;
        if (caretHidden(std::min(mCursorPos, mLeftPos + middle * step)))
            hidden = middle;
        else
            shown = middle;
    }
    mLeftPos = std::min(mCursorPos, mLeftPos + shown * step);
    MarkDirty();
}

// Walks the boundaries from the first visible character, measuring each prefix, and a tie keeps
// the earlier boundary. Example with six-pixel characters and x = 14: edges 4, 10, 16 and 22 give
// distances 10, 4, 2 and 8, so the walk stops at 22 and returns left + 2.
int EditWidget::GetCharAt(int x, int y) {
    (void)y;
    const int length = int(mString.size());
    // The start is clamped because substr throws std::out_of_range for a start past the size.
    const int left = std::clamp(mLeftPos, 0, length);
    int best = left;
    int bestDistance = -1;
    for (int i = left; i <= length; ++i) {
        const int edge = kTextInset + TextWidth(mString.substr(size_t(left), size_t(i - left)));
        const int distance = std::abs(edge - x);
        // Past x the boundaries only move further away.
        if (edge > x && bestDistance >= 0 && distance > bestDistance)
            break;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void EditWidget::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    mHilitePos = -1;
    mCursorPos = GetCharAt(x, y);
    const int length = int(mString.size());
    // A double click on a character selects its word: the anchor moves back to the word's start,
    // and the caret moves past its end and one more character, such as the following space. In "ab
    // cd", a double click landing at 1 selects 0 to 3.
    if (clickCount > 1 && mCursorPos < length) {
        mHilitePos = mCursorPos;
        while (mHilitePos > 0 && IsPartOfWord(mString[size_t(mHilitePos - 1)]))
            --mHilitePos;
        while (mCursorPos < length && IsPartOfWord(mString[size_t(mCursorPos)]))
            ++mCursorPos;
        if (mCursorPos < length)
            ++mCursorPos;
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseDrag(int x, int y) {
    Widget::MouseDrag(x, y);
    // The anchor is where the press left the caret, so dragging selects from there to the boundary
    // under the mouse.
    if (mHilitePos == -1)
        mHilitePos = mCursorPos;
    mCursorPos = GetCharAt(x, y);
    MarkDirty();
    FocusCursor(false);
}

// Paints the background, the visible text, the selection over it, the caret and the outline, in
// that order, each covering the one before.
void EditWidget::Draw(Graphics* g) {
    EnsureFont();
    g->SetColor(GetColor(COLOR_BKG));
    g->FillRect(0, 0, mWidth, mHeight);

    Graphics text(*g);
    text.ClipRect(kTextInset, 0, mWidth - 2 * kTextInset, mHeight);
    text.SetFont(mFont);
    // Centres the font's line vertically: a 20-high field and a 12-high font with ascent 10 put
    // the baseline at 4 + 10 = 14.
    const int baseline = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent();
    const int left = std::min(mLeftPos, int(mString.size()));
    const std::string visible = mString.substr(size_t(left));
    text.SetColor(GetColor(COLOR_TEXT));
    text.DrawString(visible, kTextInset, baseline);

    // Gives the x of a boundary in the field; indices before the first visible character map to
    // the text's start.
    const auto xAt = [&](int index) {
        return kTextInset + TextWidth(mString.substr(size_t(left), size_t(std::max(0, index - left))));
    };
    if (HasSelection()) {
        // Selected text scrolled off to the left is left out, and the rest is redrawn over the
        // highlight in the highlight-text colour.
        const int from = std::max(left, std::min(mCursorPos, mHilitePos));
        const int to = std::max(mCursorPos, mHilitePos);
        if (to > from) {
            const int x0 = xAt(from);
            const int x1 = xAt(to);
            text.SetColor(GetColor(COLOR_HILITE));
            text.FillRect(x0, baseline - mFont->GetAscent(), x1 - x0, mFont->GetHeight());
            text.SetColor(GetColor(COLOR_HILITE_TEXT));
            text.DrawString(mString.substr(size_t(from), size_t(to - from)), x0, baseline);
        }
    }
    if (mShowingCursor && mHasFocus) {
        text.SetColor(GetColor(COLOR_TEXT));
        // A one-pixel-wide bar, drawn only in the shown half of the blink and only while the field
        // has focus.
        text.FillRect(xAt(mCursorPos), baseline - mFont->GetAscent(), 1, mFont->GetHeight());
    }

    g->SetColor(GetColor(COLOR_OUTLINE));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

} // namespace Lumo
