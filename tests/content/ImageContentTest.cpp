// SPDX-License-Identifier: MIT
// Every image of the game's table, as the generator wrote it, loads through the game's own loader
// with the size and cell layout the screens cut from it.
#include "Manifest.h"

#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using Mintory::Art::Format;
using Mintory::Art::ImageSpec;
using Mintory::Art::kImages;

const std::string kImagesDir = std::string(LUMO_GAME_DIR) + "/images/";

std::unique_ptr<Lumo::MemoryImage> Load(std::string_view name) {
    return std::unique_ptr<Lumo::MemoryImage>(Lumo::GetImage(kImagesDir + std::string(name)));
}

const ImageSpec& Entry(std::string_view name) {
    for (const ImageSpec& item : kImages) {
        if (item.name == name) {
            return item;
        }
    }
    static const ImageSpec none{-1, "", Format::Png, 0, 0, 0, 0};
    return none;
}

uint32_t Alpha(Lumo::MemoryImage& image, int x, int y) { return image.GetPixels()[y * image.GetWidth() + x] >> 24; }

TEST(ImageContent, TableHasEveryIdExceptTheThreeUnusedOnes) {
    std::map<int, std::string_view> byId;
    for (const ImageSpec& item : kImages) {
        EXPECT_TRUE(byId.emplace(item.id, item.name).second) << "id " << item.id << " twice";
    }
    for (int id = 0; id < Mintory::Art::kImageCount; ++id) {
        const bool unused = id == 13 || id == 65 || id == 66;
        EXPECT_EQ(byId.count(id), unused ? 0u : 1u) << "id " << id;
    }
    // The host's mouths are loaded twice, under ids 42 and 56.
    EXPECT_EQ(byId[42], "mouths");
    EXPECT_EQ(byId[56], "mouths");
}

TEST(ImageContent, EveryImageLoadsWithItsManifestSizeAndWholeCells) {
    for (const ImageSpec& item : kImages) {
        SCOPED_TRACE(std::string(item.name));
        auto image = Load(item.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), item.width);
        EXPECT_EQ(image->GetHeight(), item.height);
        ASSERT_GT(item.cellWidth, 0);
        ASSERT_GT(item.cellHeight, 0);
        EXPECT_EQ(item.width % item.cellWidth, 0);
        EXPECT_EQ(item.height % item.cellHeight, 0);
    }
}

// Cell layouts the screens rely on: cell size, cells across and down (0 = at least one). The board
// plays 20 coin spin frames.
struct Layout {
    const char* name;
    int cellWidth, cellHeight, across, down;
};

class CellLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(CellLayout, MatchesWhatTheScreensCut) {
    const Layout& l = GetParam();
    const ImageSpec& item = Entry(l.name);
    ASSERT_EQ(item.name, l.name);
    EXPECT_EQ(item.cellWidth, l.cellWidth);
    EXPECT_EQ(item.cellHeight, l.cellHeight);
    if (l.across > 0) {
        EXPECT_EQ(item.width, l.across * l.cellWidth);
    }
    if (l.down > 0) {
        EXPECT_EQ(item.height, l.down * l.cellHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CellLayout,
                         ::testing::Values(Layout{"coins", 29, 29, 20, 5}, Layout{"horzcoins", 29, 29, 20, 5},
                                           Layout{"bag", 33, 36, 4, 1}, Layout{"dollar", 32, 32, 32, 1},
                                           Layout{"explosion", 58, 58, 15, 1}, Layout{"sparkle", 20, 20, 14, 1},
                                           Layout{"bill", 40, 28, 16, 1}, Layout{"coin", 40, 40, 10, 1},
                                           Layout{"barbagdisplay", 42, 43, 4, 1}, Layout{"buttonstates", 108, 29, 1, 6},
                                           Layout{"checkboxes", 22, 23, 2, 1}, Layout{"rankstrip", 100, 100, 1, 27},
                                           Layout{"gamedifftype", 100, 15, 1, 9},
                                           Layout{"instructotext", 200, 50, 1, 9},
                                           Layout{"instructoarrows", 50, 50, 5, 1}, Layout{"starttext", 280, 50, 1, 2},
                                           Layout{"startarrows", 30, 30, 1, 2}, Layout{"helpcircles", 104, 330, 1, 2},
                                           Layout{"olddialog", 32, 32, 3, 3}, Layout{"dialog", 32, 32, 3, 3},
                                           Layout{"dialogbutton", 10, 9, 3, 3}, Layout{"editbox", 8, 8, 3, 3},
                                           Layout{"slidertrack", 10, 14, 3, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ImageContent, CountdownAndMouthsAreStackedCells) {
    const ImageSpec& countdown = Entry("countdown");
    EXPECT_EQ(countdown.height % 3, 0);
    EXPECT_EQ(countdown.cellHeight, countdown.height / 3);
    const ImageSpec& face = Entry("mrmoney");
    const ImageSpec& mouths = Entry("mouths");
    EXPECT_EQ(mouths.width, face.width);
    EXPECT_EQ(mouths.height, 6 * face.height);
    // The host widget is 184 by 136; the face must fit it.
    EXPECT_LE(face.width, 184);
    EXPECT_LE(face.height, 136);
}

// Rectangles (x, y, w, h) that the selector, the help page, the title and the board cut.
struct Cut {
    const char* name;
    int x, y, w, h;
};

class RectangleCut : public ::testing::TestWithParam<Cut> {};

TEST_P(RectangleCut, LiesInsideTheImage) {
    const Cut& c = GetParam();
    const ImageSpec& item = Entry(c.name);
    ASSERT_EQ(item.name, c.name);
    EXPECT_GE(c.x, 0);
    EXPECT_GE(c.y, 0);
    EXPECT_LE(c.x + c.w, item.width);
    EXPECT_LE(c.y + c.h, item.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, RectangleCut,
                         ::testing::Values(
                             // Game type cards of the selector: (154t + 5, 58, 154, 266), text (154t, 0, 154, 248),
                             // illustrations (154t, 0, 144, 128), for t = 2 (the rightmost reach).
                             Cut{"selectback", 313, 58, 154, 266}, Cut{"gametypestext", 308, 0, 154, 248},
                             Cut{"illustrations", 308, 0, 144, 128},
                             // Skill plates at x 29, 186, 339 and the start strip.
                             Cut{"selectback", 339, 359, 113, 52}, Cut{"skillstext", 339, 0, 113, 52},
                             Cut{"skillspressed", 339, 0, 113, 52}, Cut{"selectback", 7, 429, 455, 38},
                             // The selector's transition bands reach row 476.
                             Cut{"selectback", 0, 420, 467, 57},
                             // Title: the whole progress bar, 318 + 25 pixels wide, 76 high.
                             Cut{"goldbar", 0, 0, 343, 76},
                             // Help page halves, check box looks.
                             Cut{"helpcircles", 0, 330, 104, 330}, Cut{"checkboxes", 22, 0, 22, 23},
                             // Side button looks: over (0, 58) and down (0, 145) of the third button.
                             Cut{"buttonstates", 0, 145, 108, 29}),
                         [](const auto& test) {
                             return std::string(test.param.name) + "_" + std::to_string(test.index);
                         });

TEST(ImageContent, FullScreenPiecesFitTheLayout) {
    EXPECT_EQ(Entry("titleback").width, 640);
    EXPECT_EQ(Entry("titleback").height, 480);
    // The left bar reaches the playfield clip at x 175; the backdrop at (178, 4) covers it to its
    // right edge 175 + 409 = 584 and its bottom 4 + 467 = 471.
    EXPECT_EQ(Entry("leftbar").height, 480);
    EXPECT_GE(Entry("leftbar").width, 175);
    EXPECT_GE(178 + Entry("backdrop").width, 584);
    EXPECT_GE(4 + Entry("backdrop").height, 471);
    // The right bars are drawn at the right edge and start where the playfield ends.
    for (const char* bar : {"rightbar1", "rightbar2"}) {
        EXPECT_EQ(640 - Entry(bar).width, 584) << bar;
        EXPECT_EQ(Entry(bar).height, 480) << bar;
    }
    // The meter tube holds 64 coins of 6 pixels.
    EXPECT_EQ(Entry("stack").height % 6, 0);
    EXPECT_GE(Entry("stack").height / 6, 64);
}

TEST(ImageContent, TheMeterBubbleStaysOnScreen) {
    // The meter's bubble points at (610, 0); its text row (id 1) is drawn 100 pixels to the left of
    // that, so the row's columns from 640 - 510 = 130 on lie beyond the screen and must be empty.
    auto text = Load("instructotext");
    ASSERT_NE(text, nullptr);
    constexpr int kMeterRow = 1;
    constexpr int kVisibleColumns = 640 - (610 - 100);
    uint32_t beyond = 0;
    uint32_t inside = 0;
    for (int y = kMeterRow * 50; y < (kMeterRow + 1) * 50; ++y) {
        for (int x = 0; x < text->GetWidth(); ++x) {
            uint32_t& most = x < kVisibleColumns ? inside : beyond;
            most = std::max(most, Alpha(*text, x, y));
        }
    }
    EXPECT_EQ(beyond, 0u);
    EXPECT_EQ(inside, 255u);
}

TEST(ImageContent, EveryLoaderPathIsUsed) {
    std::map<Format, int> counts;
    for (const ImageSpec& item : kImages) {
        ++counts[item.format];
        const std::string stem = kImagesDir + std::string(item.name);
        switch (item.format) {
            case Format::Png:
                EXPECT_TRUE(std::filesystem::exists(stem + ".png")) << stem;
                break;
            case Format::Jpeg:
                EXPECT_TRUE(std::filesystem::exists(stem + ".jpg")) << stem;
                break;
            case Format::JpegAlpha:
                EXPECT_TRUE(std::filesystem::exists(stem + ".jpg")) << stem;
                EXPECT_TRUE(std::filesystem::exists(kImagesDir + "_" + std::string(item.name) + ".png")) << stem;
                break;
            case Format::Gif:
                EXPECT_TRUE(std::filesystem::exists(stem + ".gif")) << stem;
                break;
            case Format::None:
                ADD_FAILURE() << "a spare place in the painted table: " << stem;
                break;
        }
    }
    EXPECT_GT(counts[Format::Png], 0);
    EXPECT_GT(counts[Format::Jpeg], 0);
    EXPECT_GT(counts[Format::JpegAlpha], 0);
    EXPECT_GT(counts[Format::Gif], 0);
}

TEST(ImageContent, JpegWithAlphaImageGetsItsTransparency) {
    for (const ImageSpec& item : kImages) {
        if (item.format != Format::JpegAlpha) {
            continue;
        }
        SCOPED_TRACE(std::string(item.name));
        auto image = Load(item.name);
        ASSERT_NE(image, nullptr);
        int clear = 0;
        int solid = 0;
        for (int y = 0; y < image->GetHeight(); ++y) {
            for (int x = 0; x < image->GetWidth(); ++x) {
                const uint32_t a = Alpha(*image, x, y);
                clear += a == 0 ? 1 : 0;
                solid += a == 255 ? 1 : 0;
            }
        }
        EXPECT_GT(clear, 0);
        EXPECT_GT(solid, 0);
    }
}

TEST(ImageContent, CoinCellsAreRoundSpritesOnTransparentCorners) {
    for (const char* name : {"coins", "horzcoins"}) {
        auto image = Load(name);
        ASSERT_NE(image, nullptr) << name;
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(Alpha(*image, 0, row * 29), 0u) << name << " row " << row;
            EXPECT_EQ(Alpha(*image, 14, row * 29 + 14), 255u) << name << " row " << row;
        }
    }
}

TEST(ImageContent, GifImagesKeepTheirTransparencyAndStripes) {
    // The dollar strip is a round coin: its corners are transparent, its middle solid.
    auto strip = Load("dollarstrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(Alpha(*strip, 0, 0), 0u);
    EXPECT_EQ(Alpha(*strip, strip->GetWidth() / 2, strip->GetHeight() / 2), 255u);
    // The wait bar is an opaque stripe tile: both stripe colours, no hole.
    auto bar = Load("waitbar");
    ASSERT_NE(bar, nullptr);
    const uint32_t* p = bar->GetPixels();
    std::set<uint32_t> colours;
    for (int i = 0; i < bar->GetWidth() * bar->GetHeight(); ++i) {
        EXPECT_EQ(p[i] >> 24, 255u) << "pixel " << i;
        colours.insert(p[i]);
    }
    EXPECT_GE(colours.size(), 2u);
}

TEST(ImageContent, CursorsAreDrawnAroundTheirCentreHotspot) {
    for (const char* name : {"cursor_pointer", "cursor_hand", "cursor_dragging", "cursor_text"}) {
        auto image = Load(name);
        ASSERT_NE(image, nullptr) << name;
        const int cx = image->GetWidth() / 2;
        const int cy = image->GetHeight() / 2;
        uint32_t nearest = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                nearest = std::max(nearest, Alpha(*image, cx + dx, cy + dy));
            }
        }
        EXPECT_GE(nearest, 200u) << name;
    }
}

} // namespace
