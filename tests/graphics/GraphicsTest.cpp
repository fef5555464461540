// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

using namespace Lumo;

namespace {

/// Records the primitive calls a Graphics makes.
class RecordingImage : public Image {
public:
    // One record per primitive call: fill and rect calls set mRect and mColor, blit calls also set
    // mSource, stretch calls set mFSource instead, and rotated calls add the angle and centre.
    struct Call {
        std::string mWhat;
        Rect mRect;     // fill or destination rectangle (blits: position and source size)
        Rect mSource;   // integer source rectangle
        FRect mFSource; // stretch source
        Color mColor;
        double mAngle = 0;
        int mCenterX = 0;
        int mCenterY = 0;
    };
    std::vector<Call> mCalls;

    // The size fields are set directly and no pixels are kept, so tests check only how a Graphics
    // clips, translates and routes its drawing into primitive calls.
    RecordingImage(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
    void FillRect(const Rect& rect, const Color& color, int) override {
        mCalls.push_back({"fill", rect, {}, {}, color});
    }
    void DrawRect(const Rect& rect, const Color& color, int) override {
        mCalls.push_back({"rect", rect, {}, {}, color});
    }
    void Blit(Image*, int x, int y, const Rect& srcRect, const Color& color, int) override {
        // The recorded rectangle is the destination position with the source size, so a clipped
        // blit shows its cut both here and in mSource.
        mCalls.push_back({"blit", Rect(x, y, srcRect.mWidth, srcRect.mHeight), srcRect, {}, color});
    }
    void BlitRotated(Image*, int x, int y, const Rect& srcRect, const Color& color, int, double angle, int cx,
                     int cy) override {
        mCalls.push_back({"rotated", Rect(x, y, srcRect.mWidth, srcRect.mHeight), srcRect, {}, color, angle, cx, cy});
    }
    void StretchBlit(Image*, const Rect& destRect, const FRect& srcRect, const Color& color, int, bool) override {
        mCalls.push_back({"stretch", destRect, {}, srcRect, color});
    }
};

/// An image of the given size whose pixels do not matter to the Graphics.
class SizedImage : public Image {
public:
    // Only the size is given, which is all a Graphics reads from a source image when it clips; the
    // recording destination never reads pixels.
    SizedImage(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
};

} // namespace

// A new Graphics clips to the whole destination, and a default one draws into the shared empty
// image. Create copies the translation and destination but keeps its own clip: after Translate(3,
// 4), the copy's ClipRect(0, 0, 5, 5) becomes (3, 4, 5, 5) while the original clip stays whole.
TEST(GraphicsTest, DefaultsAndCopies) {
    RecordingImage dest(30, 20);
    Graphics g(&dest);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 30, 20));
    EXPECT_EQ(g.GetColor(), Color::Black);
    EXPECT_EQ(g.GetDrawMode(), 0);
    Graphics none;
    EXPECT_EQ(none.mDestImage, Image::GetEmptyImage());
    none.FillRect(0, 0, 5, 5); // no effect, no crash
    g.Translate(3, 4);
    std::unique_ptr<Graphics> copy(g.Create());
    copy->ClipRect(0, 0, 5, 5);
    EXPECT_EQ(copy->mClipRect, Rect(3, 4, 5, 5));
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 30, 20));
    EXPECT_EQ(copy->mDestImage, &dest);
}

TEST(GraphicsTest, FillRectTranslatesClipsAndSkipsInvisibleColour) {
    RecordingImage dest(10, 10);
    Graphics g(&dest);
    // Alpha 0 makes the fill a no-op in both normal and additive mode.
    g.SetColor(Color(1, 2, 3, 0));
    g.FillRect(0, 0, 5, 5);
    g.SetDrawMode(DrawMode::Additive);
    g.FillRect(0, 0, 5, 5);
    EXPECT_TRUE(dest.mCalls.empty());
    g.SetColor(Color(1, 2, 3));
    // Trace: (0, 0, 5, 5) moved by (-2, 6) is (-2, 6, 5, 5); cut to the 10 by 10 clip, it becomes
    // (0, 6, 3, 4).
    g.Translate(-2, 6);
    g.FillRect(0, 0, 5, 5);
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(0, 6, 3, 4));
}

// An outline that lies wholly inside the clip goes to DrawRect as one call; any other outline
// becomes edge fills, each cut to the clip, and edges left empty are dropped.
TEST(GraphicsTest, DrawRectInsideGoesWholeOtherwiseAsClippedFills) {
    RecordingImage dest(10, 10);
    Graphics g(&dest);
    g.DrawRect(1, 1, 8, 8); // outline 1..9 lies inside
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].mWhat, "rect");
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(1, 1, 8, 8));
    dest.mCalls.clear();
    // (0,0,10,10): top (0,0,11,1) cut to width 10; bottom row 10 and right column 10 fall outside;
    // left (0,1,1,9) stays.
    g.DrawRect(0, 0, 10, 10);
    ASSERT_EQ(dest.mCalls.size(), 2u);
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(0, 0, 10, 1));
    EXPECT_EQ(dest.mCalls[1].mRect, Rect(0, 1, 1, 9));
}

// A clip that misses the current clip becomes the empty rectangle, and every kind of drawing then
// records nothing.
TEST(GraphicsTest, ClipOutsideTheCurrentClipDrawsNothing) {
    RecordingImage dest(10, 10);
    SizedImage img(4, 4);
    Graphics g(&dest);
    g.ClipRect(20, 20, 5, 5);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 0, 0));
    g.FillRect(0, 0, 10, 10);
    g.DrawRect(0, 0, 3, 3);
    g.DrawImage(&img, 0, 0);
    g.DrawImage(&img, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4));
    g.DrawImageRotated(&img, 0, 0, 1.0);
    EXPECT_TRUE(dest.mCalls.empty());
}

TEST(GraphicsTest, DrawImageCutsTheSourceWithTheClip) {
    RecordingImage dest(10, 10);
    SizedImage img(6, 4);
    Graphics g(&dest);
    // The 6 by 4 image at (-2, 8) loses two columns on the left and two rows below 10: destination
    // (0, 8, 4, 2), source (2, 0, 4, 2). Without colorizing, images are drawn with white.
    g.DrawImage(&img, -2, 8);
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(0, 8, 4, 2));
    EXPECT_EQ(dest.mCalls[0].mSource, Rect(2, 0, 4, 2));
    EXPECT_EQ(dest.mCalls[0].mColor, Color::White);
    dest.mCalls.clear();
    g.SetColor(Color(9, 8, 7));
    // With colorizing on, the current colour goes to the blit instead of white.
    g.SetColorizeImages(true);
    g.DrawImage(&img, 1, 1, Rect(1, 1, 5, 3));
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].mSource, Rect(1, 1, 5, 3));
    EXPECT_EQ(dest.mCalls[0].mColor, Color(9, 8, 7));
    dest.mCalls.clear();
    // A source rectangle reaching past the image is refused whole instead of being cut.
    g.DrawImage(&img, 1, 1, Rect(0, 0, 7, 4)); // one pixel wider than the image
    EXPECT_TRUE(dest.mCalls.empty());
}

TEST(GraphicsTest, StretchHalfOutsideDrawsTheMatchingHalfOfTheSource) {
    RecordingImage dest(10, 10);
    SizedImage img(10, 5);
    Graphics g(&dest);
    // Destination (-10,0,20,10) clipped to (0,0,10,10); sx = 10/20 = 0.5, sy = 5/10 = 0.5:
    // x = 0 + 10*0.5 = 5, width = 10 + (10-20)*0.5 = 5, height = 5 + 0 = 5.
    g.DrawImage(&img, Rect(-10, 0, 20, 10), Rect(0, 0, 10, 5));
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(0, 0, 10, 10));
    EXPECT_DOUBLE_EQ(dest.mCalls[0].mFSource.mX, 5.0);
    EXPECT_DOUBLE_EQ(dest.mCalls[0].mFSource.mWidth, 5.0);
    EXPECT_DOUBLE_EQ(dest.mCalls[0].mFSource.mHeight, 5.0);
}

TEST(GraphicsTest, RotatedBoxGrowsByTheRotatedExtent) {
    RecordingImage dest(100, 100);
    SizedImage img(10, 4);
    Graphics g(&dest);
    struct Case {
        double angle;
        Rect box;
    };
    const Case cases[] = {
        // angle 0: dx = trunc(1/2) = 0, dy = 0.
        {0.0, Rect(50, 50, 10, 4)},
        // pi/2: c 0, s 1: dx = trunc((0 + 4 - 10 + 1)/2) = trunc(-2.5) = -2; dy = trunc((10 + 0 - 4 + 1)/2) = 3.
        {std::numbers::pi / 2, Rect(52, 47, 6, 10)},
        // pi/4: c = s = 0.7071: dx = trunc((7.071 + 2.828 - 9)/2) = 0; dy = trunc((7.071 + 2.828 - 3)/2) = 3.
        {std::numbers::pi / 4, Rect(50, 47, 10, 10)},
    };
    for (const Case& c : cases) {
        dest.mCalls.clear();
        g.DrawImageRotated(&img, 50, 50, c.angle);
        ASSERT_EQ(dest.mCalls.size(), 1u);
        EXPECT_EQ(dest.mCalls[0].mRect, c.box) << c.angle;
        // The source origin moves by the same amount as the box, so the source is placed relative
        // to the draw position; the centre stays half the 10 by 4 image size.
        EXPECT_EQ(dest.mCalls[0].mSource.mX, c.box.mX - 50);
        EXPECT_EQ(dest.mCalls[0].mSource.mY, c.box.mY - 50);
        EXPECT_EQ(dest.mCalls[0].mCenterX, 5);
        EXPECT_EQ(dest.mCalls[0].mCenterY, 2);
    }
}

// The 9 by 6 image splits into a 3 by 3 grid of 3 by 2 cells. A box of the image's own size needs
// no repeats, so each of the nine cells is drawn once, and sorting then std::unique checks that no
// cell appears twice.
TEST(GraphicsTest, TiledBoxThreeCellsDrawsEachCellOnce) {
    RecordingImage dest(100, 100);
    SizedImage img(9, 6); // cells 3 by 2
    Graphics g(&dest);
    g.DrawTiledBox(Rect(10, 20, 9, 6), &img);
    ASSERT_EQ(dest.mCalls.size(), 9u);
    std::vector<std::pair<int, int>> seen;
    for (const auto& call : dest.mCalls) {
        EXPECT_EQ(call.mSource.mWidth, 3);
        EXPECT_EQ(call.mSource.mHeight, 2);
        // Each cell lands where it sits in the image.
        EXPECT_EQ(call.mRect.mX - 10, call.mSource.mX);
        EXPECT_EQ(call.mRect.mY - 20, call.mSource.mY);
        seen.emplace_back(call.mSource.mX, call.mSource.mY);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

TEST(GraphicsTest, TiledBoxEdgesOverhangIntoTheClip) {
    RecordingImage dest(100, 100);
    SizedImage img(9, 9); // cells 3 by 3
    Graphics g(&dest);
    // Width 10: (10 - 3 - 1)/3 = 2 tiles per edge at x 3 and 6, clipped to (3, 0, 4, 10): the second is cut to 1.
    g.DrawTiledBox(Rect(0, 0, 10, 9), &img);
    std::vector<Rect> topEdge;
    for (const auto& call : dest.mCalls)
        if (call.mSource.mX == 3 && call.mSource.mY == 0)
            topEdge.push_back(call.mRect);
    ASSERT_EQ(topEdge.size(), 2u);
    EXPECT_EQ(topEdge[0], Rect(3, 0, 3, 3));
    EXPECT_EQ(topEdge[1], Rect(6, 0, 1, 3));
    dest.mCalls.clear();
    // A 2-pixel-wide image gives cells of width 0 under integer division by three, and nothing is
    // drawn.
    SizedImage tiny(2, 9);
    g.DrawTiledBox(Rect(0, 0, 10, 9), &tiny);
    EXPECT_TRUE(dest.mCalls.empty());
}

// Translate then clip gives the clip (1, 1, 2, 2), so a fill of any size covers only pixels 5, 6,
// 9 and 10 of the 4 by 4 image.
TEST(GraphicsTest, DrawsIntoMemoryImagesEndToEnd) {
    MemoryImage dest(nullptr);
    dest.Create(4, 4);
    Graphics g(&dest);
    g.SetColor(Color(10, 20, 30));
    g.Translate(1, 1);
    g.ClipRect(0, 0, 2, 2);
    g.FillRect(-5, -5, 50, 50);
    const uint32_t* p = dest.GetPixels();
    int filled = 0;
    for (int i = 0; i < 16; ++i)
        filled += p[i] != 0;
    EXPECT_EQ(filled, 4);
    // Colour (10, 20, 30) is stored as alpha in the top byte, then blue, green, and red in the low
    // byte.
    EXPECT_EQ(p[5], 0xFF1E140Au);
    EXPECT_EQ(p[10], 0xFF1E140Au);
}
