// SPDX-License-Identifier: MIT
#include "FontGen.h"

#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Mintory::Art {

namespace {

// Style of one generated face; outline is also the padding added around each glyph cell and half
// the width of the stroke that paints the rim.
struct FaceStyle {
    const char* family;
    double size;
    int outline;  // outline radius in pixels (0 = none)
    // Added to every glyph's advance.
    int tracking; // extra advance per character
};

// WhiteFace is a white to light grey gradient meant for tinting, GoldFace is a gold gradient drawn
// as it is, and WhiteWithBakedOutline is a white face with a dark rim drawn into the same atlas.
enum class Look { WhiteFace, GoldFace, WhiteWithBakedOutline };

// Atlas rows wrap before they would pass this width.
constexpr int kAtlasWidth = 512;

// Every printable ASCII character except the backslash, which the descriptor language escapes.
std::vector<int> PrintableCharacters() {
    // The 95 codes from 32 to 126, less the backslash, leave 94 characters.
    std::vector<int> out;
    for (int c = 32; c < 127; ++c) {
        if (c != '\\') {
            out.push_back(c);
        }
    }
    return out;
}

// A descriptor layer that reads atlas image at the given offset; its other fields keep their
// FontLayerPlan defaults.
FontLayerPlan Plan(const std::string& name, int image, int offsetX = 0, int offsetY = 0) {
    FontLayerPlan plan;
    plan.name = name;
    plan.image = image;
    plan.offsetX = offsetX;
    plan.offsetY = offsetY;
    return plan;
}

// Bold, grey antialiasing and no hinting of outlines or metrics, so extents stay unrounded and
// LayOut and PaintAtlas see the same glyph shapes for the same style.
void SetFace(cairo_t* cr, const FaceStyle& style) {
    cairo_select_font_face(cr, style.family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Lays out the glyph cells of the characters in rows of the atlas and returns the atlas size.
void LayOut(BitmapFont& font, const FaceStyle& style, int& atlasW, int& atlasH) {
    Canvas probe(8, 8);
    cairo_t* cr = probe.Cr();
    SetFace(cr, style);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Padding of outline + 1 on every side keeps the stroked rim inside the cell.
    const int pad = style.outline + 1;
    font.ascent = static_cast<int>(std::ceil(fe.ascent)) + pad;
    // Every cell has this same height, and ascent measures from the cell's top to the baseline.
    const int cellH = font.ascent + static_cast<int>(std::ceil(fe.descent)) + pad;
    int x = 0;
    int y = 0;
    atlasW = kAtlasWidth;
    for (int c : font.characters) {
        const char text[2] = {static_cast<char>(c), 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        // left is the cell's edge relative to the pen: 0, or further left when the ink starts left
        // of the pen; right covers both the advance and the ink. Example with pad 3, x_bearing
        // 1.2, width 8.3 and advance 10.4: left = -3, right = ceil(10.4) + 3 = 14, so w = 17 and
        // offsetX = -3.
        const int left = static_cast<int>(std::floor(std::min(0.0, e.x_bearing))) - pad;
        const int right = static_cast<int>(std::ceil(std::max(e.x_advance, e.x_bearing + e.width))) + pad;
        const int w = right - left;
        // A cell that would pass the atlas width starts a new row; cells are never split.
        if (x + w > atlasW) {
            x = 0;
            y += cellH;
        }
        GlyphCell& g = font.glyphs[c];
        g.x = x;
        g.y = y;
        g.w = w;
        g.h = cellH;
        g.offsetX = left;
        // Advances are rounded to whole pixels, so a string's width is a sum of integers.
        g.advance = static_cast<int>(std::lround(e.x_advance)) + style.tracking;
        x += w;
    }
    // The atlas is as tall as the rows it uses, and its width is always kAtlasWidth.
    atlasH = y + cellH;
}

// Paints every glyph of the font into an atlas, either the face or the outline rim.
Pixels PaintAtlas(const BitmapFont& font, const FaceStyle& style, int w, int h, Look look, bool outline) {
    // With outline true only the rim is painted, in white so that a layer's multiplier can colour
    // it; with false the face is painted, over a dark baked rim for WhiteWithBakedOutline.
    Canvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int c : font.characters) {
        const GlyphCell& g = font.glyphs[c];
        const char text[2] = {static_cast<char>(c), 0};
        // The pen origin sits -offsetX to the right of the cell's left edge and at the baseline,
        // as LayOut measured the cell.
        const double ox = g.x - g.offsetX;
        const double oy = g.y + font.ascent;
        cairo_save(cr);
        // The clip keeps strokes from bleeding into neighbouring cells.
        cairo_rectangle(cr, g.x, g.y, g.w, g.h);
        cairo_clip(cr);
        SetFace(cr, style);
        cairo_new_path(cr);
        cairo_move_to(cr, ox, oy);
        cairo_text_path(cr, text);
        if (outline || look == Look::WhiteWithBakedOutline) {
            cairo_set_source_rgb(cr, outline ? 1.0 : 0.05, outline ? 1.0 : 0.05, outline ? 1.0 : 0.08);
            cairo_set_line_width(cr, style.outline * 2.0);
            // The stroke is twice the outline radius wide, so it reaches that far outside the
            // glyph; the fill covers the inside too, and both keep the path for the face fill.
            cairo_stroke_preserve(cr);
            cairo_fill_preserve(cr);
        }
        if (!outline) {
            cairo_pattern_t* fill = nullptr;
            // The gradient runs from three quarters of the font size above the baseline down to
            // the baseline.
            const double top = oy - style.size * 0.75;
            if (look == Look::GoldFace) {
                fill = Paint::GoldGradient(top, oy);
            } else {
                fill = Paint::VerticalGradient(top, oy, {1, 1, 1}, {0.84, 0.84, 0.84});
            }
            cairo_set_source(cr, fill);
            cairo_fill(cr);
            cairo_pattern_destroy(fill);
        }
        // Clears the path that the rim-only branch leaves behind, so it does not carry over to the
        // next glyph.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    return canvas.ToPixels();
}

// A solid white strip 64 pixels wide; the descriptor maps underline cells to at most 64 pixels of
// it.
Pixels RuleImage(int height) {
    Canvas canvas(64, height);
    cairo_set_source_rgb(canvas.Cr(), 1, 1, 1);
    cairo_paint(canvas.Cr());
    return canvas.ToPixels();
}

// Main and title fonts: white face for the caller's colour, a drop shadow unless "noshadow",
// a dark rim with "outline" and a rule under the text with "underlined".
BitmapFont TextFont(const std::string& name, const FaceStyle& style) {
    BitmapFont font;
    font.descriptor = name + ".txt";
    font.characters = PrintableCharacters();
    font.defaultPointSize = static_cast<int>(style.size);
    int w = 0, h = 0;
    LayOut(font, style, w, h);
    // This order fixes the layer image indexes below: 0 face, 1 rim, 2 rule, 3 rule rim.
    font.imageFiles = {name + ".png", name + "_outline.png", name + "_rule.png", name + "_ruleoutline.png"};
    font.images.push_back(PaintAtlas(font, style, w, h, Look::WhiteFace, false));
    font.images.push_back(PaintAtlas(font, style, w, h, Look::WhiteFace, true));
    font.images.push_back(RuleImage(2));
    // The rule rim is 2 × outline taller than the rule, and its layer is raised by outline, so it
    // reaches equally above and below the rule.
    font.images.push_back(RuleImage(2 + 2 * style.outline));
    font.ruleCellHeight = 2;
    // The rule's top lies 2 pixels below the baseline, because DrawFontString places it at the
    // cell top, ascent above the baseline, plus this offset.
    font.ruleOffsetY = font.ascent + 2;
    const double shadow[4] = {0, 0, 0, 0.7};
    const double rim[4] = {0.02, 0.07, 0.03, 1};
    FontLayerPlan main = Plan("Main", 0);
    FontLayerPlan shadowLayer = Plan("Shadow", 0, 1, 1);
    std::copy(shadow, shadow + 4, shadowLayer.mult);
    // Shadows draw at -3, rims at -2, and face and rule at 0, so after the stable sort the rule
    // draws over the face.
    shadowLayer.baseOrder = -3;
    shadowLayer.excludeTags = {"noshadow"};
    FontLayerPlan rimLayer = Plan("Outline", 1);
    std::copy(rim, rim + 4, rimLayer.mult);
    rimLayer.baseOrder = -2;
    rimLayer.requireTags = {"outline"};
    FontLayerPlan rule = Plan("Underline", 2);
    rule.underline = true;
    rule.requireTags = {"underlined"};
    // The underline layers copy the rule layer, keeping underline and requireTags, then change
    // name, offsets, multiplier and order.
    FontLayerPlan ruleShadow = rule;
    ruleShadow.name = "UnderlineShadow";
    ruleShadow.offsetX = 1;
    ruleShadow.offsetY = 1;
    std::copy(shadow, shadow + 4, ruleShadow.mult);
    ruleShadow.baseOrder = -3;
    ruleShadow.excludeTags = {"noshadow"};
    FontLayerPlan ruleRim = rule;
    ruleRim.name = "UnderlineOutline";
    ruleRim.image = 3;
    ruleRim.offsetY = -style.outline;
    std::copy(rim, rim + 4, ruleRim.mult);
    ruleRim.baseOrder = -2;
    // The rule rim needs both tags, while the glyph rim needs only "outline".
    ruleRim.requireTags = {"underlined", "outline"};
    font.layers = {shadowLayer, ruleShadow, rimLayer, ruleRim, main, rule};
    return font;
}

BitmapFont ScoreFont() {
    // Sized so that a seven-figure score still fits the well left of x 140 on the left bar.
    const FaceStyle style{"DejaVu Sans", 24, 2, 0};
    BitmapFont font;
    font.descriptor = "scorefont.txt";
    font.characters = PrintableCharacters();
    font.defaultPointSize = 24;
    // A positive pointSize makes Descriptor write LayerSetPointSize for every layer; fonts that
    // leave it unset get no such line.
    font.pointSize = 24;
    int w = 0, h = 0;
    LayOut(font, style, w, h);
    font.imageFiles = {"scorefont.png", "scorefont_outline.png"};
    font.images.push_back(PaintAtlas(font, style, w, h, Look::GoldFace, false));
    font.images.push_back(PaintAtlas(font, style, w, h, Look::WhiteFace, true));
    // The shadow is the rim atlas shifted 2 pixels and darkened, so it matches the size of the
    // outlined glyph.
    FontLayerPlan shadow = Plan("Shadow", 1, 2, 2);
    const double shade[4] = {0, 0, 0, 0.6};
    std::copy(shade, shade + 4, shadow.mult);
    shadow.baseOrder = -2;
    FontLayerPlan rim = Plan("Outline", 1);
    const double brown[4] = {0.22, 0.12, 0.02, 1};
    std::copy(brown, brown + 4, rim.mult);
    rim.baseOrder = -1;
    FontLayerPlan face = Plan("Main", 0);
    font.layers = {shadow, rim, face};
    return font;
}

BitmapFont FloatFont() {
    const FaceStyle style{"DejaVu Sans", 18, 2, 0};
    BitmapFont font;
    font.descriptor = "floatfont.txt";
    font.characters = PrintableCharacters();
    font.defaultPointSize = 18;
    int w = 0, h = 0;
    LayOut(font, style, w, h);
    font.imageFiles = {"floatfont.png"};
    // Face and dark rim are baked into one atlas, so this font needs no separate outline layer.
    font.images.push_back(PaintAtlas(font, style, w, h, Look::WhiteWithBakedOutline, false));
    FontLayerPlan shadow = Plan("Shadow", 0, 2, 2);
    const double shade[4] = {0, 0, 0, 0.5};
    std::copy(shade, shade + 4, shadow.mult);
    shadow.baseOrder = -1;
    FontLayerPlan face = Plan("Main", 0);
    font.layers = {shadow, face};
    return font;
}

// A single quote is written inside double quotes, and every other character inside single quotes.
std::string Quoted(int c) {
    if (c == '\'') {
        return "\"'\"";
    }
    return std::string("'") + static_cast<char>(c) + "'";
}

// Three decimals, e.g. 0.7 gives "0.700".
std::string Real(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Example: {"underlined", "outline"} gives ('underlined' 'outline').
std::string TagList(const std::vector<std::string>& tags) {
    std::string out = "(";
    for (size_t i = 0; i < tags.size(); ++i) {
        out += (i ? " '" : "'") + tags[i] + "'";
    }
    return out + ")";
}

} // namespace

std::vector<BitmapFont> FontGen::BuildFonts() {
    std::vector<BitmapFont> fonts;
    // This order sets the font indexes used elsewhere: 0 main, 1 title, 2 score, 3 float.
    fonts.push_back(TextFont("mintoryfont1", {"DejaVu Sans", 15, 2, 0}));
    fonts.push_back(TextFont("mintoryfont3", {"Liberation Sans", 14, 2, 0}));
    fonts.push_back(ScoreFont());
    fonts.push_back(FloatFont());
    return fonts;
}

std::string FontGen::Descriptor(const BitmapFont& font) {
    std::string out;
    out += "# Generated by the art generator. Characters are listed once per table, in the same order.\n";
    out += "SetDefaultPointSize " + std::to_string(font.defaultPointSize) + ";\n\n";
    // Every table lists characters in font.characters order, so entry n of each table belongs to
    // the same character; lines break after every 16 entries.
    auto characterList = [&]() {
        std::string s = "(";
        int n = 0;
        for (int c : font.characters) {
            s += (n % 16 == 0 && n > 0) ? "\n  " : (n > 0 ? " " : "");
            s += Quoted(c);
            ++n;
        }
        return s + ")";
    };
    // value turns one glyph cell into its table entry.
    auto intList = [&](auto value) {
        std::string s = "(";
        int n = 0;
        for (int c : font.characters) {
            s += (n % 16 == 0 && n > 0) ? "\n  " : (n > 0 ? " " : "");
            s += value(font.glyphs[c]);
            ++n;
        }
        return s + ")";
    };
    for (const FontLayerPlan& layer : font.layers) {
        const std::string& n = layer.name;
        out += "# Layer " + n + "\n";
        out += "CreateLayer " + n + ";\n";
        // layer.image must be a valid index into font.imageFiles.
        out += "LayerSetImage " + n + " '" + font.imageFiles[layer.image] + "';\n";
        out += "LayerSetAscent " + n + " " + std::to_string(font.ascent) + ";\n";
        if (font.pointSize > 0) {
            out += "LayerSetPointSize " + n + " " + std::to_string(font.pointSize) + ";\n";
        }
        out += "LayerSetCharWidths " + n + "\n  " + characterList() + "\n  " +
               intList([](const GlyphCell& g) { return std::to_string(g.advance); }) + ";\n";
        if (layer.underline) {
            // Underline layers map every character to the top-left of the rule image, min(advance,
            // 64) wide and as tall as the image, and their offset adds ruleOffsetY.
            out += "LayerSetImageMap " + n + "\n  " + characterList() + "\n  " + intList([&](const GlyphCell& g) {
                       return "(0 0 " + std::to_string(std::min(g.advance, 64)) + " " +
                              std::to_string(font.images[layer.image].height) + ")";
                   }) +
                   ";\n";
            out += "LayerSetOffset " + n + " (" + std::to_string(layer.offsetX) + " " +
                   std::to_string(font.ruleOffsetY + layer.offsetY) + ");\n";
        } else {
            out += "LayerSetImageMap " + n + "\n  " + characterList() + "\n  " + intList([](const GlyphCell& g) {
                       return "(" + std::to_string(g.x) + " " + std::to_string(g.y) + " " + std::to_string(g.w) + " " +
                              std::to_string(g.h) + ")";
                   }) +
                   ";\n";
            // Per-character offsets carry only the cell's x offset from the pen.
            out += "LayerSetCharOffsets " + n + "\n  " + characterList() + "\n  " +
                   intList([](const GlyphCell& g) { return "(" + std::to_string(g.offsetX) + " 0)"; }) + ";\n";
            // The layer offset is written only when it is non-zero.
            if (layer.offsetX != 0 || layer.offsetY != 0) {
                out += "LayerSetOffset " + n + " (" + std::to_string(layer.offsetX) + " " +
                       std::to_string(layer.offsetY) + ");\n";
            }
        }
        const double* m = layer.mult;
        // Multipliers and base order are written only when they differ from 1 and 0.
        if (m[0] != 1 || m[1] != 1 || m[2] != 1 || m[3] != 1) {
            out += "LayerSetColorMult " + n + " (" + Real(m[0]) + " " + Real(m[1]) + " " + Real(m[2]) + " " +
                   Real(m[3]) + ");\n";
        }
        if (layer.baseOrder != 0) {
            out += "LayerSetBaseOrder " + n + " " + std::to_string(layer.baseOrder) + ";\n";
        }
        if (!layer.requireTags.empty()) {
            out += "LayerRequireTags " + n + " " + TagList(layer.requireTags) + ";\n";
        }
        if (!layer.excludeTags.empty()) {
            out += "LayerExcludeTags " + n + " " + TagList(layer.excludeTags) + ";\n";
        }
        out += "\n";
    }
    return out;
}

// Ten cells of 17 by 26, with digit d at x = 17 d, each a dark stroke under a gold fill.
Pixels FontGen::BuildLevelFont(std::string& widthsFile) {
    constexpr int kCell = 17;
    constexpr int kHeight = 26;
    constexpr int kBaseline = 22;
    Canvas canvas(kCell * 10, kHeight);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const FaceStyle style{"DejaVu Sans", 23, 2, 0};
    // The space gets no cell (width 0), so the digit cells start at x = 0 however a reader
    // places the space.
    widthsFile = "0 " + std::to_string(kBaseline) + "\n";
    for (int d = 0; d < 10; ++d) {
        const char text[2] = {static_cast<char>('0' + d), 0};
        SetFace(cr, style);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        // Centres the digit's ink in its cell: the ink is width wide and starts x_bearing to the
        // right of the pen.
        const double x = d * kCell + (kCell - e.width) / 2 - e.x_bearing;
        cairo_save(cr);
        cairo_rectangle(cr, d * kCell, 0, kCell, kHeight);
        cairo_clip(cr);
        cairo_new_path(cr);
        // Digits sit one pixel above kBaseline.
        cairo_move_to(cr, x, kBaseline - 1);
        cairo_text_path(cr, text);
        cairo_set_source_rgb(cr, 0.12, 0.06, 0.0);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* gold = Paint::GoldGradient(kBaseline - 18, kBaseline);
        cairo_set_source(cr, gold);
        cairo_fill(cr);
        cairo_pattern_destroy(gold);
        cairo_restore(cr);
        // One line per digit, in digit order, giving the 17-pixel cell width.
        widthsFile += std::string(text) + " " + std::to_string(kCell) + "\n";
    }
    return canvas.ToPixels();
}

} // namespace Mintory::Art
