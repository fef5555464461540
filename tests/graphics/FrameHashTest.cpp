// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "graphics/FrameHash.h"

using namespace Lumo;

namespace {

struct HashCase {
    const char* mWhat;
    int mWidth;
    int mHeight;
    std::vector<uint32_t> mPixels;
    uint64_t mHash;
};

// Worked out from the definition: h = 0xcbf29ce484222325, then for each byte h = (h ^ byte) * 0x100000001b3
// mod 2^64, over the bytes of width, height and each pixel, little-endian.
const HashCase kCases[] = {
    // 00 00 00 00 | 00 00 00 00
    {"empty", 0, 0, {}, 0xa8c7f832281a39c5ull},
    // 01 00 00 00 | 01 00 00 00 | 30 20 10 00
    {"one pixel", 1, 1, {0x00102030}, 0x6a25b2b2064c7805ull},
    // the top byte is not part of the picture
    {"one pixel, top byte set", 1, 1, {0xFF102030}, 0x6a25b2b2064c7805ull},
    // 02 00 00 00 | 01 00 00 00 | ff ff ff 00 | 01 00 00 00
    {"two across", 2, 1, {0x00FFFFFF, 0x00000001}, 0xa789ccd66004babaull},
    // 01 00 00 00 | 02 00 00 00 | ff ff ff 00 | 01 00 00 00
    {"two down", 1, 2, {0x00FFFFFF, 0x00000001}, 0x4bb3d28761d1c16aull},
};

TEST(FrameHash, MatchesFnv1aWorkedOutByHand) {
    for (const HashCase& c : kCases)
        EXPECT_EQ(FrameHash(c.mWidth, c.mHeight, c.mPixels), c.mHash) << c.mWhat;
}

TEST(FrameHash, OneChangedPixelChangesTheHash) {
    std::vector<uint32_t> frame(640 * 480, 0x00336699);
    const uint64_t before = FrameHash(640, 480, frame);
    frame[640 * 240 + 320] ^= 1;
    EXPECT_NE(FrameHash(640, 480, frame), before);
}

} // namespace
