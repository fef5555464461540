// SPDX-License-Identifier: MIT
// Check box, slider and edit box: listener calls through the manager's input routing, the thumb's
// arithmetic, the editing keys, the clipboard, undo and the limits, and what each draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CheckboxListener.h"
#include "base/EditListener.h"
#include "base/Font.h"
#include "base/KeyCodes.h"
#include "base/SliderListener.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/Checkbox.h"
#include "widgets/EditWidget.h"
#include "widgets/Slider.h"
#include "widgets/TestWidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

/// Every character it can draw is 6 pixels wide; it has no glyph for '~' (width 0). Ascent 12, height 16.
class FixedFont : public Font {
public:
    FixedFont() {
        mAscent = 12;
        mHeight = 16;
    }
    int StringWidth(const std::string& text) override {
        int width = 0;
        for (char c : text)
            width += c == '~' ? 0 : 6;
        return width;
    }
    void DrawString(Graphics*, int, int, const std::string&, const Color&, const Rect&) override {}
    Font* Duplicate() override { return new FixedFont(*this); }
};

/// A FixedFont that counts the characters it is asked to measure. Past its budget it answers 0, so that
/// code that measures too much ends soon and the count shows it.
class CountingFont : public FixedFont {
public:
    static constexpr size_t kBudget = 50000;
    explicit CountingFont(size_t* measured) : mMeasured(measured) {}
    int StringWidth(const std::string& text) override {
        *mMeasured += text.size();
        return *mMeasured > kBudget ? 0 : FixedFont::StringWidth(text);
    }
    Font* Duplicate() override { return new CountingFont(*this); }

private:
    size_t* mMeasured;
};

std::unique_ptr<MemoryImage> SolidImage(int width, int height, uint32_t color) {
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->Create(width, height);
    uint32_t* pixels = image->GetPixels();
    for (int i = 0; i < width * height; ++i)
        pixels[i] = color;
    image->PixelsChanged();
    return image;
}

/// Image blits may round an opaque channel down by one.
bool Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int(actual >> shift & 0xFF);
        const int e = int(expected >> shift & 0xFF);
        if (a - e > 1 || e - a > 1)
            return false;
    }
    return true;
}

/// A widget manager over a 640 x 480 screen, with a stand-in for the application behind it.
class InputFixture : public ::testing::Test, public CheckboxListener, public SliderListener, public EditListener {
protected:
    InputFixture() { mManager.Resize(640, 480); }
    WidgetManager& Manager() { return mManager; }

    void CheckboxChecked(int id, bool checked) override { mEvents.push_back({id, checked ? 1.0 : 0.0}); }
    void SliderVal(int id, double value) override { mEvents.push_back({id, value}); }
    void EditWidgetText(int id, const std::string& text) override { mEntered.push_back(std::to_string(id) + text); }

    struct Event {
        int mId;
        double mValue;
    };
    TestWidgetHost mHost;
    WidgetManager mManager{&mHost};
    std::vector<Event> mEvents;
    std::vector<std::string> mEntered;
};

TEST_F(InputFixture, CheckboxFlipsOnEachClickAndDrawsItsImage) {
    auto off = SolidImage(20, 20, 0xFF0000FF);
    auto on = SolidImage(20, 20, 0xFF00FF00);
    Checkbox box(off.get(), on.get(), 7, this);
    box.Resize(100, 100, 20, 20);
    Manager().AddWidget(&box);
    EXPECT_TRUE(box.mDoFinger);
    for (bool expected : {true, false}) {
        Manager().MouseDown(105, 105, 1);
        Manager().MouseUp(105, 105);
        EXPECT_EQ(box.IsChecked(), expected);
    }
    ASSERT_EQ(mEvents.size(), 2u);
    EXPECT_EQ(mEvents[0].mId, 7);
    EXPECT_EQ(mEvents[0].mValue, 1.0);
    EXPECT_EQ(mEvents[1].mValue, 0.0);

    box.SetChecked(true); // the listener hears programmatic changes too
    ASSERT_EQ(mEvents.size(), 3u);
    auto screen = SolidImage(20, 20, 0xFF000000);
    Graphics g(screen.get());
    box.Draw(&g);
    EXPECT_TRUE(Near(screen->GetPixels()[0], 0xFF00FF00u));
    box.mChecked = false;
    box.Draw(&g);
    EXPECT_TRUE(Near(screen->GetPixels()[0], 0xFF0000FFu));
    Manager().RemoveWidget(&box);
}

/// A slider 120 wide with a 20-pixel thumb: the thumb travels 100 pixels.
TEST_F(InputFixture, SliderThumbPositionAndDragging) {
    auto track = SolidImage(30, 10, 0xFF808080);
    auto thumb = SolidImage(20, 30, 0xFFFFFFFF);
    Slider slider(track.get(), thumb.get(), 1, this);
    slider.Resize(200, 100, 120, 36);
    Manager().AddWidget(&slider);
    slider.SetValue(0.5);
    EXPECT_TRUE(mEvents.empty()); // SetValue is silent
    EXPECT_EQ(slider.GetThumbX(), 50);
    EXPECT_EQ(slider.GetThumbY(), 3);
    slider.SetValue(0.337); // (120 - 20) * 0.337 = 33.7, truncated
    EXPECT_EQ(slider.GetThumbX(), 33);
    slider.SetValue(0.5);

    // A press beside the thumb does nothing.
    Manager().MouseDown(200 + 10, 118, 1);
    Manager().MouseDrag(200 + 30, 118);
    Manager().MouseUp(200 + 30, 118);
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(slider.mVal, 0.5);

    // Grabbed 5 pixels into the thumb (x 55), dragged 25 right: (80 - 5) / 100.
    Manager().MouseDown(200 + 55, 118, 1);
    EXPECT_TRUE(slider.mDragging);
    EXPECT_EQ(slider.mRelX, 5);
    EXPECT_EQ(mHost.mCursorNum, WidgetHost::CURSOR_DRAGGING);
    Manager().MouseDrag(200 + 80, 118);
    ASSERT_EQ(mEvents.size(), 1u);
    EXPECT_DOUBLE_EQ(mEvents[0].mValue, 0.75);
    // Beyond either end: exactly 1 or 0, and no more calls while it stays there.
    Manager().MouseDrag(200 + 400, 118);
    Manager().MouseDrag(200 + 500, 118);
    Manager().MouseDrag(100, 118);
    Manager().MouseDrag(50, 118);
    ASSERT_EQ(mEvents.size(), 3u);
    EXPECT_EQ(mEvents[1].mValue, 1.0);
    EXPECT_EQ(mEvents[2].mValue, 0.0);
    Manager().MouseUp(50, 118);
    EXPECT_FALSE(slider.mDragging);
    EXPECT_EQ(mHost.mCursorNum, WidgetHost::CURSOR_POINTER);
    Manager().RemoveWidget(&slider);
}

/// A check box above a slider: Tab reaches both, Space and Enter flip the box, the arrows and Home/End move the
/// thumb (a tenth of the track per press, clamped, silent when nothing changes), Up and Down move the focus on.
TEST_F(InputFixture, CheckboxAndSliderWorkFromTheKeyboard) {
    auto off = SolidImage(20, 20, 0xFF0000FF);
    auto on = SolidImage(20, 20, 0xFF00FF00);
    auto track = SolidImage(30, 10, 0xFF808080);
    auto thumb = SolidImage(20, 30, 0xFFFFFFFF);
    Checkbox box(off.get(), on.get(), 7, this);
    box.Resize(200, 50, 20, 20);
    Slider slider(track.get(), thumb.get(), 1, this);
    slider.Resize(200, 100, 120, 36);
    Manager().AddWidget(&box);
    Manager().AddWidget(&slider);
    auto press = [&](int key) {
        Manager().KeyDown(key);
        Manager().KeyUp(key);
    };
    press(Key::TAB);
    ASSERT_EQ(Manager().mFocusWidget, &box);
    press(Key::SPACE);
    press(Key::RETURN);
    press(Key::SPACE);
    EXPECT_TRUE(box.IsChecked());
    press(Key::DOWN);
    ASSERT_EQ(Manager().mFocusWidget, &slider);
    const int keys[] = {Key::RIGHT, Key::RIGHT, Key::LEFT, Key::END, Key::RIGHT, Key::HOME, Key::LEFT, Key::RIGHT};
    for (int key : keys)
        press(key);
    const double expected[] = {1, 0, 1, 0.1, 0.2, 0.1, 1.0, 0.0, 0.1};
    ASSERT_EQ(mEvents.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(mEvents[i].mValue, expected[i], 1e-9) << "event " << i;
    EXPECT_EQ(mEvents[3].mId, 1);
    press(Key::UP);
    EXPECT_EQ(Manager().mFocusWidget, &box);
    Manager().RemoveWidget(&slider);
    Manager().RemoveWidget(&box);
}

TEST_F(InputFixture, SliderDrawsTrackCellsAndThumb) {
    // Track cells: red left end, green middle, blue right end, each 10 x 10.
    auto track = SolidImage(30, 10, 0xFF0000FF);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 30; ++x)
            track->GetPixels()[y * 30 + x] = x < 20 ? 0xFF00FF00 : 0xFFFF0000;
    track->PixelsChanged();
    auto thumb = SolidImage(4, 4, 0xFFFFFFFF);
    Slider slider(track.get(), thumb.get(), 0, this);
    slider.Resize(0, 0, 45, 20);
    auto screen = SolidImage(45, 20, 0xFF000000);
    Graphics g(screen.get());
    slider.Draw(&g);
    const uint32_t* p = screen->GetPixels();
    const int y = 5; // (20 - 10) / 2
    EXPECT_TRUE(Near(p[y * 45 + 0], 0xFF0000FFu));
    EXPECT_TRUE(Near(p[y * 45 + 9], 0xFF0000FFu));
    EXPECT_TRUE(Near(p[y * 45 + 10], 0xFF00FF00u));
    EXPECT_TRUE(Near(p[y * 45 + 34], 0xFF00FF00u)); // middle cells clipped before the right end
    EXPECT_TRUE(Near(p[y * 45 + 35], 0xFFFF0000u));
    EXPECT_TRUE(Near(p[y * 45 + 44], 0xFFFF0000u));
    EXPECT_TRUE(Near(p[4 * 45 + 0], 0xFF000000u)); // above the track
    EXPECT_TRUE(Near(p[8 * 45 + 0], 0xFFFFFFFFu)); // the thumb at (0, 8)
}

class EditFixture : public InputFixture {
protected:
    EditFixture() {
        FixedFont font;
        mEdit.SetFont(&font);
        mEdit.Resize(10, 10, 200, 24);
        Manager().AddWidget(&mEdit);
        Manager().SetFocus(&mEdit);
    }
    ~EditFixture() override { Manager().RemoveWidget(&mEdit); }

    /// A key as the window delivers it: key down, the character it types (if any), key up.
    void Key(int keyCode, char ch = 0) {
        Manager().KeyDown(keyCode);
        if (ch != 0)
            Manager().KeyChar(ch);
        Manager().KeyUp(keyCode);
    }
    /// Letters, digits and space have their own key codes; punctuation comes from an OEM key (0xBA).
    void Type(const std::string& text) {
        for (char c : text) {
            const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
            Key(c >= 'a' && c <= 'z' ? c - 32 : letterOrDigit ? c : 0xBA, c);
        }
    }
    void Hold(int keyCode) { Manager().KeyDown(keyCode); }
    void Release(int keyCode) { Manager().KeyUp(keyCode); }
    /// Ctrl and a letter: the letter's key code, then the control character it makes.
    void Ctrl(char letter) {
        Hold(EditWidget::KEY_CONTROL);
        Key(letter, char(letter - 'A' + 1));
        Release(EditWidget::KEY_CONTROL);
    }

    EditWidget mEdit{4, this};
};

TEST_F(EditFixture, TypingEditingKeysAndEnter) {
    Type("Ab c.%");
    EXPECT_EQ(mEdit.mString, "Ab c.%");
    EXPECT_EQ(mEdit.mCursorPos, 6);
    Key(EditWidget::KEY_LEFT);
    Key(EditWidget::KEY_BACK, 8);
    EXPECT_EQ(mEdit.mString, "Ab c%");
    Key(EditWidget::KEY_HOME);
    Key(EditWidget::KEY_DELETE);
    EXPECT_EQ(mEdit.mString, "b c%");
    EXPECT_EQ(mEdit.mCursorPos, 0);
    Key(EditWidget::KEY_END);
    EXPECT_EQ(mEdit.mCursorPos, 4);
    // Ctrl+Left jumps to the start of the previous word.
    Hold(EditWidget::KEY_CONTROL);
    Key(EditWidget::KEY_LEFT);
    Release(EditWidget::KEY_CONTROL);
    EXPECT_EQ(mEdit.mCursorPos, 2);
    Key(EditWidget::KEY_RETURN, 13);
    ASSERT_EQ(mEntered.size(), 1u);
    EXPECT_EQ(mEntered[0], "4b c%");
}

TEST_F(EditFixture, RefusesCharactersTheFontCannotDrawAndControlCharacters) {
    Type("a~b");
    mEdit.KeyChar(char(0xE9)); // beyond 126
    mEdit.KeyChar(char(7));
    EXPECT_EQ(mEdit.mString, "ab");
}

TEST_F(EditFixture, ShiftLeftSelectsAndTypingReplaces) {
    Type("hello");
    Hold(EditWidget::KEY_SHIFT);
    for (int i = 0; i < 3; ++i)
        Key(EditWidget::KEY_LEFT);
    Release(EditWidget::KEY_SHIFT);
    EXPECT_EQ(mEdit.mHilitePos, 5);
    EXPECT_EQ(mEdit.mCursorPos, 2);
    Type("y");
    EXPECT_EQ(mEdit.mString, "hey");
    EXPECT_EQ(mEdit.mHilitePos, -1);

    // After SetText the whole text is selected: one character replaces it.
    mEdit.SetText("Player");
    EXPECT_EQ(mEdit.mHilitePos, 0);
    EXPECT_EQ(mEdit.mCursorPos, 6);
    Type("Q");
    EXPECT_EQ(mEdit.mString, "Q");
}

TEST_F(EditFixture, ClipboardCopyCutAndPaste) {
    Type("one two");
    Hold(EditWidget::KEY_SHIFT);
    Hold(EditWidget::KEY_CONTROL);
    Key(EditWidget::KEY_LEFT);
    Release(EditWidget::KEY_CONTROL);
    Release(EditWidget::KEY_SHIFT);
    Ctrl('C');
    EXPECT_EQ(mHost.mClipboard, "two");
    Ctrl('X');
    EXPECT_EQ(mEdit.mString, "one ");
    // Pasting stops at the first line break and drops what the font cannot draw.
    mHost.mClipboard = "t~wo\tx\nrest";
    Ctrl('V');
    EXPECT_EQ(mEdit.mString, "one twox");
}

TEST_F(EditFixture, UndoTwiceRedoes) {
    Type("abc");
    Key(EditWidget::KEY_HOME);
    Type("X");
    EXPECT_EQ(mEdit.mString, "Xabc");
    Ctrl('Z');
    EXPECT_EQ(mEdit.mString, "abc");
    Ctrl('Z');
    EXPECT_EQ(mEdit.mString, "Xabc");
    // Consecutive typing is one undo step.
    mEdit.SetText("");
    Key(EditWidget::KEY_END);
    Type("xyz");
    Ctrl('Z');
    EXPECT_EQ(mEdit.mString, "");
}

TEST_F(EditFixture, CharacterAndPixelLimits) {
    mEdit.mMaxChars = 3;
    Type("abcd");
    EXPECT_EQ(mEdit.mString, "abc");
    mEdit.mMaxChars = -1;
    mEdit.mMaxPixels = 30; // five characters of 6 pixels
    Type("defgh");
    EXPECT_EQ(mEdit.mString, "abcde");
}

TEST_F(EditFixture, MouseCaretDoubleClickWordAndScrolling) {
    Type("ab cd");
    // Character boundaries at 4 + 6 * i from the field's left edge (x 10): 'c' starts at x 10 + 22.
    Manager().MouseDown(10 + 23, 20, 1);
    Manager().MouseUp(10 + 23, 20);
    EXPECT_EQ(mEdit.mCursorPos, 3);
    EXPECT_EQ(mEdit.mHilitePos, -1);
    Manager().MouseDown(10 + 9, 20, 2); // double click in "ab": the word and the space after it
    Manager().MouseUp(10 + 9, 20);
    EXPECT_EQ(mEdit.mHilitePos, 0);
    EXPECT_EQ(mEdit.mCursorPos, 3);

    // A field 200 wide shows 192 pixels: the 32nd character scrolls it by one.
    mEdit.SetText("");
    Key(EditWidget::KEY_END);
    Type(std::string(31, 'w'));
    EXPECT_EQ(mEdit.mLeftPos, 0);
    Type("w");
    EXPECT_EQ(mEdit.mLeftPos, 1);
    Key(EditWidget::KEY_HOME);
    EXPECT_EQ(mEdit.mLeftPos, 0);
}

TEST_F(EditFixture, APasteOfAHundredThousandCharactersIsBoundedAndMeasuredOnce) {
    struct Case {
        const char* mName;
        int mMaxChars;
        int mMaxPixels;
        size_t mLength;
        int mLeftPos;
    };
    // The paste takes the clipboard's first 1024 characters. Of those 6-pixel characters the 192 pixels shown
    // hold the caret at 6 * 1024 once 6 * (1024 - left) < 192, that is from left 993; 140 pixels hold 23.
    const Case cases[] = {
        {"no limits", -1, -1, 1024, 993}, {"20 characters", 20, -1, 20, 0}, {"140 pixels", -1, 140, 23, 0}};
    for (const Case& c : cases) {
        size_t measured = 0;
        CountingFont font(&measured);
        mEdit.SetFont(&font);
        mEdit.mMaxChars = c.mMaxChars;
        mEdit.mMaxPixels = c.mMaxPixels;
        mEdit.mString.clear();
        mEdit.mCursorPos = 0;
        mEdit.mHilitePos = -1;
        mEdit.mLeftPos = 0;
        mHost.mClipboard = std::string(100000, 'w');
        measured = 0;
        Ctrl('V');
        // The frame after it.
        auto image = SolidImage(640, 480, 0xFF000000);
        Graphics g(image.get());
        mEdit.Draw(&g);
        EXPECT_EQ(mEdit.mString, std::string(c.mLength, 'w')) << c.mName;
        EXPECT_EQ(mEdit.mCursorPos, int(c.mLength)) << c.mName;
        EXPECT_EQ(mEdit.mLeftPos, c.mLeftPos) << c.mName;
        EXPECT_LT(measured, CountingFont::kBudget) << c.mName;
    }
}

TEST_F(EditFixture, SetTextStartsTheFieldWhereTheNewTextIsInView) {
    struct Case {
        const char* mText;
        size_t mRepeat; ///< mText this many times
        int mLeftPos;
        int mClickX; ///< a click there (field pixels) puts the caret at
        int mCaret;
    };
    // Boundaries at 4 + 6 * i. Forty characters end at 244; the 192 pixels shown hold the caret once
    // 6 * (40 - left) < 192, from left 9; a click at 11 is then nearest boundary 10, one character on.
    const Case cases[] = {{"ab", 1, 0, 11, 1}, {"", 1, 0, 11, 0}, {"x", 40, 9, 11, 10}};
    for (const Case& c : cases) {
        // A long text typed at the end scrolls the field: 6 * (100 - left) < 192 from left 69.
        mEdit.SetText("");
        Type(std::string(100, 'w'));
        ASSERT_EQ(mEdit.mLeftPos, 69);
        std::string text;
        for (size_t i = 0; i < c.mRepeat; ++i)
            text += c.mText;
        mEdit.SetText(text);
        EXPECT_EQ(mEdit.mLeftPos, c.mLeftPos) << text;
        EXPECT_EQ(mEdit.GetCharAt(c.mClickX, 12), c.mCaret) << text;
        Manager().MouseDown(10 + c.mClickX, 20, 1);
        Manager().MouseUp(10 + c.mClickX, 20);
        EXPECT_EQ(mEdit.mCursorPos, c.mCaret) << text;
    }
}

TEST_F(EditFixture, CaretBlinksEvery41Updates) {
    EXPECT_TRUE(mEdit.mShowingCursor);
    for (int i = 0; i < 40; ++i)
        mEdit.Update();
    EXPECT_TRUE(mEdit.mShowingCursor);
    mEdit.Update();
    EXPECT_FALSE(mEdit.mShowingCursor);
    Manager().SetFocus(nullptr);
    EXPECT_FALSE(mEdit.mShowingCursor);
}

} // namespace
} // namespace Lumo
