// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "base/ChangedArea.h"

using namespace Lumo;

namespace {

// Rects are clipped to the 100 x 50 frame. For example, {-5,-3,10,10} spans x -5..5 and y -3..7,
// so it becomes {0,0,5,7}. Rects lying outside the frame or with zero width clip to nothing and
// are not kept.
TEST(ChangedArea, KeepsRectanglesClippedToTheFrameAndDropsOnesAlreadyCovered) {
    struct Case {
        const char* mWhat;
        std::vector<Rect> mAdded;
        std::vector<Rect> mKept;
    };
    // A 100 x 50 frame.
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"apart", {{10, 10, 5, 5}, {50, 20, 10, 10}}, {{10, 10, 5, 5}, {50, 20, 10, 10}}},
        {"clipped at the corners", {{-5, -3, 10, 10}, {95, 45, 20, 20}}, {{0, 0, 5, 7}, {95, 45, 5, 5}}},
        {"outside or empty", {{100, 0, 5, 5}, {0, -8, 5, 8}, {10, 10, 0, 4}}, {}},
        {"inside one held", {{10, 10, 20, 20}, {15, 15, 5, 5}, {10, 10, 20, 20}}, {{10, 10, 20, 20}}},
        {"covering held ones",
         {{12, 12, 2, 2}, {40, 5, 3, 3}, {70, 5, 1, 1}, {10, 0, 40, 20}},
         {{70, 5, 1, 1}, {10, 0, 40, 20}}},
        {"the whole frame", {{3, 3, 3, 3}, {-10, -10, 200, 200}}, {{0, 0, 100, 50}}},
    };
    for (const Case& c : cases) {
        ChangedArea area(100, 50);
        for (const Rect& rect : c.mAdded)
            area.Add(rect);
        // In "covering held ones", {10,0,40,20} spans x 10..50 and y 0..20. It drops {12,12,2,2}
        // and {40,5,3,3} but not {70,5,1,1}, and the new rect comes after the survivor.
        EXPECT_EQ(area.GetRects(), c.mKept) << c.mWhat;
        EXPECT_EQ(area.IsEmpty(), c.mKept.empty()) << c.mWhat;
    }
}

TEST(ChangedArea, PastSixteenRectanglesTheyBecomeTheirBoundingBox) {
    ChangedArea area(640, 480);
    // Seventeen 2 x 2 squares along a diagonal from (10, 20) in steps of 10: the last ends at (172, 182).
    for (int i = 0; i < 17; ++i) {
        // Sixteen separate squares stay apart. The seventeenth collapses them all into one box
        // from (10,20) to (172,182), so its width and height are 162.
        area.Add(Rect(10 + 10 * i, 20 + 10 * i, 2, 2));
        EXPECT_EQ(area.GetRects().size(), i < 16 ? size_t(i + 1) : 1u);
    }
    EXPECT_EQ(area.GetRects(), std::vector<Rect>{Rect(10, 20, 162, 162)});
}

TEST(ChangedArea, AddAllClearAndMerging) {
    ChangedArea area(64, 32);
    // AddAll holds the whole frame as a single rect.
    area.AddAll();
    EXPECT_EQ(area.GetRects(), std::vector<Rect>{Rect(0, 0, 64, 32)});
    area.Clear();
    EXPECT_TRUE(area.IsEmpty());
    ChangedArea other(64, 32);
    other.Add(Rect(1, 2, 3, 4));
    other.Add(Rect(60, 30, 10, 10));
    area.Add(Rect(0, 0, 8, 8));
    // The other area's {60,30,10,10} arrives as {60,30,4,2}, clipped to the 64 x 32 frame, and
    // comes after this area's own rect.
    area.Add(other);
    EXPECT_EQ(area.GetRects(), (std::vector<Rect>{Rect(0, 0, 8, 8), Rect(60, 30, 4, 2)}));
}

} // namespace
