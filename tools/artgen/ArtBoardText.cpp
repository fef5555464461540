// SPDX-License-Identifier: MIT
// Messages over the playfield: banners, the countdown, the summary's rank pictures and the help
// bubbles with their arrows.
#include "Art.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Mintory::Art::Board {

using namespace Paint;

namespace {

// Used only for full circles (2 * kPi) in the countdown rings, the medallion disc and the pile
// coins.
constexpr double kPi = 3.14159265358979323846;

// Draws one centred serif banner line: four widening translucent black strokes of the text
// outline, then the gold-filled text with its dark edge, where top and bottom set the span of the
// gold gradient.
void Headline(cairo_t* cr, const std::string& text, double size, double maxWidth, double x, double y, double top,
              double bottom) {
    TextStyle style;
    style.size = size;
    style.serif = true;
    // Both the halo and the gold text use this one style returned by Fit, so they share the same
    // size.
    style = Fit(cr, style, text, maxWidth);
    // Save and restore keep the line width, join and source set here from leaking into the
    // caller's context.
    cairo_save(cr);
    // Outer glow for legibility over moving coins.
    for (int i = 4; i >= 1; --i) {
        // Each pass starts from an empty path. Widths run 16, 13, 10, 7 at alpha 0.18, so the
        // outer band is painted once and the area nearest the letters four times: 1 - 0.82^4 ≈
        // 0.55 opacity.
        cairo_new_path(cr);
        TextPath(cr, style, text, x, y, Align::Centre);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_set_line_width(cr, 4.0 + i * 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_pattern_t* gold = GoldGradient(top, bottom);
    FancyText(cr, style, text, x, y, Align::Centre, gold, Hex(0x2A1400), 2.5, 0);
    cairo_pattern_destroy(gold);
    cairo_restore(cr);
}

} // namespace

Canvas GameOver() {
    Canvas canvas = NewCanvas("gameover");
    // Size 54 is fitted to 290 pixels, centred on x 159 with its baseline at 64, and the gold
    // gradient runs from y 24 to 66.
    Headline(canvas.Cr(), "GAME OVER", 54, 290, 159, 64, 24, 66);
    return canvas;
}

Canvas NoMoreMoves() {
    Canvas canvas = NewCanvas("nomoremoves");
    cairo_t* cr = canvas.Cr();
    // The panel spans x 6..322, so its centre is 164, where the text is placed. Fitting to 290
    // leaves 13 pixels between the text and each panel edge.
    GoldFramedPanel(cr, 6, 8, 316, 54, 16, Hex(0x7A1410), Hex(0x3A0503));
    TextStyle style;
    style.size = 28;
    style = Fit(cr, style, "NO MORE MOVES!", 290);
    cairo_pattern_t* cream = VerticalGradient(20, 48, {1, 1, 0.9}, {1, 0.8, 0.5});
    FancyText(cr, style, "NO MORE MOVES!", 164, 46, Align::Centre, cream, Hex(0x2A0000), 2, 2);
    cairo_pattern_destroy(cream);
    return canvas;
}

Canvas LevelUp() {
    Canvas canvas = NewCanvas("levelup");
    cairo_t* cr = canvas.Cr();
    // Two cords hang the ribbon from above; its ends fold back behind it.
    for (int side = 0; side < 2; ++side) {
        // The cords sit 14 pixels inside each end of the panel (14..270). They run to y 20 and the
        // panel starts at 18, so the panel, drawn later, hides their lower ends.
        const double x = side == 0 ? 28 : 256;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 20);
        Set(cr, kGoldDark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Each tail starts inside the panel and reaches 18 pixels outward with a notch 8 pixels
        // deep at y 47. Because the panel is filled over it, only the part beyond x 14 or 270
        // stays visible.
        const double dir = side == 0 ? -1 : 1;
        const double ex = side == 0 ? 20 : 264;
        cairo_move_to(cr, ex, 30);
        cairo_line_to(cr, ex + dir * 18, 30);
        cairo_line_to(cr, ex + dir * 10, 47);
        cairo_line_to(cr, ex + dir * 18, 64);
        cairo_line_to(cr, ex, 64);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.45, 0.05, 0.04);
        cairo_fill(cr);
    }
    // The text is centred on 142 = 14 + 256 / 2 and fitted to 226, leaving 15 pixels of ribbon on
    // each side.
    GoldFramedPanel(cr, 14, 18, 256, 52, 6, Hex(0xD8322C), Hex(0x7E0F0B));
    TextStyle style;
    style.size = 25;
    style.serif = true;
    style = Fit(cr, style, "LEVEL COMPLETE!", 226);
    cairo_pattern_t* gold = GoldGradient(28, 58);
    FancyText(cr, style, "LEVEL COMPLETE!", 142, 54, Align::Centre, gold, Hex(0x300000), 2, 1.5);
    cairo_pattern_destroy(gold);
    return canvas;
}

Canvas Countdown() {
    Canvas canvas = NewCanvas("countdown");
    cairo_t* cr = canvas.Cr();
    // Three 120-pixel rows centred on y 60, 180 and 300 hold 3, 2 and 1 in green, yellow and red.
    const char* digits[3] = {"3", "2", "1"};
    const Rgb rings[3] = {Hex(0x2FB84A), Hex(0xF2C230), Hex(0xD8322C)};
    for (int i = 0; i < 3; ++i) {
        const double cy = i * 120 + 60;
        Glow(cr, 60, cy, 58, rings[i], 0.6);
        cairo_arc(cr, 60, cy, 44, 0, 2 * kPi);
        cairo_pattern_t* rim = GoldGradient(cy - 44, cy + 44);
        cairo_set_source(cr, rim);
        cairo_fill(cr);
        cairo_pattern_destroy(rim);
        // The face of radius 38 inside the gold disc of 44 leaves a 6-pixel rim. The radial
        // gradient starts at (48, cy - 14), so the lightest spot sits up and to the left.
        cairo_arc(cr, 60, cy, 38, 0, 2 * kPi);
        cairo_pattern_t* face = cairo_pattern_create_radial(48, cy - 14, 4, 60, cy, 40);
        const Rgb light = Lighten(rings[i], 0.3);
        const Rgb dark = Darken(rings[i], 0.55);
        cairo_pattern_add_color_stop_rgb(face, 0, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(face, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, face);
        cairo_fill(cr);
        cairo_pattern_destroy(face);
        TextStyle style;
        style.size = 62;
        cairo_pattern_t* white = VerticalGradient(cy - 22, cy + 22, {1, 1, 1}, {0.9, 0.9, 0.8});
        FancyText(cr, style, digits[i], 60, cy + 22, Align::Centre, white, {0.1, 0.05, 0}, 3, 2);
        cairo_pattern_destroy(white);
    }
    return canvas;
}

namespace {

// Works in a 100-pixel cell starting at top and centred on (50, top + 50). Star only builds a
// path, which the diagonal light-to-dark metal gradient fills, and then a dark green disc of
// radius 36 covers its middle.
void RankMedallion(cairo_t* cr, double top, Rgb metal) {
    Glow(cr, 50, top + 50, 50, Lighten(metal, 0.3), 0.45);
    Star(cr, 50, top + 50, 47, 41, 24, 0);
    cairo_pattern_t* rim = cairo_pattern_create_linear(10, top + 10, 90, top + 90);
    const Rgb l = Lighten(metal, 0.5);
    const Rgb d = Darken(metal, 0.45);
    cairo_pattern_add_color_stop_rgb(rim, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(rim, 1, d.r, d.g, d.b);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    cairo_arc(cr, 50, top + 50, 36, 0, 2 * kPi);
    cairo_pattern_t* inner = VerticalGradient(top + 14, top + 86, Hex(0x14532A), Hex(0x04200D));
    cairo_set_source(cr, inner);
    cairo_fill(cr);
    cairo_pattern_destroy(inner);
}

// Two ellipses of 7.5 by 2.6, the lower one darker and the upper one raised 1.4 pixels, so a thin
// dark edge shows under a gold face. Restoring before the fill drops the scale, so the gradient is
// laid out in unscaled pixels.
void PileCoin(cairo_t* cr, double cx, double y) {
    for (int layer = 0; layer < 2; ++layer) {
        cairo_save(cr);
        cairo_translate(cr, cx, y - layer * 1.4);
        cairo_scale(cr, 7.5, 2.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        if (layer == 0) {
            Set(cr, Darken(kGold, 0.35));
            cairo_fill(cr);
        } else {
            cairo_pattern_t* g = GoldGradient(y - 4, y + 1);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    }
}

// Coin columns whose count and height grow with the rank within its tier.
void RankPile(cairo_t* cr, double top, int step, int tier) {
    // For example, rank 14 gives tier 1 and step 5: 1 + 1 + 1 = 3 columns at x 35, 50 and 65, with
    // a height of 2 + 4 + 2 = 8.
    const int columns = 1 + step / 3 + (tier > 0 ? 1 : 0);
    const int height = 2 + (step % 3) * 2 + tier * 2;
    for (int c = 0; c < columns; ++c) {
        const double cx = 50 + (c - (columns - 1) / 2.0) * 15;
        // Columns lose one coin per step away from index columns / 2, never going below one. In
        // the example above the heights are 7, 8, 7, and each coin sits 4.2 pixels above the one
        // below, counting up from top + 76.
        const int h = std::max(1, height - std::abs(c - columns / 2));
        for (int k = 0; k < h; ++k) {
            PileCoin(cr, cx, top + 76 - k * 4.2);
        }
    }
}

// A five-point crown path from x 34 to 66, peaking at cy - 4. It is filled with gold, then the
// same path is outlined in dark brown.
void Crown(cairo_t* cr, double cy) {
    cairo_move_to(cr, 36, cy + 10);
    cairo_line_to(cr, 34, cy);
    cairo_line_to(cr, 42, cy + 5);
    cairo_line_to(cr, 50, cy - 4);
    cairo_line_to(cr, 58, cy + 5);
    cairo_line_to(cr, 66, cy);
    cairo_line_to(cr, 64, cy + 10);
    cairo_close_path(cr);
    cairo_pattern_t* g = GoldGradient(cy - 4, cy + 10);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.3, 0.15, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

} // namespace

Canvas RankStrip() {
    Canvas canvas = NewCanvas("rankstrip");
    cairo_t* cr = canvas.Cr();
    // Medallions in bronze, silver and gold tiers of nine ranks, each with its number, a pile of
    // wealth and one to three stars; the gold tier wears a crown.
    const Rgb tiers[3] = {Hex(0xB8733A), Hex(0xC9D2D8), Hex(0xF2C230)};
    // Each rank takes a 100-pixel cell stacked down the strip. tier = rank / 9 picks the metal and
    // step = rank % 9 drives the pile and the star count.
    TextStyle num;
    num.size = 13;
    for (int rank = 0; rank < 27; ++rank) {
        const double top = rank * 100;
        const int tier = rank / 9;
        const int step = rank % 9;
        cairo_save(cr);
        cairo_rectangle(cr, 0, top, 100, 100);
        // The clip keeps the glow and the star rim of one medallion out of the neighbouring cells.
        cairo_clip(cr);
        RankMedallion(cr, top, tiers[tier]);
        RankPile(cr, top, step, tier);
        cairo_pattern_t* cream = cairo_pattern_create_rgb(1, 0.97, 0.85);
        FancyText(cr, num, std::to_string(rank + 1), 50, top + 34, Align::Centre, cream, {0, 0, 0}, 2, 0);
        cairo_pattern_destroy(cream);
        if (tier == 2) {
            Crown(cr, top + 14);
        }
        // step / 3 + 1 gives one to three stars, spaced 10 pixels apart. For step 6 they land at x
        // 40, 50 and 60.
        for (int s = 0; s <= step / 3; ++s) {
            Star(cr, 50 + (s - step / 6.0) * 10, top + 90, 4, 1.7, 5, 0);
        }
        // One fill paints all the star paths the loop added.
        Set(cr, kGoldLight);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return canvas;
}

// Five 50-pixel cells side by side. Each arrow is built once along +x, then translated to its tail
// and rotated by atan2, so a single shape serves every direction.
Canvas InstructoArrows() {
    Canvas canvas = NewCanvas("instructoarrows");
    cairo_t* cr = canvas.Cr();
    // Tip points per cell (the bubble point), and the direction the tail runs towards the text.
    struct Arrow {
        double tipX, tipY, tailX, tailY;
    };
    const Arrow arrows[5] = {
        {40, 40, 12, 10}, // 0: down-right, towards the meter
        {22, 6, 22, 44},  // 1: up
        {48, 24, 6, 24},  // 2: right
        {22, 47, 22, 8},  // 3: down
        {2, 24, 44, 24},  // 4: left
    };
    for (int i = 0; i < 5; ++i) {
        const Arrow& a = arrows[i];
        cairo_save(cr);
        cairo_translate(cr, i * 50, 0);
        const double dx = a.tipX - a.tailX;
        const double dy = a.tipY - a.tailY;
        const double len = std::hypot(dx, dy);
        const double angle = std::atan2(dy, dx);
        cairo_translate(cr, a.tailX, a.tailY);
        cairo_rotate(cr, angle);
        // Arrow along +x from the tail to the tip at len.
        cairo_move_to(cr, 0, -5);
        // The shaft is 10 pixels thick and the head 14 long and 22 wide. For arrow 2 (tail 6, tip
        // 48, length 42), the shaft ends at x 34 and the point reaches 48.
        cairo_line_to(cr, len - 14, -5);
        cairo_line_to(cr, len - 14, -11);
        cairo_line_to(cr, len, 0);
        cairo_line_to(cr, len - 14, 11);
        cairo_line_to(cr, len - 14, 5);
        cairo_line_to(cr, 0, 5);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0, 0.9);
        cairo_set_line_width(cr, 3);
        // The dark 3-pixel outline is stroked first and the gold is filled over it, so only the
        // outer half of the stroke shows. The gradient runs across the rotated arrow, so its light
        // side stays on the same edge in every direction.
        cairo_stroke_preserve(cr);
        cairo_pattern_t* gold = cairo_pattern_create_linear(0, -11, 0, 11);
        cairo_pattern_add_color_stop_rgb(gold, 0, 1, 0.96, 0.65);
        cairo_pattern_add_color_stop_rgb(gold, 1, 0.85, 0.55, 0.1);
        cairo_set_source(cr, gold);
        cairo_fill(cr);
        cairo_pattern_destroy(gold);
        cairo_restore(cr);
    }
    return canvas;
}

Canvas InstructoText() {
    Canvas canvas = NewCanvas("instructotext");
    cairo_t* cr = canvas.Cr();
    const char* lines[9][2] = {
        {"Tips like this one point", "at what matters most."},
        {"Coins you collect", "fill the meter!"},
        {"Don't let the coins", "reach the top!"},
        {"A dollar bomb! It blasts", "every coin of its colour."},
        {"Big groups fly into", "the meter for more cash!"},
        {"Clear the coins under", "the moneybag to grab it!"},
        {"Click a group of 3 or more", "touching coins of one colour"},
        {"Click a group of 2 or more", "touching coins of one colour"},
        {"Drop the moneybag onto", "the bottom row to bank it!"},
    };
    TextStyle style;
    style.size = 11.5;
    // The meter's bubble is drawn 100 pixels left of a point 30 pixels from the screen's right edge, so
    // only its first 130 columns are ever seen: its panel and text stay inside them.
    constexpr int kMeterBubble = 1;
    // Nine 50-pixel rows, each with a panel from top + 3 to top + 47 and two text lines on
    // baselines top + 22 and top + 37.
    for (int id = 0; id < 9; ++id) {
        const double top = id * 50;
        const bool meter = id == kMeterBubble;
        // The meter bubble spans x 4..126, inside the 130 visible columns. The others span
        // 12..188.
        const double left = meter ? 4 : 12;
        const double width = meter ? 122 : 176;
        // The bubble leaves a margin so the arrow drawn beneath it stays visible.
        GoldFramedPanel(cr, left, top + 3, width, 44, 12, Hex(0xFFFBEA), Hex(0xF2E2B0));
        for (int l = 0; l < 2; ++l) {
            // Each line is fitted to the panel width less 12 pixels and centred on the panel.
            const TextStyle fitted = Fit(cr, style, lines[id][l], width - 12);
            PlainText(cr, fitted, lines[id][l], left + width / 2, top + 22 + l * 15, Align::Centre, Hex(0x0E4A1E));
        }
    }
    return canvas;
}

} // namespace Mintory::Art::Board
