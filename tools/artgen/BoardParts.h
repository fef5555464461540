// SPDX-License-Identifier: MIT
#pragma once

#include <cairo.h>

// Pieces of art that two images must draw identically (a normal look baked into a bar and the
// over and down looks cut from another image), and names shared by several screens.
namespace Mintory::Art {

struct SideButtonPlace {
    int x, y;
    const char* label;
};

// The three side buttons of the left bar (108 by 29 each).
inline constexpr SideButtonPlace kSideButtons[3] = {{30, 126, "NEW GAME"}, {31, 189, "OPTIONS"}, {30, 444, "QUIT"}};

inline constexpr const char* kSkillNames[3] = {"EASY", "MEDIUM", "HARD"};
inline constexpr const char* kModeNames[3] = {"ACTION", "STRATEGY", "PUZZLE"};

// state 0 normal, 1 mouse over, 2 pressed.
void SideButton(cairo_t* cr, double x, double y, const char* label, int state);

} // namespace Mintory::Art
