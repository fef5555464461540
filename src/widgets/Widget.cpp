// SPDX-License-Identifier: MIT
#include "widgets/Widget.h"

#include "base/Font.h"
#include "base/KeyCodes.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

/// The focus ring's colour: the gold of the game's highlights, visible on dark and light buttons.
const Color kFocusRingColor(255, 214, 0);
// Ring thickness in pixels; DrawFocusRing draws one rectangle per pixel, each inset one more
// pixel.
constexpr int kFocusRingWidth = 2;

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Any other character reads as 0, so a malformed colour code still consumes its characters and
    // yields a darker component.
    return 0;
}

int TextWidth(Graphics* g, const std::string& text) {
    Font* font = g->GetFont();
    // With no font set, text measures 0 wide and centring puts its left edge at the widget's
    // middle.
    return font ? font->StringWidth(text) : 0;
}

} // namespace

Widget::~Widget() {
    // A widget deleted while still listed leaves the list, so the manager never holds a dangling pointer.
    if (mWidgetManager)
        mWidgetManager->RemoveWidget(this);
}

void Widget::AddedToManager(WidgetManager* manager) { mWidgetManager = manager; }

void Widget::RemovedFromManager(WidgetManager* manager) {
    (void)manager;
    // The manager argument is ignored; the back pointer is cleared whichever manager calls.
    mWidgetManager = nullptr;
}

void Widget::OrderInManagerChanged() {}

void Widget::SetVisible(bool visible) {
    if (mVisible == visible)
        return;
    mVisible = visible;
    // Showing needs only this widget and those above it redrawn; hiding uses MarkDirtyFull so the
    // widgets below, which now show through, repaint too.
    if (mVisible)
        MarkDirty();
    else
        MarkDirtyFull();
    // Rerunning the hit test moves the hover onto or off this widget without waiting for the mouse
    // to move.
    if (mWidgetManager)
        mWidgetManager->RehupMouse();
}

void Widget::SetColors(const int (*colors)[4], int count) {
    // A negative count leaves an empty table.
    mColors.assign(size_t(count > 0 ? count : 0), Color());
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColors(const int (*colors)[3], int count) {
    mColors.assign(size_t(count > 0 ? count : 0), Color());
    for (int i = 0; i < count; ++i)
        mColors[size_t(i)] = Color(colors[i][0], colors[i][1], colors[i][2]);
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color) {
    if (index < 0)
        return;
    // Growing instead of writing past the table: a caller may set a colour before the table exists.
    if (size_t(index) >= mColors.size())
        mColors.resize(size_t(index) + 1, Color::Black);
    mColors[size_t(index)] = color;
    MarkDirty();
}

const Color& Widget::GetColor(int index) {
    // A static object, so the reference returned for an out-of-range index stays valid after the
    // call.
    static const Color black = Color::Black;
    if (index < 0 || size_t(index) >= mColors.size())
        return black;
    return mColors[size_t(index)];
}

void Widget::SetFloating(bool floating) {
    if (mFloating == floating)
        return;
    // The manager's marking returns early for floating widgets, so the full mark is made before
    // the flag is set and the flag is cleared before MarkDirty; in both cases the neighbours get
    // marked.
    if (floating) {
        MarkDirtyFull();
        mFloating = true;
    } else {
        mFloating = false;
        MarkDirty();
    }
}

bool Widget::HasTransparencies() { return mHasTransparencies; }

void Widget::SetDisabled(bool disabled) {
    // DisableWidget releases hover, press and focus first, so the widget gets its MouseLeave,
    // MouseUp and LostFocus while still listed.
    if (disabled && mWidgetManager)
        mWidgetManager->DisableWidget(this);
    mDisabled = disabled;
    MarkDirty();
    // A widget re-enabled under the pointer gets a fresh hit test, so it can become hovered
    // without a mouse move.
    if (!disabled && mWidgetManager && Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->MouseMove(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::ShowFinger(bool on) { SetAppCursor(on ? WidgetHost::CURSOR_HAND : WidgetHost::CURSOR_POINTER); }

void Widget::SetAppCursor(int cursorNum) {
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
        mWidgetManager->mApp->SetCursor(cursorNum);
}

void Widget::Resize(const Rect& rect) { Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Widget::Resize(int x, int y, int width, int height) {
    // Unchanged geometry causes no repaint and no hit test.
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    // Full first, so that what the old rectangle covered is repainted too.
    MarkDirtyFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    // Cleared so that the widgets over the new rectangle are marked too, not only those over the old.
    mDirty = false;
    MarkDirty();
    if (mWidgetManager)
        mWidgetManager->RehupMouse();
}

void Widget::Move(int x, int y) { Resize(x, y, mWidth, mHeight); }

bool Widget::WantsFocus() { return false; }

bool Widget::IsTabStop() { return WantsFocus(); }

void Widget::DrawFocusRing(Graphics* g) {
    g->SetColor(kFocusRingColor);
    for (int i = 0; i < kFocusRingWidth; ++i)
        g->DrawRect(i, i, mWidth - 1 - 2 * i, mHeight - 1 - 2 * i);
}

void Widget::Draw(Graphics* g) { (void)g; }

void Widget::Update() { ++mUpdateCnt; }

void Widget::GotFocus() { mHasFocus = true; }

void Widget::LostFocus() { mHasFocus = false; }

void Widget::KeyChar(char c) { (void)c; }

void Widget::KeyDown(int keyCode) {
    if (!mWidgetManager)
        return;
    // A widget that takes the focus by a click (an edit box) keeps the arrows for itself.
    if (Key::IsArrow(keyCode) && !WantsFocus()) {
        // Each arrow gives a unit step: Left is (-1, 0), Down is (0, 1).
        const int dx = keyCode == Key::LEFT ? -1 : keyCode == Key::RIGHT ? 1 : 0;
        const int dy = keyCode == Key::UP ? -1 : keyCode == Key::DOWN ? 1 : 0;
        mWidgetManager->FocusToward(dx, dy);
        return;
    }
    if (keyCode != Key::TAB)
        return;
    // Shift is read from the manager's table of held keys, which WidgetManager::KeyDown and KeyUp
    // keep.
    const bool backwards = mWidgetManager->mKeyDown[Key::SHIFT];
    // An explicit chain wins; widgets without one take part in the manager's tab order.
    if (mTabPrev || mTabNext) {
        // With a chain but no link in the pressed direction, Tab does nothing; the manager's order
        // is not used as a fallback.
        if (backwards && mTabPrev)
            mWidgetManager->SetFocus(mTabPrev);
        else if (!backwards && mTabNext)
            mWidgetManager->SetFocus(mTabNext);
        return;
    }
    mWidgetManager->FocusNext(backwards);
}

void Widget::KeyUp(int keyCode) { (void)keyCode; }

void Widget::MouseEnter() {
    mIsOver = true;
    if (mDoFinger)
        ShowFinger(true);
}

void Widget::MouseLeave() {
    mIsOver = false;
    if (mDoFinger)
        ShowFinger(false);
}

void Widget::MouseMove(int x, int y) {
    (void)x;
    (void)y;
}

void Widget::MouseDown(int x, int y, int clickCount) {
    (void)x;
    (void)y;
    (void)clickCount;
    mIsDown = true;
}

void Widget::MouseUp(int x, int y) {
    (void)x;
    (void)y;
    mIsDown = false;
}

void Widget::MouseDrag(int x, int y) {
    (void)x;
    (void)y;
}

void Widget::WriteCenteredLine(Graphics* g, int y, const std::string& line, Color color, Color shadow) {
    int x = (mWidth - TextWidth(g, line)) / 2;
    g->SetColor(shadow);
    // The shadow is drawn first, so the text lands on top of it.
    g->DrawString(line, x + 1, y + 2);
    g->SetColor(color);
    g->DrawString(line, x, y);
}

void Widget::WriteCenteredLine(Graphics* g, int y, const std::string& line) {
    g->DrawString(line, (mWidth - TextWidth(g, line)) / 2, y);
}

int Widget::WriteString(Graphics* g, const std::string& text, int x, int y, int width, int justification, bool draw) {
    if (draw) {
        // The text is measured first (justification -1 leaves x alone), then x is shifted; width
        // 100 and text 60 shift by 20 to centre, or by 40 to right-align.
        if (justification == 0)
            x += (width - WriteString(g, text, x, y, width, -1, false)) / 2;
        else if (justification == 1)
            x += width - WriteString(g, text, x, y, width, -1, false);
    }
    std::string segment;
    int total = 0;
    size_t length = text.size();
    size_t i = 0;
    while (i < length) {
        char c = text[i];
        // A code is recognised only when the text continues past the skipped eighth character; a
        // caret closer than that to the end, "^^" included, is drawn as plain text.
        if (c == '^' && i + 8 < length) {
            if (text[i + 1] == '^') {
                segment += '^';
                i += 2;
                continue;
            }
            int value[3];
            for (int k = 0; k < 3; ++k)
                value[k] = HexDigit(text[i + 1 + 2 * size_t(k)]) * 16 + HexDigit(text[i + 2 + 2 * size_t(k)]);
            // The pending segment is drawn in the colour in force before the switch, and total
            // advances by its width.
            if (draw)
                g->DrawString(segment, x + total, y);
            // The colour is set even when only measuring, so g is left with the last markup
            // colour; WriteWordWrapped restores it at its end.
            g->SetColor(Color(value[0], value[1], value[2]));
            total += TextWidth(g, segment);
            segment.clear();
            i += 8;
            continue;
        }
        segment += c;
        ++i;
    }
    if (draw)
        g->DrawString(segment, x + total, y);
    return total + TextWidth(g, segment);
}

int Widget::WriteWordWrapped(Graphics* g, const Rect& rect, const std::string& text, int lineSpacing,
                             int justification) {
    Color oldColor = g->GetColor();
    Font* font = g->GetFont();
    int ascent = font ? font->GetAscent() : 0;
    int descent = font ? font->GetDescent() : 0;
    if (lineSpacing == -1)
        lineSpacing = font ? font->GetHeight() : 0;

    // The first baseline is one ascent down, so the tops of the glyphs meet rect's top edge.
    int y = ascent;
    std::string line;
    size_t length = text.size();
    size_t pos = 0;
    auto writeLine = [&](const std::string& content) {
        WriteString(g, content, rect.mX, rect.mY + y, rect.mWidth, justification, true);
        y += lineSpacing;
    };
    while (pos < length) {
        size_t wordStart = pos;
        // Leading spaces are skipped only to find the word; pos still points at them, so they can
        // travel with the word.
        while (wordStart < length && text[wordStart] == ' ')
            ++wordStart;
        if (wordStart >= length)
            break;
        // A newline flushes the current line even when empty, which gives a blank line for each
        // extra newline.
        if (text[wordStart] == '\n') {
            writeLine(line);
            line.clear();
            pos = wordStart + 1;
            continue;
        }
        size_t wordEnd = wordStart;
        while (wordEnd < length && text[wordEnd] != ' ' && text[wordEnd] != '\n')
            ++wordEnd;
        std::string word = text.substr(wordStart, wordEnd - wordStart);
        // The word comes with the spaces before it (so indents at the start and after a newline stay); only a
        // word that wraps onto a new line leaves them behind.
        std::string piece = text.substr(pos, wordEnd - pos);
        std::string candidate = line + piece;
        // The whole candidate, markup included, is measured as WriteString would draw it.
        if (WriteString(g, candidate, 0, 0, rect.mWidth, -1, false) <= rect.mWidth) {
            line = candidate;
            pos = wordEnd;
            continue;
        }
        if (line.empty()) {
            // A word wider than the line on its own: cut it after the last character that fits
            // (at least one, so that the text always advances).
            size_t fit = 1;
            // The prefix grows one character at a time while it fits; fit starts at 1, so one
            // character is written even when even that is too wide.
            while (fit < piece.size() &&
                   WriteString(g, piece.substr(0, fit + 1), 0, 0, rect.mWidth, -1, false) <= rect.mWidth)
                ++fit;
            writeLine(piece.substr(0, fit));
            pos += fit;
            continue;
        }
        writeLine(line);
        // The word starts the new line, where one wider than the line is cut as above (a long path in a
        // message would otherwise run past the box).
        line.clear();
        // Restarting at wordStart drops the spaces before the wrapped word; the loop then retries
        // it on the empty line.
        pos = wordStart;
    }
    if (!line.empty())
        writeLine(line);
    g->SetColor(oldColor);
    // For n lines, y is ascent + n * lineSpacing, so this returns ascent + (n - 1) * lineSpacing +
    // descent; ascent 12, descent 4, spacing 18 and 3 lines give 52.
    return y + descent - lineSpacing;
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, const std::string& text, int lineSpacing) {
    // A Graphics on no image measures without drawing anything.
    Graphics scratch;
    scratch.SetFont(g->GetFont());
    // Justification -1 skips the alignment pass, and rect's height is never read.
    return WriteWordWrapped(&scratch, Rect(0, 0, width, 0), text, lineSpacing, -1);
}

int Widget::GetNumDigits(int value) {
    int digits = 1;
    long long power = 10;
    // power is a long long, so multiplying past values near the int maximum cannot overflow; 999
    // gives 3, 1000 gives 4, and zero or negative values give 1.
    while (power <= value) {
        ++digits;
        power *= 10;
    }
    return digits;
}

void Widget::WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing) {
    if (!strip)
        return;
    int cell = strip->GetWidth() / 10;
    // Negated in long long, so the most negative int has a positive form too; no sign is drawn.
    std::string digits = std::to_string(number < 0 ? 0LL - number : number);
    for (size_t i = 0; i < digits.size(); ++i) {
        int digit = digits[i] - '0';
        int cellX = x + (cell + spacing) * int(i);
        Graphics clipped(*g);
        clipped.ClipRect(cellX, y, cell, strip->GetHeight());
        // The whole strip is shifted left so that the wanted digit's cell lands at cellX, and the
        // clip shows only that cell; with digit 3 and cell 12 the strip is drawn at cellX - 36.
        clipped.DrawImage(strip, cellX - digit * cell, y);
    }
}

// Half-open: the pixel at mX + mWidth is outside, and so is the one at mY + mHeight.
bool Widget::Contains(int x, int y) { return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight; }

Rect Widget::GetInsetRect() {
    // The insets shrink each side of the rectangle; the manager's GetWidgetAt hit-tests this
    // rectangle, not GetRect.
    return Rect(mX + mMouseInsets.mLeft, mY + mMouseInsets.mTop, mWidth - mMouseInsets.mLeft - mMouseInsets.mRight,
                mHeight - mMouseInsets.mTop - mMouseInsets.mBottom);
}

Rect Widget::GetRect() { return Rect(mX, mY, mWidth, mHeight); }

bool Widget::Intersects(Widget* other) { return GetRect().Intersects(other->GetRect()); }

void Widget::MarkDirtyFull() {
    // Outside a manager only the flag is set; nothing else is marked.
    if (mWidgetManager)
        mWidgetManager->MarkDirtyFull(this);
    else
        mDirty = true;
}

void Widget::MarkDirty() {
    if (mWidgetManager)
        mWidgetManager->MarkDirty(this);
    else
        mDirty = true;
}

void Widget::MarkDirtyArea(const Rect& area) {
    if (mWidgetManager)
        mWidgetManager->MarkDirtyArea(this, Rect(mX + area.mX, mY + area.mY, area.mWidth, area.mHeight));
    else
        mDirty = true;
}

Rect Widget::GetOpaqueRect() { return HasTransparencies() ? Rect() : Rect(0, 0, mWidth, mHeight); }

} // namespace Lumo
