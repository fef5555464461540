// SPDX-License-Identifier: MIT
// The host's face and its mouth cells. Every cell is the whole face painted with one change and
// cut to the region that changes, so a cell drawn over the face matches it pixel for pixel around
// the edge.
#include "Art.h"
#include "HostParts.h"
#include "Manifest.h"
#include "Paint.h"

namespace Mintory::Art::Host {

using namespace Paint;

namespace {

constexpr double kCx = kHostWidth / 2.0;
constexpr double kCy = 80;
constexpr double kScale = 1.08;

// A bow tie under the chin; it stays inside the picture so the floating head has no cut edge.
void BowTie(cairo_t* cr) {
    const double y = kCy + 43 * kScale;
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, kCx, y);
        cairo_curve_to(cr, kCx + side * 6, y - 8, kCx + side * 14, y - 8, kCx + side * 16, y - 6);
        cairo_line_to(cr, kCx + side * 16, y + 6);
        cairo_curve_to(cr, kCx + side * 14, y + 8, kCx + side * 6, y + 8, kCx, y);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.08, 0.5, 0.22);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.02, 0.2, 0.08);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, kCx, y, 3.5, 0, 6.2832);
    Set(cr, kGold);
    cairo_fill(cr);
}

void WholeFace(cairo_t* cr, int mouth, bool eyesClosed) {
    HostParts::Head(cr, kCx, kCy, kScale, mouth, eyesClosed);
    BowTie(cr);
}

} // namespace

Canvas Face() {
    Canvas canvas = NewCanvas("mrmoney");
    WholeFace(canvas.Cr(), 0, false);
    return canvas;
}

Canvas Mouths() {
    Canvas canvas = NewCanvas("mouths");
    cairo_t* cr = canvas.Cr();
    for (int cell = 0; cell < 6; ++cell) {
        cairo_save(cr);
        cairo_translate(cr, 0, cell * kHostHeight);
        if (cell < HostParts::kMouthShapes) {
            HostParts::MouthRegion(cr, kCx, kCy, kScale);
        } else {
            HostParts::EyeRegion(cr, kCx, kCy, kScale);
        }
        cairo_clip(cr);
        WholeFace(cr, cell < HostParts::kMouthShapes ? cell : 0, cell == 5);
        cairo_restore(cr);
    }
    return canvas;
}

} // namespace Mintory::Art::Host
