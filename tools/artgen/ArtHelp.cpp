// SPDX-License-Identifier: MIT
// The help page's pictures: three circles per game type and the arrow beside each text block.
#include "Art.h"
#include "Paint.h"

#include <cmath>

namespace Mintory::Art::Help {

using namespace Paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fills a 49-radius gold disc and then a 44-radius green disc over it, which leaves a 5-pixel gold
// ring; each gradient spans only its own disc's height, so the shading runs top to bottom across
// that disc.
void Medallion(cairo_t* cr, double cx, double cy) {
    cairo_arc(cr, cx, cy, 49, 0, 2 * kPi);
    cairo_pattern_t* rim = GoldGradient(cy - 49, cy + 49);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so the pattern can be destroyed
    // right after the fill.
    cairo_pattern_destroy(rim);
    // cairo_fill cleared the outer disc's path, so this arc starts a fresh path for the inner
    // disc.
    cairo_arc(cr, cx, cy, 44, 0, 2 * kPi);
    cairo_pattern_t* in = VerticalGradient(cy - 44, cy + 44, Hex(0x1C7236), Hex(0x062810));
    cairo_set_source(cr, in);
    cairo_fill(cr);
    cairo_pattern_destroy(in);
}

// Traces a cursor-shaped outline with its tip at (x, y), 13 wide and 20 tall. It strokes 2 wide in
// black and then fills the same path, so the fill covers the inner half of the stroke and leaves a
// 1-pixel dark edge.
void Pointer(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + 18);
    cairo_line_to(cr, x + 4.5, y + 14);
    cairo_line_to(cr, x + 8, y + 20);
    cairo_line_to(cr, x + 11, y + 18.5);
    cairo_line_to(cr, x + 7.5, y + 12.5);
    cairo_line_to(cr, x + 13, y + 12);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 2);
    // stroke_preserve keeps the outline so the gold fill uses the same path.
    cairo_stroke_preserve(cr);
    Set(cr, kGoldLight);
    cairo_fill(cr);
}

// size picks how many entries of place are drawn, so it must stay between 0 and 3. The glow goes
// down first so the coins and pointer sit over it.
void Group(cairo_t* cr, double cx, double cy, int size) {
    // Two coins side by side 8 below the centre and one 14 above; for a centre of (52, 58) the
    // coins land at (39, 66), (65, 66) and (52, 44).
    const double place[3][2] = {{-13, 8}, {13, 8}, {0, -14}};
    Glow(cr, cx, cy, 36, {1, 1, 0.6}, 0.35);
    for (int i = 0; i < size; ++i) {
        Coin(cr, cx + place[i][0], cy + place[i][1], 13, 2, 0, false);
    }
    // Drawn last so the pointer lies over the coins, with its tip just right of and below the
    // centre.
    Pointer(cr, cx + 6, cy + 4);
}

// A 24 by 68 bar centred on (cx, cy) with a dark fill and a gold rim, nine flattened gold ellipses
// stacked from the bottom, and two loose coins beside it.
void Meter(cairo_t* cr, double cx, double cy) {
    RoundedRect(cr, cx - 12, cy - 34, 24, 68, 5);
    cairo_set_source_rgb(cr, 0.02, 0.1, 0.05);
    // fill_preserve keeps the rounded rectangle so the rim stroke follows the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_t* rim = GoldGradient(cy - 34, cy + 34);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    for (int i = 0; i < 9; ++i) {
        // The steps run from cy+28 up to cy-16 at i = 8, so the stack stops about 15 pixels below
        // the bar's top edge at cy-34.
        const double y = cy + 28 - i * 5.5;
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, 10, 3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // The path keeps its 10 by 3 ellipse shape after restore, and the gradient that follows is
        // given in unscaled coordinates.
        cairo_restore(cr);
        cairo_pattern_t* g = GoldGradient(y - 3, y + 3);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    Coin(cr, cx - 26, cy - 22, 9, 0, 0.6, false);
    Coin(cr, cx + 26, cy - 12, 9, 1, 2.0, false);
}

void BagDrop(cairo_t* cr, double cx, double cy, bool bottom) {
    if (bottom) {
        for (int i = 0; i < 4; ++i) {
            // Four coins 18 apart, from cx-27 to cx+27, drawn before the bag so the bag overlaps
            // them.
            Coin(cr, cx - 27 + i * 18, cy + 22, 8.5, i % 5, 0, false);
        }
        MoneyBag(cr, cx, cy + 10, 30, 34, 1.0);
        Star(cr, cx + 18, cy - 20, 7, 2, 4, 0);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 1);
        cairo_fill(cr);
    } else {
        MoneyBag(cr, cx, cy + 20, 40, 46, 1.0);
        for (int r = 0; r < 6; ++r) {
            // Six rays fanned around straight up, at offsets from -1.125 to +1.125 radians, all on
            // one path and stroked together.
            const double a = -kPi / 2 + (r - 2.5) * 0.45;
            cairo_move_to(cr, cx + std::cos(a) * 28, cy + std::sin(a) * 28 - 2);
            cairo_line_to(cr, cx + std::cos(a) * 38, cy + std::sin(a) * 38 - 2);
        }
        cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void NoMoves(cairo_t* cr, double cx, double cy) {
    const int colours[4] = {0, 1, 2, 3};
    const double place[4][2] = {{-16, -14}, {14, -12}, {-12, 14}, {16, 16}};
    for (int i = 0; i < 4; ++i) {
        Coin(cr, cx + place[i][0], cy + place[i][1], 11, colours[i], 0, false);
    }
    // Both bars of the cross go on one path and are stroked twice: first 10 wide in dark red, then
    // 6 wide in bright red, which leaves a 2-pixel dark border on each side.
    cairo_move_to(cr, cx - 24, cy - 24);
    cairo_line_to(cr, cx + 24, cy + 24);
    cairo_move_to(cr, cx + 24, cy - 24);
    cairo_line_to(cr, cx - 24, cy + 24);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.2, 0, 0, 0.8);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.9, 0.15, 0.1);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

} // namespace

// Medallions for both halves are painted first, and each picture is then drawn over its own
// medallion at x 52.
Canvas HelpCircles() {
    Canvas canvas = NewCanvas("helpcircles");
    cairo_t* cr = canvas.Cr();
    // Three circles per half, level with the three text blocks of the page.
    const double centres[3] = {58, 168, 278};
    for (int half = 0; half < 2; ++half) {
        // The lower half starts 330 down, so its centres are at 388, 498 and 608.
        const double top = half * 330;
        for (double c : centres) {
            Medallion(cr, 52, top + c);
        }
    }
    // The six pictures take the centres in order, top half first, then bottom half.
    Group(cr, 52, centres[0], 3);
    Meter(cr, 52, centres[1]);
    BagDrop(cr, 52, centres[2], false);
    Group(cr, 52, 330 + centres[0], 2);
    BagDrop(cr, 52, 330 + centres[1], true);
    NoMoves(cr, 52, 330 + centres[2]);
    return canvas;
}

Canvas BigArrow() {
    Canvas canvas = NewCanvas("bigarrow");
    cairo_t* cr = canvas.Cr();
    // Drawn at x 154 under the left bar, whose edge is at 178: only the tip (x 24..37) shows,
    // pointing at the text that starts at 194.
    cairo_move_to(cr, 2, 10);
    cairo_line_to(cr, 36, 46);
    cairo_line_to(cr, 2, 82);
    cairo_line_to(cr, 12, 46);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.1, 0.05, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    // The gradient only spans x 20 to 37, the visible tip; left of 20 it pads with the first
    // stop's colour.
    cairo_pattern_t* g = cairo_pattern_create_linear(20, 0, 37, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.55, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.96, 0.65);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return canvas;
}

} // namespace Mintory::Art::Help
