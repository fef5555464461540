// SPDX-License-Identifier: MIT
// Showing the 640x480 frame in any window: whole steps when one fits, smooth below that, centred with
// bars; and mouse positions mapped back to exactly the frame pixel drawn under them.
#include <gtest/gtest.h>

#include "platform/FrameScaler.h"

namespace Lumo {
namespace {

constexpr int kW = 640;
constexpr int kH = 480;

TEST(FrameScalerTest, LargestWholeScaleThatFits) {
    struct Case {
        int mWidth, mHeight, mScale;
    };
    const Case cases[] = {{640, 480, 1},   {1279, 959, 1},  {1280, 960, 2}, {1920, 1080, 2}, {1920, 1440, 3},
                          {3840, 2160, 4}, {2560, 1600, 3}, {639, 479, 1},  {100, 100, 1},   {5000, 960, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameScaler::LargestWholeScale(c.mWidth, c.mHeight, kW, kH), c.mScale)
            << c.mWidth << "x" << c.mHeight;
}

TEST(FrameScalerTest, PlacesTheFrameInWholeStepsOrSmoothlyCentred) {
    struct Case {
        int mWidth, mHeight;
        FrameViewport mExpected;
    };
    // Worked by hand: the whole step is min(w / 640, h / 480); the bars split the rest, the odd pixel
    // going right or down. Below one whole step the frame keeps its 4:3 shape at the largest size.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480, true}},         {1920, 1080, {320, 60, 1280, 960, true}},
        {1283, 965, {1, 2, 1280, 960, true}},       {1279, 959, {319, 239, 640, 480, true}},
        {3840, 2160, {640, 120, 2560, 1920, true}}, {641, 481, {0, 0, 640, 480, true}},
        {500, 333, {28, 0, 444, 333, false}},       {300, 400, {0, 87, 300, 225, false}},
    };
    for (const Case& c : cases) {
        const FrameViewport v = FrameScaler::Place(c.mWidth, c.mHeight, kW, kH);
        EXPECT_EQ(v.mX, c.mExpected.mX) << c.mWidth << "x" << c.mHeight;
        EXPECT_EQ(v.mY, c.mExpected.mY) << c.mWidth << "x" << c.mHeight;
        EXPECT_EQ(v.mWidth, c.mExpected.mWidth) << c.mWidth << "x" << c.mHeight;
        EXPECT_EQ(v.mHeight, c.mExpected.mHeight) << c.mWidth << "x" << c.mHeight;
        EXPECT_EQ(v.mWholeStep, c.mExpected.mWholeStep) << c.mWidth << "x" << c.mHeight;
    }
}

TEST(FrameScalerTest, EveryWindowPixelOfAWholeStepMapsBackToItsFramePixel) {
    // Odd window sizes, so the bars are uneven.
    for (auto [width, height] :
         {std::pair{1283, 965}, std::pair{1921, 1081}, std::pair{641, 481}, std::pair{2561, 1923}}) {
        const FrameViewport v = FrameScaler::Place(width, height, kW, kH);
        ASSERT_TRUE(v.mWholeStep);
        const int step = v.mWidth / kW;
        for (int px = 0; px < width; ++px) {
            int x = 0;
            int y = 0;
            FrameScaler::ToFrame(v, kW, kH, px, v.mY, x, y);
            // The window pixels vx + step * f .. vx + step * f + step - 1 show frame pixel f.
            const int expected = px >= v.mX ? (px - v.mX) / step : -1 - (v.mX - px - 1) / step;
            ASSERT_EQ(x, expected) << width << "x" << height << " at " << px;
            EXPECT_EQ(y, 0);
        }
        for (int py = 0; py < height; ++py) {
            int x = 0;
            int y = 0;
            FrameScaler::ToFrame(v, kW, kH, v.mX + v.mWidth - 1, py, x, y);
            const int expected = py >= v.mY ? (py - v.mY) / step : -1 - (v.mY - py - 1) / step;
            ASSERT_EQ(y, expected) << width << "x" << height << " at " << py;
            EXPECT_EQ(x, kW - 1);
        }
    }
}

TEST(FrameScalerTest, SmoothSizesMapEachPixelToTheFramePixelUnderItsCentre) {
    for (auto [width, height] : {std::pair{500, 333}, std::pair{300, 400}, std::pair{333, 251}}) {
        const FrameViewport v = FrameScaler::Place(width, height, kW, kH);
        ASSERT_FALSE(v.mWholeStep);
        for (int px = v.mX; px < v.mX + v.mWidth; ++px) {
            int x = 0;
            int y = 0;
            FrameScaler::ToFrame(v, kW, kH, px, v.mY, x, y);
            ASSERT_GE(x, 0);
            ASSERT_LT(x, kW);
            // The pixel's centre, px + 1/2, lies in frame pixel x's scaled span [x, x + 1) * vw / 640.
            const double centre = px - v.mX + 0.5;
            EXPECT_LE(double(x) * v.mWidth / kW, centre) << px;
            EXPECT_GT(double(x + 1) * v.mWidth / kW, centre) << px;
        }
        // The bars lie outside the frame on both sides.
        int x = 0;
        int y = 0;
        FrameScaler::ToFrame(v, kW, kH, v.mX - 1, v.mY - 1, x, y);
        EXPECT_LT(x, 0);
        EXPECT_LT(y, 0);
        FrameScaler::ToFrame(v, kW, kH, v.mX + v.mWidth, v.mY + v.mHeight, x, y);
        EXPECT_GE(x, kW);
        EXPECT_GE(y, kH);
    }
}

} // namespace
} // namespace Lumo
