// SPDX-License-Identifier: MIT
#pragma once

#include "Canvas.h"

#include <cairo.h>

#include <cstdint>
#include <string>

// Shared drawing vocabulary of the generator: the palette, shapes, text and the coin, bag and
// banknote motifs that several screens repeat.
namespace Mintory::Art::Paint {

struct Rgb {
    double r, g, b;
};

Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighten(Rgb c, double t); // towards white
Rgb Darken(Rgb c, double t);  // towards black

// The house palette.
inline const Rgb kFeltDark = {0.02, 0.14, 0.07};
inline const Rgb kFelt = {0.05, 0.27, 0.13};
inline const Rgb kFeltLight = {0.12, 0.42, 0.20};
inline const Rgb kGoldDark = {0.55, 0.34, 0.05};
inline const Rgb kGold = {0.96, 0.75, 0.22};
inline const Rgb kGoldLight = {1.0, 0.95, 0.62};
inline const Rgb kCream = {1.0, 0.97, 0.85};

void Set(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
void Heart(cairo_t* cr, double cx, double cy, double size);
void Diamond(cairo_t* cr, double cx, double cy, double w, double h);
void Clover(cairo_t* cr, double cx, double cy, double size);
void Moon(cairo_t* cr, double cx, double cy, double size);

// Vertical gold gradient (light top, deep bottom) for bevels, bars and lettering.
cairo_pattern_t* GoldGradient(double y0, double y1);
cairo_pattern_t* VerticalGradient(double y0, double y1, Rgb top, Rgb bottom);

// A raised panel: dark drop shadow, gold rim, inner fill gradient.
void GoldFramedPanel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb fillTop, Rgb fillBottom);
// Fine deterministic grain over the whole current clip (felt, paper).
void Grain(Canvas& canvas, uint32_t seed, double strength);
// Soft darkening towards the edges of a rectangle.
void Vignette(cairo_t* cr, double w, double h, double strength);

enum class Align { Left, Centre, Right };

struct TextStyle {
    const char* family = "DejaVu Sans";
    double size = 14;
    bool bold = true;
    bool serif = false;
};

void SelectFont(cairo_t* cr, const TextStyle& style);
double TextWidth(cairo_t* cr, const TextStyle& style, const std::string& text);
// The style made small enough (never larger) for the text to fit maxWidth.
TextStyle Fit(cairo_t* cr, TextStyle style, const std::string& text, double maxWidth);
// Adds the text outline to the current path with its baseline at y.
void TextPath(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y, Align align);
// Filled text with an optional dark outline and drop shadow.
void FancyText(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y, Align align,
               cairo_pattern_t* fill, Rgb outline, double outlineWidth, double shadow);
void PlainText(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y, Align align,
               Rgb colour, double alpha = 1.0);

// The coin motif. Colour 0..4 (red heart, blue diamond, yellow star, green clover, magenta moon).
// spin is the turn angle in radians (0 = face on); vertical selects a turn about the horizontal axis.
void Coin(cairo_t* cr, double cx, double cy, double radius, int colour, double spin, bool vertical);
Rgb CoinBase(int colour);
void CoinSymbol(cairo_t* cr, int colour, double cx, double cy, double size);

// A tied sack of money with a "$" on it; squash < 1 flattens it.
void MoneyBag(cairo_t* cr, double cx, double bottom, double width, double height, double squash);
// A green banknote seen at a tilt: turn in radians about its long axis.
void Banknote(cairo_t* cr, double cx, double cy, double w, double h, double turn, double rotation);
// A glowing radial blob, for additive glows.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha);

} // namespace Mintory::Art::Paint
