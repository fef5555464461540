// SPDX-License-Identifier: MIT
// The game selector: its panel, the game type cards, the skill plates and the start strip.
#include "Art.h"
#include "BoardParts.h"
#include "Paint.h"

#include <cmath>

namespace Mintory::Art::Selector {

using namespace Paint;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The left x of the three skill plates, shared by SelectBack, SkillsText and SkillsPressed so text
// and pressed looks line up. A plate spans x+1 to x+112, so its centre is x+56.5.
constexpr int kSkillX[3] = {29, 186, 339};

void Card(cairo_t* cr, double x, double y, double w, double h) {
    // The panel is inset 2 pixels on each side, and the dark translucent window is inset 12 from
    // the sides, starting 44 below the card's top.
    GoldFramedPanel(cr, x + 2, y + 2, w - 4, h - 4, 12, Hex(0x1C7236), Hex(0x0A3A1B));
    RoundedRect(cr, x + 12, y + 44, w - 24, 120, 8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
}

// Builds a block arrow in rotated space, with its tip size pixels along (dx, dy) from (x, y); (0,
// -1) gives atan2 = -π/2, pointing up. The path is built inside save/restore, so the stroke width
// and the vertical gold gradient are not rotated.
void Arrow(cairo_t* cr, double x, double y, double dx, double dy, double size) {
    const double a = std::atan2(dy, dx);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_move_to(cr, -size, -size * 0.3);
    cairo_line_to(cr, 0, -size * 0.3);
    cairo_line_to(cr, 0, -size * 0.7);
    cairo_line_to(cr, size, 0);
    cairo_line_to(cr, 0, size * 0.7);
    cairo_line_to(cr, 0, size * 0.3);
    cairo_line_to(cr, -size, size * 0.3);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.1, 0.05, 0);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = GoldGradient(y - size, y + size);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// colours must hold at least n entries; the coins sit 22 apart from x.
void CoinRow(cairo_t* cr, double x, double y, const int* colours, int n) {
    for (int i = 0; i < n; ++i) {
        Coin(cr, x + i * 22, y, 10.5, colours[i], 0, false);
    }
}

} // namespace

Canvas SelectBack() {
    Canvas canvas = NewCanvas("selectback");
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* bg = cairo_pattern_create_radial(233, 180, 20, 233, 240, 400);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.10, 0.38, 0.18);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.02, 0.12, 0.05);
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    // Grain is laid on the background before the text and panels, so those draw over it clean.
    Grain(canvas, 3, 0.03);
    TextStyle header;
    header.size = 26;
    header.serif = true;
    cairo_pattern_t* gold = GoldGradient(18, 46);
    FancyText(cr, header, "Choose Your Game", 233, 42, Align::Centre, gold, Hex(0x1A0C00), 2, 2);
    cairo_pattern_destroy(gold);
    for (int t = 0; t < 3; ++t) {
        // Cards at x 5, 159 and 313, each 154 wide, side by side across the 467-pixel span.
        Card(cr, 5 + 154 * t, 58, 154, 266);
    }
    TextStyle label;
    label.size = 15;
    cairo_pattern_t* cream = cairo_pattern_create_rgb(1.0, 0.93, 0.7);
    FancyText(cr, label, "SELECT YOUR SKILL", 233, 350, Align::Centre, cream, Hex(0x061A0B), 1.5, 1);
    cairo_pattern_destroy(cream);
    for (int k = 0; k < 3; ++k) {
        // The plates sit at y 360, just below the label at 350.
        GoldFramedPanel(cr, kSkillX[k] + 1, 360, 111, 50, 10, Hex(0x1C7236), Hex(0x0A3A1B));
    }
    // The start strip; the start button draws its text and arrows over it.
    GoldFramedPanel(cr, 7, 429, 455, 38, 14, Hex(0x2A8A45), Hex(0x0C4520));
    Vignette(cr, 467, 477, 0.3);
    return canvas;
}

Canvas GameTypesText() {
    Canvas canvas = NewCanvas("gametypestext");
    cairo_t* cr = canvas.Cr();
    // White, so the selector can colour it for the normal, highlighted and selected looks.
    const char* lines[3][3] = {
        {"Coins rise faster and", "faster. Don't let them", "reach the top!"},
        {"Every move raises the", "coins. Plan your moves", "and stay ahead!"},
        {"No rising coins. Bring", "every moneybag down", "to the bottom row!"},
    };
    TextStyle title;
    title.size = 21;
    title.serif = true;
    TextStyle body;
    body.size = 11;
    body.bold = true;
    for (int t = 0; t < 3; ++t) {
        // Column centres 77, 231 and 385 match the cards drawn by SelectBack. Each string is drawn
        // twice: a black 0.6-alpha copy offset right and down, then white on top.
        const double cx = 154 * t + 77;
        PlainText(cr, title, kModeNames[t], cx + 1.5, 27.5, Align::Centre, {0, 0, 0}, 0.6);
        PlainText(cr, title, kModeNames[t], cx, 26, Align::Centre, {1, 1, 1});
        for (int l = 0; l < 3; ++l) {
            // Body lines are 16 apart, from y 190, inside the card's dark window.
            PlainText(cr, body, lines[t][l], cx + 1, 191 + l * 16, Align::Centre, {0, 0, 0}, 0.6);
            PlainText(cr, body, lines[t][l], cx, 190 + l * 16, Align::Centre, {1, 1, 1});
        }
    }
    return canvas;
}

Canvas Illustrations() {
    Canvas canvas = NewCanvas("illustrations");
    cairo_t* cr = canvas.Cr();
    // Action: a stack pushed up from below.
    {
        // Rows go from y 112 upward, 22 apart; each panel is offset by 154 to match its card
        // column.
        const int rows[4][5] = {{0, 1, 2, 3, 4}, {2, 2, 0, 1, 1}, {3, 4, 4, 2, 0}, {1, 3, 0, 0, 2}};
        for (int r = 0; r < 4; ++r) {
            CoinRow(cr, 28, 112 - r * 22, rows[r], 5);
        }
        // Two up arrows flank the stack.
        Arrow(cr, 14, 62, 0, -1, 11);
        Arrow(cr, 130, 62, 0, -1, 11);
    }
    // Strategy: a few moves left before the coins reach the top.
    {
        const double x0 = 154;
        const int rows[3][5] = {{1, 1, 3, 0, 2}, {4, 2, 3, 3, 0}, {0, 4, 1, 2, 2}};
        for (int r = 0; r < 3; ++r) {
            CoinRow(cr, x0 + 28, 112 - r * 22, rows[r], 5);
        }
        // A red framed badge holds the "3".
        GoldFramedPanel(cr, x0 + 44, 6, 56, 44, 10, Hex(0x7A1410), Hex(0x3A0503));
        TextStyle big;
        big.size = 28;
        cairo_pattern_t* cream = cairo_pattern_create_rgb(1, 0.95, 0.8);
        FancyText(cr, big, "3", x0 + 72, 40, Align::Centre, cream, {0.2, 0, 0}, 1.5, 1);
        cairo_pattern_destroy(cream);
    }
    // Puzzle: a moneybag headed for the bottom row.
    {
        const double x0 = 308;
        const int rows[2][5] = {{2, 0, 1, 4, 3}, {3, 1, 2, 2, 0}};
        for (int r = 0; r < 2; ++r) {
            CoinRow(cr, x0 + 28, 112 - r * 22, rows[r], 5);
        }
        MoneyBag(cr, x0 + 72, 66, 34, 38, 1.0);
        // Down arrows sit on both sides of the bag.
        Arrow(cr, x0 + 114, 46, 0, 1, 12);
        Arrow(cr, x0 + 30, 46, 0, 1, 12);
    }
    return canvas;
}

Canvas SkillsText() {
    Canvas canvas = NewCanvas("skillstext");
    cairo_t* cr = canvas.Cr();
    TextStyle style;
    style.size = 17;
    for (int k = 0; k < 3; ++k) {
        const double cx = kSkillX[k] + 56.5;
        PlainText(cr, style, kSkillNames[k], cx + 1, 24, Align::Centre, {0, 0, 0}, 0.6);
        PlainText(cr, style, kSkillNames[k], cx, 23, Align::Centre, {1, 1, 1});
        // One to three coin pips show the level at a glance.
        for (int p = 0; p <= k; ++p) {
            // Centres the k+1 pips on cx: k = 2 gives offsets -14, 0 and 14, and k = 1 gives -7
            // and 7.
            const double px = cx + (p - k / 2.0) * 14;
            cairo_arc(cr, px, 37, 5, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_fill(cr);
            // A white disc of radius 4.2, raised half a pixel over a black disc of radius 5,
            // leaves a dark edge that is heavier below.
            cairo_arc(cr, px, 36.5, 4.2, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        }
    }
    return canvas;
}

Canvas SkillsPressed() {
    Canvas canvas = NewCanvas("skillspressed");
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* bg = VerticalGradient(0, 52, Hex(0x0C4520), Hex(0x0A3A1B));
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    for (int k = 0; k < 3; ++k) {
        // Same x as the plates in SelectBack, but at y 1 in a 52-tall strip, with the gradient
        // colours taken in the opposite order from SelectBack's plates.
        GoldFramedPanel(cr, kSkillX[k] + 1, 1, 111, 50, 10, Hex(0x031A0B), Hex(0x12552A));
        Glow(cr, kSkillX[k] + 56.5, 26, 40, {0.5, 1, 0.3}, 0.25);
    }
    return canvas;
}

Canvas StartText() {
    Canvas canvas = NewCanvas("starttext");
    cairo_t* cr = canvas.Cr();
    TextStyle style;
    style.size = 24;
    style.serif = true;
    // Each gradient spans its own line of text: 14..36 for the normal line at y 34, and 64..86 for
    // the lit line at y 84.
    cairo_pattern_t* gold = GoldGradient(14, 36);
    FancyText(cr, style, "START GAME", 140, 34, Align::Centre, gold, Hex(0x1A0C00), 2, 1.5);
    cairo_pattern_destroy(gold);
    // Lit look: the same words glowing.
    Glow(cr, 140, 76, 110, {1, 0.9, 0.4}, 0.35);
    cairo_pattern_t* bright = VerticalGradient(64, 86, {1, 1, 0.9}, {1, 0.88, 0.45});
    FancyText(cr, style, "START GAME", 140, 84, Align::Centre, bright, Hex(0x3A1E00), 2, 1.5);
    cairo_pattern_destroy(bright);
    return canvas;
}

Canvas StartArrows() {
    Canvas canvas = NewCanvas("startarrows");
    cairo_t* cr = canvas.Cr();
    // Two 30-pixel cells, normal then lit. In the lit cell the glow is drawn first, and the same
    // chevron path is stroked and then filled, with only the fill colour changing.
    for (int lit = 0; lit < 2; ++lit) {
        const double y = lit * 30;
        if (lit == 1) {
            Glow(cr, 15, y + 15, 15, {1, 0.9, 0.4}, 0.6);
        }
        cairo_move_to(cr, 8, y + 5);
        cairo_line_to(cr, 22, y + 15);
        cairo_line_to(cr, 8, y + 25);
        cairo_line_to(cr, 12, y + 15);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr, 0.05, 0.1, 0.02);
        cairo_set_line_width(cr, 2);
        cairo_stroke_preserve(cr);
        if (lit == 1) {
            cairo_set_source_rgb(cr, 1, 0.95, 0.55);
        } else {
            cairo_set_source_rgb(cr, 0.35, 0.5, 0.3);
        }
        cairo_fill(cr);
    }
    return canvas;
}

} // namespace Mintory::Art::Selector
