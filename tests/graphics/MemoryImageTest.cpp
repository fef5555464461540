// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

using namespace Lumo;

namespace {

constexpr uint32_t Word(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return a << 24 | b << 16 | g << 8 | r; }

/// A one-pixel image holding word.
void OnePixel(MemoryImage& image, uint32_t word) { image.SetPixels(&word, 1, 1); }

} // namespace

TEST(MemoryImageTest, DrawRectCoversWidthPlusOneByHeightPlusOne) {
    MemoryImage image(nullptr);
    image.Create(8, 8);
    image.DrawRect(Rect(2, 2, 3, 3), Color(255, 0, 0), DrawMode::Normal);
    const uint32_t* p = image.GetPixels();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool border = x >= 2 && x <= 5 && y >= 2 && y <= 5 && (x == 2 || x == 5 || y == 2 || y == 5);
            EXPECT_EQ(p[y * 8 + x], border ? Word(255, 0, 0, 255) : 0u) << x << "," << y;
        }
}

TEST(MemoryImageTest, FillRectWritesOpaqueWhateverTheColourAlpha) {
    MemoryImage image(nullptr);
    image.Create(2, 1);
    image.FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3, 0), DrawMode::Additive);
    EXPECT_EQ(image.GetPixels()[0], Word(1, 2, 3, 255));
    EXPECT_EQ(image.GetPixels()[1], 0u);
}

struct BlendCase {
    uint32_t src;
    uint32_t dest;
    Color color;
    uint32_t expected;
};

TEST(MemoryImageTest, NormalBlitFollowsTheThreeChannelForms) {
    const BlendCase cases[] = {
        // Alpha 0 leaves the destination.
        {Word(9, 9, 9, 0), Word(1, 2, 3, 4), Color::White, Word(1, 2, 3, 4)},
        // a 128 on opaque: na 255, w = 128*255/255 = 128, v 128. red 200*128*256/65536 + 10*128/256 = 100 + 5;
        // green (100*128*256/256 + 20*128)/256 = 15360/256 = 60; blue (50*128*256 + 30*128*256)/65536 = 40.
        {Word(200, 100, 50, 128), Word(10, 20, 30, 255), Color::White, Word(105, 60, 40, 255)},
        // Alpha 255 on alpha 0: w 255, v 1. red 100*255/256 = 99 + 200/256 = 0; green (25500 + 200)/256 = 100;
        // blue (100*255*256 + 200*256)/65536 = 100: 1/256 of the destination stays in the sum.
        {Word(100, 100, 100, 255), Word(200, 200, 200, 0), Color::White, Word(99, 100, 100, 255)},
        // a 128 on da 128: na = 128 + 127*128/255 = 128 + 63 = 191; w = 32640/191 = 170; v 86.
        // red 255*170*256/65536 = 169; blue (255*86*256)/65536 = 85.
        {Word(255, 0, 0, 128), Word(0, 0, 255, 128), Color::White, Word(169, 0, 85, 191)},
        // Colour (255, 128, 0): kr 255, kg 128, kb 0; a 255, w 255, v 1.
        // red 200*255*255/65536 = 198 + 10/256; green (100*255*128/256 + 20)/256 = 12770/256 = 49; blue 7680/65536 = 0.
        {Word(200, 100, 50, 255), Word(10, 20, 30, 0), Color(255, 128, 0), Word(198, 49, 0, 255)},
        // Colour alpha 128 halves the source alpha: a = 255*128/255 = 128; kr = 255*128/255 = 128.
        // na = 255, w 128, v 128: red 200*128*128/65536 + 100*128/256 = 50 + 50.
        {Word(200, 0, 0, 255), Word(100, 0, 0, 255), Color(255, 255, 255, 128), Word(100, 0, 0, 255)},
    };
    for (const BlendCase& c : cases) {
        MemoryImage src(nullptr);
        MemoryImage dest(nullptr);
        OnePixel(src, c.src);
        OnePixel(dest, c.dest);
        dest.Blit(&src, 0, 0, Rect(0, 0, 1, 1), c.color, DrawMode::Normal);
        EXPECT_EQ(dest.GetPixels()[0], c.expected) << std::hex << c.src << " on " << c.dest;
    }
}

TEST(MemoryImageTest, AdditiveBlitSaturatesAndKeepsDestinationAlpha) {
    const BlendCase cases[] = {
        // (200,200,200) + (100,50,0) = (300→255, 250, 200); source alpha unused.
        {Word(200, 200, 200, 3), Word(100, 50, 0, 77), Color::White, Word(255, 250, 200, 77)},
        // Colour (128, 255, 0): kr 128, kg 255, kb 0. red 100 + 200*128/256 = 200; green 50 + 200*255/256 = 249.
        {Word(200, 200, 200, 255), Word(100, 50, 0, 9), Color(128, 255, 0), Word(200, 249, 0, 9)},
    };
    for (const BlendCase& c : cases) {
        MemoryImage src(nullptr);
        MemoryImage dest(nullptr);
        OnePixel(src, c.src);
        OnePixel(dest, c.dest);
        dest.Blit(&src, 0, 0, Rect(0, 0, 1, 1), c.color, DrawMode::Additive);
        EXPECT_EQ(dest.GetPixels()[0], c.expected);
    }
}

TEST(MemoryImageTest, ClampTableSaturatesAt255) {
    const uint8_t* table = MemoryImage::ClampTable();
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[255], 255);
    EXPECT_EQ(table[256], 255);
    EXPECT_EQ(table[511], 255);
}

TEST(MemoryImageTest, AlphaRunsCountWhatRemainsCappedAt255) {
    MemoryImage twoPixels(nullptr);
    const uint32_t mixed[2] = {Word(0, 0, 0, 0), Word(0, 0, 0, 255)};
    twoPixels.SetPixels(mixed, 2, 1);
    EXPECT_EQ(std::vector<uint8_t>(twoPixels.GetAlphaRuns(), twoPixels.GetAlphaRuns() + 2),
              (std::vector<uint8_t>{1, 1}));

    MemoryImage four(nullptr);
    const uint32_t opaque[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    four.SetPixels(opaque, 4, 1);
    EXPECT_EQ(std::vector<uint8_t>(four.GetAlphaRuns(), four.GetAlphaRuns() + 4), (std::vector<uint8_t>{4, 3, 2, 1}));

    MemoryImage wide(nullptr);
    std::vector<uint32_t> row(300, 0xFF123456);
    row[299] = 0x80123456; // a translucent pixel ends the opaque run of 299
    wide.SetPixels(row.data(), 300, 1);
    const uint8_t* runs = wide.GetAlphaRuns();
    EXPECT_EQ(runs[0], 255);
    EXPECT_EQ(runs[44], 255); // 299 - 44 = 255 left
    EXPECT_EQ(runs[45], 254);
    EXPECT_EQ(runs[298], 1);
    EXPECT_EQ(runs[299], 1);
}

TEST(MemoryImageTest, DisplayAlphaDataIsPremultipliedInTheMaskLayout) {
    MemoryImage image(nullptr);
    OnePixel(image, Word(255, 255, 255, 128));
    // pr = 255*128/256 = 127. 5-6-5: red 127*0xF800/256 = 0x7B08 & 0xF800 = 0x7800; green 127*0x7E0/256 = 1000 =
    // 0x3E8 & 0x7E0 = 0x3E0; blue 127*31/256 = 15.
    EXPECT_EQ(image.GetDisplayAlphaData(16, 0xF800, 0x07E0, 0x001F)[0], 0x80007BEFu);
    MemoryImage opaque(nullptr);
    OnePixel(opaque, Word(255, 255, 255, 255));
    // pr = 255*255/256 = 254; each channel 254*255/256 = 253 in its byte.
    EXPECT_EQ(opaque.GetDisplayAlphaData(32, 0xFF0000, 0xFF00, 0xFF)[0], 0xFFFDFDFDu);
}

TEST(MemoryImageTest, AdditiveRunsSeparateBlackFromColour) {
    MemoryImage image(nullptr);
    const uint32_t pixels[4] = {Word(0, 0, 0, 255), Word(0, 0, 0, 0), Word(200, 0, 0, 255), Word(9, 9, 9, 255)};
    image.SetPixels(pixels, 4, 1);
    const uint8_t* runs = image.GetAdditiveRuns(32, 0xFF0000, 0xFF00, 0xFF);
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 4), (std::vector<uint8_t>{2, 1, 2, 1}));
}

TEST(MemoryImageTest, TransparencyFlagsFollowThePixelsUnlessForced) {
    MemoryImage image(nullptr);
    const uint32_t pixels[2] = {Word(0, 0, 0, 0), Word(0, 0, 0, 128)};
    image.SetPixels(pixels, 2, 1);
    EXPECT_TRUE(image.mHasTransparent);
    EXPECT_TRUE(image.mHasTranslucent);
    image.FillRect(Rect(0, 0, 2, 1), Color::Black, DrawMode::Normal);
    image.CheckTransparency();
    EXPECT_FALSE(image.mHasTransparent);
    EXPECT_FALSE(image.mHasTranslucent);
    image.SetTransparencyFlags(true, false);
    image.Clear();
    image.CheckTransparency();
    EXPECT_TRUE(image.mHasTransparent);
    EXPECT_FALSE(image.mHasTranslucent);
}

TEST(MemoryImageTest, PixelBuffersEndWithTheGuardWord) {
    MemoryImage empty(nullptr);
    empty.Create(0, 0);
    EXPECT_EQ(empty.GetPixels()[0], MemoryImage::GUARD_WORD);
    MemoryImage image(nullptr);
    image.Create(3, 2);
    EXPECT_EQ(image.GetPixels()[6], MemoryImage::GUARD_WORD);
}

TEST(MemoryImageTest, PixelsChangedDropsTheDerivedBuffers) {
    MemoryImage image(nullptr);
    OnePixel(image, Word(1, 2, 3, 128));
    image.GetDisplayAlphaData(32, 0xFF0000, 0xFF00, 0xFF);
    image.GetAlphaRuns();
    image.FillRect(Rect(0, 0, 1, 1), Color::White, DrawMode::Normal);
    EXPECT_EQ(image.mDisplayAlphaData, nullptr);
    EXPECT_EQ(image.mAlphaRuns, nullptr);
    EXPECT_TRUE(image.mPixelsChanged);
}

TEST(MemoryImageTest, SmoothStretchReducesWithThe257And256Bases) {
    MemoryImage src(nullptr);
    const uint32_t pixels[2] = {Word(100, 0, 0, 255), Word(201, 0, 0, 255)};
    src.SetPixels(pixels, 2, 1);
    MemoryImage dest(nullptr);
    dest.Create(1, 1);
    dest.StretchBlit(&src, Rect(0, 0, 1, 1), FRect(0, 0, 2, 1), Color::White, DrawMode::Normal, false);
    // Horizontal: scale 0.5, offset 1. Column 0 covers 1..1.5 (one cell): 128 = trunc(257*0.5); column 1 covers
    // 1.5..2: 128 into cell 1, 0 into cell 2. Vertical: scale 1 covers 1..2: 256 into row 1.
    // Red 256*128*(100+201) >> 16 = 150, alpha 256*128*510 >> 16 = 255. On the zero destination w = 255*255/255
    // = 255, v 1: red 0 + 150*255/256 = 149; alpha 0 + 255*255/255 = 255.
    EXPECT_EQ(dest.GetPixels()[0], Word(149, 0, 0, 255));
}

TEST(MemoryImageTest, SmoothStretchEnlargesBetweenNeighbours) {
    MemoryImage src(nullptr);
    const uint32_t pixels[2] = {Word(0, 0, 0, 255), Word(255, 0, 0, 255)};
    src.SetPixels(pixels, 2, 1);
    MemoryImage dest(nullptr);
    dest.Create(3, 1);
    dest.StretchBlit(&src, Rect(0, 0, 3, 1), FRect(0, 0, 2, 1), Color::White, DrawMode::Normal, false);
    // step (2-1)/(3-1) = 0.5. Column 2: pos 0.5, f = trunc(0.5*257) = 128: 128*0 + 129*255; times 256 (one row).
    // red 129*255*256 >> 16 = 128, alpha 257*255*256 >> 16 = 255. Composed: 128*255/256 = 127.
    // Column 1: f 257 on pixel 0: red 0. Column 3: pos 1, f 257 on pixel 1: red 255*257*256 >> 16 = 255 -> 254.
    EXPECT_EQ(dest.GetPixels()[0], Word(0, 0, 0, 255));
    EXPECT_EQ(dest.GetPixels()[1], Word(127, 0, 0, 255));
    EXPECT_EQ(dest.GetPixels()[2], Word(254, 0, 0, 255));
}

TEST(MemoryImageTest, FastStretchPicksNearestPixels) {
    MemoryImage src(nullptr);
    const uint32_t pixels[2] = {Word(10, 0, 0, 255), Word(20, 0, 0, 255)};
    src.SetPixels(pixels, 2, 1);
    MemoryImage dest(nullptr);
    dest.Create(4, 1);
    dest.StretchBlit(&src, Rect(0, 0, 4, 1), FRect(0, 0, 2, 1), Color::White, DrawMode::Normal, true);
    // step 0.5: columns 0, 0, 1, 1; each blended as the white normal blit onto 0: red 10*255/256 = 9, 20 -> 19.
    const uint32_t* p = dest.GetPixels();
    EXPECT_EQ(p[0], Word(9, 0, 0, 255));
    EXPECT_EQ(p[1], Word(9, 0, 0, 255));
    EXPECT_EQ(p[2], Word(19, 0, 0, 255));
    EXPECT_EQ(p[3], Word(19, 0, 0, 255));
}

TEST(MemoryImageTest, StrayRectanglesNeverLeaveTheImage) {
    MemoryImage image(nullptr);
    image.Create(2, 2);
    image.FillRect(Rect(-5, -5, 50, 50), Color::White, DrawMode::Normal);
    MemoryImage src(nullptr);
    src.Create(4, 4);
    image.Blit(&src, -1, 1, Rect(-3, 0, 9, 9), Color::White, DrawMode::Normal);
    EXPECT_EQ(image.GetPixels()[4], MemoryImage::GUARD_WORD);
}

TEST(MemoryImageTest, ClippedStretchesStayInsideBothImages) {
    MemoryImage src(nullptr);
    std::vector<uint32_t> pixels(10 * 10, Word(200, 100, 50, 255));
    src.SetPixels(pixels.data(), 10, 10);
    // Clipping cuts the source at fractional positions, enlarging and reducing, smooth and nearest.
    const Rect dests[] = {Rect(-7, -3, 30, 25), Rect(-3, -3, 5, 5), Rect(15, 18, 9, 4), Rect(0, 0, 1, 1)};
    for (bool fast : {false, true})
        for (const Rect& d : dests) {
            MemoryImage dest(nullptr);
            dest.Create(20, 20);
            Graphics g(&dest);
            g.SetFastStretch(fast);
            g.DrawImage(&src, d, Rect(1, 1, 8, 8));
            EXPECT_EQ(dest.GetPixels()[400], MemoryImage::GUARD_WORD);
            Rect visible = d.Intersection(Rect(0, 0, 20, 20));
            // A full-weight sample of an opaque source comes out (nearly: the reducing weights are truncated piece
            // by piece, so a column may gather 256 of 257) opaque with red 200 -> 199.
            uint32_t inside =
                dest.GetPixels()[(visible.mY + visible.mHeight / 2) * 20 + visible.mX + visible.mWidth / 2];
            EXPECT_GE(inside >> 24, 254u);
            EXPECT_NEAR(int(inside & 0xFF), 199, 1);
        }
}

TEST(MemoryImageTest, SmoothStretchOfATallSourceKeepsEveryRow) {
    MemoryImage src(nullptr);
    std::vector<uint32_t> column(6, Word(60, 0, 0, 255));
    src.SetPixels(column.data(), 1, 6);
    MemoryImage dest(nullptr);
    dest.Create(1, 3);
    dest.StretchBlit(&src, Rect(0, 0, 1, 3), FRect(0, 0, 1, 6), Color::White, DrawMode::Normal, false);
    // Horizontal 1 -> 1: 257 into cell 1. Vertical 6 -> 3, scale 0.5, offset 1: rows cover 1..1.5, 1.5..2, 2..2.5,
    // ...: each destination row gathers 128 + 128 = 256. Red 60*257*256 >> 16 = 60, alpha 255*257*256 >> 16 = 255;
    // composed on zero (w 255): red 60*255/256 = 59.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(dest.GetPixels()[y], Word(59, 0, 0, 255)) << y;
}
