// SPDX-License-Identifier: MIT
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace Mintory::Art::Paint {

namespace {
// Angles passed to cairo are in radians, and with y pointing down a growing angle turns clockwise
// on screen, so -kPi / 2 is straight up.
constexpr double kPi = 3.14159265358979323846;
}

// Splits 0xRRGGBB into three channels scaled to 0..1, and any bits above the low 24 are ignored;
// for example 0x80FF00 gives about (0.502, 1, 0).
Rgb Hex(uint32_t rgb) { return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0}; }

// Straight linear interpolation per channel with no clamping, so t = 0 gives a, t = 1 gives b, and
// t outside 0..1 overshoots; mixing a channel of 0.2 towards 0.6 at t = 0.25 gives 0.3.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Lighten(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
// Mixing with black multiplies each channel by (1 - t), so Darken of 0.8 by 0.45 gives 0.44.
Rgb Darken(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

// Replaces any pattern source on cr with a solid colour, which later fills and strokes keep using
// until another source is set.
void Set(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The radius is capped at half the shorter side so the corner arcs never cross; w = 10, h = 4, r =
// 5 becomes r = 2, a pill with round ends. Starting a new sub-path keeps it from joining earlier
// path points, so several rectangles can share one path. The four arcs run clockwise from the top
// right corner.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Emits 2 * points vertices alternating outer and inner radius, kPi / points apart, with the first
// outer tip straight up and then turned by rotation; five points give ten vertices 36 degrees
// apart. Once the sub-path has been started, the first line_to has no current point and acts as a
// move_to.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = rotation - kPi / 2 + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Two mirrored cubic curves run from the bottom tip at cy + 0.95s up to the notch at cy - 0.38s,
// one on each side, so the shape is symmetric about x = cx.
void Heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.35, cy + s * 0.05, cx - s * 0.85, cy - s * 1.05, cx, cy - s * 0.38);
    cairo_curve_to(cr, cx + s * 0.85, cy - s * 1.05, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

// w and h are half extents from the centre to each vertex, so the filled diamond measures 2w by
// 2h.
void Diamond(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - h);
    cairo_line_to(cr, cx + w, cy);
    cairo_line_to(cr, cx, cy + h);
    cairo_line_to(cr, cx - w, cy);
    cairo_close_path(cr);
}

// Three circles of radius 0.42s, their centres 0.45s from a point 0.12s above cy at -90, 30 and
// 150 degrees, plus a stem that runs from cy down to cy + 0.95s and leans right. All of them run
// clockwise, so under the default nonzero winding rule the overlaps fill as one union.
void Clover(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.42;
    for (int i = 0; i < 3; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 3;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + std::cos(a) * s * 0.45, cy - s * 0.12 + std::sin(a) * s * 0.45, r, 0, 2 * kPi);
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s * 0.12, cy);
    cairo_line_to(cr, cx + s * 0.12, cy);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.95);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.95);
    cairo_close_path(cr);
}

// The method uses the usual circle-circle intersection: it finds where the inner circle crosses
// the outer one, then traces the outer arc between those points and comes back along the inner
// arc.
void Moon(cairo_t* cr, double cx, double cy, double s) {
    // A crescent: the outer circle minus an offset inner circle, traced as one outline.
    const double r1 = s;
    const double r2 = s * 0.82;
    const double ox = s * 0.45;
    const double oy = -s * 0.2;
    const double d = std::hypot(ox, oy);
    // a is the distance from the outer centre to the chord joining the two crossings, measured
    // along the line of centres. For s = 1, d is about 0.49, a about 0.58 and h about 0.82.
    const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    // Clamping at zero keeps sqrt from getting a negative; h then collapses to 0 and both
    // crossings merge into one point.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double ux = ox / d;
    const double uy = oy / d;
    const double px = a * ux;
    const double py = a * uy;
    // The two crossings sit h either side of the chord midpoint (px, py), along the perpendicular
    // to the line of centres.
    const double x1 = px - h * uy;
    const double y1 = py + h * ux;
    const double x2 = px + h * uy;
    const double y2 = py - h * ux;
    // t1 and t2 are the crossing angles about the outer centre, and u1 and u2 are the same points'
    // angles about the inner centre.
    const double t1 = std::atan2(y1, x1);
    const double t2 = std::atan2(y2, x2);
    const double u1 = std::atan2(y1 - oy, x1 - ox);
    const double u2 = std::atan2(y2 - oy, x2 - ox);
    cairo_new_sub_path(cr);
    // Adding 2 * kPi when t2 < t1 keeps the sweep positive. For s = 1 the outer arc runs about 251
    // degrees through bottom, left and top, away from the inner circle. The counter-clockwise
    // inner arc then returns along the inner circle's left side, so the outline encloses only the
    // crescent.
    cairo_arc(cr, cx, cy, r1, t1, t2 + 2 * kPi * (t2 < t1 ? 1 : 0));
    cairo_arc_negative(cr, cx + ox, cy + oy, r2, u2, u1);
    cairo_close_path(cr);
}

// The colour changes only along y, so x plays no part. The dark band between 0.45 and 0.55 gives
// the metallic bevel look. The caller owns the returned pattern and must destroy it.
cairo_pattern_t* GoldGradient(double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 0.97, 0.70);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.98, 0.78, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.86, 0.58, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.99, 0.84, 0.36);
    return p;
}

// Two-stop version of the same vertical pattern; the caller destroys it as well.
cairo_pattern_t* VerticalGradient(double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    return p;
}

// Layers are painted back to front. The shadow is offset by (1, 2) so it shows only below and
// right of the rim. Then comes the full gold rectangle, then an inner rectangle inset 3 pixels
// whose radius is r - 3, floored at 1.
void GoldFramedPanel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb fillTop, Rgb fillBottom) {
    cairo_save(cr);
    RoundedRect(cr, x + 1, y + 2, w, h, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* gold = GoldGradient(y, y + h);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, std::max(1.0, r - 3));
    cairo_pattern_t* fill = VerticalGradient(y + 3, y + h - 3, fillTop, fillBottom);
    cairo_set_source(cr, fill);
    // fill_preserve keeps the inner outline so the same path gets the thin dark stroke.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Edits pixel memory directly: flush makes cairo finish pending drawing first, and mark_dirty
// afterwards tells it the bytes changed. Each pixel is read as 32 bits with alpha in the top byte
// and colours premultiplied.
void Grain(Canvas& canvas, uint32_t seed, double strength) {
    cairo_surface_t* s = canvas.Surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // The seed is scrambled once and then stepped by a linear congruential generator per pixel.
    uint32_t state = seed * 2654435761u + 12345u;
    for (int y = 0; y < canvas.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < canvas.Width(); ++x) {
            // The state advances before the transparent-pixel test, so the noise at a pixel
            // depends only on the seed and its position, never on which pixels are empty.
            state = state * 1664525u + 1013904223u;
            const int n = static_cast<int>((state >> 24) & 0xFF) - 128;
            const uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            if (a == 0) {
                continue;
            }
            // Noise from -128 to 127 is scaled by strength and alpha and truncated towards zero; n
            // = 100 with strength 0.1 gives 10 at alpha 255 and 5 at alpha 128.
            const int delta = static_cast<int>(n * strength * a / 255);
            auto ch = [&](int shift) {
                const int v = static_cast<int>((p >> shift) & 0xFF) + delta;
                // Clamping to 0..a keeps every colour no greater than alpha, which premultiplied
                // pixels need.
                return static_cast<uint32_t>(std::clamp(v, 0, a)) << shift;
            };
            row[x] = (p & 0xFF000000u) | ch(16) | ch(8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

// Alpha is 0 inside a circle of 0.3 times the shorter side and reaches strength at 0.6 times the
// diagonal. For 200 by 100 those radii are 30 and about 134, so the corners, about 112 out, get
// roughly 78% of strength.
void Vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_save(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.3, w / 2, h / 2, std::hypot(w, h) * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The serif flag overrides family. Turning off hinting and hint metrics keeps glyph advances from
// snapping to whole pixels, so widths scale in proportion to size, which Fit depends on.
void SelectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, style.serif ? "DejaVu Serif" : style.family, CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Returns the pen advance, including side bearings, rather than the inked width. save/restore
// keeps this font selection from changing the caller's font.
double TextWidth(cairo_t* cr, const TextStyle& style, const std::string& text) {
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    return e.x_advance;
}

// One proportional shrink with no re-measure: width 150 against maxWidth 120 turns size 20 into
// 16. Text that already fits keeps its size.
TextStyle Fit(cairo_t* cr, TextStyle style, const std::string& text, double maxWidth) {
    const double width = TextWidth(cr, style, text);
    if (width > maxWidth) {
        style.size *= maxWidth / width;
    }
    return style;
}

// Leaves the font selected on cr and appends to the current path without clearing it, so callers
// start a new path and wrap the call in save/restore. Alignment uses the advance, so Centre puts
// half of it left of x.
void TextPath(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y, Align align) {
    SelectFont(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double left = x;
    if (align == Align::Centre) {
        left = x - e.x_advance / 2;
    } else if (align == Align::Right) {
        left = x - e.x_advance;
    }
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
}

void FancyText(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y, Align align,
               cairo_pattern_t* fill, Rgb outline, double outlineWidth, double shadow) {
    cairo_save(cr);
    // Round joins stop the doubled strokes from spiking at sharp glyph corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (shadow > 0) {
        cairo_new_path(cr);
        TextPath(cr, style, text, x + shadow, y + shadow, align);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        // Strokes are centred on the outline, so a width of 2 * outlineWidth shows outlineWidth
        // outside the glyph once the fill covers the inner half.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    TextPath(cr, style, text, x, y, align);
    if (outlineWidth > 0) {
        Set(cr, outline);
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    // fill is only borrowed here; the caller still owns the pattern and destroys it.
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PlainText(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y, Align align,
               Rgb colour, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    TextPath(cr, style, text, x, y, align);
    Set(cr, colour, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

Rgb CoinBase(int colour) {
    // Colours outside 0..4 are clamped, so -1 reads as red and 7 as magenta.
    static const Rgb kBases[5] = {Hex(0xD8322C), Hex(0x2F7FE6), Hex(0xF2C230), Hex(0x2FB84A), Hex(0xC23CC8)};
    return kBases[std::clamp(colour, 0, 4)];
}

void CoinSymbol(cairo_t* cr, int colour, double cx, double cy, double s) {
    // This only adds the path; the caller sets the source and fills. Every colour other than 0..3,
    // negatives included, draws the moon.
    switch (colour) {
        case 0:
            Heart(cr, cx, cy - s * 0.05, s * 0.82);
            break;
        case 1:
            Diamond(cr, cx, cy, s * 0.68, s * 0.95);
            break;
        case 2:
            Star(cr, cx, cy + s * 0.06, s * 1.0, s * 0.42, 5, 0);
            break;
        case 3:
            Clover(cr, cx, cy - s * 0.02, s * 0.95);
            break;
        default:
            Moon(cr, cx - s * 0.12, cy, s * 0.9);
            break;
    }
}

void Coin(cairo_t* cr, double cx, double cy, double radius, int colour, double spin, bool vertical) {
    const Rgb base = CoinBase(colour);
    // cos(spin) foreshortens the disc across the turning axis, floored at 0.07 so it never
    // vanishes. sin(spin) sets how much edge shows. At spin = kPi / 3 with radius 12, squeeze is
    // 0.5 and edge about 2.29.
    const double c = std::cos(spin);
    const double squeeze = std::max(std::fabs(c), 0.07);
    const double edge = radius * 0.22 * std::fabs(std::sin(spin));
    const bool back = c < 0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The rim seen edge-on: a stack of darker copies along the turning direction.
    const double dir = (std::sin(spin) >= 0) ? 1.0 : -1.0;
    // Two copies per pixel of edge, so the example gives ceil(4.57) = 5. Face on, or at kPi, there
    // are none.
    const int steps = static_cast<int>(std::ceil(edge * 2));
    // Farthest copies are painted first so nearer ones cover them. Darkening goes from 0.6 at the
    // far end to 0.48 at the nearest of five.
    for (int i = steps; i >= 1; --i) {
        const double off = dir * edge * i / steps;
        cairo_save(cr);
        if (vertical) {
            cairo_translate(cr, 0, off);
            cairo_scale(cr, 1, squeeze);
        } else {
            cairo_translate(cr, off, 0);
            cairo_scale(cr, squeeze, 1);
        }
        cairo_arc(cr, 0, 0, radius, 0, 2 * kPi);
        // cairo stores the path in device space, so restoring the matrix keeps the shifted,
        // squeezed ellipse for the fill that follows.
        cairo_restore(cr);
        Set(cr, Darken(base, 0.45 + 0.15 * i / steps));
        cairo_fill(cr);
    }
    // From here on, every layer is drawn in the squeezed space until the final restore, so line
    // widths thin along that axis too.
    if (vertical) {
        cairo_scale(cr, 1, squeeze);
    } else {
        cairo_scale(cr, squeeze, 1);
    }
    // Outer rim.
    cairo_arc(cr, 0, 0, radius, 0, 2 * kPi);
    cairo_pattern_t* rim = cairo_pattern_create_linear(-radius, -radius, radius, radius);
    const Rgb rimLight = Lighten(base, 0.55);
    const Rgb rimDark = Darken(base, 0.45);
    cairo_pattern_add_color_stop_rgb(rim, 0, rimLight.r, rimLight.g, rimLight.b);
    cairo_pattern_add_color_stop_rgb(rim, 1, rimDark.r, rimDark.g, rimDark.b);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    // Face with a soft dome light from the top left.
    const double inner = radius * 0.80;
    cairo_arc(cr, 0, 0, inner, 0, 2 * kPi);
    cairo_pattern_t* face = cairo_pattern_create_radial(-inner * 0.35, -inner * 0.4, inner * 0.1, 0, 0, inner * 1.05);
    const Rgb faceLight = Lighten(base, 0.25);
    const Rgb faceDark = Darken(base, 0.3);
    cairo_pattern_add_color_stop_rgb(face, 0, faceLight.r, faceLight.g, faceLight.b);
    cairo_pattern_add_color_stop_rgb(face, 1, faceDark.r, faceDark.g, faceDark.b);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // Groove between rim and face.
    cairo_arc(cr, 0, 0, inner, 0, 2 * kPi);
    Set(cr, Darken(base, 0.5), 0.6);
    cairo_set_line_width(cr, radius * 0.06);
    cairo_stroke(cr);
    // Embossed symbol, brighter than the face so its shape reads without the colour: a dark
    // lower-right edge, then the raised symbol with a light top.
    const double s = radius * 0.52;
    cairo_save(cr);
    // The back face mirrors the symbol horizontally, whichever axis the coin turns about.
    if (back) {
        cairo_scale(cr, -1, 1);
    }
    // The emboss shadow offset is never below 0.8, so on a radius 5 coin it is 0.8 rather than
    // 0.4.
    const double e = std::max(0.8, radius * 0.08);
    CoinSymbol(cr, colour, e, e, s);
    Set(cr, Darken(base, 0.7), 0.9);
    cairo_fill(cr);
    CoinSymbol(cr, colour, 0, 0, s);
    cairo_pattern_t* sym = cairo_pattern_create_linear(0, -s, 0, s);
    const Rgb symTop = Lighten(base, 0.85);
    const Rgb symBottom = Lighten(base, 0.4);
    cairo_pattern_add_color_stop_rgb(sym, 0, symTop.r, symTop.g, symTop.b);
    cairo_pattern_add_color_stop_rgb(sym, 1, symBottom.r, symBottom.g, symBottom.b);
    cairo_set_source(cr, sym);
    cairo_fill(cr);
    cairo_pattern_destroy(sym);
    cairo_restore(cr);
    // Specular glint.
    cairo_save(cr);
    cairo_translate(cr, -radius * 0.42, -radius * 0.5);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, radius * 0.28, 0, 2 * kPi);
    // The glint ellipse is built under a temporary scale, but its gradient is set after the
    // restore. The gradient is therefore circular in coin space, while the shape it fills is
    // flattened.
    cairo_restore(cr);
    cairo_pattern_t* glint =
        cairo_pattern_create_radial(-radius * 0.42, -radius * 0.5, 0, -radius * 0.42, -radius * 0.5, radius * 0.3);
    cairo_pattern_add_color_stop_rgba(glint, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(glint, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glint);
    cairo_fill(cr);
    cairo_pattern_destroy(glint);
    // Dark outline for separation on busy backgrounds.
    cairo_arc(cr, 0, 0, radius - 0.4, 0, 2 * kPi);
    Set(cr, Darken(base, 0.65), 0.9);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void MoneyBag(cairo_t* cr, double cx, double bottom, double w, double h, double squash) {
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    // The origin sits at the bottom centre. Height scales by squash and width by its inverse
    // square root, so squash 0.64 gives 0.64 tall, 1.25 wide and 0.8 of the area.
    cairo_scale(cr, 1.0 / std::sqrt(squash), squash);
    const double hw = w / 2;
    // Shadow.
    cairo_save(cr);
    cairo_scale(cr, 1, 0.25);
    cairo_arc(cr, 0, -2, hw * 0.9, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    // Body.
    const double neckY = -h * 0.70;
    cairo_move_to(cr, -hw * 0.28, neckY);
    cairo_curve_to(cr, -hw * 1.15, -h * 0.50, -hw * 1.05, -h * 0.02, -hw * 0.55, -h * 0.01);
    cairo_line_to(cr, hw * 0.55, -h * 0.01);
    cairo_curve_to(cr, hw * 1.05, -h * 0.02, hw * 1.15, -h * 0.50, hw * 0.28, neckY);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_radial(-hw * 0.35, -h * 0.45, h * 0.05, 0, -h * 0.3, h * 0.75);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.93, 0.82, 0.58);
    cairo_pattern_add_color_stop_rgb(body, 0.6, 0.76, 0.60, 0.34);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.45, 0.32, 0.15);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 0.9);
    // This width is kept on cr and reused for the flare's outline stroke.
    cairo_set_line_width(cr, std::max(0.8, w * 0.035));
    cairo_stroke(cr);
    // Top flare above the tie.
    cairo_move_to(cr, -hw * 0.25, neckY + h * 0.02);
    cairo_curve_to(cr, -hw * 0.7, -h * 0.86, -hw * 0.45, -h * 1.0, -hw * 0.15, -h * 0.90);
    cairo_line_to(cr, 0, -h * 0.97);
    cairo_line_to(cr, hw * 0.15, -h * 0.90);
    cairo_curve_to(cr, hw * 0.45, -h * 1.0, hw * 0.7, -h * 0.86, hw * 0.25, neckY + h * 0.02);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.80, 0.64, 0.38);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 0.9);
    cairo_stroke(cr);
    // Gold cord.
    RoundedRect(cr, -hw * 0.36, neckY - h * 0.03, hw * 0.72, h * 0.08, h * 0.04);
    cairo_pattern_t* cord = GoldGradient(neckY - h * 0.03, neckY + h * 0.05);
    cairo_set_source(cr, cord);
    cairo_fill(cr);
    cairo_pattern_destroy(cord);
    // Dollar sign.
    TextStyle style;
    style.size = h * 0.48;
    style.serif = true;
    cairo_new_path(cr);
    TextPath(cr, style, "$", 0, -h * 0.16, Align::Centre);
    cairo_set_source_rgb(cr, 0.10, 0.45, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Banknote(cairo_t* cr, double cx, double cy, double w, double h, double turn, double rotation) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotation);
    const double c = std::cos(turn);
    // The note is turned by rotation first, then flattened across its long axis, with a floor of
    // 0.08 for the edge-on case. A negative cosine shows the darker back colours.
    cairo_scale(cr, 1, std::max(0.08, std::fabs(c)));
    const bool back = c < 0;
    RoundedRect(cr, -w / 2, -h / 2, w, h, 1.5);
    cairo_set_source_rgb(cr, back ? 0.36 : 0.55, back ? 0.62 : 0.80, back ? 0.38 : 0.52);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.12, 0.36, 0.16);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, -w / 2 + 2.5, -h / 2 + 2.5, w - 5, h - 5, 1);
    cairo_set_source_rgba(cr, 0.12, 0.40, 0.18, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_save(cr);
    // This vertical factor makes the central oval 0.2w wide on each side and 0.32h high on each
    // side before the turn flattening.
    cairo_scale(cr, 1, h / w * 1.6);
    cairo_arc(cr, 0, 0, w * 0.2, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, back ? 0.30 : 0.85, back ? 0.55 : 0.93, back ? 0.32 : 0.80);
    cairo_fill(cr);
    TextStyle style;
    style.size = h * 0.55;
    style.serif = true;
    cairo_new_path(cr);
    TextPath(cr, style, "$", 0, h * 0.2, Align::Centre);
    cairo_set_source_rgb(cr, 0.10, 0.38, 0.15);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha) {
    // Alpha falls to 45% at 0.4 of the radius and to zero at the edge. It blends with whatever
    // operator the caller has set, and after the pattern is destroyed cr still holds it as its
    // source.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.4, colour.r, colour.g, colour.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace Mintory::Art::Paint
