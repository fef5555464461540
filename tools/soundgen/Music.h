// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

namespace SoundGen {

/// The game's music: one module whose order list holds a section for every game state, each looping on
/// itself. Section starts (orders): 0 Puzzle, 23 Puzzle level end, 24 Puzzle pause, 26 Action, 40 Action
/// level end, 41 Action pause, 44 Strategy, 63 Strategy level end, 64 Strategy pause, 67 game over,
/// 68 a spare tune, 87 title, 89 game selector.
class Music {
public:
    static std::vector<uint8_t> MakeModule();
};

} // namespace SoundGen
