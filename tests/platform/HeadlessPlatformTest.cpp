// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"

namespace Lumo {
namespace {

// CreatePlatform, as linked into these tests, must yield the headless back end. This is checked
// both through the virtual IsHeadless and through the object's dynamic type.
TEST(HeadlessPlatformTest, TestsRunOnTheHeadlessBackEnd) {
    std::unique_ptr<Platform> platform = CreatePlatform();
    ASSERT_TRUE(platform->IsHeadless());
    EXPECT_NE(dynamic_cast<HeadlessPlatform*>(platform.get()), nullptr);
}

TEST(HeadlessPlatformTest, VirtualClockEventsAndFrames) {
    HeadlessPlatform platform;
    EXPECT_EQ(platform.TickCount(), 0u);
    // Sleep moves the virtual clock instead of waiting and is counted once, so 15 slept plus 5
    // advanced reads 20.
    platform.Sleep(15);
    platform.AdvanceClock(5);
    EXPECT_EQ(platform.TickCount(), 20u);
    EXPECT_EQ(platform.GetSleepCallCount(), 1);
    // The clock wraps like a 32-bit millisecond counter.
    platform.SetClock(0xFFFFFFFFu);
    // 0xFFFFFFFF plus 2 is 0x100000001, which wraps modulo 2^32 to 1.
    platform.AdvanceClock(2);
    EXPECT_EQ(platform.TickCount(), 1u);

    // Events come back in the order they were pushed, with their fields intact, including a
    // negative x. Once the queue is empty, PollEvent returns false.
    platform.PushEvent({WindowEventKind::LeftDown, 0, -3, 4});
    platform.PushEvent({WindowEventKind::Close, 0, 0, 0});
    WindowEvent event;
    ASSERT_TRUE(platform.PollEvent(event));
    EXPECT_EQ(event.mKind, WindowEventKind::LeftDown);
    EXPECT_EQ(event.mX, -3);
    ASSERT_TRUE(platform.PollEvent(event));
    EXPECT_EQ(event.mKind, WindowEventKind::Close);
    EXPECT_FALSE(platform.PollEvent(event));

    const uint32_t frame[2] = {0x00FF0000u, 0x000000FFu};
    // A present before CreateWindow fails and is not counted.
    EXPECT_FALSE(platform.PresentFrame(frame, 2, 1, {})); // no window yet
    ASSERT_TRUE(platform.CreateWindow("title", 2, 1, true));
    EXPECT_TRUE(platform.PresentFrame(frame, 2, 1, {}));
    EXPECT_EQ(platform.GetLastFrame(), (std::vector<uint32_t>{0x00FF0000u, 0x000000FFu}));
    // While the display is lost a present fails and is not counted, so the count stays at the
    // single successful present above.
    platform.SetDisplayLost(true);
    EXPECT_FALSE(platform.PresentFrame(frame, 2, 1, {}));
    EXPECT_EQ(platform.GetPresentedFrameCount(), 1);
}

TEST(HeadlessPlatformTest, APresentChangesOnlyTheRectanglesItNames) {
    HeadlessPlatform platform;
    ASSERT_TRUE(platform.CreateWindow("title", 4, 3, true));
    std::vector<uint32_t> frame(12, 1);
    ASSERT_TRUE(platform.PresentFrame(frame.data(), 4, 3, {}));
    std::vector<uint32_t> next(12, 2);
    // (1, 0) 2 x 2 and (3, 2) 1 x 1 (the second reaching past the frame is clipped).
    ASSERT_TRUE(platform.PresentFrame(next.data(), 4, 3, {Rect(1, 0, 2, 2), Rect(3, 2, 5, 5)}));
    EXPECT_EQ(platform.GetLastFrame(), (std::vector<uint32_t>{1, 2, 2, 1, //
                                                              1, 2, 2, 1, //
                                                              1, 1, 1, 2}));
    // None named: all of it.
    ASSERT_TRUE(platform.PresentFrame(next.data(), 4, 3, {}));
    EXPECT_EQ(platform.GetLastFrame(), next);
    // Three successful presents: the full one, the two-rectangle one and this full one.
    EXPECT_EQ(platform.GetPresentedFrameCount(), 3);
}

// Threads from StartThread must all have run by the time the platform's destructor returns, so the
// counter reads 3 right after the scope ends.
TEST(HeadlessPlatformTest, ThreadsFinishBeforeThePlatformGoesAway) {
    std::atomic<int> ran{0};
    {
        HeadlessPlatform platform;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(platform.StartThread([&ran] { ran.fetch_add(1); }));
    }
    EXPECT_EQ(ran.load(), 3);
}

TEST(HeadlessPlatformTest, ResourcePathsUseBackslashesAsSeparators) {
    // NativePath turns each backslash into a forward slash.
    EXPECT_EQ(NativePath("images\\coins"), "images/coins");
    EXPECT_EQ(NativePath("music\\song.it"), "music/song.it");
}

} // namespace
} // namespace Lumo
