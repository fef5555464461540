// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fonts/FontData.h"
#include "fonts/ListDataElement.h"
#include "fonts/SingleDataElement.h"
#include "graphics/Image.h"

using namespace Lumo;

namespace {

/// An image that only has a size: all the descriptor language looks at.
class SizedImage : public Image {
public:
    // Sets the inherited size fields directly. The image-map bounds checks and the legacy cell
    // cutting compare against these values, for example 64 by 32 in Descriptor or 12 by 10 in the
    // legacy tests.
    SizedImage(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
};

/// Lists written as "(a b (c d))", words as they are stored.
std::string ToText(const DataElement* element) {
    // A word is cast to SingleDataElement and returned exactly as stored, so quotes that the
    // parser kept on a word show up in the text.
    if (!element->mIsList)
        return static_cast<const SingleDataElement*>(element)->mString;
    std::string text = "(";
    for (const auto& child : static_cast<const ListDataElement*>(element)->mElementVector)
        text += (text.size() > 1 ? " " : "") + ToText(child.get());
    return text + ")";
}

/// A FontData whose reports are collected and whose images are 64 by 32 blanks (null for names
/// containing "missing"); image paths asked for are recorded.
struct Descriptor {
    // The descriptor under test. It is loaded through Load, and its public maps and lists are
    // inspected directly.
    FontData mData;
    // Each full report passed to the error handler, in the order it was raised.
    std::vector<std::string> mReports;
    // Every path handed to the image loader, already resolved against the descriptor's folder, so
    // a load through Load records data/<name>.
    std::vector<std::string> mImagePaths;

    Descriptor() {
        // Both handlers capture this, so a Descriptor has to stay where it was built. A copy would
        // keep handlers that write into the original's vectors.
        mData.SetErrorHandler([this](const std::string& report) { mReports.push_back(report); });
        mData.SetImageLoader([this](const std::string& path) -> std::unique_ptr<Image> {
            mImagePaths.push_back(path);
            // A path containing "missing" yields null, which the "Failed to Load Image" case
            // needs. Every other path gets a fresh 64 by 32 image, and the rectangle bounds cases
            // are sized against that.
            if (path.find("missing") != std::string::npos)
                return nullptr;
            return std::make_unique<SizedImage>(64, 32);
        });
    }

    // No image is passed. The path names the descriptor in reports and is the base for image
    // paths, so 'font.png' resolves to data/font.png.
    bool Load(const std::string& text) { return mData.LoadFromMemory(nullptr, "data/test.txt", text); }

    /// The message part of each report (between the header and " on ").
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const std::string& report : mReports) {
            size_t header = report.find("\r\n");
            size_t start = header == std::string::npos ? 0 : header + 2;
            size_t end = report.find(" on ", start);
            messages.push_back(report.substr(start, end - start));
        }
        return messages;
    }

    // An unknown name gives the marker "<undefined>", so a test can tell it apart from a define
    // whose text is empty.
    std::string Define(const std::string& name) const {
        auto found = mData.mDefineMap.find(name);
        return found == mData.mDefineMap.end() ? "<undefined>" : ToText(found->second.get());
    }

    // Layer map keys are upper case: CreateLayer Main is found as MAIN. The at call throws
    // std::out_of_range for an unknown name, which fails the test before anything is dereferenced.
    FontLayer& Layer(const std::string& upperName) { return *mData.mFontLayerMap.at(upperName); }
};

} // namespace

// Comments may be indented and may contain semicolons. CRLF, bare LF and tab-only lines are
// skipped, and a descriptor with no statements still counts as loaded.
TEST(FontDataTest, CommentsAndBlankLinesOnlyLoadAndDefineNothing) {
    Descriptor d;
    EXPECT_TRUE(d.Load("# a font\r\n\r\n   # indented comment ; with a semicolon\n\t\n"));
    EXPECT_TRUE(d.mData.mInitialized);
    EXPECT_TRUE(d.mData.mDefineMap.empty());
    EXPECT_TRUE(d.mData.mFontLayerList.empty());
    EXPECT_TRUE(d.mReports.empty());
}

TEST(FontDataTest, ReportNamesFileLineAndStatement) {
    Descriptor d;
    // Line 3 holds the second statement's semicolon (line 2 is a comment, CRs are dropped).
    EXPECT_FALSE(d.Load("Define Big 36;\r\n# sizes\r\nSetDefaultPointSize Big;\r\nCreateLayer Never;"));
    ASSERT_EQ(d.mReports.size(), 1u);
    // The whole report has four parts: a header naming the file, the message with its line, a
    // blank line, and then the statement text without its terminating semicolon.
    EXPECT_EQ(d.mReports[0], "Font Descriptor Error in data/test.txt\r\nInvalid Paramater Type on Line 3:\r\n\r\n"
                             "SetDefaultPointSize Big");
    // A single failed statement leaves the data uninitialized and makes the load return false.
    EXPECT_FALSE(d.mData.mInitialized);
    EXPECT_TRUE(d.mData.mFontLayerList.empty()) << "reading stops at the first failed statement";
}

TEST(FontDataTest, StatementErrorsReportTheirMessages) {
    struct Case {
        const char* mText;
        std::vector<std::string> mMessages;
    };
    // Messages are the reports in raised order. A failed dereference reports first, and the
    // command that used the value then reports its type error. In the quote cases, the backslash
    // escapes the quote after it, so the next quote opens a string that never closes.
    const Case cases[] = {
        {"Define A(1);", {"Unexpected List Start"}},
        {"Define A 1);", {"Unexpected List End"}},
        {"Define A (1 (2);", {"Unterminated List"}},
        {"Define A \\'';", {"Unterminated Single Quotes"}},
        {"Define A \\\"\";", {"Unterminated Double Quotes"}},
        {"(Define) A 1;", {"Missing Command"}},
        {"Frobnicate A;", {"Unknown Command"}},
        {"Define A;", {"Invalid Number of Parameters"}},
        {"Define 5 6;", {"Invalid Paramater Type"}},
        {"Define A (B);", {"Unable to Dereference \"B\"", "Invalid Paramater Type"}},
        {"LayerSetAscent Nope 3;", {"Undefined Layer", "Invalid Paramater Type"}},
        {"CreateLayer M; LayerSetDrawMode M 2;", {"Invalid Paramater Type"}},
        {"CreateLayer M; LayerSetColorMult M (1 1 1);", {"Invalid Paramater Type"}},
        {"CreateLayer M; LayerSetOffset M (1 x);", {"Unable to Dereference \"x\"", "Invalid Paramater Type"}},
        {"CreateLayer M; LayerSetImageMap M ('a') ((0 0 1 1));", {"Layer image not set"}},
        {"CreateLayer M; LayerSetImage M 'missing.png';", {"Failed to Load Image"}},
        {"CreateLayer M; LayerSetImage M f; LayerSetImageMap M ('a' 'b') ((0 0 8 8) (60 0 5 8));",
         {"Image rectangle out of bounds"}},
        {"CreateLayer M; LayerSetImage M f; LayerSetImageMap M ('a') ((0 30 8 3));", {"Image rectangle out of bounds"}},
        {"CreateLayer M; LayerSetImage M f; LayerSetImageMap M ('a') ((-1 0 8 8));", {"Image rectangle out of bounds"}},
        {"CreateLayer M; LayerSetImage M f; LayerSetImageMap M ('a') ((8 0 -4 8));", {"Image rectangle out of bounds"}},
        {"CreateLayer M; LayerSetImage M f; LayerSetImageMap M ('a' 'b') ((0 0 1 1));", {"List Size Mismatch"}},
        {"CreateLayer M; LayerSetCharWidths M ('a' 'bc') (1 2);", {"Invalid Paramater Type"}},
        {"CreateLayer M; LayerSetCharOffsets M ('a') (1);", {"Invalid Paramater Type"}},
        {"SetCharMap ('a' 'b') ('c');", {"List Size Mismatch"}},
        {"SetDefaultPointSize 1.5;", {"Invalid Paramater Type"}},
    };
    // A fresh Descriptor for each case keeps reports, layers and defines from carrying over
    // between cases.
    for (const Case& c : cases) {
        Descriptor d;
        EXPECT_FALSE(d.Load(c.mText)) << c.mText;
        EXPECT_EQ(d.Messages(), c.mMessages) << c.mText;
    }
}

TEST(FontDataTest, EveryCommandChecksItsParameterCount) {
    const char* commands[] = {"Define",
                              "CreateHorzSpanRectList",
                              "SetDefaultPointSize",
                              "SetCharMap",
                              "CreateLayer",
                              "CreateLayerFrom",
                              "LayerRequireTags",
                              "LayerExcludeTags",
                              "LayerPointRange",
                              "LayerSetPointSize",
                              "LayerSetImage",
                              "LayerSetDrawMode",
                              "LayerSetColorMult",
                              "LayerSetColorAdd",
                              "LayerSetAscent",
                              "LayerSetOffset",
                              "LayerSetCharWidths",
                              "LayerSetSpacing",
                              "LayerSetImageMap",
                              "LayerSetCharOffsets",
                              "LayerSetKerningPairs",
                              "LayerSetBaseOrder",
                              "LayerSetCharOrders"};
    // CreateLayer M succeeds first, so the one expected report comes from the command under test.
    // Neither zero parameters nor five trailing integers is an accepted count for any listed
    // command.
    for (const char* command : commands) {
        for (const std::string& extra : {std::string(), std::string(" 1 2 3 4 5")}) {
            Descriptor d;
            EXPECT_FALSE(d.Load("CreateLayer M;" + std::string(command) + extra + ";")) << command << extra;
            EXPECT_EQ(d.Messages(), std::vector<std::string>{"Invalid Number of Parameters"}) << command << extra;
        }
    }
}

TEST(FontDataTest, UnterminatedQuotesInsideAStatementAreReported) {
    Descriptor d;
    // HandleCommand runs one statement text directly, with no file. A quote still open at the end
    // of that text is caught here rather than by the file reader.
    EXPECT_FALSE(d.mData.HandleCommand("Define A 'abc"));
    EXPECT_FALSE(d.mData.HandleCommand("Define A \"abc"));
    EXPECT_EQ(d.Messages(), (std::vector<std::string>{"Unterminated Single Quotes", "Unterminated Double Quotes"}));
    // Outside a statement the report has no line part.
    EXPECT_EQ(d.mReports[0].find(" on "), std::string::npos);
}

TEST(FontDataTest, SingleIntegersAreNotDereferenced) {
    Descriptor d;
    // A define holding a single integer is not substituted where a command expects an integer, so
    // Big fails as a type.
    EXPECT_FALSE(d.Load("Define Big 36; SetDefaultPointSize Big;"));
    EXPECT_EQ(d.Messages(), std::vector<std::string>{"Invalid Paramater Type"});
    Descriptor e;
    // Hexadecimal is accepted in place of decimal: 0x24 reads as 36.
    EXPECT_TRUE(e.Load("SetDefaultPointSize 0x24;"));
    EXPECT_EQ(e.mData.mDefaultPointSize, 36);
}

TEST(FontDataTest, CharWidthsFromADefinedListAndSizeMismatch) {
    Descriptor d;
    // The bare words 0, 1 and 2 are each one character long, so through the define they name the
    // characters '0', '1' and '2'.
    EXPECT_TRUE(d.Load("Define Digits (0 1 2); CreateLayer Main; LayerSetCharWidths Main Digits (10 10 10);"));
    for (char c : {'0', '1', '2'})
        EXPECT_EQ(d.Layer("MAIN").mCharData[uint8_t(c)].mWidth, 10);
    // A character that is not listed keeps width 0.
    EXPECT_EQ(d.Layer("MAIN").mCharData[uint8_t('3')].mWidth, 0);

    Descriptor e;
    // On a count mismatch no width is applied, so '0' still has width 0 below even though a layer
    // exists.
    EXPECT_FALSE(e.Load("Define Digits (0 1 2); CreateLayer Main; LayerSetCharWidths Main Digits (10 10);"));
    EXPECT_EQ(e.Messages(), std::vector<std::string>{"List Size Mismatch"});
    EXPECT_EQ(e.Layer("MAIN").mCharData[uint8_t('0')].mWidth, 0);
}

TEST(FontDataTest, HorizontalSpanRectList) {
    Descriptor d;
    // Cells: x advances by the earlier widths: (0, 0, 4, 20), then (0 + 4, 0, 6, 20).
    EXPECT_TRUE(d.Load("CreateHorzSpanRectList Cells (0 0 10 20) (4 6);"));
    EXPECT_EQ(d.Define("Cells"), "((0 0 4 20) (4 0 6 20))");
    // A list as the name or a rectangle of other than four integers does nothing, and is no error.
    EXPECT_TRUE(d.mData.HandleCommand("CreateHorzSpanRectList (X) (0 0 1 1) (4)"));
    EXPECT_TRUE(d.mData.HandleCommand("CreateHorzSpanRectList Other (0 0 1) (4)"));
    EXPECT_EQ(d.Define("Other"), "<undefined>");
    // Neither of the ignored forms raises a report.
    EXPECT_TRUE(d.mReports.empty());
}

// Command and layer names compare without regard to case. An unquoted file name and a quoted one
// resolve to the same path beside the descriptor.
TEST(FontDataTest, CommandsAndLayersIgnoreCaseAndQuotesLeaveStrings) {
    Descriptor mixed, lower;
    EXPECT_TRUE(mixed.Load("CreateLayer Main; LayerSetImage Main font.png;"));
    EXPECT_TRUE(lower.Load("createlayer main; layersetimage MAIN 'font.png';"));
    EXPECT_EQ(mixed.mImagePaths, std::vector<std::string>{"data/font.png"});
    EXPECT_EQ(lower.mImagePaths, mixed.mImagePaths);
    EXPECT_NE(lower.Layer("MAIN").mImage, nullptr);
}

TEST(FontDataTest, OneImageFileIsLoadedOnce) {
    Descriptor d;
    // The loader runs once for f.png, and both layers point at the same Image whichever quote
    // style names the file.
    EXPECT_TRUE(d.Load("CreateLayer A; CreateLayer B; LayerSetImage A 'f.png'; LayerSetImage B \"f.png\";"));
    EXPECT_EQ(d.mImagePaths.size(), 1u);
    EXPECT_EQ(d.Layer("A").mImage, d.Layer("B").mImage);
}

TEST(FontDataTest, SemicolonInQuotesAndHashAfterTextAreKept) {
    Descriptor d;
    // A semicolon inside quotes does not end a statement, and a # after other text on a line is
    // part of the word rather than a comment. A single quote inside double quotes is plain text.
    EXPECT_TRUE(d.Load("Define S 'a;b'; Define H x#y;\n  Define Q \"it's\";"));
    EXPECT_EQ(d.Define("S"), "'a;b'");
    EXPECT_EQ(d.Define("H"), "x#y");
    // DataToString looks the bare name up in the define map and returns the stored string with its
    // quotes removed. The same text variable is reused, and each successful call overwrites it.
    std::string text;
    SingleDataElement word("S");
    ASSERT_TRUE(d.mData.DataToString(&word, &text));
    EXPECT_EQ(text, "a;b");
    SingleDataElement quoted("Q");
    ASSERT_TRUE(d.mData.DataToString(&quoted, &text));
    EXPECT_EQ(text, "it's");
}

TEST(FontDataTest, KerningKeepsTheLowEightBits) {
    Descriptor d;
    // 300 = 0x12C keeps 0x2C = 44; -1 = 0xFFFFFFFF keeps 0xFF = 255.
    EXPECT_TRUE(d.Load("CreateLayer M; LayerSetKerningPairs M ('AV' 'VA') (300 -1);"));
    EXPECT_EQ(d.Layer("M").mCharData[uint8_t('A')].mKerningOffsets[uint8_t('V')], 44);
    EXPECT_EQ(d.Layer("M").mCharData[uint8_t('V')].mKerningOffsets[uint8_t('A')], 255);
}

TEST(FontDataTest, IntegerAndRealSyntax) {
    struct IntCase {
        const char* mText;
        bool mOk;
        int mValue;
    };
    // A lone minus is accepted as 0, while a leading plus and trailing letters are refused.
    // Decimal values past 32 bits wrap modulo 2^32.
    const IntCase ints[] = {
        {"0x1F", true, 31}, {"31", true, 31}, {"0X1f", true, 31}, {"-0x10", true, -16},
        {"-", true, 0},     {"-7", true, -7}, {"", false, 0},     {"1.5", false, 0},
        {"0x1G", false, 0}, {"+3", false, 0}, {"12a", false, 0},  {"4294967297", true, 1}, // 2^32 + 1 wraps to 1
    };
    for (const IntCase& c : ints) {
        int value = 0;
        EXPECT_EQ(FontData::StringToInt(c.mText, &value), c.mOk) << c.mText;
        if (c.mOk) {
            EXPECT_EQ(value, c.mValue) << c.mText;
        }
    }
    struct RealCase {
        const char* mText;
        bool mOk;
        double mValue;
    };
    // Reals take an optional minus, digits and at most one point. Exponents and a second point are
    // refused, and a plain integer also counts as a real.
    const RealCase reals[] = {{"1.5", true, 1.5}, {"-0.25", true, -0.25}, {"2", true, 2.0},
                              {"1e3", false, 0},  {"1.2.3", false, 0},    {"", false, 0}};
    for (const RealCase& c : reals) {
        double value = 0;
        EXPECT_EQ(FontData::StringToDouble(c.mText, &value), c.mOk) << c.mText;
        if (c.mOk) {
            EXPECT_DOUBLE_EQ(value, c.mValue) << c.mText;
        }
    }
}

TEST(FontDataTest, UnquoteDoubledQuotes) {
    // A doubled quote of the same kind as the outer pair collapses to one. Text that does not
    // start with a quote comes back unchanged, trailing quote included.
    EXPECT_EQ(FontData::Unquote("'it''s'"), "it's");
    EXPECT_EQ(FontData::Unquote("''"), "'");
    EXPECT_EQ(FontData::Unquote("\"a\"\"b\""), "a\"b");
    EXPECT_EQ(FontData::Unquote("plain'"), "plain'");
    // Quoted strings and numbers are immediate values, while a bare name is not and gets looked up
    // as a define.
    EXPECT_TRUE(FontData::IsImmediate("'x'"));
    EXPECT_TRUE(FontData::IsImmediate("-1"));
    EXPECT_FALSE(FontData::IsImmediate("Name"));
}

TEST(FontDataTest, TokenizerEscapesAndSeparators) {
    Descriptor d;
    ListDataElement list;
    int index = 0;
    // Commas separate words like spaces do. The escaped space keeps "b c" as one word, which
    // ToText prints looking like two. The escaped parenthesis becomes the word "(" instead of
    // opening a list, so the text ends in "()".
    ASSERT_TRUE(d.mData.DataToElements("a,b\\ c ( 'x y' (z)) \\(", &list, false, &index));
    EXPECT_EQ(ToText(&list), "(a b c ('x y' (z)) ()");
}

TEST(FontDataTest, LayerAlreadyExistsKeepsReadingAndTheFirstLayer) {
    Descriptor d;
    // A repeated layer name, compared without case, reports but does not stop reading, and the
    // load still returns true. The second layer is appended to the list, but the map keeps the
    // first. So "main" sets ascent 9 on the front entry, and the back entry keeps 0.
    EXPECT_TRUE(d.Load("CreateLayer Main; LayerSetAscent Main 7; CreateLayer MAIN; LayerSetAscent main 9;"));
    EXPECT_EQ(d.Messages(), std::vector<std::string>{"Layer Already Exists"});
    ASSERT_EQ(d.mData.mFontLayerList.size(), 2u);
    EXPECT_EQ(d.mData.mFontLayerList.front().mAscent, 9);
    EXPECT_EQ(d.mData.mFontLayerList.back().mAscent, 0);
}

TEST(FontDataTest, LayerCommandsSetTheirFields) {
    Descriptor d;
    // Each layer setter runs once, and CreateLayerFrom copies Face only after all of them, so
    // Shadow must carry every field checked below.
    EXPECT_TRUE(d.Load(R"(
        CreateLayer Face;
        LayerSetImage Face 'face.png';
        LayerSetImageMap Face ('a' 'b') ((0 0 5 9) (5 0 6 12));
        LayerSetCharOffsets Face ('a') ((1 -2));
        LayerSetCharOrders Face ('b') (3);
        LayerRequireTags Face ('outline' 'Big');
        LayerExcludeTags Face ('noshadow');
        LayerPointRange Face 10 20;
        LayerSetPointSize Face 12;
        LayerSetDrawMode Face 1;
        LayerSetColorMult Face (1.0 0.5 0 1);
        LayerSetColorAdd Face (0 0 0.2 0);
        LayerSetOffset Face (3 -4);
        LayerSetSpacing Face 2;
        LayerSetBaseOrder Face -1;
        SetCharMap ('A') ('a');
        CreateLayerFrom Shadow Face;
    )"));
    EXPECT_TRUE(d.mReports.empty());
    for (const char* name : {"FACE", "SHADOW"}) {
        const FontLayer& l = d.Layer(name);
        EXPECT_EQ(l.mCharData[uint8_t('a')].mImageRect, Rect(0, 0, 5, 9));
        EXPECT_EQ(l.mCharData[uint8_t('b')].mImageRect, Rect(5, 0, 6, 12));
        // The height is 12, the taller of the two mapped cells (9 and 12).
        EXPECT_EQ(l.mHeight, 12);
        EXPECT_EQ(l.mCharData[uint8_t('a')].mOffset, Point(1, -2));
        EXPECT_EQ(l.mCharData[uint8_t('b')].mOrder, 3);
        // Tags are stored upper-cased, in the order given.
        EXPECT_EQ(l.mRequiredTags, (std::vector<std::string>{"OUTLINE", "BIG"}));
        EXPECT_EQ(l.mExcludedTags, std::vector<std::string>{"NOSHADOW"});
        EXPECT_EQ(l.mMinPointSize, 10);
        EXPECT_EQ(l.mMaxPointSize, 20);
        EXPECT_EQ(l.mPointSize, 12);
        EXPECT_EQ(l.mDrawMode, 1);
        // trunc(0.5 * 255) = trunc(127.5) = 127; trunc(0.2 * 255) = trunc(51.0) = 51.
        EXPECT_EQ(l.mColorMult, Color(255, 127, 0, 255));
        EXPECT_EQ(l.mColorAdd, Color(0, 0, 51, 0));
        EXPECT_EQ(l.mOffset, Point(3, -4));
        EXPECT_EQ(l.mSpacing, 2);
        EXPECT_EQ(l.mBaseOrder, -1);
    }
    EXPECT_EQ(d.mData.mCharMap[uint8_t('A')], uint8_t('a'));
    // Characters not named in SetCharMap map to themselves.
    EXPECT_EQ(d.mData.mCharMap[uint8_t('B')], uint8_t('B'));
}

TEST(FontDataTest, WrongCharacterEntriesStillApplyTheOthers) {
    Descriptor d;
    // A wrong entry ('xy' is not one character) reports and fails the load, but the entries beside
    // it are still applied.
    EXPECT_FALSE(d.Load("CreateLayer M; LayerSetCharWidths M ('a' 'xy' 'c') (1 2 3);"));
    EXPECT_EQ(d.Messages(), std::vector<std::string>{"Invalid Paramater Type"});
    EXPECT_EQ(d.Layer("M").mCharData[uint8_t('a')].mWidth, 1);
    EXPECT_EQ(d.Layer("M").mCharData[uint8_t('c')].mWidth, 3);
}

TEST(FontDataTest, DefinesCopyAndDereference) {
    Descriptor d;
    // B copies A's value at that moment, and C gets A expanded in place. Redefining A as 5
    // afterwards changes neither of them, and the copied words no longer carry quotes.
    EXPECT_TRUE(d.Load("Define A ('x' 1); Define B A; Define C (A 2 \"q\"); Define A 5;"));
    EXPECT_EQ(d.Define("A"), "5");
    EXPECT_EQ(d.Define("B"), "(x 1)");
    EXPECT_EQ(d.Define("C"), "((x 1) 2 q)");
}

TEST(FontDataTest, RunawayNestingAndGrowthFailCleanly) {
    Descriptor deep;
    // Two hundred open parentheses in one statement pass the nesting limit before any list closes.
    EXPECT_FALSE(deep.Load("Define A " + std::string(200, '(') + std::string(200, ')') + ";"));
    EXPECT_EQ(deep.Messages(), std::vector<std::string>{"Lists Nested Too Deeply"});

    // Each define nests the previous one once more: depth grows by one per statement.
    std::string nesting = "Define L0 (1);";
    for (int i = 1; i < 60; i++)
        nesting += "Define L" + std::to_string(i) + " (L" + std::to_string(i - 1) + ");";
    Descriptor chained;
    EXPECT_FALSE(chained.Load(nesting));
    // Only the first report is compared: the limit reports first, and the command that used the
    // value may add another.
    EXPECT_EQ(chained.Messages().front(), "Lists Nested Too Deeply");

    // Each define holds eight copies of the previous one: 8^k values.
    std::string growth = "Define G0 (1 2 3 4 5 6 7 8);";
    for (int i = 1; i < 12; i++) {
        std::string previous = "G" + std::to_string(i - 1);
        growth += "Define G" + std::to_string(i) + " (";
        for (int k = 0; k < 8; k++)
            growth += previous + " ";
        growth += ");";
    }
    Descriptor exploding;
    // G11 would expand to 8^12 = 68,719,476,736 words. The element limit stops expansion long
    // before memory runs out.
    EXPECT_FALSE(exploding.Load(growth));
    EXPECT_EQ(exploding.Messages().front(), "Too Many Elements");
}

TEST(FontDataTest, LayerCountIsBounded) {
    std::string text;
    // This makes MAX_LAYERS + 1 statements. Only the last fails, so exactly MAX_LAYERS layers
    // remain.
    for (size_t i = 0; i <= FontData::MAX_LAYERS; i++)
        text += "CreateLayer L" + std::to_string(i) + ";";
    Descriptor d;
    EXPECT_FALSE(d.Load(text));
    EXPECT_EQ(d.Messages(), std::vector<std::string>{"Too Many Layers"});
    EXPECT_EQ(d.mData.mFontLayerList.size(), FontData::MAX_LAYERS);
}

TEST(FontDataTest, SecondLoadIsRefused) {
    Descriptor d;
    EXPECT_TRUE(d.Load("CreateLayer A;"));
    // An already initialized FontData refuses a second load and keeps the layers of the first.
    EXPECT_FALSE(d.Load("CreateLayer B;"));
    EXPECT_EQ(d.mData.mFontLayerList.size(), 1u);
}

class FontDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own folder, named from the run's random seed and the test name, so
        // separate tests and runs do not share files. TearDown removes the folder and everything
        // in it.
        mDir = std::filesystem::temp_directory_path() /
               ("fontdata_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (mDir / name).string();
        // Binary mode writes the line endings exactly as given. The temporary stream closes at the
        // end of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path mDir;
};

TEST_F(FontDataFileTest, LoadReadsTheFileAndResolvesImagesBesideIt) {
    Descriptor d;
    std::string path = Write("font.txt", "CreateLayer M;\nLayerSetImage M 'cells.png';\n");
    EXPECT_TRUE(d.mData.Load(nullptr, path));
    // The image path is resolved against the descriptor file's own folder, here the temporary
    // folder.
    EXPECT_EQ(d.mImagePaths, std::vector<std::string>{(mDir / "cells.png").string()});
}

TEST_F(FontDataFileTest, UnopenableFileFailsWithoutReport) {
    Descriptor d;
    // A file that cannot be opened makes Load return false without calling the error handler.
    EXPECT_FALSE(d.mData.Load(nullptr, (mDir / "absent.txt").string()));
    EXPECT_TRUE(d.mReports.empty());
}

TEST_F(FontDataFileTest, LegacyWidthsCutConsecutiveCellsAndFoldCase) {
    SizedImage image(12, 10);
    // The first line gives the space cell width and the ascent. Each later line gives a character
    // and its cell width. Cells are cut left to right at full image height into one layer stored
    // under the empty name.
    FontData data;
    // Space 4 wide at x 0, then A 3 wide at x 4, b 5 wide at x 7: 4 + 3 + 5 = 12, the image's width.
    ASSERT_TRUE(data.LoadLegacy(&image, Write("w.txt", "4 8\nA 3\nb 5\n")));
    ASSERT_EQ(data.mFontLayerList.size(), 1u);
    const FontLayer& layer = *data.mFontLayerMap.at("");
    EXPECT_EQ(layer.mAscent, 8);
    EXPECT_EQ(layer.mHeight, 10);
    EXPECT_EQ(layer.mCharData[uint8_t(' ')].mImageRect, Rect(0, 0, 4, 10));
    EXPECT_EQ(layer.mCharData[uint8_t('A')].mImageRect, Rect(4, 0, 3, 10));
    EXPECT_EQ(layer.mCharData[uint8_t('b')].mImageRect, Rect(7, 0, 5, 10));
    EXPECT_EQ(layer.mCharData[uint8_t('b')].mWidth, 5);
    // A letter with a cell is also reached through its other case: 'a' draws A and 'B' draws b. A
    // character with no cell, such as c, maps to itself.
    EXPECT_EQ(data.mCharMap[uint8_t('a')], uint8_t('A'));
    EXPECT_EQ(data.mCharMap[uint8_t('B')], uint8_t('b'));
    EXPECT_EQ(data.mCharMap[uint8_t('c')], uint8_t('c'));
    EXPECT_TRUE(data.mInitialized);
    EXPECT_FALSE(data.LoadLegacy(&image, Write("w2.txt", "4 8\n")));
}

TEST_F(FontDataFileTest, LegacyCellsPastTheImageFail) {
    SizedImage image(12, 10);
    FontData data;
    // 4 + 9 = 13 passes the 12-pixel image width, so the load fails and no layer is kept.
    EXPECT_FALSE(data.LoadLegacy(&image, Write("w.txt", "4 8\nA 9\n")));
    EXPECT_FALSE(data.mInitialized);
    EXPECT_TRUE(data.mFontLayerList.empty());
}

TEST(FontDataTest, ReleaseOfTheLastReferenceDeletes) {
    // A new FontData starts with no references. Two AddRef calls and one Release leave 1, and the
    // last Release deletes the object, so data must not be touched after it.
    auto* data = new FontData;
    data->AddRef();
    data->AddRef();
    data->Release();
    EXPECT_EQ(data->mRefCount, 1);
    data->Release(); // freed here; the sanitizer build reports a leak otherwise
}
