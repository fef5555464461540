// SPDX-License-Identifier: MIT
// The game screen around the playfield: side bars, meter tube, backdrop, labels and plates.
#include "Art.h"
#include "BoardParts.h"
#include "Paint.h"

#include <cmath>
#include <string>

namespace Mintory::Art::Board {

using namespace Paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Felt with a soft light from the top, used by both side bars.
void Felt(Canvas& canvas, uint32_t seed) {
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* p = VerticalGradient(0, canvas.Height(), Hex(0x14532A), Hex(0x082512));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    Grain(canvas, seed, 0.035);
}

// A recessed dark well with a thin gold lip.
void Well(cairo_t* cr, double x, double y, double w, double h, double r) {
    RoundedRect(cr, x - 1.5, y - 1.5, w + 3, h + 3, r + 1.5);
    cairo_pattern_t* lip = GoldGradient(y - 2, y + h + 2);
    cairo_set_source(cr, lip);
    cairo_fill(cr);
    cairo_pattern_destroy(lip);
    RoundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* in = VerticalGradient(y, y + h, Hex(0x010A04), Hex(0x0A2A14));
    cairo_set_source(cr, in);
    cairo_fill(cr);
    cairo_pattern_destroy(in);
    // Inner shadow along the top edge.
    RoundedRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_reset_clip(cr);
}

} // namespace

Canvas LeftBar() {
    Canvas canvas = NewCanvas("leftbar");
    cairo_t* cr = canvas.Cr();
    Felt(canvas, 11);
    // Embossed dollar pattern, very faint.
    TextStyle pattern;
    pattern.serif = true;
    pattern.size = 22;
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 5; ++col) {
            const double x = 18 + col * 36 + (row % 2) * 18;
            const double y = 30 + row * 36;
            PlainText(cr, pattern, "$", x + 1, y + 1, Align::Centre, {0, 0, 0}, 0.12);
            PlainText(cr, pattern, "$", x, y, Align::Centre, {0.5, 0.9, 0.5}, 0.05);
        }
    }
    // Gold trim against the playfield.
    cairo_rectangle(cr, 171, 0, 7, 480);
    cairo_pattern_t* trim = cairo_pattern_create_linear(171, 0, 178, 0);
    cairo_pattern_add_color_stop_rgb(trim, 0, 0.45, 0.28, 0.04);
    cairo_pattern_add_color_stop_rgb(trim, 0.4, 1.0, 0.9, 0.5);
    cairo_pattern_add_color_stop_rgb(trim, 1, 0.55, 0.35, 0.06);
    cairo_set_source(cr, trim);
    cairo_fill(cr);
    // Logo cradle behind the floating logo at (15, 8).
    RoundedRect(cr, 8, 4, 160, 78, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    // Score well; the score is drawn right-aligned to x 140 on baseline 110.
    Well(cr, 14, 84, 140, 34, 7);
    // Mode and skill label well at (35, 161), 100 by 15.
    Well(cr, 31, 159, 108, 19, 5);
    // Bag holder: up to two rows of four 29-pixel slots from y 232.
    Well(cr, 22, 224, 126, 86, 9);
    // A little stage where the host stands during the game selector.
    Glow(cr, 88, 420, 80, {0.4, 0.9, 0.5}, 0.12);
    // Side buttons: their normal look lives here, the over and down looks in "buttonstates".
    for (int i = 0; i < 3; ++i) {
        SideButton(cr, kSideButtons[i].x, kSideButtons[i].y, kSideButtons[i].label, 0);
    }
    Vignette(cr, 178, 480, 0.35);
    return canvas;
}

Canvas ButtonStates() {
    Canvas canvas = NewCanvas("buttonstates");
    cairo_t* cr = canvas.Cr();
    for (int state = 0; state < 2; ++state) {
        for (int i = 0; i < 3; ++i) {
            // Each row is cut from the bar behind it so the rounded corners blend in.
            const double y = (state * 3 + i) * 29;
            cairo_save(cr);
            cairo_rectangle(cr, 0, y, 108, 29);
            cairo_clip(cr);
            SideButton(cr, 0, y, kSideButtons[i].label, state + 1);
            cairo_restore(cr);
        }
    }
    return canvas;
}

Canvas Backdrop() {
    Canvas canvas = NewCanvas("backdrop");
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(203, 180, 30, 203, 230, 330);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.09, 0.34, 0.17);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.01, 0.10, 0.05);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Quilted diamonds, one per two cells, like a card table.
    cairo_set_line_width(cr, 1);
    for (int i = -20; i < 40; ++i) {
        cairo_move_to(cr, i * 29 - 1, 0);
        cairo_line_to(cr, i * 29 - 1 + 467, 467);
        cairo_move_to(cr, i * 29 - 1, 0);
        cairo_line_to(cr, i * 29 - 1 - 467, 467);
    }
    cairo_set_source_rgba(cr, 0.5, 1, 0.6, 0.05);
    cairo_stroke(cr);
    Grain(canvas, 23, 0.03);
    // The preview row lives below the grid (board y 444..473): a darker tray.
    cairo_rectangle(cr, 0, 436, 406, 31);
    cairo_pattern_t* tray = VerticalGradient(436, 467, Hex(0x02140A), Hex(0x0B2B16));
    cairo_set_source(cr, tray);
    cairo_fill(cr);
    cairo_pattern_destroy(tray);
    Vignette(cr, 406, 467, 0.45);
    return canvas;
}

Canvas RightBar1() {
    Canvas canvas = NewCanvas("rightbar1");
    cairo_t* cr = canvas.Cr();
    Felt(canvas, 31);
    // Inside of the meter tube (x 11..51): dark glass, a scale of ticks every 48 pixels.
    cairo_rectangle(cr, 9, 30, 44, 414);
    cairo_pattern_t* glass = cairo_pattern_create_linear(9, 0, 53, 0);
    cairo_pattern_add_color_stop_rgb(glass, 0, 0.0, 0.05, 0.03);
    cairo_pattern_add_color_stop_rgb(glass, 0.5, 0.03, 0.16, 0.09);
    cairo_pattern_add_color_stop_rgb(glass, 1, 0.0, 0.04, 0.02);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    for (int i = 0; i <= 8; ++i) {
        const double y = 440 - i * 48;
        cairo_rectangle(cr, 11, y, i % 2 == 0 ? 9 : 5, 1);
    }
    cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.35);
    cairo_fill(cr);
    return canvas;
}

Canvas RightBar2() {
    Canvas canvas = NewCanvas("rightbar2");
    cairo_t* cr = canvas.Cr();
    // Everything except the tube window is opaque felt; the window shows the coin stack.
    Canvas felt(56, 480);
    Felt(felt, 31);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 56, 480);
    RoundedRect(cr, 11, 50, 40, 392, 6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_source_surface(cr, felt.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Gold trim against the playfield.
    cairo_rectangle(cr, 0, 0, 5, 480);
    cairo_pattern_t* trim = cairo_pattern_create_linear(0, 0, 5, 0);
    cairo_pattern_add_color_stop_rgb(trim, 0, 0.55, 0.35, 0.06);
    cairo_pattern_add_color_stop_rgb(trim, 0.6, 1.0, 0.9, 0.5);
    cairo_pattern_add_color_stop_rgb(trim, 1, 0.45, 0.28, 0.04);
    cairo_set_source(cr, trim);
    cairo_fill(cr);
    // Tube rim and cap.
    RoundedRect(cr, 9.5, 48.5, 43, 395, 7);
    cairo_pattern_t* rim = GoldGradient(48, 444);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    RoundedRect(cr, 7, 2, 48, 47, 9);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    // Glass highlights over the window.
    RoundedRect(cr, 15, 54, 5, 382, 2.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    RoundedRect(cr, 44, 60, 2, 370, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    return canvas;
}

Canvas Level() {
    Canvas canvas = NewCanvas("level");
    cairo_t* cr = canvas.Cr();
    GoldFramedPanel(cr, 0.5, 0.5, 50, 36, 7, Hex(0x0E3A1C), Hex(0x031A0B));
    TextStyle style;
    style.size = 8;
    PlainText(cr, style, "LEVEL", 27, 10, Align::Centre, kGoldLight, 0.95);
    return canvas;
}

Canvas BottomLine() {
    Canvas canvas = NewCanvas("bottomline");
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(22, 0, 428, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.15, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.85, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_push_group(cr);
    cairo_rectangle(cr, 0, 4, 440, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 2, 440, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 440, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, p);
    cairo_pattern_destroy(p);
    return canvas;
}

Canvas PauseBackdrop() {
    Canvas canvas = NewCanvas("pausebackdrop");
    cairo_t* cr = canvas.Cr();
    // Mid grey, brightened additively over the board; the rows repeat every 160 pixels. Two heights
    // must reach past the playfield, since three copies scroll up by as much as one height.
    cairo_set_source_rgb(cr, 0.36, 0.40, 0.37);
    cairo_paint(cr);
    TextStyle style;
    style.serif = true;
    style.size = 44;
    for (int row = -1; row < 5; ++row) {
        for (int col = 0; col < 6; ++col) {
            const double x = 34 + col * 70 + (row % 2 != 0 ? 35 : 0);
            const double y = 60 + row * 80;
            PlainText(cr, style, "$", x, y, Align::Centre, {0.55, 0.62, 0.56});
        }
    }
    for (int i = 0; i < 16; ++i) {
        cairo_rectangle(cr, 0, i * 20, 406, 10);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_fill(cr);
    return canvas;
}

Canvas FloatLogo() {
    Canvas canvas = NewCanvas("floatlogo");
    cairo_t* cr = canvas.Cr();
    Coin(cr, 24, 30, 19, 2, 0, false);
    TextStyle word;
    word.serif = true;
    word.size = 30;
    word = Fit(cr, word, "Mintory", 100);
    cairo_pattern_t* gold = GoldGradient(10, 42);
    FancyText(cr, word, "Mintory", 96, 42, Align::Centre, gold, Hex(0x2A1600), 2, 2);
    cairo_pattern_destroy(gold);
    TextStyle deluxe;
    deluxe.size = 12;
    cairo_pattern_t* cream = cairo_pattern_create_rgb(0.8, 1.0, 0.75);
    FancyText(cr, deluxe, "D E L U X E", 96, 62, Align::Centre, cream, Hex(0x06200E), 1.5, 1);
    cairo_pattern_destroy(cream);
    return canvas;
}

Canvas GameDiffType() {
    Canvas canvas = NewCanvas("gamedifftype");
    cairo_t* cr = canvas.Cr();
    const Rgb skillColour[3] = {Hex(0x7CFF6A), Hex(0xFFD84A), Hex(0xFF7A45)};
    TextStyle style;
    style.size = 10.5;
    for (int mode = 0; mode < 3; ++mode) {
        for (int skill = 0; skill < 3; ++skill) {
            const double y = (mode * 3 + skill) * 15;
            const std::string text = std::string(kModeNames[mode]) + " - " + kSkillNames[skill];
            const TextStyle fitted = Fit(cr, style, text, 96);
            PlainText(cr, fitted, text, 50.5, y + 12.5, Align::Centre, {0, 0, 0}, 0.8);
            PlainText(cr, fitted, text, 50, y + 12, Align::Centre, skillColour[skill]);
        }
    }
    return canvas;
}

} // namespace Mintory::Art::Board
