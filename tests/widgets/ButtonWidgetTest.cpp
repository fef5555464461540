// SPDX-License-Identifier: MIT
// Buttons, dialog buttons and hyperlinks: listener calls through the widget manager's input routing,
// and what each look draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ButtonListener.h"
#include "base/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

/// Every character is 6 pixels wide; ascent 12, height 16. Records what it is asked to draw.
class FixedFont : public Font {
public:
    struct Call {
        std::string mText;
        int mX;
        int mY;
        Color mColor;
        bool mColorized;
    };
    std::vector<Call>* mCalls;

    explicit FixedFont(std::vector<Call>* calls) : mCalls(calls) {
        mAscent = 12;
        mHeight = 16;
    }
    int StringWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect&) override {
        // Adds the graphics translation, so recorded positions are in the target image's
        // coordinates. It also records whether image colorizing was on at the moment of the call.
        mCalls->push_back({text, x + g->mTransX, y + g->mTransY, color, g->GetColorizeImages()});
    }
    // The implicit copy shares mCalls, so a widget drawing through its own duplicate still records
    // into the test's vector.
    Font* Duplicate() override { return new FixedFont(*this); }
};

struct RecordingListener : ButtonListener {
    std::vector<std::string> mEvents;
    using ButtonListener::ButtonPress;
    // The using declaration above keeps the base class's other ButtonPress overloads visible,
    // since this override would hide them. Events are kept as strings so a test can compare the
    // whole sequence, in order, with one EXPECT_EQ.
    void ButtonPress(int id, int clickCount) override {
        mEvents.push_back("press " + std::to_string(id) + " " + std::to_string(clickCount));
    }
    void ButtonDepress(int id) override { mEvents.push_back("depress " + std::to_string(id)); }
    void ButtonDownTick(int id) override { mEvents.push_back("tick " + std::to_string(id)); }
};

// Fills every pixel with one packed value. The low byte is red and bits 16 to 23 are blue, as the
// tests read back: 0xFFFF0000 comes back as Color(0, 0, 255), and 0xFF0000FF as red.
std::unique_ptr<MemoryImage> SolidImage(int width, int height, uint32_t color) {
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->Create(width, height);
    uint32_t* pixels = image->GetPixels();
    for (int i = 0; i < width * height; ++i)
        pixels[i] = color;
    // Called once every pixel has been written through GetPixels, before the image is used for
    // drawing.
    image->PixelsChanged();
    return image;
}

// Row-major lookup: index y * width + x, so (49, 19) in a 50-wide image is index 999.
Color PixelAt(MemoryImage& image, int x, int y) { return Color(image.GetPixels()[y * image.GetWidth() + x]); }

/// Image blits may round an opaque channel down by one; fills are exact.
::testing::AssertionResult Near(const Color& actual, const Color& expected) {
    // Accepts a difference of at most one per channel, so 254 against 255 passes. Alpha is never
    // compared.
    auto close = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    if (close(actual.mRed, expected.mRed) && close(actual.mGreen, expected.mGreen) &&
        close(actual.mBlue, expected.mBlue))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.mRed << ", " << actual.mGreen << ", " << actual.mBlue
                                         << ") is not (" << expected.mRed << ", " << expected.mGreen << ", "
                                         << expected.mBlue << ")";
}

// Button 7 covers (10, 10) to (59, 29) on a 640 x 480 manager that has no application behind it.
// So (30, 20) is inside the button and (200, 200) is outside.
class ButtonInput : public ::testing::Test {
protected:
    WidgetManager mManager{nullptr};
    RecordingListener mListener;
    // Declared after mListener, so the listener already exists when its address is given to the
    // button.
    ButtonWidget mButton{7, &mListener};

    void SetUp() override {
        mManager.Resize(640, 480);
        mButton.Resize(10, 10, 50, 20);
        mManager.AddWidget(&mButton);
    }
    // Members are destroyed in reverse order, mButton first. Removing it here leaves the manager
    // without a pointer to a destroyed widget.
    void TearDown() override { mManager.RemoveWidget(&mButton); }
};

// The press is reported at MouseDown in every case. The depress is reported only when the release
// lands over the button.
TEST_F(ButtonInput, ReleaseCountsOnlyOverTheButton) {
    struct Case {
        int mReleaseX;
        int mReleaseY;
        std::vector<std::string> mExpected;
    };
    const Case cases[] = {
        {30, 20, {"press 7 1", "depress 7"}}, {200, 200, {"press 7 1"}}, // dragged off before the release
    };
    for (const Case& c : cases) {
        mListener.mEvents.clear();
        // Moves over the button before pressing, so the press lands on it.
        mManager.MouseMove(30, 20);
        mManager.MouseDown(30, 20, 1);
        mManager.MouseDrag(c.mReleaseX, c.mReleaseY);
        mManager.MouseUp(c.mReleaseX, c.mReleaseY);
        // Streams the release x so a failure names its case.
        EXPECT_EQ(mListener.mEvents, c.mExpected) << c.mReleaseX;
    }
}

// While the button is held over itself, each UpdateFrame yields exactly one tick.
TEST_F(ButtonInput, TicksOnlyWhileHeldOverTheButton) {
    mManager.MouseMove(30, 20);
    mManager.MouseDown(30, 20, 1);
    mListener.mEvents.clear();
    mManager.UpdateFrame();
    mManager.UpdateFrame();
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"tick 7", "tick 7"}));
    EXPECT_TRUE(mButton.IsButtonDown());

    // Dragging off while held makes IsButtonDown false and stops the ticks, even though the mouse
    // button is still down.
    mManager.MouseDrag(300, 300);
    mListener.mEvents.clear();
    mManager.UpdateFrame();
    EXPECT_TRUE(mListener.mEvents.empty());
    EXPECT_FALSE(mButton.IsButtonDown());
    // Ends the press so the manager is not left holding the button at TearDown.
    mManager.MouseUp(300, 300);
}

TEST_F(ButtonInput, RightClickReportsItsClickCount) {
    mManager.MouseMove(30, 20);
    // A click count of -1 marks the right button. It reaches ButtonPress unchanged.
    mManager.MouseDown(30, 20, -1);
    mManager.MouseUp(30, 20);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"press 7 -1", "depress 7"}));
}

TEST_F(ButtonInput, DisabledButtonSendsNothing) {
    mButton.SetDisabled(true);
    mManager.MouseMove(30, 20);
    mManager.MouseDown(30, 20, 1);
    mManager.UpdateFrame();
    mManager.MouseUp(30, 20);
    // Also when the input reaches it directly, as the manager's release of a held button does.
    mButton.MouseEnter();
    // Direct calls use widget-local coordinates: (5, 5) is inside the 50 x 20 button.
    mButton.MouseDown(5, 5, 1);
    mButton.Update();
    mButton.MouseUp(5, 5);
    EXPECT_TRUE(mListener.mEvents.empty());
}

// SetFont stores a duplicate. The pointer differs from the argument, and the copy still measures
// "abc" as 18 after the local font is destroyed.
TEST(ButtonWidget, SetFontKeepsItsOwnCopy) {
    std::vector<FixedFont::Call> calls;
    ButtonWidget button(1, nullptr);
    {
        FixedFont font(&calls);
        button.SetFont(&font);
        EXPECT_NE(button.mFont, &font);
    }
    ASSERT_NE(button.mFont, nullptr);
    EXPECT_EQ(button.mFont->StringWidth("abc"), 18);
}

/// Draws a button into a 50 x 20 image cleared to blue.
class ButtonLooks : public ::testing::Test {
protected:
    std::vector<FixedFont::Call> mCalls;
    // mCalls is declared first, so it exists when the font takes its address.
    FixedFont mFont{&mCalls};
    // Read back as Color(0, 0, 255), the blue background the NoDraw test checks.
    std::unique_ptr<MemoryImage> mScreen = SolidImage(50, 20, 0xFFFF0000);
    ButtonWidget mButton{1, nullptr};

    void SetUp() override {
        mButton.Resize(0, 0, 50, 20);
        mButton.SetFont(&mFont);
        mButton.mLabel = "OK";
    }
    void Draw() {
        Graphics g(mScreen.get());
        mButton.Draw(&g);
    }
    // Sets both flags, because the pressed look needs over and down together. Down without over
    // shows the over look, as EachStateShowsItsImage checks.
    void Press() {
        mButton.mIsOver = true;
        mButton.mIsDown = true;
    }
};

TEST_F(ButtonLooks, BevelledRaisedAndPressed) {
    // Label: x = (50 - 2 * 6) / 2 = 19; y = (20 + 12 - 12 / 6 - 1) / 2 = 29 / 2 = 14.
    Draw();
    // Raised bevel: white outer top-left, black outer bottom-right, a 212 grey inner highlight and
    // a 132 grey inner shadow. The pressed draw swaps them and moves the label one pixel right and
    // down.
    EXPECT_EQ(PixelAt(*mScreen, 0, 0), Color::White);
    EXPECT_EQ(PixelAt(*mScreen, 49, 19), Color::Black);
    EXPECT_EQ(PixelAt(*mScreen, 48, 10), Color(132, 132, 132));
    EXPECT_EQ(PixelAt(*mScreen, 1, 1), Color(212, 212, 212));
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].mText, "OK");
    EXPECT_EQ(mCalls[0].mX, 19);
    EXPECT_EQ(mCalls[0].mY, 14);
    EXPECT_EQ(mCalls[0].mColor, Color::Black);

    Press();
    mCalls.clear();
    Draw();
    EXPECT_EQ(PixelAt(*mScreen, 0, 0), Color::Black);
    EXPECT_EQ(PixelAt(*mScreen, 49, 19), Color::White);
    EXPECT_EQ(PixelAt(*mScreen, 1, 1), Color(132, 132, 132));
    EXPECT_EQ(PixelAt(*mScreen, 48, 10), Color(212, 212, 212));
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].mX, 20);
    EXPECT_EQ(mCalls[0].mY, 15);
}

TEST_F(ButtonLooks, NoDrawLeavesTheScreenAlone) {
    // With mBtnNoDraw set, neither pixels nor text are drawn: the blue stays and no font call is
    // made.
    mButton.mBtnNoDraw = true;
    Draw();
    EXPECT_EQ(PixelAt(*mScreen, 0, 0), Color(0, 0, 255));
    EXPECT_TRUE(mCalls.empty());
}

/// Four solid images tell which look was drawn: normal red, over green, down white, disabled grey.
class ImageButtonLooks : public ButtonLooks {
protected:
    // These values read back as red, green, white and grey under the byte order SolidImage uses.
    std::unique_ptr<MemoryImage> mNormal = SolidImage(50, 20, 0xFF0000FF);
    std::unique_ptr<MemoryImage> mOver = SolidImage(50, 20, 0xFF00FF00);
    std::unique_ptr<MemoryImage> mDown = SolidImage(50, 20, 0xFFFFFFFF);
    std::unique_ptr<MemoryImage> mDisabled = SolidImage(50, 20, 0xFF808080);

    void SetUp() override {
        ButtonLooks::SetUp();
        mButton.mButtonImage = mNormal.get();
        mButton.mOverImage = mOver.get();
        mButton.mDownImage = mDown.get();
        mButton.mDisabledImage = mDisabled.get();
        // Colour 0 is the label colour. It is checked on the disabled draw's text call.
        mButton.SetColor(0, Color(10, 20, 30));
    }
    Color Drawn() {
        Draw();
        // (5, 5) lies inside every state image, so the sampled colour shows which look was drawn.
        return PixelAt(*mScreen, 5, 5);
    }
};

TEST_F(ImageButtonLooks, EachStateShowsItsImage) {
    const Color red(255, 0, 0), green(0, 255, 0), white(255, 255, 255), grey(128, 128, 128);
    EXPECT_TRUE(Near(Drawn(), red));
    mButton.mIsOver = true;
    EXPECT_TRUE(Near(Drawn(), green));
    mButton.mIsDown = true;
    EXPECT_TRUE(Near(Drawn(), white));
    mButton.mIsOver = false; // held but dragged off: the over look
    EXPECT_TRUE(Near(Drawn(), green));
    mButton.mIsDown = false;
    mButton.mDisabled = true;
    EXPECT_TRUE(Near(Drawn(), grey));
    ASSERT_FALSE(mCalls.empty());
    EXPECT_EQ(mCalls.back().mColor, Color(10, 20, 30));
}

TEST_F(ImageButtonLooks, InvertedSwapsPressedAndIdle) {
    const Color red(255, 0, 0), white(255, 255, 255);
    // Inverted swaps the looks: the idle button shows the down image with the pressed label offset
    // (x 20).
    mButton.mInverted = true;
    EXPECT_TRUE(Near(Drawn(), white));
    EXPECT_EQ(mCalls.back().mX, 20); // the pressed label offset
    Press();
    // With no over image, the inverted pressed button shows the normal image and the idle label
    // position, 19.
    mButton.mOverImage = nullptr;
    EXPECT_TRUE(Near(Drawn(), red));
    EXPECT_EQ(mCalls.back().mX, 19);
}

// With no down image, a pressed button draws the normal image shifted by (1, 1). Column 0 and row
// 0 therefore keep the blue background.
TEST_F(ImageButtonLooks, PressedWithoutDownImageShiftsTheNormalOne) {
    mButton.mDownImage = nullptr;
    Press();
    Draw();
    EXPECT_EQ(PixelAt(*mScreen, 0, 0), Color(0, 0, 255)); // the background shows at the top left
    EXPECT_TRUE(Near(PixelAt(*mScreen, 1, 1), Color(255, 0, 0)));
}

TEST(DialogButton, WhiteLabelColourisedAndPressedOffset) {
    std::vector<FixedFont::Call> calls;
    FixedFont font(&calls);
    // A 9 x 9 green box. Green at (0, 0) of the 60 x 30 screen shows the box was drawn into the
    // button's corner.
    auto box = SolidImage(9, 9, 0xFF00FF00);
    auto screen = SolidImage(60, 30, 0xFF000000);
    DialogButton button(box.get(), 3, nullptr);
    // Dialog buttons use the finger cursor and a white label colour 0 by default.
    EXPECT_TRUE(button.mDoFinger);
    EXPECT_EQ(button.GetColor(0), Color::White);
    button.Resize(0, 0, 60, 30);
    button.SetFont(&font);
    button.mLabel = "YES";

    Graphics g(screen.get());
    button.Draw(&g);
    // x = (60 - 18) / 2 = 21; y = (30 + 12 - 2 - 1) / 2 = 19.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mX, 21);
    EXPECT_EQ(calls[0].mY, 19);
    EXPECT_EQ(calls[0].mColor, Color::White);
    // The label is drawn with image colorizing on, and the next check shows it is turned off again
    // after Draw.
    EXPECT_TRUE(calls[0].mColorized);
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_TRUE(Near(PixelAt(*screen, 0, 0), Color(0, 255, 0)));

    button.mIsOver = true;
    button.mIsDown = true;
    // A fresh black screen, so the corner left bare by the pressed one-pixel shift can be told
    // from the earlier draw.
    auto pressedScreen = SolidImage(60, 30, 0xFF000000);
    Graphics pressed(pressedScreen.get());
    button.Draw(&pressed);
    EXPECT_EQ(calls.back().mX, 22);
    EXPECT_EQ(calls.back().mY, 20);
    EXPECT_EQ(PixelAt(*pressedScreen, 0, 0), Color::Black);
    EXPECT_TRUE(Near(PixelAt(*pressedScreen, 1, 1), Color(0, 255, 0)));
    // The pressed draw's translation is undone: mTransX is back to 0 after Draw.
    EXPECT_EQ(pressed.mTransX, 0);
}

TEST(HyperlinkWidget, UnderlinedInItsColours) {
    std::vector<FixedFont::Call> calls;
    FixedFont font(&calls);
    auto screen = SolidImage(100, 30, 0xFF000000);
    HyperlinkWidget link(4, nullptr);
    // Hyperlinks also use the finger cursor.
    EXPECT_TRUE(link.mDoFinger);
    link.Resize(0, 0, 100, 30);
    link.SetFont(&font);
    link.mLabel = "CLICK";
    link.mColor = Color(255, 0, 0);
    link.mOverColor = Color(0, 0, 255);
    // The underline is two rows thick, spanning exactly the label's 30-pixel width from x 35.
    link.mUnderlineSize = 2;

    Graphics g(screen.get());
    link.Draw(&g);
    // x = (100 - 30) / 2 = 35; y = (12 + 30) / 2 - 1 = 20; underline rows 23 and 24, x 35..64.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mX, 35);
    EXPECT_EQ(calls[0].mY, 20);
    EXPECT_EQ(calls[0].mColor, Color(255, 0, 0));
    EXPECT_EQ(PixelAt(*screen, 35, 23), Color(255, 0, 0));
    EXPECT_EQ(PixelAt(*screen, 64, 24), Color(255, 0, 0));
    // Column 65 and rows 22 and 25 stay black, bounding the underline on the right, above and
    // below.
    EXPECT_EQ(PixelAt(*screen, 65, 23), Color::Black);
    EXPECT_EQ(PixelAt(*screen, 35, 22), Color::Black);
    EXPECT_EQ(PixelAt(*screen, 35, 25), Color::Black);

    // MouseEnter sets the over state, so the next draw uses mOverColor. MouseLeave clears it.
    link.MouseEnter();
    link.Draw(&g);
    EXPECT_EQ(calls.back().mColor, Color(0, 0, 255));
    link.MouseLeave();
    EXPECT_FALSE(link.mIsOver);
}

} // namespace
} // namespace Lumo
