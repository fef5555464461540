// SPDX-License-Identifier: MIT
// Descriptors and their images read from disk through the application: reports reach its pop-up,
// layer images come from its image loading.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "framework/LumoApp.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/PngWriter.h"

using namespace Lumo;

namespace {

// Each test gets its own directory and an application on a headless platform. mPlatform borrows
// the platform that mApp owns, so it is valid only while mApp lives.
class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name joins the process id and the test name, so test processes running
        // side by side and tests in one run never share files.
        mDir =
            std::filesystem::temp_directory_path() / ("fontfile_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mDir);
        auto platform = std::make_unique<HeadlessPlatform>();
        // The raw pointer is taken before the unique_ptr is moved into LumoApp, because after the
        // move `platform` is empty.
        mPlatform = platform.get();
        mApp = std::make_unique<LumoApp>(std::move(platform));
    }
    void TearDown() override {
        // Resetting destroys the application and with it the platform, so mPlatform dangles from
        // here on.
        mApp.reset();
        std::filesystem::remove_all(mDir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (mDir / name).string();
        // Binary mode writes the text byte for byte, keeping the "\r\n" pairs the descriptor tests
        // rely on. The temporary stream closes at the end of the statement, so the file is
        // complete before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path mDir;
    HeadlessPlatform* mPlatform = nullptr;
    std::unique_ptr<LumoApp> mApp;
};

} // namespace

TEST_F(FontFileTest, ReportsReachTheApplicationsPopup) {
    std::string path = Write("bad.txt", "CreateLayer Main;\r\nLayerSetAscent Nope 3;\r\n");
    ImageFont font(mApp.get(), path);
    const auto& boxes = mPlatform->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // Both reports end with the same location: the line number, then the statement text without
    // its semicolon.
    const std::string where = " on Line 2:\r\n\r\nLayerSetAscent Nope 3";
    EXPECT_EQ(boxes[0].mCaption, "FATAL ERROR");
    EXPECT_EQ(boxes[0].mText, "Font Descriptor Error in " + path + "\r\nUndefined Layer" + where);
    EXPECT_EQ(boxes[1].mText, "Font Descriptor Error in " + path + "\r\nInvalid Paramater Type" + where);
    EXPECT_EQ(font.StringWidth("abc"), 0);
}

// 'cells' has no extension and no folder, yet cells.png is found in the descriptor's own
// directory.
TEST_F(FontFileTest, LayerImageIsLoadedBesideTheDescriptorAndDrawn) {
    // 8 by 4: columns 0-3 opaque white (the 'a' cell), the rest transparent.
    std::vector<uint32_t> cells(8 * 4, 0);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            cells[size_t(y) * 8 + size_t(x)] = 0xFFFFFFFFu;
    ASSERT_TRUE(test::PngWriter::WriteArgb((mDir / "cells.png").string(), 8, 4, cells, true));
    std::string path = Write("font.txt", "CreateLayer Main; LayerSetImage Main 'cells';\n"
                                         "LayerSetImageMap Main ('a') ((0 0 4 4)); LayerSetCharWidths Main ('a') (5);\n"
                                         "LayerSetAscent Main 4;\n");
    ImageFont font(mApp.get(), path);
    EXPECT_TRUE(mPlatform->GetMessageBoxes().empty());
    // The advance comes from LayerSetCharWidths, not the 4-pixel cell: two 'a's are 5 + 5 = 10.
    EXPECT_EQ(font.StringWidth("aa"), 10);

    MemoryImage dest(nullptr);
    dest.Create(20, 10);
    Graphics g(&dest);
    g.SetColor(Color::Black);
    g.FillRect(0, 0, 20, 10);
    // Baseline 6, ascent 4: the cells cover rows 2-5, columns 1-4 and 6-9.
    font.DrawString(&g, 1, 6, "aa", Color::White, g.mClipRect);
    const uint32_t* pixels = dest.GetPixels();
    for (int y = 0; y < 10; y++) {
        for (int x = 0; x < 20; x++) {
            // Glyph rows run from baseline 6 minus ascent 4 to row 5. The first glyph starts at x
            // = 1 and the second 5 later, at x = 6, each 4 pixels wide.
            bool inCell = y >= 2 && y < 6 && ((x >= 1 && x < 5) || (x >= 6 && x < 10));
            // The low byte is read as red: 0 on the black fill, and above 200 rather than exactly
            // 255 to allow for blending.
            int red = int(pixels[y * 20 + x] & 0xFF);
            if (inCell)
                EXPECT_GT(red, 200) << x << "," << y;
            else
                EXPECT_EQ(red, 0) << x << "," << y;
        }
    }
}
