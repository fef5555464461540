// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/Widget.h"

namespace Lumo {
namespace {

/// Every character 10 pixels wide; ascent 8, height 12. Remembers each piece of text drawn.
class RecordingFont : public Font {
public:
    struct Piece {
        std::string mText;
        int mX;
        int mY;
        Color mColor;
    };
    RecordingFont() {
        mAscent = 8;
        mHeight = 12;
    }
    int StringWidth(const std::string& text) override { return int(text.size()) * 10; }
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) override {
        (void)g;
        (void)clip;
        if (!text.empty())
            mPieces.push_back({text, x, y, color});
    }
    Font* Duplicate() override { return new RecordingFont(*this); }
    std::vector<Piece> mPieces;
};

struct Fixture {
    RecordingFont font;
    Graphics g;
    Widget widget;
    Fixture() { g.SetFont(&font); }
};

TEST(WidgetTextTest, ColourMarkup) {
    const Color red(255, 0, 0);
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, Color>> pieces;
        int width;
    };
    const std::vector<Case> cases = {
        {"a^^b longer", {{"a^b longer", Color::Black}}, 100},
        // Too near the end for markup, so both carets are text.
        {"a^^b", {{"a^^b", Color::Black}}, 40},
        {"^FF0000 word", {{"word", red}}, 40},
        {"^ff0000 word", {{"word", red}}, 40},
        {"go ^FF0000xred", {{"go ", Color::Black}, {"red", red}}, 60},
        // A caret among the last eight characters is text.
        {"ab^FF0000", {{"ab^FF0000", Color::Black}}, 90},
        // Characters that are not hex digits count as 0.
        {"^zz00FF-x", {{"x", Color(0, 0, 255)}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture f;
        EXPECT_EQ(f.widget.WriteString(&f.g, c.text, 5, 20, 0, -1, true), c.width);
        ASSERT_EQ(f.font.mPieces.size(), c.pieces.size());
        int x = 5;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(f.font.mPieces[i].mText, c.pieces[i].first);
            EXPECT_EQ(f.font.mPieces[i].mColor, c.pieces[i].second);
            EXPECT_EQ(f.font.mPieces[i].mX, x);
            EXPECT_EQ(f.font.mPieces[i].mY, 20);
            x += int(c.pieces[i].first.size()) * 10;
        }
    }
}

TEST(WidgetTextTest, JustificationCentresAndRightAlignsByTheMarkupFreeWidth) {
    // "^FF0000 ab" is 20 pixels wide; in 100 pixels centred: 10 + (100 - 20) / 2 = 50; right: 10 + 80 = 90.
    for (auto [justification, x] : {std::pair{0, 50}, {1, 90}, {-1, 10}, {7, 10}}) {
        Fixture f;
        f.widget.WriteString(&f.g, "^FF0000 ab", 10, 0, 100, justification, true);
        ASSERT_EQ(f.font.mPieces.size(), 1u);
        EXPECT_EQ(f.font.mPieces[0].mX, x) << justification;
    }
    Fixture f;
    EXPECT_EQ(f.widget.WriteString(&f.g, "abc", 0, 0, 100, 0, false), 30);
    EXPECT_TRUE(f.font.mPieces.empty());
}

TEST(WidgetTextTest, GetNumDigits) {
    Widget widget;
    for (auto [value, digits] : {std::pair{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {2147483647, 10}})
        EXPECT_EQ(widget.GetNumDigits(value), digits) << value;
}

TEST(WidgetTextTest, WordWrapBreaksAtSpacesAndNewlines) {
    Fixture f;
    f.g.SetColor(Color(1, 2, 3));
    // 60 pixels hold six characters. Lines at y = 10 + 8, then +12 each.
    int height = f.widget.WriteWordWrapped(&f.g, Rect(0, 10, 60, 0), "one two three\nfour abcdefghij", -1, -1);
    std::vector<std::pair<std::string, int>> lines;
    for (auto& piece : f.font.mPieces)
        lines.push_back({piece.mText, piece.mY});
    // A word that follows other words on a line starts the next line, and is cut there when it is wider
    // than a line.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{
                         {"one", 18}, {"two", 30}, {"three", 42}, {"four", 54}, {"abcdef", 66}, {"ghij", 78}}));
    // y ends at 8 + 6 * 12 = 80; height = 80 + descent 4 - 12 = 72.
    EXPECT_EQ(height, 72);
    EXPECT_EQ(f.g.GetColor(), Color(1, 2, 3));
    EXPECT_EQ(f.widget.GetWordWrappedHeight(&f.g, 60, "one two three\nfour abcdefghij", -1), 72);
    // A word too long for an empty line is cut after the last character that fits.
    Fixture cut;
    cut.widget.WriteWordWrapped(&cut.g, Rect(0, 0, 60, 0), "abcdefghij", -1, -1);
    ASSERT_EQ(cut.font.mPieces.size(), 2u);
    EXPECT_EQ(cut.font.mPieces[0].mText, "abcdef");
    EXPECT_EQ(cut.font.mPieces[1].mText, "ghij");
    // "one two" fits 70 pixels: the word keeps its space inside the line.
    Fixture wide;
    wide.widget.WriteWordWrapped(&wide.g, Rect(0, 0, 70, 0), "one two three", -1, -1);
    ASSERT_EQ(wide.font.mPieces.size(), 2u);
    EXPECT_EQ(wide.font.mPieces[0].mText, "one two");
    // Spaces at the start of the text and after a newline are kept; those before a wrapped word are not.
    Fixture indented;
    indented.widget.WriteWordWrapped(&indented.g, Rect(0, 0, 60, 0), "  ab\n cd efgh", -1, -1);
    std::vector<std::string> texts;
    for (auto& piece : indented.font.mPieces)
        texts.push_back(piece.mText);
    EXPECT_EQ(texts, (std::vector<std::string>{"  ab", " cd", "efgh"}));
}

TEST(WidgetTextTest, NumberFromStripCutsOneCellPerDigit) {
    // Strip of ten 3x2 cells, cell d filled with red (d + 1) * 20 (opaque blending may round by one).
    MemoryImage strip(nullptr);
    strip.Create(30, 2);
    uint32_t* pixels = strip.GetPixels();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 30; ++x)
            pixels[y * 30 + x] = 0xFF000000u | uint32_t((x / 3 + 1) * 20);
    strip.PixelsChanged();
    MemoryImage dest(nullptr);
    dest.Create(40, 4);
    Graphics g(&dest);
    Widget widget;
    // 307 with spacing 1: cells at x = 2, 6, 10 (cell 3 + spacing 1).
    widget.WriteNumberFromStrip(&g, 307, 2, 1, &strip, 1);
    const uint32_t* out = dest.GetPixels();
    auto cell = [&](int x, int y) { return (int(out[y * 40 + x] & 0xFF) + 10) / 20; };
    for (int y = 1; y < 3; ++y) {
        EXPECT_EQ(cell(1, y), 0);
        EXPECT_EQ(cell(2, y), 4);
        EXPECT_EQ(cell(4, y), 4);
        EXPECT_EQ(cell(5, y), 0);
        EXPECT_EQ(cell(6, y), 1);
        EXPECT_EQ(cell(8, y), 1);
        EXPECT_EQ(cell(10, y), 8);
        EXPECT_EQ(cell(12, y), 8);
        EXPECT_EQ(cell(13, y), 0);
    }
    EXPECT_EQ(cell(2, 0), 0);
    EXPECT_EQ(cell(2, 3), 0);
}

TEST(WidgetTextTest, ColourTable) {
    Widget widget;
    const int rows[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    widget.SetColors(rows, 2);
    EXPECT_EQ(widget.GetColor(1), Color(5, 6, 7, 8));
    const int rgb[1][3] = {{9, 9, 9}};
    widget.SetColors(rgb, 1);
    EXPECT_EQ(widget.GetColor(0), Color(9, 9, 9, 255));
    // Outside the table: black, and setting grows it.
    EXPECT_EQ(widget.GetColor(3), Color::Black);
    widget.SetColor(3, Color(1, 1, 1));
    EXPECT_EQ(widget.GetColor(3), Color(1, 1, 1));
}

} // namespace
} // namespace Lumo
