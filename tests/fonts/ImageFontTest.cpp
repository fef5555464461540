// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

using namespace Lumo;

namespace {

struct BlitCall {
    // One recorded Blit: the source image, destination position, source cell, colour and draw
    // mode, exactly as the font passed them.
    Image* mSrc;
    int mX;
    int mY;
    Rect mSrcRect;
    Color mColor;
    int mDrawMode;
};

/// A destination (640 by 480 unless told)  that records what is drawn onto it instead of drawing.
class RecordingImage : public Image {
public:
    std::vector<BlitCall> mBlits;

    // The height is fixed at 480. A wider destination keeps long strings inside the clip
    // rectangle, which the pool-limit test needs.
    explicit RecordingImage(int width = 640) {
        mWidth = width;
        mHeight = 480;
    }
    // Nothing is drawn. Each call is appended, so tests can check draw order as well as content.
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override {
        mBlits.push_back({src, x, y, srcRect, color, drawMode});
    }
};

/// Layer images are 16 by 8 opaque white memory images, one per resolved path.
FontData* LoadDescriptor(const std::string& text, std::map<std::string, Image*>* images = nullptr) {
    auto* data = new FontData;
    // Any report fails the current test, so every descriptor used here must load cleanly.
    data->SetErrorHandler([](const std::string& report) { ADD_FAILURE() << report; });
    // The map pointer is captured by value. When it is given, each resolved path maps to the image
    // created for it, so tests can compare blit sources.
    data->SetImageLoader([images](const std::string& path) -> std::unique_ptr<Image> {
        auto image = std::make_unique<MemoryImage>(nullptr);
        image->Create(16, 8);
        uint32_t* pixels = image->GetPixels();
        std::fill(pixels, pixels + 16 * 8, 0xFFFFFFFFu);
        image->PixelsChanged();
        if (images)
            (*images)[path] = image.get();
        return image;
    });
    EXPECT_TRUE(data->LoadFromMemory(nullptr, "data/font.txt", text));
    return data;
}

/// 'a' is a 4 by 6 cell advancing 4, 'b' a 5 by 6 cell advancing 5; ascent 5.
const std::string FACE = "CreateLayer Face; LayerSetImage Face 'face.png';"
                         "LayerSetImageMap Face ('a' 'b') ((0 0 4 6) (4 0 5 6));"
                         "LayerSetCharWidths Face ('a' 'b') (4 5); LayerSetAscent Face 5;";

/// A font sharing a freshly loaded descriptor (the font holds the only reference).
std::unique_ptr<ImageFont> MakeFont(const std::string& text, std::map<std::string, Image*>* images = nullptr) {
    return std::make_unique<ImageFont>(LoadDescriptor(text, images));
}

// Only the destination positions are kept, in blit order, so a test can compare where cells land
// and in what sequence.
std::vector<std::pair<int, int>> Positions(const RecordingImage& image) {
    std::vector<std::pair<int, int>> positions;
    for (const BlitCall& call : image.mBlits)
        positions.emplace_back(call.mX, call.mY);
    return positions;
}

} // namespace

TEST(ImageFontTest, EmptyStringDrawsNothingAndMeasuresZero) {
    auto font = MakeFont(FACE);
    RecordingImage dest;
    Graphics g(&dest);
    std::list<Rect> areas{Rect(1, 1, 1, 1)};
    int width = -1;
    // The areas list starts with one stale rectangle and the width at -1. The empty string must
    // clear the list and write 0, not leave either as it was.
    font->DrawStringEx(&g, 10, 20, "", Color::White, g.mClipRect, &areas, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(areas.empty());
    EXPECT_TRUE(dest.mBlits.empty());
    EXPECT_EQ(font->StringWidth(""), 0);
}

TEST(ImageFontTest, LayerWithoutPointSizeIsDrawnAtItsOwnSize) {
    std::map<std::string, Image*> images;
    auto font = MakeFont(FACE, &images);
    // Without LayerSetPointSize the layer is never scaled. At size 40 the width stays 4 + 5 = 9,
    // and cells come straight from the loaded image, which the active layer does not own.
    font->SetPointSize(40);
    EXPECT_EQ(font->StringWidth("ab"), 9);
    RecordingImage dest;
    Graphics g(&dest);
    font->DrawString(&g, 10, 20, "ab", Color::White, g.mClipRect);
    ASSERT_EQ(dest.mBlits.size(), 2u);
    // Baseline 20, ascent 5: cells start at y 15.
    EXPECT_EQ(Positions(dest), (std::vector<std::pair<int, int>>{{10, 15}, {14, 15}}));
    EXPECT_EQ(dest.mBlits[1].mSrcRect, Rect(4, 0, 5, 6));
    EXPECT_EQ(dest.mBlits[0].mSrc, images.at("data/face.png"));
    EXPECT_FALSE(font->mActiveLayerList.front().mOwnsImage);
}

TEST(ImageFontTest, ScaledLayerDoublesCellsAndAdvances) {
    // Layer size 10 at default size 10 gives scale 1, so the first measure is the plain 4 + 5.
    auto font = MakeFont(FACE + "LayerSetPointSize Face 10; SetDefaultPointSize 10;");
    EXPECT_EQ(font->StringWidth("ab"), 9);
    font->SetPointSize(20);
    // Advances 4 * 20 / 10 = 8 and 5 * 20 / 10 = 10.
    EXPECT_EQ(font->StringWidth("ab"), 18);
    const ActiveFontLayer& active = font->mActiveLayerList.front();
    // A scaled layer builds its own image, owned by the active layer rather than by the
    // descriptor.
    ASSERT_TRUE(active.mOwnsImage);
    // Scaled cells side by side in character order: 'a' 8 by 12 at 0, 'b' 10 by 12 at 8.
    EXPECT_EQ(active.mScaledImage->GetWidth(), 18);
    EXPECT_EQ(active.mScaledImage->GetHeight(), 12);
    EXPECT_EQ(active.mScaledCharImageRects[uint8_t('b')], Rect(8, 0, 10, 12));

    RecordingImage dest;
    Graphics g(&dest);
    std::list<Rect> areas;
    int width = 0;
    font->DrawStringEx(&g, 10, 50, "ab", Color::White, g.mClipRect, &areas, &width);
    EXPECT_EQ(width, 18);
    // Rise 5 * 20 / 10 = 10 above the baseline 50.
    EXPECT_EQ(areas, (std::list<Rect>{Rect(10, 40, 8, 12), Rect(18, 40, 10, 12)}));
    ASSERT_EQ(dest.mBlits.size(), 2u);
    EXPECT_EQ(dest.mBlits[0].mSrc, active.mScaledImage);
    EXPECT_EQ(dest.mBlits[1].mSrcRect, Rect(8, 0, 10, 12));
    // Inside a cell the smooth stretch of opaque white onto the empty image gives alpha 255 and
    // channels of about 255 * 255 / 256 = 254 (the weight w = 255 * 255 / (255 + 0) = 255).
    auto* scaled = dynamic_cast<MemoryImage*>(active.mScaledImage);
    ASSERT_NE(scaled, nullptr);
    // Row 5, column 12 of the 18-wide scaled image lies inside the cell of 'b', which spans x 8 to
    // 17.
    const uint32_t inside = scaled->GetPixels()[5 * 18 + 12];
    EXPECT_EQ(inside >> 24, 255u);
    for (int shift : {0, 8, 16})
        EXPECT_GE((inside >> shift) & 0xFF, 254u) << shift;
}

TEST(ImageFontTest, PenMovesByTheLargerAdvanceOfTheLayers) {
    auto font = MakeFont(FACE + "CreateLayerFrom Wide Face; LayerSetCharWidths Wide ('a') (7);");
    // Each character advances by the larger of the active layers' widths. Wide's 7 beats Face's 4,
    // so "aa" measures 14.
    EXPECT_EQ(font->StringWidth("aa"), 14);
    RecordingImage dest;
    Graphics g(&dest);
    font->DrawString(&g, 0, 5, "aa", Color::White, g.mClipRect);
    // Per character: Face then Wide, both at the same pen; the second character 7 further on.
    EXPECT_EQ(Positions(dest), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {7, 0}, {7, 0}}));
}

TEST(ImageFontTest, ShadowLayerIsDrawnUnderEveryFaceCell) {
    auto font = MakeFont(FACE + "CreateLayerFrom Shadow Face; LayerSetBaseOrder Shadow -1;"
                                "LayerSetOffset Shadow (1 1);");
    RecordingImage dest;
    Graphics g(&dest);
    // Base order -1 puts every Shadow cell before every Face cell, rather than pairing them
    // character by character.
    font->DrawString(&g, 0, 10, "ab", Color::White, g.mClipRect);
    // Shadow cells at pen + 1 and y = 10 - (5 - 1) = 6; face cells at y = 10 - 5 = 5.
    EXPECT_EQ(Positions(dest), (std::vector<std::pair<int, int>>{{1, 6}, {5, 6}, {0, 5}, {4, 5}}));
}

TEST(ImageFontTest, TagsAreUpperCasedUniqueAndSelectLayers) {
    // Face excludes OUTLINE and Outline requires it, so one of the two is active at a time.
    // Prepare rebuilds the active list after the tags change.
    auto font = MakeFont(FACE + "CreateLayerFrom Outline Face; LayerRequireTags Outline ('outline');"
                                "LayerExcludeTags Face ('Outline');");
    ASSERT_EQ(font->mActiveLayerList.size(), 1u);
    FontLayer* face = font->mActiveLayerList.front().mBaseFontLayer;
    // AddTag upper-cases its argument and refuses a tag already present in any case. RemoveTag
    // matches without case, the same way.
    EXPECT_TRUE(font->AddTag("outline"));
    EXPECT_FALSE(font->AddTag("outline"));
    EXPECT_FALSE(font->AddTag("OutLine"));
    EXPECT_EQ(font->mTagVector, std::vector<std::string>{"OUTLINE"});
    EXPECT_TRUE(font->HasTag("Outline"));
    font->Prepare();
    ASSERT_EQ(font->mActiveLayerList.size(), 1u);
    EXPECT_NE(font->mActiveLayerList.front().mBaseFontLayer, face);
    EXPECT_TRUE(font->RemoveTag("OUTLINE"));
    EXPECT_FALSE(font->RemoveTag("outline"));
    font->Prepare();
    EXPECT_EQ(font->mActiveLayerList.front().mBaseFontLayer, face);
}

TEST(ImageFontTest, PointRangeSelectsLayers) {
    auto font = MakeFont(FACE + "LayerPointRange Face 10 20;");
    // The range bounds are inclusive. Sizes 10 and 20 select Face, while 9 and 21 leave no active
    // layer and a width of 0.
    for (int size : {9, 10, 20, 21}) {
        font->SetPointSize(size);
        EXPECT_EQ(font->StringWidth("a"), size >= 10 && size <= 20 ? 4 : 0) << size;
    }
}

TEST(ImageFontTest, FailedDescriptorMeasuresZeroAndDrawsNothing) {
    FontHost* noHost = nullptr;
    // The descriptor path cannot be loaded, which leaves a font with no layers. Every measure is
    // 0, and the width output is still written.
    ImageFont font(noHost, "/nonexistent/font.txt");
    EXPECT_EQ(font.StringWidth("abc"), 0);
    EXPECT_EQ(font.GetAscent(), 0);
    RecordingImage dest;
    Graphics g(&dest);
    int width = 7;
    font.DrawStringEx(&g, 0, 10, "abc", Color::White, g.mClipRect, nullptr, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(dest.mBlits.empty());
}

TEST(ImageFontTest, SpacingAndKerningOnlyBetweenCharacters) {
    // The kerning pair 'ab' adds 3 after a only when b follows it. Spacing 2 follows every
    // character except the last.
    auto font = MakeFont(FACE + "LayerSetSpacing Face 2; LayerSetKerningPairs Face ('ab') (3);");
    struct Case {
        const char* mText;
        int mWidth;
    };
    const Case cases[] = {
        {"a", 4},                   // the last character gets neither spacing nor kerning
        {"ab", 14},                 // 4 + 2 + 3, then 5
        {"ba", 11},                 // 5 + 2 + 0, then 4
        {"aba", 4 + 5 + 5 + 2 + 4}, // a: 4+2+3, b: 5+2+0, a: 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(font->StringWidth(c.mText), c.mWidth) << c.mText;
}

TEST(ImageFontTest, LayerColourAndDrawModeApplyPerEntryAndAreRestored) {
    auto font = MakeFont(FACE + "LayerSetColorMult Face (1 0.5 0 1); LayerSetColorAdd Face (0 0 0.2 0);"
                                "LayerSetDrawMode Face 1;");
    RecordingImage dest;
    Graphics g(&dest);
    g.SetColor(Color(1, 2, 3, 4));
    // The graphics colour is set beforehand to check that the font restores the caller's colour,
    // draw mode and colourize state after its blits.
    font->DrawString(&g, 0, 10, "a", Color(200, 100, 50, 255), g.mClipRect);
    ASSERT_EQ(dest.mBlits.size(), 1u);
    // Mult (255, 127, 0, 255), add (0, 0, 51, 0): red 200 * 255 / 255 = 200, green 100 * 127 / 255 = 49,
    // blue 50 * 0 / 255 + 51 = 51, alpha 255 * 255 / 255 = 255.
    EXPECT_EQ(dest.mBlits[0].mColor, Color(200, 49, 51, 255));
    EXPECT_EQ(dest.mBlits[0].mDrawMode, 1);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST(ImageFontTest, PoolLimitStopsQueuingAndMeasuring) {
    auto font = MakeFont(FACE);
    // 5000 characters exceed the per-call entry pool. Queueing stops at MAX_DRAW_ENTRIES, and the
    // measured width stops with it, each 'a' adding 4.
    std::string text(5000, 'a');
    RecordingImage dest(20000);
    Graphics g(&dest);
    int width = 0;
    font->DrawStringEx(&g, 0, 10, text, Color::White, g.mClipRect, nullptr, &width);
    EXPECT_EQ(width, ImageFont::MAX_DRAW_ENTRIES * 4);
    EXPECT_EQ(dest.mBlits.size(), size_t(ImageFont::MAX_DRAW_ENTRIES));
    EXPECT_EQ(font->StringWidth("ab"), 9) << "the next call starts with an empty pool";
}

TEST(ImageFontTest, CharacterMapAndDefinesAreUsed) {
    auto font = MakeFont(FACE + "SetCharMap ('A') ('a'); Define Cells (1 'a' (2 3)); Define Word 'x';");
    // The upper-case A maps to a, so "AA" measures 4 + 4. GetDefine separates list items with ",
    // ", drops quotes inside lists, keeps them on a single word, and gives an empty string for an
    // unknown name.
    EXPECT_EQ(font->StringWidth("AA"), 8);
    EXPECT_EQ(font->GetDefine("Cells"), "(1, a, (2, 3))");
    EXPECT_EQ(font->GetDefine("Word"), "'x'");
    EXPECT_EQ(font->GetDefine("Nothing"), "");
}

TEST(ImageFontTest, DuplicateSharesTheDescriptorAndCopiesTheRest) {
    auto font = MakeFont(FACE + "LayerSetPointSize Face 10;");
    font->SetPointSize(20);
    font->AddTag("underlined");
    font->Prepare();
    // The copy adds a reference to the same FontData and keeps the point size and tags. It builds
    // its own scaled image, and releasing it drops the count back to 1 while the original still
    // measures at size 20.
    std::unique_ptr<Font> copy(font->Duplicate());
    auto* imageCopy = dynamic_cast<ImageFont*>(copy.get());
    ASSERT_NE(imageCopy, nullptr);
    EXPECT_EQ(imageCopy->mFontData, font->mFontData);
    EXPECT_EQ(font->mFontData->mRefCount, 2);
    EXPECT_EQ(imageCopy->GetPointSize(), 20);
    EXPECT_TRUE(imageCopy->HasTag("UNDERLINED"));
    ASSERT_EQ(imageCopy->mActiveLayerList.size(), 1u);
    EXPECT_NE(imageCopy->mActiveLayerList.front().mScaledImage, font->mActiveLayerList.front().mScaledImage);
    EXPECT_EQ(imageCopy->mActiveLayerList.front().mScaledImage->GetWidth(), 18);
    copy.reset();
    EXPECT_EQ(font->mFontData->mRefCount, 1);
    EXPECT_EQ(font->StringWidth("ab"), 18);
}

TEST(ImageFontTest, AscentAndHeightFollowTheActiveLayers) {
    auto font = MakeFont(FACE + "CreateLayerFrom Tall Face; LayerSetAscent Tall 9; LayerRequireTags Tall ('big');");
    // With only Face active, the ascent is 5 and the height is the cell height of 6. Tagging BIG
    // activates Tall as well: the ascent becomes 9, and the descent is the height minus the
    // ascent, here negative.
    EXPECT_EQ(font->GetAscent(), 5);
    EXPECT_EQ(font->GetHeight(), 6);
    font->AddTag("big");
    EXPECT_EQ(font->GetAscent(), 9);
    EXPECT_EQ(font->GetDescent(), 6 - 9);
}
