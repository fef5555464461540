// SPDX-License-Identifier: MIT
// Playfield pieces: coins, moneybags, bombs and the effects around them.
#include "Art.h"
#include "Manifest.h"
#include "Paint.h"

#include <cmath>

namespace Mintory::Art::Pieces {

using namespace Paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

Canvas CoinStrip(std::string_view name, bool vertical) {
    Canvas canvas = NewCanvas(name);
    cairo_t* cr = canvas.Cr();
    for (int colour = 0; colour < kCoinColors; ++colour) {
        for (int frame = 0; frame < kCoinFrames; ++frame) {
            const double spin = 2 * kPi * frame / kCoinFrames;
            // spin runs 2π·frame/kCoinFrames, so the last frame stops one step short of a full
            // turn and looping back to frame 0 shows no repeated picture.
            Coin(cr, frame * kCoinCell + 14.5, colour * kCoinCell + 14.5, 13.3, colour, spin, vertical);
        }
    }
    return canvas;
}

// A plain gold coin seen from the side at the given tilt (0 = face on, pi/2 = edge on).
void GoldDisc(cairo_t* cr, double cx, double cy, double rx, double tilt, double thickness) {
    // Foreshortens the vertical radius by |cos tilt|, with a floor of 0.12·rx so an edge-on coin
    // stays a thin ellipse. For rx 18 and tilt 1.35, ry ≈ 3.9, and the edge drops t ≈ 4·0.976 ≈
    // 3.9.
    const double ry = rx * std::max(0.12, std::fabs(std::cos(tilt)));
    const double t = thickness * std::fabs(std::sin(tilt));
    // The outer save/restore resets the source and line width for the caller.
    cairo_save(cr);
    // Edge band.
    cairo_save(cr);
    // Builds the edge band as the lower half of the face ellipse shifted down by t, a line up to
    // the face's left end, then the face's own lower half traced back right to left; close_path
    // joins the right ends.
    cairo_translate(cr, cx, cy + t);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    cairo_line_to(cr, cx - rx, cy);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
    cairo_restore(cr);
    cairo_close_path(cr);
    // A horizontal gradient with its highlight 30% of the way across gives the rim a rounded look.
    cairo_pattern_t* edge = cairo_pattern_create_linear(cx - rx, 0, cx + rx, 0);
    cairo_pattern_add_color_stop_rgb(edge, 0, 0.55, 0.34, 0.05);
    cairo_pattern_add_color_stop_rgb(edge, 0.3, 0.95, 0.72, 0.25);
    cairo_pattern_add_color_stop_rgb(edge, 1, 0.45, 0.27, 0.04);
    cairo_set_source(cr, edge);
    cairo_fill(cr);
    cairo_pattern_destroy(edge);
    // Face.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(cx - rx, cy - ry, cx + rx, cy + ry);
    cairo_pattern_add_color_stop_rgb(face, 0, 1.0, 0.95, 0.62);
    cairo_pattern_add_color_stop_rgb(face, 0.5, 0.97, 0.77, 0.25);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.70, 0.47, 0.10);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // An inner ring at 72% of both radii, stroked 1 wide.
    cairo_scale(cr, rx * 0.72, ry * 0.72);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.55, 0.33, 0.04, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The "$" appears only when |cos tilt| > 0.45. At the stack's tilt of 1.35, ry ≈ 0.22·rx, so
    // stacked coins get no mark.
    if (ry > rx * 0.45) {
        TextStyle style;
        style.serif = true;
        style.size = ry * 1.3;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Squashes the glyph vertically by ry/rx so it lies flat with the face; new_path clears
        // any leftover current point before the text.
        cairo_scale(cr, 1, ry / rx);
        cairo_new_path(cr);
        TextPath(cr, style, "$", 0, rx * 0.42, Align::Centre);
        // The glyph path stays squashed after restore, and the fill then paints it.
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.60, 0.38, 0.05, 0.85);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace

Canvas Coins() { return CoinStrip("coins", false); }

Canvas HorzCoins() { return CoinStrip("horzcoins", true); }

Canvas MeterCoin() {
    Canvas canvas = NewCanvas("coin");
    cairo_t* cr = canvas.Cr();
    // Frame 0 lies flat like the coins of the stack; higher frames tumble further from flat.
    for (int frame = 0; frame < 10; ++frame) {
        // The tilt falls by π/9 per frame, from 1.35 at frame 0 to about -1.79 at frame 9. It
        // passes near face on around frame 4 (≈ -0.05) and is nearly edge on again at the end,
        // because GoldDisc uses |cos| and |sin|.
        const double tilt = 1.35 - frame * (kPi / 9.0);
        GoldDisc(cr, frame * 40 + 20, 20, 18, tilt, 4);
    }
    return canvas;
}

Canvas Stack() {
    Canvas canvas = NewCanvas("stack");
    cairo_t* cr = canvas.Cr();
    // A fixed seed gives the same pile on every run.
    uint32_t seed = 77;
    // 64 coins of 6 pixels from the bottom up, each slightly off centre like a hand-made pile.
    for (int i = 0; i < 64; ++i) {
        // The unsigned arithmetic wraps modulo 2^32, so the generator never overflows into
        // undefined behaviour.
        seed = seed * 1103515245u + 12345u;
        // (seed>>16)%5 is 0..4, so the jitter is one of -1, -0.5, 0, 0.5 or 1 pixel.
        const double jitter = static_cast<double>((seed >> 16) % 5) * 0.5 - 1.0;
        // i = 0 gives 378 and i = 63 gives 0, so the pile fills from the bottom. Each later coin
        // covers the top of the one below.
        const double top = 384 - 6 * (i + 1);
        GoldDisc(cr, 20 + jitter, top + 2.5, 18, 1.35, 4);
    }
    return canvas;
}

Canvas Bag() {
    Canvas canvas = NewCanvas("bag");
    cairo_t* cr = canvas.Cr();
    // One squash factor per frame, passed as MoneyBag's last argument; frames 0 and 3 match.
    const double squash[4] = {1.0, 0.86, 1.07, 1.0};
    for (int frame = 0; frame < 4; ++frame) {
        MoneyBag(cr, frame * 33 + 16.5, 35, 29, 32, squash[frame]);
    }
    // The delivered bag gets a little shine.
    Star(cr, 3 * 33 + 24, 9, 4, 1.4, 4, 0);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.95);
    cairo_fill(cr);
    return canvas;
}

Canvas GlowBag() {
    Canvas canvas = NewCanvas("glowbag");
    cairo_t* cr = canvas.Cr();
    // A halo brightest just outside the bag's outline, so the bag itself stays readable when the
    // glow is added over it.
    cairo_pattern_t* p = cairo_pattern_create_radial(31.5, 33, 0, 31.5, 33, 31);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.85, 0.45, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1.0, 0.85, 0.45, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.62, 1.0, 0.88, 0.5, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.8, 0.4, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return canvas;
}

Canvas CoinGlow() {
    Canvas canvas = NewCanvas("coinglow");
    cairo_t* cr = canvas.Cr();
    // Within 6 pixels of the centre the gradient pads with its first stop, giving solid white at
    // 0.9 that fades to nothing at 22.5.
    cairo_pattern_t* p = cairo_pattern_create_radial(22.5, 22.5, 6, 22.5, 22.5, 22.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return canvas;
}

Canvas Explosion() {
    Canvas canvas = NewCanvas("explosion");
    cairo_t* cr = canvas.Cr();
    // Drawn additively: hot colours cool towards black, which adds nothing, so the blast fades out.
    struct Puff {
        double angle, speed, size;
    };
    // The nine puffs are randomised once and reused in every frame, so each puff keeps its
    // direction while it grows.
    Puff puffs[9];
    uint32_t seed = 17;
    for (Puff& p : puffs) {
        seed = seed * 1103515245u + 12345u;
        // Different shifts of one seed give three values per step: an angle in 0..6.27 radians, a
        // speed of 0.55..0.99 and a size of 0.6..0.99.
        p.angle = (seed >> 8) % 628 / 100.0;
        p.speed = 0.55 + (seed >> 20) % 45 / 100.0;
        p.size = 0.6 + (seed >> 12) % 40 / 100.0;
    }
    for (int frame = 0; frame < 15; ++frame) {
        // Each of the 15 frames sits 58 pixels apart, with t running 0..1. grow = √t spreads fast
        // early; at frame 7, grow ≈ 0.71, so a puff sits 12·speed away with radius 13.8·size. The
        // white core's alpha, max(0, 1-2.2t), is zero from frame 7 on.
        const double t = frame / 14.0;
        const double cx = frame * 58 + 29;
        const double cy = 29;
        const double heat = 1.0 - t;
        const double grow = std::sqrt(t);
        for (const Puff& p : puffs) {
            const double d = 17 * grow * p.speed;
            const double px = cx + std::cos(p.angle) * d;
            const double py = cy + std::sin(p.angle) * d;
            const double r = (6 + 11 * grow) * p.size;
            cairo_pattern_t* g = cairo_pattern_create_radial(px, py, 0, px, py, r);
            // Every stop's alpha scales with heat, so at the last frame, where heat is 0, the
            // puffs vanish.
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.75 + 0.25 * heat, 0.35 * heat * heat, heat);
            cairo_pattern_add_color_stop_rgba(g, 0.6, 0.95, 0.35 + 0.3 * heat, 0.05, heat * 0.7);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 0.08, 0, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, px, py, r, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        // White-hot core in the first frames.
        Glow(cr, cx, cy, 10 + 8 * grow, {1, 1, 0.9}, std::max(0.0, 1 - 2.2 * t));
        // Shock ring.
        cairo_arc(cr, cx, cy, 5 + 23 * grow, 0, 2 * kPi);
        // The ring fades from alpha 0.55 and thins from 3 to 0.5 pixels as heat falls.
        cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.55 * heat);
        cairo_set_line_width(cr, 2.5 * heat + 0.5);
        cairo_stroke(cr);
        // Sparks flying out.
        for (int s = 0; s < 10; ++s) {
            // Ten sparks are evenly spaced and turned 0.3 radians. (s·7)%3 cycles 0, 1, 2, 0…, so
            // neighbouring sparks travel 0.8, 0.9 or 1.0 of 23t.
            const double a = s * 2 * kPi / 10 + 0.3;
            const double d = 5 + 23 * t * (0.8 + 0.1 * ((s * 7) % 3));
            cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 1.6 * heat + 0.3, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 0.95, 0.55, heat);
            cairo_fill(cr);
        }
    }
    return canvas;
}

Canvas Dollar() {
    Canvas canvas = NewCanvas("dollar");
    cairo_t* cr = canvas.Cr();
    TextStyle style;
    style.serif = true;
    style.size = 22;
    for (int frame = 0; frame < 32; ++frame) {
        const double spin = 2 * kPi * frame / 32;
        const double cx = frame * 32 + 16;
        // The width scale is |cos spin| with a floor of 0.1, so frame 8 (a quarter turn) is a
        // sliver 0.1 wide, not a vanished line.
        const double squeeze = std::max(0.1, std::fabs(std::cos(spin)));
        // A bright medallion (tinted by the game with the bomb's colour) carrying a big "$".
        cairo_save(cr);
        cairo_translate(cr, cx, 16);
        cairo_scale(cr, squeeze, 1);
        // Patterns set under this transform are read in the scaled space, so both gradients
        // squeeze with the medallion.
        cairo_arc(cr, 0, 0, 14.5, 0, 2 * kPi);
        cairo_pattern_t* rim = cairo_pattern_create_linear(-14, -14, 14, 14);
        cairo_pattern_add_color_stop_rgb(rim, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(rim, 1, 0.35, 0.35, 0.35);
        cairo_set_source(cr, rim);
        cairo_fill(cr);
        cairo_pattern_destroy(rim);
        cairo_arc(cr, 0, 0, 11.5, 0, 2 * kPi);
        cairo_pattern_t* face = cairo_pattern_create_radial(-4, -5, 1, 0, 0, 13);
        cairo_pattern_add_color_stop_rgb(face, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.62, 0.62, 0.62);
        cairo_set_source(cr, face);
        cairo_fill(cr);
        cairo_pattern_destroy(face);
        cairo_new_path(cr);
        // A dark "$" offset 0.8 right and 0.8 down sits under the grey one as a shadow.
        TextPath(cr, style, "$", 0.8, 8.6, Align::Centre);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        cairo_fill(cr);
        cairo_new_path(cr);
        TextPath(cr, style, "$", 0, 7.8, Align::Centre);
        cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
        cairo_fill(cr);
        cairo_arc(cr, 0, 0, 14.0, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
        // A glint that travels round the rim, so the spin reads even when face on.
        const double a = spin * 2 - kPi / 2;
        Star(cr, cx + std::cos(a) * 11 * squeeze, 16 + std::sin(a) * 11, 4, 1, 4, 0);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
    return canvas;
}

Canvas Sparkle() {
    Canvas canvas = NewCanvas("sparkle");
    cairo_t* cr = canvas.Cr();
    for (int frame = 0; frame < 14; ++frame) {
        // t runs 1/15..14/15 and never reaches 0 or 1, so no frame has zero size; the size peaks
        // near 9.5 in the middle frames.
        const double t = (frame + 1) / 15.0;
        const double size = 9.5 * std::sin(kPi * t);
        const double cx = frame * 20 + 10;
        Glow(cr, cx, 10, size * 0.9 + 1, {1, 0.9, 0.5}, 0.7 * std::sin(kPi * t));
        // Both stars turn 0.12 radians more each frame; the smaller one is turned another π/4 so
        // its points fall between the big star's points.
        Star(cr, cx, 10, size, size * 0.22, 4, frame * 0.12);
        cairo_set_source_rgba(cr, 1, 1, 0.92, 1);
        cairo_fill(cr);
        Star(cr, cx, 10, size * 0.55, size * 0.15, 4, frame * 0.12 + kPi / 4);
        cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.8);
        cairo_fill(cr);
    }
    return canvas;
}

Canvas Bill() {
    Canvas canvas = NewCanvas("bill");
    cairo_t* cr = canvas.Cr();
    for (int frame = 0; frame < 16; ++frame) {
        // phase makes one full cycle over the 16 frames, and the last argument swings as
        // 0.35·sin(phase).
        const double phase = 2 * kPi * frame / 16;
        Banknote(cr, frame * 40 + 20, 14, 34, 16, phase, 0.35 * std::sin(phase));
    }
    return canvas;
}

Canvas BagHolder() {
    Canvas canvas = NewCanvas("bagholder");
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 14.5, 14.5, 13, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(14.5, 12, 2, 14.5, 14.5, 14);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.0, 0.10, 0.04, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.0, 0.05, 0.02, 0.95);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double dash[] = {3, 2};
    // 3 on, 2 off; the dash is cleared after the stroke so later strokes in this context are
    // solid.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_arc(cr, 14.5, 14.5, 12.5, 0, 2 * kPi);
    Set(cr, kGold, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // A faint bag silhouette tells the player what goes here.
    cairo_push_group(cr);
    MoneyBag(cr, 14.5, 24, 17, 19, 1.0);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.22);
    return canvas;
}

Canvas BarBagDisplay() {
    Canvas canvas = NewCanvas("barbagdisplay");
    cairo_t* cr = canvas.Cr();
    // A bag forming at the top of the meter: glow, small bag, bag with rays, full bright bag.
    const double scale[4] = {0.0, 0.6, 0.85, 1.0};
    const double glow[4] = {0.55, 0.7, 0.85, 1.0};
    for (int frame = 0; frame < 4; ++frame) {
        const double cx = frame * 42 + 21;
        Glow(cr, cx, 22, 21, {1.0, 0.85, 0.4}, glow[frame]);
        if (frame >= 2) {
            for (int r = 0; r < 8; ++r) {
                // Rays only in frames 2 and 3, turned by 0.2 radians per frame so they seem to
                // rotate.
                const double a = r * kPi / 4 + frame * 0.2;
                cairo_move_to(cr, cx + std::cos(a) * 8, 22 + std::sin(a) * 8);
                cairo_line_to(cr, cx + std::cos(a) * 20, 22 + std::sin(a) * 20);
            }
            cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.6);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        if (scale[frame] > 0) {
            MoneyBag(cr, cx, 22 + 16 * scale[frame], 28 * scale[frame], 31 * scale[frame], 1.0);
        } else {
            Star(cr, cx, 22, 8, 2.5, 4, 0);
            cairo_set_source_rgba(cr, 1, 1, 0.9, 0.95);
            cairo_fill(cr);
        }
    }
    return canvas;
}

} // namespace Mintory::Art::Pieces
