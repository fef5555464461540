// SPDX-License-Identifier: MIT
// The desktop back end's own whole-step scale shows every golden scene exactly as the renderer's scale
// does (SDL's software renderer on the offscreen video driver, nearest pixel at whole steps), presenting
// the whole frame and presenting only the rectangles that changed since the scene before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "platform/sdl/SdlPlatform.h"

namespace Lumo::test {
namespace {

struct Scene {
    std::string mName;
    std::vector<uint32_t> mFrame;
};

/// The golden scenes on the way into a game and in it, reached as their own tests reach them.
std::vector<Scene> GoldenScenes() {
    std::vector<Scene> scenes;
    auto keep = [&](GameRun& run, const std::string& name) {
        EXPECT_TRUE(run.MatchesGolden(name));
        scenes.push_back({name, run.mPlatform->GetLastFrame()});
    };
    {
        GameFolder folder;
        GameRun run;
        if (!run.Start())
            return scenes;
        run.Run(4400);
        keep(run, "title_ready");
        if (!run.ClickPlayLink() || !run.RunUntil([&] { return !run.mApp->mGameSelector->mOpening; }, 3000))
            return scenes;
        run.Run(500);
        keep(run, "selector");
    }
    {
        GameFolder folder;
        GameRun run;
        if (!run.Start() || !run.ClickPlayLink() || !run.ChooseGame(Board::ACTION, 1))
            return scenes;
        run.Run(1000);
        keep(run, "help_action");
    }
    {
        // The options dialog over a board, as the dialogs' end-to-end test opens it.
        GameFolder folder;
        GameRun run;
        if (!run.Start() || !run.ToBoard(Board::ACTION, 1))
            return scenes;
        run.Run(500);
        run.ClickSideButton(WinMintoryApp::SIDE_OPTIONS);
        run.Run(1500);
        keep(run, "dialogs_options");
    }
    return scenes;
}

/// The smallest rectangle holding every pixel in which two frames differ (empty when none does).
Rect Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int height) {
    int left = width;
    int top = height;
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a[size_t(y * width + x)] != b[size_t(y * width + x)]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right > left ? Rect(left, top, right - left, bottom - top) : Rect();
}

/// How many pixels of two pictures differ (all of them when the sizes do).
size_t Mismatches(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return count;
}

TEST(OwnScaler, ShowsTheGoldenScenesAsTheRendererDoesAtWholeSteps) {
    const std::vector<Scene> scenes = GoldenScenes();
    ASSERT_EQ(scenes.size(), 4u);
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv renderer("SDL_RENDER_DRIVER", "software");
    struct Size {
        int mWidth;
        int mHeight;
    };
    // Step 1 filling the window, step 2, and step 2 with bars around it (1280 x 960 centred at (60, 20)).
    for (const Size size : {Size{640, 480}, Size{1280, 960}, Size{1400, 1000}}) {
        SdlPlatform reference;
        reference.SetPresenter(SdlPlatform::Presenter::Renderer);
        SdlPlatform own;
        own.SetPresenter(SdlPlatform::Presenter::OwnScaler);
        for (SdlPlatform* platform : {&reference, &own}) {
            ASSERT_TRUE(platform->CreateWindow("scaler", 640, 480, true));
            platform->ResizeWindow(size.mWidth, size.mHeight);
        }
        EXPECT_FALSE(reference.IsOwnScaling());
        ASSERT_TRUE(own.IsOwnScaling());
        for (size_t i = 0; i < scenes.size(); ++i) {
            const std::vector<uint32_t>& frame = scenes[i].mFrame;
            ASSERT_TRUE(reference.PresentFrame(frame.data(), 640, 480, {}));
            // The own scale is given only what changed since the scene before (the first: all of it).
            std::vector<Rect> changed;
            if (i > 0)
                changed.push_back(Difference(scenes[i - 1].mFrame, frame, 640, 480));
            ASSERT_TRUE(own.PresentFrame(frame.data(), 640, 480, changed));
            int width = 0;
            int height = 0;
            const std::vector<uint32_t> expected = reference.ReadWindowPixels(width, height);
            EXPECT_EQ(width, size.mWidth);
            EXPECT_EQ(height, size.mHeight);
            EXPECT_EQ(Mismatches(own.ReadWindowPixels(width, height), expected), 0u)
                << scenes[i].mName << " at " << size.mWidth << "x" << size.mHeight;
        }
    }
}

} // namespace
} // namespace Lumo::test
