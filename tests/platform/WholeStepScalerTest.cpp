// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/WholeStepScaler.h"

namespace Lumo {
namespace {

TEST(WholeStepScaler, EveryKernelRepeatsEachPixelScaleTimes) {
    int count = 0;
    const WholeStepScaler* kernels = WholeStepScaler::Available(count);
    ASSERT_GE(count, 1);
    EXPECT_EQ(&WholeStepScaler::Get(), &kernels[count - 1]);
    // By hand: three pixels at steps 2 and 3.
    for (int v = 0; v < count; ++v) {
        const uint32_t src[3] = {0x00112233, 0x00445566, 0x00778899};
        std::vector<uint32_t> two(6);
        kernels[v].mWidenRow(two.data(), src, 3, 2);
        EXPECT_EQ(two, (std::vector<uint32_t>{0x00112233, 0x00112233, 0x00445566, 0x00445566, 0x00778899, 0x00778899}))
            << kernels[v].mName;
        std::vector<uint32_t> three(9);
        kernels[v].mWidenRow(three.data(), src, 3, 3);
        EXPECT_EQ(three, (std::vector<uint32_t>{0x00112233, 0x00112233, 0x00112233, 0x00445566, 0x00445566, 0x00445566,
                                                0x00778899, 0x00778899, 0x00778899}))
            << kernels[v].mName;
    }
    // Every length up to past two wide vectors (the tails), steps 1 to 5, a guard word after the row.
    std::vector<uint32_t> src(21);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = 0x01000000u * uint32_t(i + 1) + uint32_t(i);
    for (int v = 0; v < count; ++v) {
        for (int scale = 1; scale <= 5; ++scale) {
            for (int length = 0; length <= 21; ++length) {
                std::vector<uint32_t> out(size_t(length * scale) + 1, 0xDEADBEEF);
                kernels[v].mWidenRow(out.data(), src.data(), length, scale);
                for (int i = 0; i < length * scale; ++i)
                    ASSERT_EQ(out[size_t(i)], src[size_t(i / scale)])
                        << kernels[v].mName << " step " << scale << " length " << length << " at " << i;
                EXPECT_EQ(out.back(), 0xDEADBEEF) << kernels[v].mName << " step " << scale << " length " << length;
            }
        }
    }
}

TEST(WholeStepScaler, ScalesARectangleToItsPlaceAndLeavesTheRest) {
    // A 3 x 2 frame; its right two columns at step 2 into an 8 x 6 target with the frame's corner at (1, 1).
    const uint32_t frame[6] = {1, 2, 3, //
                               4, 5, 6};
    std::vector<uint32_t> target(48, 0);
    const Rect written = WholeStepScaler::Get().Scale(frame, 3, 2, Rect(1, 0, 2, 2), 2, target.data(), 8, 6, 8, 1, 1);
    EXPECT_EQ(written, Rect(3, 1, 4, 4));
    EXPECT_EQ(target, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, //
                                             0, 0, 0, 2, 2, 3, 3, 0, //
                                             0, 0, 0, 2, 2, 3, 3, 0, //
                                             0, 0, 0, 5, 5, 6, 6, 0, //
                                             0, 0, 0, 5, 5, 6, 6, 0, //
                                             0, 0, 0, 0, 0, 0, 0, 0}));
    // A 5 x 3 target (pitch 6) holds only the squares that fit whole: frame pixels (0, 0) and (1, 0).
    std::vector<uint32_t> small(18, 0);
    EXPECT_EQ(WholeStepScaler::Get().Scale(frame, 3, 2, Rect(0, 0, 3, 2), 2, small.data(), 5, 3, 6, 0, 0),
              Rect(0, 0, 4, 2));
    EXPECT_EQ(small, (std::vector<uint32_t>{1, 1, 2, 2, 0, 0, //
                                            1, 1, 2, 2, 0, 0, //
                                            0, 0, 0, 0, 0, 0}));
    // At step 1 the rectangle is copied as it is: the middle column into a 3 x 2 target (pitch 4) at (1, 0).
    std::vector<uint32_t> same(8, 0);
    EXPECT_EQ(WholeStepScaler::Get().Scale(frame, 3, 2, Rect(1, 0, 1, 2), 1, same.data(), 3, 2, 4, 1, 0),
              Rect(2, 0, 1, 2));
    EXPECT_EQ(same, (std::vector<uint32_t>{0, 0, 2, 0, //
                                           0, 0, 5, 0}));
    // Nothing of the frame in the rectangle: nothing written.
    EXPECT_EQ(WholeStepScaler::Get().Scale(frame, 3, 2, Rect(5, 5, 2, 2), 2, small.data(), 5, 3, 6, 0, 0), Rect());
}

} // namespace
} // namespace Lumo
