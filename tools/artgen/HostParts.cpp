// SPDX-License-Identifier: MIT
#include "HostParts.h"

#include "Paint.h"

#include <cmath>

namespace Mintory::Art::HostParts {

using namespace Paint;

namespace {

// Used only for full-circle arcs (0 to 2 * kPi).
constexpr double kPi = 3.14159265358979323846;

// Shared colours. The face gradient, the ears, the mouth, the whiskers and the moustache all draw
// from these.
const Rgb kSkin = Hex(0xF6CDA2);
const Rgb kSkinShade = Hex(0xD99A6E);
const Rgb kMouthInside = Hex(0x5E0F12);
const Rgb kTongue = Hex(0xE0605E);
const Rgb kWhiskers = Hex(0xF4F1EA);

// Adds an ellipse to the current path by scaling a unit circle. The save/restore pair undoes the
// transform, so later strokes get an even line width. new_sub_path stops cairo joining the arc to
// the previous current point. The path is only added, not painted: the caller must fill, stroke or
// clip it.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Strokes and clears the current path with a line that scales with s. Shared by the ears, the
// face, the open eyes and the nose.
void Outline(cairo_t* cr, double s) {
    cairo_set_source_rgba(cr, 0.28, 0.13, 0.05, 0.95);
    cairo_set_line_width(cr, 1.6 * s);
    cairo_stroke(cr);
}

// All hat coordinates are relative to the brim centre, 36*s above the head centre, and the whole
// hat is tilted by -0.10 radians. Parts are painted in order: crown, band, buckle, brim and brim
// sheen. The brim comes after the crown so it covers the crown's lower edge.
void Hat(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy - 36 * s);
    cairo_rotate(cr, -0.10);
    // Crown.
    cairo_move_to(cr, -27 * s, 0);
    cairo_line_to(cr, -24 * s, -30 * s);
    cairo_curve_to(cr, -12 * s, -34 * s, 12 * s, -34 * s, 24 * s, -30 * s);
    cairo_line_to(cr, 27 * s, 0);
    cairo_close_path(cr);
    cairo_pattern_t* silk = cairo_pattern_create_linear(-27 * s, 0, 27 * s, 0);
    cairo_pattern_add_color_stop_rgb(silk, 0, 0.05, 0.08, 0.06);
    cairo_pattern_add_color_stop_rgb(silk, 0.35, 0.22, 0.28, 0.24);
    cairo_pattern_add_color_stop_rgb(silk, 1, 0.03, 0.05, 0.04);
    cairo_set_source(cr, silk);
    // fill_preserve keeps the crown path so the black stroke can outline the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(silk);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.4 * s);
    cairo_stroke(cr);
    // Green band with a gold buckle.
    cairo_rectangle(cr, -26.5 * s, -9 * s, 53 * s, 7 * s);
    cairo_set_source_rgb(cr, 0.08, 0.45, 0.20);
    cairo_fill(cr);
    RoundedRect(cr, -6 * s, -10.5 * s, 12 * s, 10 * s, 2 * s);
    cairo_pattern_t* gold = GoldGradient(-10 * s, 0);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    TextStyle dollar;
    dollar.size = 9 * s;
    dollar.serif = true;
    PlainText(cr, dollar, "$", 0, -2.3 * s, Align::Centre, Hex(0x0A4A1C));
    // Brim.
    Ellipse(cr, 0, 0, 40 * s, 7 * s);
    cairo_set_source_rgb(cr, 0.04, 0.06, 0.05);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.2 * s);
    cairo_stroke(cr);
    Ellipse(cr, -4 * s, -2 * s, 30 * s, 3 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
}

// shape 0 is a single stroked curve. Shapes 1 to 3 are ellipses sized from the w/h tables, whose
// entry 0 is unused. Any other value, including 4 and negatives, takes the grin branch. The outer
// save/restore undoes the round line cap.
void Mouth(cairo_t* cr, double cx, double my, double s, int shape) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (shape) {
        case 0:
            cairo_move_to(cr, cx - 11 * s, my - 2 * s);
            cairo_curve_to(cr, cx - 5 * s, my + 5 * s, cx + 5 * s, my + 5 * s, cx + 11 * s, my - 2 * s);
            cairo_set_source_rgb(cr, 0.45, 0.12, 0.10);
            cairo_set_line_width(cr, 2.6 * s);
            cairo_stroke(cr);
            break;
        case 1:
        case 2:
        case 3: {
            // Half-width and half-height per shape, scaled by s. For example, shape 2 gives a 13*s
            // by 10*s opening. Its tongue is centred at my + (1.5 + 10 * 0.95) * s = my + 11*s.
            const double w[4] = {0, 9, 13, 6.5};
            const double h[4] = {0, 5, 10, 8.5};
            Ellipse(cr, cx, my + 1.5 * s, w[shape] * s, h[shape] * s);
            Set(cr, kMouthInside);
            cairo_fill_preserve(cr);
            // The inner save/clip confines the tongue and teeth to the mouth opening. The restore
            // then removes the clip before the rim is stroked.
            cairo_save(cr);
            cairo_clip_preserve(cr);
            // The round "oh" shape (3) gets no tongue. Only the wide shape (2) gets the strip of
            // upper teeth.
            if (shape != 3) {
                Ellipse(cr, cx, my + (1.5 + h[shape] * 0.95) * s, w[shape] * 0.7 * s, h[shape] * 0.55 * s);
                Set(cr, kTongue);
                cairo_fill(cr);
            }
            if (shape == 2) {
                cairo_rectangle(cr, cx - 10 * s, my - 9 * s, 20 * s, 4.5 * s);
                cairo_set_source_rgb(cr, 1, 1, 0.97);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            // The outline is added again because cairo_fill has cleared the path. It is stroked
            // after the clip is removed, so the rim is not cut off.
            Ellipse(cr, cx, my + 1.5 * s, w[shape] * s, h[shape] * s);
            cairo_set_source_rgb(cr, 0.40, 0.10, 0.08);
            cairo_set_line_width(cr, 1.8 * s);
            cairo_stroke(cr);
            break;
        }
        default: {
            // A wide grin showing both rows of teeth.
            cairo_move_to(cr, cx - 13 * s, my - 2 * s);
            cairo_curve_to(cr, cx - 6 * s, my + 9 * s, cx + 6 * s, my + 9 * s, cx + 13 * s, my - 2 * s);
            cairo_close_path(cr);
            Set(cr, kMouthInside);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip_preserve(cr);
            cairo_rectangle(cr, cx - 14 * s, my - 3 * s, 28 * s, 4.6 * s);
            cairo_set_source_rgb(cr, 1, 1, 0.97);
            cairo_fill(cr);
            cairo_move_to(cr, cx - 9 * s, my + 6.5 * s);
            cairo_curve_to(cr, cx - 4 * s, my + 3.8 * s, cx + 4 * s, my + 3.8 * s, cx + 9 * s, my + 6.5 * s);
            cairo_line_to(cr, cx + 9 * s, my + 9 * s);
            cairo_line_to(cr, cx - 9 * s, my + 9 * s);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.95, 0.93, 0.88);
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.40, 0.10, 0.08);
            cairo_set_line_width(cr, 1.8 * s);
            cairo_stroke(cr);
            break;
        }
    }
    cairo_restore(cr);
}

// The loop draws the same four curves twice, mirrored about cx by side = -1 and +1. Both halves
// sit in one path, so a single gradient fill and a single stroke cover the whole moustache.
void Moustache(cairo_t* cr, double cx, double y, double s) {
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, y - 3 * s);
        cairo_curve_to(cr, cx + side * 8 * s, y - 8 * s, cx + side * 18 * s, y - 6 * s, cx + side * 24 * s, y - 1 * s);
        cairo_curve_to(cr, cx + side * 29 * s, y + 3 * s, cx + side * 31 * s, y - 4 * s, cx + side * 28 * s, y - 7 * s);
        cairo_curve_to(cr, cx + side * 34 * s, y - 5 * s, cx + side * 33 * s, y + 6 * s, cx + side * 25 * s, y + 6 * s);
        cairo_curve_to(cr, cx + side * 16 * s, y + 7 * s, cx + side * 8 * s, y + 3 * s, cx, y + 3 * s);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = VerticalGradient(y - 8 * s, y + 7 * s, kWhiskers, Hex(0xC9C2B4));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.35, 0.32, 0.28, 0.9);
    cairo_set_line_width(cr, 1.2 * s);
    cairo_stroke(cr);
}

// A closed eye is a single stroked arc. An open eye is a white ball, a green iris, a pupil and a
// highlight. The left flag shifts the iris and pupil by 1.2*s versus -0.2*s. The brow is drawn in
// both cases. The left flag lowers the left brow's start by 1*s, and the right brow's end is
// raised by 1*s, so the brows are not mirror images.
void Eye(cairo_t* cr, double ex, double ey, double s, bool closed, bool left) {
    if (closed) {
        cairo_move_to(cr, ex - 7 * s, ey);
        cairo_curve_to(cr, ex - 3 * s, ey + 5 * s, ex + 3 * s, ey + 5 * s, ex + 7 * s, ey);
        cairo_set_source_rgb(cr, 0.28, 0.13, 0.05);
        cairo_set_line_width(cr, 2.2 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        Ellipse(cr, ex, ey, 6.5 * s, 8 * s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        Outline(cr, s);
        Ellipse(cr, ex + (left ? 1.2 : -0.2) * s, ey + 1.5 * s, 3.6 * s, 4.4 * s);
        cairo_set_source_rgb(cr, 0.10, 0.50, 0.22);
        cairo_fill(cr);
        Ellipse(cr, ex + (left ? 1.2 : -0.2) * s, ey + 1.8 * s, 1.9 * s, 2.4 * s);
        cairo_set_source_rgb(cr, 0.02, 0.1, 0.04);
        cairo_fill(cr);
        Ellipse(cr, ex - 1.2 * s, ey - 2 * s, 1.4 * s, 1.4 * s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    // Bushy brow.
    cairo_move_to(cr, ex - 8 * s, ey - 10 * s + (left ? 1 : 0) * s);
    cairo_curve_to(cr, ex - 3 * s, ey - 15 * s, ex + 4 * s, ey - 15 * s, ex + 8 * s, ey - 11 * s - (left ? 0 : 1) * s);
    Set(cr, Hex(0xE2DCD0));
    cairo_set_line_width(cr, 3.4 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace

// Head uses these same offsets to place both eyes. At scale 2 the eye centres are at cx ± 24 and
// cy - 16.
double EyeOffsetX(double scale) { return 12 * scale; }
double EyeOffsetY(double scale) { return -8 * scale; }

// Uses the same centre Head passes to Mouth (cy + 28*s). The ellipse is 19*s by 12.5*s, wider than
// the widest mouth shape's 14*s half-width teeth band. Only the path is added; the caller decides
// how to use it.
void MouthRegion(cairo_t* cr, double cx, double cy, double s) { Ellipse(cr, cx, cy + 28 * s, 19 * s, 12.5 * s); }

// Adds a rounded rectangle spanning cx ± 24*s and cy - 19*s to cy + 3*s, around both eyes at cy -
// 8*s. Like MouthRegion, it only adds a path.
void EyeRegion(cairo_t* cr, double cx, double cy, double s) {
    RoundedRect(cr, cx - 24 * s, cy - 19 * s, 48 * s, 22 * s, 6 * s);
}

// The paint order makes the overlaps. The ears come first so the face covers their inner halves.
// The mouth is covered at its top edge by the moustache, painted later. The hat comes last and
// overlaps the top of the face.
void Head(cairo_t* cr, double cx, double cy, double s, int mouth, bool eyesClosed) {
    cairo_save(cr);
    // Ears.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, cx + side * 38 * s, cy + 4 * s, 7 * s, 10 * s);
        Set(cr, kSkinShade);
        cairo_fill_preserve(cr);
        Outline(cr, s);
    }
    // Face.
    Ellipse(cr, cx, cy + 2 * s, 38 * s, 40 * s);
    // The radial gradient's light centre sits up and to the left of the face centre and fades into
    // the shade colour at 44*s.
    cairo_pattern_t* skin = cairo_pattern_create_radial(cx - 12 * s, cy - 10 * s, 4 * s, cx, cy, 44 * s);
    cairo_pattern_add_color_stop_rgb(skin, 0, 1.0, 0.90, 0.76);
    cairo_pattern_add_color_stop_rgb(skin, 0.7, kSkin.r, kSkin.g, kSkin.b);
    cairo_pattern_add_color_stop_rgb(skin, 1, kSkinShade.r, kSkinShade.g, kSkinShade.b);
    cairo_set_source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(skin);
    Outline(cr, s);
    // Rosy cheeks.
    for (int side = -1; side <= 1; side += 2) {
        Glow(cr, cx + side * 22 * s, cy + 12 * s, 9 * s, {0.95, 0.45, 0.40}, 0.45);
    }
    // Side whiskers.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, cx + side * 33 * s, cy + 10 * s, 6 * s, 13 * s);
        Set(cr, kWhiskers);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.35, 0.32, 0.28, 0.8);
        cairo_set_line_width(cr, 1 * s);
        cairo_stroke(cr);
    }
    Mouth(cr, cx, cy + 28 * s, s, mouth);
    const double ex = EyeOffsetX(s);
    const double ey = cy + EyeOffsetY(s);
    Eye(cr, cx - ex, ey, s, eyesClosed, true);
    Eye(cr, cx + ex, ey, s, eyesClosed, false);
    // Monocle on his left eye, with its chain.
    cairo_arc(cr, cx + ex, ey, 9.5 * s, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.8, 0.95, 1.0, 0.18);
    cairo_fill_preserve(cr);
    cairo_pattern_t* gold = GoldGradient(ey - 10 * s, ey + 10 * s);
    cairo_set_source(cr, gold);
    cairo_set_line_width(cr, 2.4 * s);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + ex + 7 * s, ey + 7 * s);
    cairo_curve_to(cr, cx + ex + 14 * s, ey + 22 * s, cx + ex + 22 * s, ey + 30 * s, cx + ex + 26 * s, ey + 44 * s);
    cairo_set_source(cr, gold);
    cairo_set_line_width(cr, 1.1 * s);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    // Nose.
    Ellipse(cr, cx, cy + 8 * s, 7 * s, 6 * s);
    cairo_pattern_t* nose = cairo_pattern_create_radial(cx - 2 * s, cy + 6 * s, 1 * s, cx, cy + 8 * s, 8 * s);
    cairo_pattern_add_color_stop_rgb(nose, 0, 1.0, 0.80, 0.70);
    cairo_pattern_add_color_stop_rgb(nose, 1, 0.90, 0.52, 0.42);
    cairo_set_source(cr, nose);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(nose);
    Outline(cr, s);
    Moustache(cr, cx, cy + 17 * s, s);
    Hat(cr, cx, cy, s);
    cairo_restore(cr);
}

} // namespace Mintory::Art::HostParts
