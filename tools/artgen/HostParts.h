// SPDX-License-Identifier: MIT
#pragma once

#include <cairo.h>

// The host: a cheerful tycoon in a top hat with a monocle and a grand moustache. One drawing at
// any scale serves the face widget, its mouth cells and the title picture.
namespace Mintory::Art::HostParts {

// Mouth shapes: 0 closed smile, 1 slightly open, 2 wide open, 3 round "oh", 4 toothy grin.
constexpr int kMouthShapes = 5;

// Head centred at (cx, cy); at scale 1 the head is about 84 pixels wide and the hat reaches 68
// pixels above the centre.
void Head(cairo_t* cr, double cx, double cy, double scale, int mouth, bool eyesClosed);
// The region that mouth shapes change, and the one that closing the eyes changes.
void MouthRegion(cairo_t* cr, double cx, double cy, double scale);
void EyeRegion(cairo_t* cr, double cx, double cy, double scale);
// Eye centres, for the title's eye glow.
double EyeOffsetX(double scale);
double EyeOffsetY(double scale);

} // namespace Mintory::Art::HostParts
