// SPDX-License-Identifier: MIT
// Cursors, dialog frames, buttons, slider, check boxes, edit box, wait bar and the credits sky.
#include "Art.h"
#include "Paint.h"

#include <cmath>

namespace Mintory::Art::Widgets {

using namespace Paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Cursors are drawn with their hotspot at the image centre (20, 20).
void CursorOutline(cairo_t* cr, Rgb fill) {
    // This expects the shape's path to be set already, and it consumes that path. It draws a
    // 4-wide 35% black halo, then a 2-wide dark line, then the fill. The fill hides the inner
    // halves, leaving 1 pixel of dark line and 1 more of halo outside the shape.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.02);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    Set(cr, fill);
    cairo_fill(cr);
}

// A gloved hand; pointing: the index finger's tip at (20, 20); grabbing: a fist around the centre.
void HandShape(cairo_t* cr, bool grabbing) {
    // Only builds one path of several subpaths; the caller strokes and fills it. In the grabbing
    // pose, four knuckles 4.6 apart (x 12..30.8) sit above a palm 11.5..30.5 by 18..30, with a
    // thumb quad at the left.
    cairo_new_path(cr);
    if (grabbing) {
        for (int f = 0; f < 4; ++f) {
            RoundedRect(cr, 12 + f * 4.6, 14, 5, 9, 2.5);
        }
        RoundedRect(cr, 11.5, 18, 19, 12, 5);
        cairo_move_to(cr, 12.5, 22);
        cairo_line_to(cr, 7.5, 17);
        cairo_line_to(cr, 10.5, 15.5);
        cairo_line_to(cr, 15.5, 20);
        cairo_close_path(cr);
        return;
    }
    // The index finger spans x 17.5..23.5 with its rounded top at y 19.5, so the fingertip lands
    // on the (20,20) hotspot.
    RoundedRect(cr, 17.5, 19.5, 6, 16, 3);
    for (int f = 0; f < 3; ++f) {
        RoundedRect(cr, 23 + f * 4.5, 28, 5, 8, 2.5);
    }
    RoundedRect(cr, 17.5, 31, 19, 9, 4);
    cairo_move_to(cr, 18.5, 36);
    cairo_line_to(cr, 13, 30);
    cairo_line_to(cr, 15.5, 28.5);
    cairo_line_to(cr, 20.5, 33);
    cairo_close_path(cr);
}

} // namespace

Canvas CursorPointer() {
    Canvas canvas = NewCanvas("cursor_pointer");
    cairo_t* cr = canvas.Cr();
    // The arrow's tip is exactly the hotspot (20,20), and the shape extends down and right from
    // it.
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 20, 38);
    cairo_line_to(cr, 24.2, 33.8);
    cairo_line_to(cr, 27.8, 38.6);
    cairo_line_to(cr, 30.8, 36.8);
    cairo_line_to(cr, 27.8, 32.6);
    cairo_line_to(cr, 33.2, 32);
    cairo_close_path(cr);
    CursorOutline(cr, kGoldLight);
    return canvas;
}

Canvas CursorHand() {
    Canvas canvas = NewCanvas("cursor_hand");
    cairo_t* cr = canvas.Cr();
    HandShape(cr, false);
    CursorOutline(cr, Hex(0xFFF3DA));
    return canvas;
}

Canvas CursorDragging() {
    Canvas canvas = NewCanvas("cursor_dragging");
    cairo_t* cr = canvas.Cr();
    HandShape(cr, true);
    CursorOutline(cr, Hex(0xFFF3DA));
    return canvas;
}

Canvas CursorText() {
    Canvas canvas = NewCanvas("cursor_text");
    cairo_t* cr = canvas.Cr();
    // The I-beam spans y 8..32 on x 20, so its middle is the hotspot. All three strokes share one
    // path, drawn dark at 4 wide then gold at 2 wide, leaving a 1-pixel border.
    cairo_move_to(cr, 15, 8);
    cairo_line_to(cr, 25, 8);
    cairo_move_to(cr, 20, 8);
    cairo_line_to(cr, 20, 32);
    cairo_move_to(cr, 15, 32);
    cairo_line_to(cr, 25, 32);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.02);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    Set(cr, kGoldLight);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return canvas;
}

Canvas OldDialog() {
    Canvas canvas = NewCanvas("olddialog");
    cairo_t* cr = canvas.Cr();
    // A gold-rimmed dark green panel. Edges are constant along their length so they tile.
    RoundedRect(cr, 1, 1, 94, 94, 14);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.5);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, 92, 92, 13);
    Set(cr, Hex(0xD9A53A));
    cairo_fill(cr);
    // Rim rings as straight bands: outer dark line, gold, inner dark line.
    RoundedRect(cr, 2.5, 2.5, 91, 91, 13);
    cairo_set_source_rgb(cr, 0.35, 0.2, 0.02);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, 8, 8, 80, 80, 8);
    // The dark centre at inset 8 is drawn at 97% opacity.
    Set(cr, Hex(0x05210E), 0.97);
    cairo_fill(cr);
    RoundedRect(cr, 8.5, 8.5, 79, 79, 8);
    cairo_set_source_rgb(cr, 0.30, 0.17, 0.02);
    cairo_stroke(cr);
    // A pale 50% line at inset 5 runs between the outer and inner dark lines as a highlight on the
    // gold band.
    RoundedRect(cr, 5, 5, 86, 86, 11);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.5);
    cairo_stroke(cr);
    return canvas;
}

Canvas Dialog() {
    Canvas canvas = NewCanvas("dialog");
    cairo_t* cr = canvas.Cr();
    // The light chain runs 14..21 pixels inside the edges under this frame, so the band from 6 to
    // 28 is a see-through track between an outer and an inner gold rim.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Under the even-odd rule, each pair of nested rounded squares fills only the ring between
    // them. The results are gold from inset 1 to 6, a 35% dark tint from 6 to 27, and gold again
    // from 26 to 29. The tint and the inner rim overlap by one pixel.
    RoundedRect(cr, 1, 1, 94, 94, 12);
    RoundedRect(cr, 6, 6, 84, 84, 8);
    Set(cr, Hex(0xD9A53A));
    cairo_fill(cr);
    RoundedRect(cr, 6, 6, 84, 84, 8);
    RoundedRect(cr, 27, 27, 42, 42, 4);
    cairo_set_source_rgba(cr, 0.0, 0.08, 0.03, 0.35);
    cairo_fill(cr);
    RoundedRect(cr, 26, 26, 44, 44, 5);
    RoundedRect(cr, 29, 29, 38, 38, 3);
    Set(cr, Hex(0xE8B84A));
    cairo_fill(cr);
    // The rule switches back to winding so the single inner square 29..67 fills solid at 97%.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    RoundedRect(cr, 29, 29, 38, 38, 3);
    Set(cr, Hex(0x0A3A1B), 0.97);
    cairo_fill(cr);
    return canvas;
}

Canvas DialogLight() {
    Canvas canvas = NewCanvas("dialoglight");
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 6, 6, 4.8, 0, 2 * kPi);
    // The gradient starts at (4.5,4.5), up and left of the bulb's centre (6,6), so the highlight
    // is off-centre.
    cairo_pattern_t* bulb = cairo_pattern_create_radial(4.5, 4.5, 0.5, 6, 6, 5);
    cairo_pattern_add_color_stop_rgb(bulb, 0, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgb(bulb, 0.5, 1, 0.85, 0.3);
    cairo_pattern_add_color_stop_rgb(bulb, 1, 0.75, 0.45, 0.05);
    cairo_set_source(cr, bulb);
    cairo_fill(cr);
    cairo_pattern_destroy(bulb);
    return canvas;
}

Canvas DialogGlow() {
    Canvas canvas = NewCanvas("dialogglow");
    Glow(canvas.Cr(), 10, 10, 10, {1, 0.8, 0.35}, 0.8);
    return canvas;
}

Canvas DialogButton() {
    Canvas canvas = NewCanvas("dialogbutton");
    cairo_t* cr = canvas.Cr();
    // Nine 10x9 cells. The middle column and row are flat so the box stretches cleanly.
    RoundedRect(cr, 0.5, 0.5, 29, 26, 6);
    Set(cr, Hex(0xD9A53A));
    cairo_fill(cr);
    RoundedRect(cr, 2.5, 2.5, 25, 22, 4.5);
    Set(cr, Hex(0x176B31));
    cairo_fill(cr);
    cairo_rectangle(cr, 2.5, 2.5, 25, 6.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill(cr);
    cairo_rectangle(cr, 2.5, 18, 25, 6.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    return canvas;
}

Canvas SliderTrack() {
    Canvas canvas = NewCanvas("slidertrack");
    cairo_t* cr = canvas.Cr();
    // The rim (y 2.5..11.5) and the dark groove (y 4.5..9.5) are both centred on y 7.
    RoundedRect(cr, 0.5, 2.5, 29, 9, 4.5);
    cairo_pattern_t* rim = GoldGradient(2, 12);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    RoundedRect(cr, 2, 4.5, 26, 5, 2.5);
    cairo_set_source_rgb(cr, 0.02, 0.12, 0.05);
    cairo_fill(cr);
    return canvas;
}

Canvas SliderThumb() {
    Canvas canvas = NewCanvas("sliderthumb");
    cairo_t* cr = canvas.Cr();
    Coin(cr, 11, 15, 10.5, 2, 0, false);
    return canvas;
}

Canvas Checkboxes() {
    Canvas canvas = NewCanvas("checkboxes");
    cairo_t* cr = canvas.Cr();
    // Two cells sit 22 pixels apart: on = 0 is unchecked at x 0, and on = 1 is checked at x 22.
    for (int on = 0; on < 2; ++on) {
        const double x = on * 22;
        // The check box widget is 20 by 20, so the box stays inside that corner of its cell.
        RoundedRect(cr, x + 0.5, 0.5, 19, 19, 4);
        cairo_pattern_t* rim = GoldGradient(0, 20);
        cairo_set_source(cr, rim);
        cairo_fill(cr);
        cairo_pattern_destroy(rim);
        RoundedRect(cr, x + 2.5, 2.5, 15, 15, 2.5);
        cairo_pattern_t* in = VerticalGradient(2, 18, Hex(0x021006), Hex(0x0D3A1B));
        cairo_set_source(cr, in);
        cairo_fill(cr);
        cairo_pattern_destroy(in);
        if (on == 1) {
            // The tick is stroked dark at 5 wide, then bright green at 3 wide over the same
            // preserved path, leaving a 1-pixel dark edge.
            cairo_move_to(cr, x + 5, 10);
            cairo_line_to(cr, x + 9, 15);
            cairo_line_to(cr, x + 17, 3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_source_rgb(cr, 0.02, 0.15, 0.05);
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 0.45, 1.0, 0.35);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    return canvas;
}

Canvas EditBox() {
    Canvas canvas = NewCanvas("editbox");
    cairo_t* cr = canvas.Cr();
    // A GIF frame of 8-pixel cells: gold rim, dark centre; hard edges survive the palette.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, 0, 0, 24, 24);
    Set(cr, kGoldDark);
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 1, 22, 22);
    Set(cr, kGold);
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 1, 22, 1);
    cairo_rectangle(cr, 1, 1, 1, 22);
    Set(cr, kGoldLight);
    cairo_fill(cr);
    cairo_rectangle(cr, 4, 4, 16, 16);
    Set(cr, kGoldDark);
    cairo_fill(cr);
    cairo_rectangle(cr, 5, 5, 14, 14);
    cairo_set_source_rgb(cr, 0.02, 0.10, 0.04);
    cairo_fill(cr);
    return canvas;
}

Canvas WaitBar() {
    Canvas canvas = NewCanvas("waitbar");
    cairo_t* cr = canvas.Cr();
    // Diagonal gold and green stripes repeating every 32 pixels, so the scroll wraps seamlessly.
    Set(cr, Hex(0x0F5A28));
    cairo_paint(cr);
    // Each stripe is a parallelogram leaning right: its bottom edge is x..x+16 at y 16 and its top
    // edge is x+16..x+32 at y 0.
    for (int i = -1; i < 2; ++i) {
        const double x = i * 32;
        cairo_move_to(cr, x, 16);
        cairo_line_to(cr, x + 16, 0);
        cairo_line_to(cr, x + 32, 0);
        cairo_line_to(cr, x + 16, 16);
        cairo_close_path(cr);
    }
    cairo_pattern_t* gold = GoldGradient(0, 16);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    return canvas;
}

Canvas Clouds() {
    Canvas canvas = NewCanvas("clouds");
    cairo_t* cr = canvas.Cr();
    // A tileable night sky over the money city: puffs are painted with wrap-around copies.
    cairo_pattern_t* sky = VerticalGradient(0, 512, Hex(0x0B2A4A), Hex(0x14532A));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    uint32_t seed = 99;
    // This is the same generator as the title background, with seed 99, so the sky is identical on
    // every run.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    // The 60 puffs have radius 18..57 and alpha 0.10..0.19. Each is painted at nine offsets of
    // ±512, so a puff crossing one edge reappears on the opposite edge.
    for (int i = 0; i < 60; ++i) {
        const double x = next(512);
        const double y = next(512);
        const double r = 18 + next(40);
        const double a = 0.10 + next(10) / 100.0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                Glow(cr, x + dx * 512, y + dy * 512, r, {0.85, 0.95, 0.9}, a);
            }
        }
    }
    // The 80 small stars, radius 0.6..1.5, are drawn after the puffs so they stay on top.
    for (int i = 0; i < 80; ++i) {
        const double x = next(512);
        const double y = next(512);
        cairo_arc(cr, x, y, 0.6 + next(10) / 10.0, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.7);
        cairo_fill(cr);
    }
    return canvas;
}

} // namespace Mintory::Art::Widgets
