// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "GifWriter.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"
#include "support/PngWriter.h"

using namespace Lumo;
namespace fs = std::filesystem;

namespace {

// Encodes with GifWriter and decodes from memory; the unique_ptr owns the result, which is null
// when the decoder rejects the bytes.
std::unique_ptr<MemoryImage> Gif(const GifWriter::Options& o, const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> file = GifWriter::Write(o, indices);
    return std::unique_ptr<MemoryImage>(DecodeGIFImage(file));
}

/// A fresh scratch folder per test.
class ImageFiles : public ::testing::Test {
protected:
    // The folder is named after the running test and emptied first, so files from an earlier run
    // cannot answer a GetImage lookup that tries formats in turn.
    void SetUp() override {
        mDir = fs::path(LUMO_GRAPHICS_SCRATCH) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    std::string PathOf(const std::string& name) const { return (mDir / name).string(); }
    // Parent folders are created here, so names with subfolders such as "images/coin.gif" can be
    // written directly.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        fs::create_directories((mDir / name).parent_path());
        std::ofstream(PathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    /// A w by h GIF whose every pixel is palette entry index.
    void WriteGif(const std::string& name, int w, int h, uint8_t index) const {
        // Default options give a 4-bit global palette; every pixel is the same index.
        GifWriter::Options o;
        o.mWidth = w;
        o.mHeight = h;
        Write(name, GifWriter::Write(o, std::vector<uint8_t>(size_t(w * h), index)));
    }
    fs::path mDir;
};

/// PNG bytes through libpng's writer.
std::vector<uint8_t> Png(int w, int h, int colorType, int bitDepth, bool interlaced, const std::vector<uint8_t>& raw) {
    return test::PngWriter::Encode(w, h, colorType, bitDepth, interlaced, raw);
}

/// JPEG bytes through libjpeg's writer (components 1 or 3).
std::vector<uint8_t> Jpeg(int w, int h, int components, const std::vector<uint8_t>& raw) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    // jpeg_mem_dest then makes libjpeg allocate and grow the output buffer itself; after
    // compression that buffer is copied out and freed with free.
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space has to be set before this call.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // Each row starts next_scanline * w * components bytes into raw; the const_cast only
        // matches libjpeg's non-const row type.
        JSAMPROW row = const_cast<JSAMPROW>(raw.data() + size_t(c.next_scanline) * size_t(w * components));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    free(buffer);
    return out;
}

} // namespace

// Each stored row k is filled with index k, so the decoded row holding Colour(k) shows where the
// k-th stored row went. For height 10, the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5,
// 7, 9; for height 3 they give 0, 2, 1.
TEST(GifDecoderTest, InterlacedRowsFollowTheFourPasses) {
    struct Case {
        int height;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}, {3, {0, 2, 1}}, {1, {0}}};
    for (const Case& c : cases) {
        GifWriter::Options o;
        o.mWidth = 2;
        o.mHeight = c.height;
        o.mInterlaced = true;
        std::vector<uint8_t> indices;
        for (int k = 0; k < c.height; ++k)
            indices.insert(indices.end(), {uint8_t(k), uint8_t(k)});
        auto image = Gif(o, indices);
        ASSERT_NE(image, nullptr);
        for (int k = 0; k < c.height; ++k)
            EXPECT_EQ(image->GetPixels()[c.order[size_t(k)] * 2 + 1], GifWriter::Colour(k)) << c.height << ":" << k;
    }
}

TEST(GifDecoderTest, PaletteTransparencyAndLocalTables) {
    GifWriter::Options o;
    o.mWidth = 3;
    o.mTransparentIndex = 2;
    // The pixel with the transparent index decodes to the zero word and sets mHasTransparent.
    auto image = Gif(o, {1, 2, 15});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixels()[0], GifWriter::Colour(1));
    EXPECT_EQ(image->GetPixels()[1], 0u);
    EXPECT_EQ(image->GetPixels()[2], GifWriter::Colour(15));
    EXPECT_TRUE(image->mHasTransparent);

    o.mTransparentIndex = -1;
    o.mLocalTable = true;
    o.mPaletteBits = 1; // two entries; index 3 lies beyond the table and reads as 0
    auto local = Gif(o, {1, 0, 3});
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetPixels()[0], GifWriter::Colour(1));
    EXPECT_EQ(local->GetPixels()[2], 0u);
}

// 97 * 53 = 5141 indices make the writer emit many clear codes, and code widths grow between them;
// i * 7 % 256 uses every entry of the 256-colour palette.
TEST(GifDecoderTest, LongImagesSurviveTableResetsAndCodeGrowth) {
    GifWriter::Options o;
    o.mWidth = 97;
    o.mHeight = 53;
    o.mPaletteBits = 8;
    std::vector<uint8_t> indices;
    for (int i = 0; i < 97 * 53; ++i)
        indices.push_back(uint8_t(i * 7 % 256));
    auto image = Gif(o, indices);
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < 97 * 53; ++i)
        ASSERT_EQ(image->GetPixels()[i], GifWriter::Colour(i * 7 % 256)) << i;
}

TEST(GifDecoderTest, BadFilesGiveNullAndShortDataGivesTheRowsSoFar) {
    GifWriter::Options o;
    o.mWidth = 0;
    // A zero width gives null, as does a "GIF90a" signature and a header whose next block is the
    // trailer with no image.
    EXPECT_EQ(Gif(o, {}), nullptr);
    const std::vector<uint8_t> notGif = {'G', 'I', 'F', '9', '0', 'a', 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(DecodeGIFImage(notGif), nullptr);
    const std::vector<uint8_t> noImage = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    EXPECT_EQ(DecodeGIFImage(noImage), nullptr);

    o.mWidth = 10;
    o.mHeight = 10;
    std::vector<uint8_t> file = GifWriter::Write(o, std::vector<uint8_t>(100, 5));
    // Keep the headers and the first 20 bytes of code data (enough for a few rows, not for all).
    size_t dataStart = file.size() - 2; // before the end-of-data sub-block and the trailer
    while (file[dataStart - 1] != 0x2C && dataStart > 0)
        --dataStart;
    // The image separator 0x2C is followed by nine descriptor bytes, the minimum code size and the
    // first sub-block length, so code data starts 12 bytes after it.
    size_t codes = 0;
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0x2C) {
            codes = i + 10 + 2; // descriptor, code size, sub-block length
            break;
        }
    ASSERT_GT(codes, 0u);
    // Only 20 bytes of codes remain: the decoder still returns an image, with the decoded pixels
    // set to palette entry 5 and the undecoded last pixel left 0.
    file.resize(codes + 20);
    auto image = std::unique_ptr<MemoryImage>(DecodeGIFImage(file));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixels()[0], GifWriter::Colour(5));
    EXPECT_EQ(image->GetPixels()[99], 0u);
}

TEST_F(ImageFiles, GetImageTriesTheFormatsInTurnAndMergesTheAlphaImage) {
    WriteGif("images/coin.gif", 2, 1, 3);
    // The name has no extension and a backslash before it; GetImage tries the formats in turn and
    // finds coin.gif.
    std::unique_ptr<MemoryImage> plain(GetImage(PathOf("images") + "\\coin"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetPixels()[0], GifWriter::Colour(3));

    // Once _coin.gif exists, its red channel becomes the alpha of coin: Colour(7) has red 70. The
    // colour comes from coin.gif, and mHasTranslucent is set.
    WriteGif("images/_coin.gif", 2, 1, 7); // red channel 70 becomes the alpha
    std::unique_ptr<MemoryImage> merged(GetImage(PathOf("images/coin")));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetPixels()[1], (GifWriter::Colour(3) & 0xFFFFFF) | 70u << 24);
    EXPECT_TRUE(merged->mHasTranslucent);

    // No coin.bmp exists, so null; the upper-case ".GIF" extension still finds coin.gif.
    EXPECT_EQ(GetImage(PathOf("images/coin.bmp")), nullptr);
    std::unique_ptr<MemoryImage> withExtension(GetImage(PathOf("images/coin.GIF")));
    EXPECT_NE(withExtension, nullptr);
}

TEST_F(ImageFiles, AlphaOnlySizeMismatchAndDottedFolders) {
    // With only the underscore file present, the image is white with alpha from its red channel:
    // Colour(9) has red 90.
    WriteGif("_ghost.gif", 1, 1, 9);
    std::unique_ptr<MemoryImage> ghost(GetImage(PathOf("ghost")));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetPixels()[0], 90u << 24 | 0xFFFFFF);

    WriteGif("odd.gif", 2, 2, 1);
    // An alpha image of a different size is not merged, so odd keeps the colour of entry 1 with
    // its own alpha.
    WriteGif("_odd.gif", 1, 1, 9);
    std::unique_ptr<MemoryImage> odd(GetImage(PathOf("odd")));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetPixels()[0], GifWriter::Colour(1));

    // A dot in a folder name is not taken for an extension.
    WriteGif("art.new/coin.gif", 1, 1, 2);
    std::unique_ptr<MemoryImage> dotted(GetImage(PathOf("art.new/coin")));
    ASSERT_NE(dotted, nullptr);
    EXPECT_EQ(GetImage(PathOf("missing")), nullptr);
}

TEST_F(ImageFiles, PngColourTypesAllArriveAsRgba) {
    // 8-bit RGBA.
    Write("rgba.png", Png(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {1, 2, 3, 4, 5, 6, 7, 255}));
    std::unique_ptr<MemoryImage> rgba(GetImage(PathOf("rgba.png")));
    ASSERT_NE(rgba, nullptr);
    // RGBA bytes 1, 2, 3, 4 arrive as 0x04030201: red in the low byte, alpha in the top.
    EXPECT_EQ(rgba->GetPixels()[0], 0x04030201u);
    EXPECT_EQ(rgba->GetPixels()[1], 0xFF070605u);
    // 16-bit grey, interlaced: strip to the high byte, grey to RGB, filler alpha.
    std::vector<uint8_t> grey;
    for (int i = 0; i < 9 * 9; ++i)
        grey.insert(grey.end(), {uint8_t(i), 0x11});
    Write("grey16.png", Png(9, 9, PNG_COLOR_TYPE_GRAY, 16, true, grey));
    std::unique_ptr<MemoryImage> g16(GetImage(PathOf("grey16")));
    ASSERT_NE(g16, nullptr);
    EXPECT_EQ(g16->GetPixels()[80], 0xFF505050u);
    EXPECT_EQ(g16->GetPixels()[3], 0xFF030303u);
    // Truncated: null.
    std::vector<uint8_t> cut = Png(9, 9, PNG_COLOR_TYPE_GRAY, 16, true, grey);
    // Half a PNG gives null instead of a partial image.
    cut.resize(cut.size() / 2);
    EXPECT_EQ(DecodePNGImage(cut), nullptr);
}

// JPEG is lossy, so channels are checked within a tolerance; pixel 17 is row 1, column 1 of the
// 16-wide image, and alpha is always 255 here.
TEST_F(ImageFiles, JpegColourAndGrey) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16 * 16; ++i)
        rgb.insert(rgb.end(), {200, 100, 50});
    Write("photo.jpg", Jpeg(16, 16, 3, rgb));
    std::unique_ptr<MemoryImage> photo(GetImage(PathOf("photo")));
    ASSERT_NE(photo, nullptr);
    uint32_t p = photo->GetPixels()[17];
    EXPECT_EQ(p >> 24, 255u);
    EXPECT_NEAR(int(p & 0xFF), 200, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 100, 3);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 50, 3);

    Write("grey.jpg", Jpeg(8, 8, 1, std::vector<uint8_t>(64, 120)));
    std::unique_ptr<MemoryImage> grey(DecodeJPEGImage(Jpeg(8, 8, 1, std::vector<uint8_t>(64, 120))));
    ASSERT_NE(grey, nullptr);
    uint32_t q = grey->GetPixels()[9];
    EXPECT_NEAR(int(q & 0xFF), 120, 2);
    // Grey input comes back with equal red and green channels, so grey is spread across the colour
    // channels.
    EXPECT_EQ(q & 0xFF, (q >> 8) & 0xFF);
    // The bytes begin with the JPEG start marker but hold no valid segments, and decoding gives
    // null.
    const std::vector<uint8_t> junk = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3};
    EXPECT_EQ(DecodeJPEGImage(junk), nullptr);
}
