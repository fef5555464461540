// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

// The game's image table and font descriptors as the art generator writes them. The test suite
// includes this header too, so the sizes and cell layouts here are checked against what the game
// loads. Ids are the indices of the game's image table; 13, 65 and 66 have no image.
namespace Mintory::Art {

enum class Format {
    Png,       // RGBA PNG
    Jpeg,      // opaque JPEG
    JpegAlpha, // JPEG colour plus a "_"-prefixed grey PNG whose red channel is the alpha
    Gif,       // 8-bit GIF written by our own LZW encoder, index 0 transparent when needed
};

struct ImageSpec {
    int id;                // index in the game's image table (0..70)
    std::string_view name; // file name without extension, as the game names it
    Format format;
    int width; // whole image, pixels
    int height;
    int cellWidth; // one animation frame or cell; equal to the image size for single pictures
    int cellHeight;
};

constexpr int kImageCount = 71;

// Coin spin frames in "coins" and "horzcoins" (29-pixel cells, one row per colour).
constexpr int kCoinFrames = 20;
constexpr int kCoinCell = 29;
constexpr int kCoinColors = 5;

// The host's face and its six mouth cells; the widget that shows it is 184 by 136.
constexpr int kHostWidth = 184;
constexpr int kHostHeight = 136;

// clang-format off
constexpr std::array<ImageSpec, 68> kImages = {{
    {0,  "cursor_pointer", Format::Png,       40, 40, 40, 40},
    {1,  "cursor_hand",    Format::Png,       40, 40, 40, 40},
    {2,  "cursor_dragging",Format::Png,       40, 40, 40, 40},
    {3,  "cursor_text",    Format::Png,       40, 40, 40, 40},
    {4,  "titleback",      Format::Jpeg,      640, 480, 640, 480},
    {5,  "barandlogo",     Format::JpegAlpha, 540, 120, 540, 120},
    {6,  "goldbar",        Format::Png,       343, 76, 343, 76},
    {7,  "mrmoneybags",    Format::JpegAlpha, 300, 310, 300, 310},
    {8,  "titlecigartip",  Format::Png,       24, 24, 24, 24},
    {9,  "titleeyeglow",   Format::Png,       72, 30, 72, 30},
    {10, "mintorylogo",    Format::Png,       392, 150, 392, 150},
    {11, "vadozed",        Format::Png,       150, 66, 150, 66},
    {12, "dollarstrip",    Format::Gif,       40, 32, 40, 32},
    {14, "levelfont",      Format::Png,       170, 26, 17, 26},
    {15, "floatfont",      Format::Png,       512, 112, 512, 112},
    {16, "level",          Format::Png,       51, 37, 51, 37},
    {17, "leftbar",        Format::Jpeg,      178, 480, 178, 480},
    {18, "backdrop",       Format::Jpeg,      406, 467, 406, 467},
    {19, "rightbar1",      Format::Jpeg,      56, 480, 56, 480},
    {20, "rightbar2",      Format::Png,       56, 480, 56, 480},
    {21, "coin",           Format::Png,       400, 40, 40, 40},
    {22, "stack",          Format::Png,       40, 384, 40, 384},
    {23, "coins",          Format::Png,       kCoinFrames * kCoinCell, kCoinColors * kCoinCell, kCoinCell, kCoinCell},
    {24, "horzcoins",      Format::Png,       kCoinFrames * kCoinCell, kCoinColors * kCoinCell, kCoinCell, kCoinCell},
    {25, "bag",            Format::Png,       132, 36, 33, 36},
    {26, "explosion",      Format::Png,       870, 58, 58, 58},
    {27, "dollar",         Format::Png,       1024, 32, 32, 32},
    {28, "sparkle",        Format::Png,       280, 20, 20, 20},
    {29, "olddialog",      Format::Png,       96, 96, 32, 32},
    {30, "dialog",         Format::Png,       96, 96, 32, 32},
    {31, "dialoglight",    Format::Png,       12, 12, 12, 12},
    {32, "dialogglow",     Format::Png,       20, 20, 20, 20},
    {33, "dialogbutton",   Format::Png,       30, 27, 10, 9},
    {34, "buttonstates",   Format::Png,       108, 174, 108, 29},
    {35, "slidertrack",    Format::Png,       30, 14, 10, 14},
    {36, "sliderthumb",    Format::Png,       22, 30, 22, 30},
    {37, "checkboxes",     Format::Png,       44, 23, 22, 23},
    {38, "rankstrip",      Format::Png,       100, 2700, 100, 100},
    {39, "gameover",       Format::Png,       318, 90, 318, 90},
    {40, "countdown",      Format::Png,       120, 360, 120, 120},
    {41, "barbagdisplay",  Format::Png,       168, 43, 42, 43},
    {42, "mouths",         Format::Png,       kHostWidth, 6 * kHostHeight, kHostWidth, kHostHeight},
    {43, "levelup",        Format::Png,       284, 80, 284, 80},
    {44, "editbox",        Format::Gif,       24, 24, 8, 8},
    {45, "bagholder",      Format::Png,       29, 29, 29, 29},
    {46, "glowbag",        Format::Png,       63, 63, 63, 63},
    {47, "waitbar",        Format::Gif,       32, 16, 32, 16},
    {48, "selectback",     Format::Jpeg,      467, 477, 467, 477},
    {49, "gametypestext",  Format::Png,       462, 248, 154, 248},
    {50, "illustrations",  Format::Png,       462, 128, 154, 128},
    {51, "skillstext",     Format::Png,       452, 52, 452, 52},
    {52, "skillspressed",  Format::Jpeg,      452, 52, 452, 52},
    {53, "bottomline",     Format::Png,       440, 10, 440, 10},
    {54, "coinglow",       Format::Png,       45, 45, 45, 45},
    {55, "mrmoney",        Format::Png,       kHostWidth, kHostHeight, kHostWidth, kHostHeight},
    {56, "mouths",         Format::Png,       kHostWidth, 6 * kHostHeight, kHostWidth, kHostHeight},
    {57, "bill",           Format::Png,       640, 28, 40, 28},
    {58, "gamedifftype",   Format::Png,       100, 135, 100, 15},
    {59, "starttext",      Format::Png,       280, 100, 280, 50},
    {60, "floatlogo",      Format::Png,       148, 72, 148, 72},
    {61, "pausebackdrop",  Format::Jpeg,      406, 320, 406, 320},
    {62, "startarrows",    Format::Png,       30, 60, 30, 30},
    {63, "instructoarrows",Format::Png,       250, 50, 50, 50},
    {64, "instructotext",  Format::Png,       200, 450, 200, 50},
    {67, "helpcircles",    Format::Png,       104, 660, 104, 330},
    {68, "clouds",         Format::Jpeg,      512, 512, 512, 512},
    {69, "bigarrow",       Format::Png,       38, 92, 38, 92},
    {70, "nomoremoves",    Format::Png,       328, 70, 328, 70},
}};
// clang-format on

// Font descriptors written into data/. "levelfont.txt" is the widths file of the single-image
// font made from image 14; the others are descriptor programs.
constexpr std::array<std::string_view, 5> kFontDescriptors = {"mintoryfont1.txt", "mintoryfont3.txt", "scorefont.txt",
                                                              "floatfont.txt", "levelfont.txt"};

} // namespace Mintory::Art
