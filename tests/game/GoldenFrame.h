// SPDX-License-Identifier: MIT
// Golden frames: the frame of each named scene of the end-to-end tests is pinned by its FrameHash in
// tests/game/goldens.txt (text lines "scene hash"), so that no picture is kept in the repository.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Lumo::test {

class GoldenFrame {
public:
    /// Compares a frame (0x00RRGGBB words) with the scene's golden hash. A match keeps the frame as
    /// <build>/goldens/<scene>.png, the picture of the golden. A mismatch writes <scene>.actual.png and,
    /// when the golden's picture is there, <scene>.diff.png (changed pixels red, the rest dimmed grey)
    /// and names both in the failure. With LUMO_UPDATE_GOLDENS=1 set the hash is recorded instead.
    static ::testing::AssertionResult Check(const std::string& scene, int width, int height,
                                            const std::vector<uint32_t>& pixels);
};

} // namespace Lumo::test
