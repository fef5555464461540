// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/LumoApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {
namespace {

/// Counts updates and draws; can mark itself dirty on every update.
class CountingWidget : public Widget {
public:
    void Update() override {
        Widget::Update();
        if (mDirtyEveryUpdate)
            MarkDirty();
    }
    void Draw(Graphics* g) override {
        (void)g;
        mUpdatesAtDraw.push_back(mUpdateCnt);
    }
    bool mDirtyEveryUpdate = false;
    std::vector<int> mUpdatesAtDraw;
};

struct LoopFixture {
    HeadlessPlatform* platform;
    std::unique_ptr<LumoApp> app;
    LoopFixture() {
        auto owned = std::make_unique<HeadlessPlatform>();
        platform = owned.get();
        app = std::make_unique<LumoApp>(std::move(owned));
        app->Init();
        // As Start does before its first pass.
        app->mLastUpdateTime = platform->TickCount();
    }
    /// Runs Process until the virtual clock reaches ms.
    void RunUntil(uint32_t ms, bool allowSleep = true) {
        while (platform->TickCount() < ms) {
            app->Process(allowSleep);
            if (!allowSleep)
                platform->AdvanceClock(1);
        }
    }
};

TEST(MainLoopTest, SteadyLoopMakes100UpdatesASecondAndPresentsNothingWhenNothingIsDirty) {
    LoopFixture f;
    ASSERT_TRUE(f.app->mInitialized);
    f.RunUntil(1000);
    int updates = f.app->mUpdateCount;
    int frames = f.platform->GetPresentedFrameCount();
    f.RunUntil(11000);
    // One update per 10 ms step; each step sleeps the rest of its 10 ms.
    EXPECT_EQ(f.app->mUpdateCount - updates, 1000);
    EXPECT_EQ(f.app->mWidgetManager->mUpdateCnt, f.app->mUpdateCount);
    // Nothing dirty: the window keeps showing the frame it has.
    EXPECT_EQ(f.platform->GetPresentedFrameCount() - frames, 0);
    EXPECT_EQ(f.platform->GetSleptMilliseconds(), 11000u);
}

TEST(MainLoopTest, ADirtyWidgetIsPresentedAfterEveryUpdate) {
    LoopFixture f;
    CountingWidget widget;
    widget.Resize(0, 0, 10, 10);
    widget.mDirtyEveryUpdate = true;
    f.app->mWidgetManager->AddWidget(&widget);
    f.RunUntil(100);
    int frames = f.platform->GetPresentedFrameCount();
    int updates = f.app->mUpdateCount;
    f.RunUntil(1100);
    EXPECT_EQ(f.app->mUpdateCount - updates, 100);
    EXPECT_EQ(f.platform->GetPresentedFrameCount() - frames, 100);
    f.app->mWidgetManager->RemoveWidget(&widget);
}

TEST(MainLoopTest, APresentNamesTheWidgetsThatChangedAndNothingElse) {
    LoopFixture f;
    CountingWidget a;
    a.Resize(5, 6, 10, 10);
    CountingWidget b;
    b.Resize(100, 50, 20, 30);
    f.app->mWidgetManager->AddWidget(&a);
    f.app->mWidgetManager->AddWidget(&b);
    f.RunUntil(100);
    const int frames = f.platform->GetPresentedFrameCount();
    b.MarkDirty();
    f.RunUntil(110);
    EXPECT_EQ(f.platform->GetPresentedFrameCount() - frames, 1);
    EXPECT_EQ(f.platform->GetLastChangedRects(), std::vector<Rect>{Rect(100, 50, 20, 30)});
    f.app->mWidgetManager->RemoveWidget(&b);
    f.app->mWidgetManager->RemoveWidget(&a);
}

TEST(MainLoopTest, ADirtyWidgetIsPresentedNoFasterThanTheDisplayRefreshes) {
    // Updates come every 10 ms; a frame goes out on the first update at least 1000 / rate ms (whole
    // milliseconds) after the last one: 16 ms at 60 Hz waits for the second update, 33 ms at 30 Hz for the
    // fourth, 10 ms at 100 Hz takes every one.
    struct Case {
        int mRate;
        int mFramesPerSecond;
    };
    for (const Case& c : {Case{60, 50}, Case{30, 25}, Case{100, 100}}) {
        LoopFixture f;
        f.platform->SetRefreshRate(c.mRate);
        CountingWidget widget;
        widget.Resize(0, 0, 10, 10);
        widget.mDirtyEveryUpdate = true;
        f.app->mWidgetManager->AddWidget(&widget);
        f.RunUntil(100);
        int frames = f.platform->GetPresentedFrameCount();
        int updates = f.app->mUpdateCount;
        f.RunUntil(1100);
        EXPECT_EQ(f.app->mUpdateCount - updates, 100) << c.mRate << " Hz";
        EXPECT_EQ(f.platform->GetPresentedFrameCount() - frames, c.mFramesPerSecond) << c.mRate << " Hz";
        f.app->mWidgetManager->RemoveWidget(&widget);
    }
}

TEST(MainLoopTest, AfterAStallAtMost9UpdatesComeBetweenDrawsAndAtMostOneSecondIsCaughtUp) {
    LoopFixture f;
    CountingWidget widget;
    widget.Resize(0, 0, 10, 10);
    widget.mDirtyEveryUpdate = true;
    f.app->mWidgetManager->AddWidget(&widget);
    f.RunUntil(2000);
    int updatesBefore = widget.mUpdateCnt;
    size_t drawsBefore = widget.mUpdatesAtDraw.size();
    f.platform->AdvanceClock(5000); // the stall
    f.RunUntil(9000);
    const std::vector<int>& draws = widget.mUpdatesAtDraw;
    int previous = draws[drawsBefore - 1];
    int largestRun = 0;
    for (size_t i = drawsBefore; i < draws.size(); ++i) {
        largestRun = std::max(largestRun, draws[i] - previous);
        previous = draws[i];
    }
    EXPECT_EQ(largestRun, 9);
    // From 2000 to 9000 ms the loop runs 2000 ms of normal time plus at most the 1000 ms backlog it kept
    // of the 5000 ms stall: 300 updates, give or take the one in progress.
    int updatesAfter = widget.mUpdateCnt - updatesBefore;
    EXPECT_GE(updatesAfter, 299);
    EXPECT_LE(updatesAfter, 301);
    f.app->mWidgetManager->RemoveWidget(&widget);
}

TEST(MainLoopTest, WithoutSleepingAllowedTheLoopNeverSleeps) {
    LoopFixture f;
    f.RunUntil(3000, false);
    EXPECT_EQ(f.app->mSleepCount, 0);
    EXPECT_EQ(f.platform->GetSleepCallCount(), 0);
    EXPECT_GE(f.app->mUpdateCount, 299);
}

TEST(MainLoopTest, StatisticsLeaveOutTheFrameRateWhenNothingWasDrawn) {
    LoopFixture f;
    f.app->mLoopCount = 3;
    std::string text = f.app->GetStatistics(1500);
    EXPECT_EQ(text, "Seconds       = 1.5\r\nCount         = 3\r\nSleep Count   = 0\r\nUpdate Count  = 0\r\n"
                    "Draw Count    = 0\r\nDraw Time     = 0\r\nScreen Blt    = 0\r\n");
    // 5 draws in 40 + 10 ms: 5 * 1000 / 50 = 100 frames a second.
    f.app->mDrawCount = 5;
    f.app->mDrawTime = 40;
    f.app->mScreenBltTime = 10;
    text = f.app->GetStatistics(1500);
    EXPECT_NE(text.find("Draw Count    = 5\r\nDraw Time     = 40\r\nScreen Blt    = 10\r\nAvg FPS       = 100\r\n"),
              std::string::npos);
}

TEST(MainLoopTest, ProcessDeletesHandedOverWidgetsAtTheEndOfTheStep) {
    LoopFixture f;
    struct SelfRemover : Widget {
        LumoApp* mApp = nullptr;
        bool* mDeleted = nullptr;
        ~SelfRemover() override { *mDeleted = true; }
        void Update() override {
            mWidgetManager->RemoveWidget(this);
            mApp->SafeDeleteWidget(this);
            mApp->SafeDeleteWidget(this); // twice must not delete twice
        }
    };
    bool deleted = false;
    auto* widget = new SelfRemover;
    widget->mApp = f.app.get();
    widget->mDeleted = &deleted;
    f.app->mWidgetManager->AddWidget(widget);
    f.platform->AdvanceClock(10);
    f.app->Process(true);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(f.app->mSafeDeleteList.empty());
}

} // namespace
} // namespace Lumo
