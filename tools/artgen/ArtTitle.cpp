// SPDX-License-Identifier: MIT
// The title screen: background, the host in full figure, the logo, the loading bar.
#include "Art.h"
#include "HostParts.h"
#include "Paint.h"

#include <cmath>

namespace Mintory::Art::Title {

using namespace Paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where the title picture's parts sit inside "mrmoneybags" (the screen adds the glows there).
constexpr double kHeadX = 158;
// kHeadX, kHeadY and kHeadScale are shared by MrMoneyBags and EyeGlow. EyeGlow derives the eye
// positions from these values through HostParts offsets, so changing them moves the drawn head and
// its glow image together.
constexpr double kHeadY = 111;
constexpr double kHeadScale = 1.5;
// Arms translates to this point before drawing the cigar, so the grey ash end starts here. The
// CigarTip image is centred on the same spot.
constexpr double kCigarTipX = 38;
constexpr double kCigarTipY = 190;

// This is the dark lane colour. TitleBack fills the left lane with it, and DollarStrip paints it
// under each coin, so the coin's antialiased rim blends toward the lane instead of toward
// transparency.
const Rgb kMatte = Hex(0x06230F);

// All rays go into one path that is filled once, so a single radial gradient spans the whole burst
// and fades to zero at the radius. Each ray covers half of its slot: with 28 rays a slot is 2π/28
// and the wedge spans π/28, leaving gaps of equal width.
void Sunburst(cairo_t* cr, double cx, double cy, double radius, int rays, Rgb colour, double alpha) {
    for (int i = 0; i < rays; ++i) {
        const double a0 = i * 2 * kPi / rays;
        const double a1 = a0 + kPi / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a0) * radius, cy + std::sin(a0) * radius);
        cairo_line_to(cr, cx + std::cos(a1) * radius, cy + std::sin(a1) * radius);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace

// Layers are painted bottom to top: the radial green background, the sunburst, the bokeh discs,
// the left lane and the version band. Vignette and Grain come last so they act on every earlier
// layer.
Canvas TitleBack() {
    Canvas canvas = NewCanvas("titleback");
    cairo_t* cr = canvas.Cr();
    // The inner circle (330,150 r20) lies above the outer circle's centre (330,240 r520), so the
    // bright spot is offset toward the top of the screen.
    cairo_pattern_t* bg = cairo_pattern_create_radial(330, 150, 20, 330, 240, 520);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.16, 0.50, 0.24);
    cairo_pattern_add_color_stop_rgb(bg, 0.5, 0.05, 0.26, 0.12);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.01, 0.08, 0.03);
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    Sunburst(cr, 330, 120, 620, 28, {1.0, 0.9, 0.5}, 0.22);
    // Soft golden bokeh, as if coins glinted out of focus behind the art.
    uint32_t seed = 4242;
    // A linear congruential generator with a fixed seed, so every run places the same discs and
    // the image is reproducible. The state wraps modulo 2^32, and next(n) keeps bits 16 and up,
    // returning a value in 0..n-1.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    // The 46 discs have x in 60..639, which keeps them right of the 56-pixel lane, y in 0..479,
    // radius 6..31 and alpha 0.05..0.16. The order of the next calls decides which random value
    // feeds which field, so reordering them changes the picture.
    for (int i = 0; i < 46; ++i) {
        const double x = 60 + next(580);
        const double y = next(480);
        const double r = 6 + next(26);
        const double alpha = 0.05 + next(12) / 100.0;
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        // Each disc is dimmer at its centre (60% alpha), brightest at 0.85 of its radius, then
        // drops to zero at the edge, which gives a ring-like highlight.
        cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.92, 0.55, alpha * 0.6);
        cairo_pattern_add_color_stop_rgba(p, 0.85, 1.0, 0.85, 0.45, alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.85, 0.45, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Dark lane for the scrolling dollar strip on the left edge.
    cairo_rectangle(cr, 0, 0, 56, 480);
    // The lane is opaque up to 80% of its width (x 0..44.8), then fades to transparent at x 56 so
    // it blends into the background.
    cairo_pattern_t* lane = cairo_pattern_create_linear(0, 0, 56, 0);
    cairo_pattern_add_color_stop_rgba(lane, 0, kMatte.r, kMatte.g, kMatte.b, 1);
    cairo_pattern_add_color_stop_rgba(lane, 0.8, kMatte.r, kMatte.g, kMatte.b, 1);
    cairo_pattern_add_color_stop_rgba(lane, 1, kMatte.r, kMatte.g, kMatte.b, 0);
    cairo_set_source(cr, lane);
    cairo_fill(cr);
    // A darker band behind the version text at the right.
    RoundedRect(cr, 470, 194, 190, 24, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    Vignette(cr, 640, 480, 0.55);
    Grain(canvas, 5, 0.025);
    return canvas;
}

// The trough spans 16..367 by 17..101. That leaves a 4-pixel margin around the gold bar's place:
// 343 by 76 at (20,21).
Canvas BarAndLogo() {
    Canvas canvas = NewCanvas("barandlogo");
    cairo_t* cr = canvas.Cr();
    // The panel the gold bar fills: the bar itself sits at (20, 21), 343 by 76.
    GoldFramedPanel(cr, 4, 6, 532, 110, 20, Hex(0x145E2C), Hex(0x06280F));
    RoundedRect(cr, 16, 17, 351, 84, 10);
    cairo_pattern_t* trough = VerticalGradient(17, 101, Hex(0x010603), Hex(0x0B2412));
    cairo_set_source(cr, trough);
    cairo_fill(cr);
    cairo_pattern_destroy(trough);
    // The rounded rect is rebuilt because cairo_fill consumed the path. It is then stroked as a
    // 1-pixel, half-transparent gold line.
    RoundedRect(cr, 16, 17, 351, 84, 10);
    cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The maker's seal on the right.
    const double cx = 452;
    const double cy = 52;
    Star(cr, cx, cy, 38, 33, 20, 0);
    // The seal's gold gradient spans cy±38 to match the star's 38 size argument. The green disc of
    // radius 28 is then painted over the star's middle.
    cairo_pattern_t* gold = GoldGradient(cy - 38, cy + 38);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    cairo_arc(cr, cx, cy, 28, 0, 2 * kPi);
    cairo_pattern_t* inner = VerticalGradient(cy - 28, cy + 28, Hex(0x1D7A3A), Hex(0x073016));
    cairo_set_source(cr, inner);
    cairo_fill(cr);
    cairo_pattern_destroy(inner);
    TextStyle q;
    q.serif = true;
    q.size = 38;
    cairo_pattern_t* qfill = GoldGradient(cy - 16, cy + 14);
    // The baseline is 13 below the seal centre so the 38-point letter sits inside the disc. Its
    // gold gradient runs cy-16..cy+14, covering the glyph height.
    FancyText(cr, q, "Q", cx, cy + 13, Align::Centre, qfill, {0.1, 0.05, 0}, 1.5, 1);
    cairo_pattern_destroy(qfill);
    TextStyle name;
    name.size = 11;
    PlainText(cr, name, "QUILLON GAMES", cx, 106, Align::Centre, kGoldLight);
    return canvas;
}

Canvas GoldBar() {
    Canvas canvas = NewCanvas("goldbar");
    cairo_t* cr = canvas.Cr();
    // A long polished ingot: bevelled top face, darker sides, stamped lettering.
    RoundedRect(cr, 1, 4, 341, 68, 10);
    cairo_pattern_t* side = VerticalGradient(4, 72, Hex(0xB57A18), Hex(0x6A4006));
    cairo_set_source(cr, side);
    cairo_fill(cr);
    cairo_pattern_destroy(side);
    RoundedRect(cr, 8, 10, 327, 52, 8);
    // The face is lightest at the top, darkest at 0.65 of its height (y 43.8), then lightens again
    // at the bottom edge.
    cairo_pattern_t* top = cairo_pattern_create_linear(0, 10, 0, 62);
    cairo_pattern_add_color_stop_rgb(top, 0, 1.0, 0.96, 0.70);
    cairo_pattern_add_color_stop_rgb(top, 0.35, 0.99, 0.82, 0.33);
    cairo_pattern_add_color_stop_rgb(top, 0.65, 0.90, 0.62, 0.14);
    cairo_pattern_add_color_stop_rgb(top, 1, 0.98, 0.80, 0.32);
    cairo_set_source(cr, top);
    cairo_fill(cr);
    cairo_pattern_destroy(top);
    // Diagonal shine bands.
    for (int i = 0; i < 12; ++i) {
        const double x = i * 34 - 10;
        cairo_move_to(cr, x, 10);
        cairo_line_to(cr, x + 12, 10);
        cairo_line_to(cr, x - 8, 62);
        cairo_line_to(cr, x - 20, 62);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.14);
    cairo_fill(cr);
    TextStyle stamp;
    stamp.size = 20;
    stamp.serif = true;
    // Five stamps sit 66 pixels apart at x 40..304. Each is drawn twice: a pale copy one pixel
    // down and right, then the dark brown one on top, so it reads as pressed into the metal.
    for (int i = 0; i < 5; ++i) {
        PlainText(cr, stamp, "$", 40 + i * 66 + 1, 44 + 1, Align::Centre, {1, 0.95, 0.7}, 0.7);
        PlainText(cr, stamp, "$", 40 + i * 66, 44, Align::Centre, Hex(0x8A5A0A), 0.8);
    }
    // The slab outline is stroked last so it lies over the shine bands and the stamps.
    RoundedRect(cr, 1, 4, 341, 68, 10);
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.02, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return canvas;
}

namespace {

// A green tailcoat over a gold waistcoat.
void Suit(cairo_t* cr) {
    // The two coat curves meet at (158,176) and the path closes along y 310. Because 158 equals
    // kHeadX, the coat is centred under the head.
    cairo_move_to(cr, 48, 310);
    cairo_curve_to(cr, 50, 230, 90, 178, 158, 176);
    cairo_curve_to(cr, 226, 178, 266, 230, 268, 310);
    cairo_close_path(cr);
    cairo_pattern_t* coat = VerticalGradient(176, 310, Hex(0x1E7A3A), Hex(0x08351A));
    cairo_set_source(cr, coat);
    // fill_preserve keeps the path for the dark outline stroke. The gradient can be destroyed once
    // set, because the context holds its own reference to it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(coat);
    cairo_set_source_rgb(cr, 0.02, 0.15, 0.06);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The waistcoat is a trapezoid, 128..188 at the collar and 116..200 at y 310. It is drawn
    // after the coat so it covers the coat's middle.
    cairo_move_to(cr, 128, 184);
    cairo_line_to(cr, 188, 184);
    cairo_line_to(cr, 200, 310);
    cairo_line_to(cr, 116, 310);
    cairo_close_path(cr);
    cairo_pattern_t* vest = GoldGradient(184, 310);
    cairo_set_source(cr, vest);
    cairo_fill(cr);
    cairo_pattern_destroy(vest);
    // Four buttons run down x 158 at y 222, 244, 266 and 288.
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, 158, 222 + i * 22, 3.5, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.35, 0.2, 0.02);
        cairo_fill(cr);
    }
    // Lapels.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 158 + side * 30, 182);
        cairo_line_to(cr, 158 + side * 14, 250);
        cairo_line_to(cr, 158 + side * 50, 196);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.05, 0.32, 0.14);
        cairo_fill(cr);
    }
}

// His right arm hugs a bulging moneybag, the left one is raised with the cigar.
void Arms(cairo_t* cr) {
    // The moneybag comes first so the right arm's stroke, drawn next, lies over it.
    MoneyBag(cr, 252, 306, 86, 104, 1.0);
    cairo_move_to(cr, 236, 210);
    cairo_curve_to(cr, 262, 226, 270, 262, 250, 274);
    cairo_set_source_rgb(cr, 0.08, 0.40, 0.18);
    cairo_set_line_width(cr, 20);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Left arm raised with the cigar.
    cairo_move_to(cr, 84, 220);
    cairo_curve_to(cr, 60, 232, 54, 214, 66, 196);
    cairo_set_source_rgb(cr, 0.08, 0.40, 0.18);
    cairo_set_line_width(cr, 20);
    cairo_stroke(cr);
    // The white glove disc at (68,192) sits over the end of the raised arm at (66,196). It is
    // filled, then outlined in grey.
    cairo_arc(cr, 68, 192, 11, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Cigar: brown body, gold band, grey ash tip (the screen adds the glowing ember).
    cairo_save(cr);
    // In this translated and rotated frame the origin is the cigar tip, so the ash rectangle at x
    // -1..4 sits on the tip and the 40-pixel body runs away from it at 0.12 radians. save/restore
    // keeps the transform out of later drawing.
    cairo_translate(cr, kCigarTipX, kCigarTipY);
    cairo_rotate(cr, 0.12);
    RoundedRect(cr, 0, -4.5, 40, 9, 4);
    cairo_set_source_rgb(cr, 0.45, 0.25, 0.10);
    cairo_fill(cr);
    cairo_rectangle(cr, 22, -4.5, 5, 9);
    Set(cr, kGold);
    cairo_fill(cr);
    cairo_rectangle(cr, -1, -4, 5, 8);
    cairo_set_source_rgb(cr, 0.55, 0.52, 0.50);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// Order matters: suit, then arms and bag, then the head, so the head overlaps the collar.
Canvas MrMoneyBags() {
    Canvas canvas = NewCanvas("mrmoneybags");
    cairo_t* cr = canvas.Cr();
    Suit(cr);
    Arms(cr);
    HostParts::Head(cr, kHeadX, kHeadY, kHeadScale, 4, false);
    return canvas;
}

Canvas CigarTip() {
    Canvas canvas = NewCanvas("titlecigartip");
    cairo_t* cr = canvas.Cr();
    // Centred on the cigar's end at (38, 190) of the title picture, which the screen places 12 up-left.
    Glow(cr, 12, 12, 12, {1.0, 0.55, 0.15}, 0.9);
    cairo_arc(cr, 12, 12, 3.2, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 0.9, 0.5);
    cairo_fill(cr);
    return canvas;
}

Canvas EyeGlow() {
    Canvas canvas = NewCanvas("titleeyeglow");
    cairo_t* cr = canvas.Cr();
    // Both eyes use the same head constants as MrMoneyBags, shifted by (-122, -84) into this
    // image. The left and right glows are symmetric about x 36 (158 - 122). y is kHeadY 111 - 84 +
    // 2 = 29 plus the eye offset.
    const double left = kHeadX - HostParts::EyeOffsetX(kHeadScale) - 122;
    const double right = kHeadX + HostParts::EyeOffsetX(kHeadScale) - 122;
    const double y = kHeadY + HostParts::EyeOffsetY(kHeadScale) - 84 + 2;
    for (double x : {left, right}) {
        // Each eye gets a soft white glow with a small white star filled over it.
        Glow(cr, x, y, 14, {1, 1, 1}, 0.8);
        Star(cr, x, y, 9, 1.6, 4, 0);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    }
    return canvas;
}

Canvas MintoryLogo() {
    Canvas canvas = NewCanvas("mintorylogo");
    cairo_t* cr = canvas.Cr();
    // The sunburst at (196,78) shares its x centre with the text, which is centred at x 196 on
    // baseline y 108.
    Sunburst(cr, 196, 78, 190, 20, {1, 0.9, 0.5}, 0.35);
    TextStyle style;
    style.serif = true;
    style.size = 86;
    // Thick layered outline: dark, then gold rim, then the gold face.
    cairo_new_path(cr);
    // Strokes go from widest to narrowest, each with stroke_preserve so the same glyph path is
    // reused. The half-widths 8, 5 and 2.5 leave 2.5 pixels of dark brown and then 3 of
    // translucent shadow outside the gold rim.
    TextPath(cr, style, "Mintory", 196, 108, Align::Centre);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.0);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* rim = GoldGradient(40, 112);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(rim);
    // The face fill covers the inner half of every stroke, so only the outer halves form the
    // outline.
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 44, 0, 108);
    cairo_pattern_add_color_stop_rgb(face, 0, 0.75, 1.0, 0.62);
    cairo_pattern_add_color_stop_rgb(face, 0.5, 0.20, 0.78, 0.32);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.05, 0.42, 0.15);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // Shine on the upper half of the letters.
    cairo_save(cr);
    // The text path is rebuilt as a clip, so the 22% white band at y 30..70 lands only on the
    // letters. cairo_clip consumes the path, and restore drops the clip.
    cairo_new_path(cr);
    TextPath(cr, style, "Mintory", 196, 108, Align::Centre);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 30, 392, 40);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    // Coins tumbling off the letters.
    Coin(cr, 30, 120, 15, 2, 0.4, false);
    Coin(cr, 362, 26, 13, 0, 0.9, true);
    Coin(cr, 375, 122, 11, 3, 2.2, false);
    // The two stars' paths join into one path and are filled together after the coins.
    Star(cr, 60, 30, 10, 2, 4, 0);
    Star(cr, 330, 136, 7, 1.5, 4, 0.3);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.95);
    cairo_fill(cr);
    return canvas;
}

Canvas Vadozed() {
    Canvas canvas = NewCanvas("vadozed");
    cairo_t* cr = canvas.Cr();
    // "DELUXE" ribbon badge; the title flashes it by raising its lightness.
    cairo_move_to(cr, 6, 16);
    // The ribbon spans 6..144 with V notches 12 pixels deep at both ends. The notch points sit at
    // y 37, midway between 16 and 58.
    cairo_line_to(cr, 144, 16);
    cairo_line_to(cr, 132, 37);
    cairo_line_to(cr, 144, 58);
    cairo_line_to(cr, 6, 58);
    cairo_line_to(cr, 18, 37);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.40, 0.04, 0.04);
    cairo_fill(cr);
    // The panel spans 20..130, so its centre is x 75, the same centre used by the lettering.
    GoldFramedPanel(cr, 20, 8, 110, 44, 8, Hex(0xE23B32), Hex(0x8C120D));
    TextStyle style;
    style.size = 22;
    style.serif = true;
    cairo_pattern_t* gold = GoldGradient(18, 42);
    FancyText(cr, style, "DELUXE", 75, 39, Align::Centre, gold, Hex(0x300000), 1.8, 1);
    cairo_pattern_destroy(gold);
    Star(cr, 124, 10, 7, 1.6, 4, 0);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 1);
    cairo_fill(cr);
    return canvas;
}

Canvas DollarStrip() {
    Canvas canvas = NewCanvas("dollarstrip");
    cairo_t* cr = canvas.Cr();
    // Painted over the title's dark lane colour and then cut to hard edges, as a GIF keeps
    // only on or off transparency.
    cairo_arc(cr, 20, 16, 15.2, 0, 2 * kPi);
    // The matte disc of radius 15.2 reaches past the coin's radius of 14. The coin's antialiased
    // rim therefore blends into the lane colour, and the hard cut leaves no dark fringe.
    cairo_set_source_rgb(cr, kMatte.r, kMatte.g, kMatte.b);
    cairo_fill(cr);
    Coin(cr, 20, 16, 14, 2, 0, false);
    return canvas;
}

} // namespace Mintory::Art::Title
