// SPDX-License-Identifier: MIT
#include "ContactSheet.h"

#include "Generator.h"
#include "ImageWriter.h"
#include "Paint.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Mintory::Art {

namespace {

using namespace Paint;

constexpr int kSheetWidth = 1680;
constexpr int kMaxTall = 620;
constexpr int kMargin = 14;
constexpr int kLabel = 16;

const char* FormatName(Format f) {
    switch (f) {
    case Format::Png:
        return "PNG";
    case Format::Jpeg:
        return "JPEG";
    case Format::JpegAlpha:
        return "JPEG+alpha";
    case Format::Gif:
        return "GIF";
    }
    return "";
}

// A tall single-column strip of cells is folded into several columns so that it stays readable.
Canvas Arrange(const PaintedImage& image) {
    const ImageSpec& spec = *image.spec;
    Canvas source = Canvas::FromPixels(image.pixels);
    if (spec.height <= kMaxTall || spec.cellHeight >= spec.height || spec.width != spec.cellWidth) {
        return source;
    }
    const int perColumn = std::max(1, kMaxTall / spec.cellHeight);
    const int cells = spec.height / spec.cellHeight;
    const int columns = (cells + perColumn - 1) / perColumn;
    Canvas out(columns * (spec.cellWidth + 6), perColumn * spec.cellHeight);
    for (int i = 0; i < cells; ++i) {
        cairo_t* cr = out.Cr();
        cairo_save(cr);
        const double x = (i / perColumn) * (spec.cellWidth + 6);
        const double y = (i % perColumn) * spec.cellHeight;
        cairo_rectangle(cr, x, y, spec.cellWidth, spec.cellHeight);
        cairo_clip(cr);
        cairo_set_source_surface(cr, source.Surface(), x, y - i * spec.cellHeight);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return out;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.20, 0.20, 0.22);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.26, 0.26, 0.28);
    for (int yy = 0; yy < h; yy += 8) {
        for (int xx = (yy / 8) % 2 * 8; xx < w; xx += 16) {
            cairo_rectangle(cr, x + xx, y + yy, 8, 8);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

struct Variant {
    int font;  // index of BuildFonts(), or -1 for the level font
    const char* label;
    std::vector<std::string> tags;
    double scale;
    Rgb colour;
};

// Draws a string the way the game's image fonts do: every active layer, lower orders first.
double DrawFontString(cairo_t* cr, const BitmapFont& font, const std::vector<Canvas>& atlases,
                      const std::vector<std::string>& tags, const std::string& text, double x, double baseline,
                      Rgb colour) {
    std::vector<const FontLayerPlan*> layers;
    for (const FontLayerPlan& layer : font.layers) {
        bool active = true;
        for (const std::string& t : layer.requireTags) {
            active = active && std::find(tags.begin(), tags.end(), t) != tags.end();
        }
        for (const std::string& t : layer.excludeTags) {
            active = active && std::find(tags.begin(), tags.end(), t) == tags.end();
        }
        if (active) {
            layers.push_back(&layer);
        }
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const FontLayerPlan* a, const FontLayerPlan* b) { return a->baseOrder < b->baseOrder; });
    double end = x;
    for (const FontLayerPlan* layer : layers) {
        double pen = x;
        const Canvas& atlas = atlases[layer->image];
        for (unsigned char c : text) {
            const GlyphCell& g = font.glyphs[c];
            double sx = g.x;
            double sy = g.y;
            double w = g.w;
            double h = g.h;
            double dx = pen + g.offsetX + layer->offsetX;
            double dy = baseline - font.ascent + layer->offsetY;
            if (layer->underline) {
                sx = 0;
                sy = 0;
                w = g.advance;
                h = atlas.Height();
                dx = pen + layer->offsetX;
                dy = baseline - font.ascent + font.ruleOffsetY + layer->offsetY;
            }
            cairo_save(cr);
            cairo_rectangle(cr, dx, dy, w, h);
            cairo_clip(cr);
            const double* m = layer->mult;
            const bool plain = m[0] == 1 && m[1] == 1 && m[2] == 1 && colour.r == 1 && colour.g == 1 && colour.b == 1;
            if (plain) {
                cairo_set_source_surface(cr, atlas.Surface(), dx - sx, dy - sy);
                cairo_paint_with_alpha(cr, m[3]);
            } else {
                cairo_set_source_rgba(cr, colour.r * m[0], colour.g * m[1], colour.b * m[2], m[3]);
                cairo_mask_surface(cr, atlas.Surface(), dx - sx, dy - sy);
            }
            cairo_restore(cr);
            pen += g.advance;
        }
        end = std::max(end, pen);
    }
    return end - x;
}

}  // namespace

bool ContactSheet::Write(const std::string& path) {
    std::vector<PaintedImage> images;
    std::vector<BitmapFont> fonts;
    std::string levelWidths;
    if (!Generator::PaintImages(images, fonts, levelWidths)) {
        return false;
    }
    std::vector<Canvas> shown;
    for (const PaintedImage& image : images) {
        shown.push_back(Arrange(image));
    }
    // Shelf layout.
    std::vector<std::pair<int, int>> places;
    int x = kMargin;
    int y = 70;
    int shelf = 0;
    for (const Canvas& c : shown) {
        const int w = std::max(c.Width(), 150);
        if (x + w > kSheetWidth - kMargin) {
            x = kMargin;
            y += shelf + kLabel + kMargin;
            shelf = 0;
        }
        places.emplace_back(x, y);
        x += w + kMargin;
        shelf = std::max(shelf, c.Height());
    }
    const int fontTop = y + shelf + kLabel + kMargin + 20;
    const int height = fontTop + 13 * 46 + 40;
    Canvas sheet(kSheetWidth, height);
    cairo_t* cr = sheet.Cr();
    cairo_set_source_rgb(cr, 0.11, 0.11, 0.12);
    cairo_paint(cr);
    TextStyle title;
    title.size = 22;
    PlainText(cr, title, "Mintory Deluxe - generated art: 68 image files, 5 font descriptors", kMargin, 36, Align::Left,
              {1, 0.9, 0.6});
    TextStyle label;
    label.size = 10;
    label.bold = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        const ImageSpec& spec = *images[i].spec;
        const auto [px, py] = places[i];
        char text[160];
        std::snprintf(text, sizeof text, "%d %.*s  %dx%d  %s%s", spec.id, static_cast<int>(spec.name.size()),
                      spec.name.data(), spec.width, spec.height, FormatName(spec.format),
                      spec.cellWidth != spec.width || spec.cellHeight != spec.height
                          ? ("  cells " + std::to_string(spec.cellWidth) + "x" + std::to_string(spec.cellHeight)).c_str()
                          : "");
        PlainText(cr, label, text, px, py + 11, Align::Left, {0.85, 0.85, 0.85});
        Checker(cr, px, py + kLabel, shown[i].Width(), shown[i].Height());
        sheet.Blit(shown[i], px, py + kLabel);
    }
    // Font variants as the game makes them.
    std::vector<std::vector<Canvas>> atlases;
    for (const BitmapFont& font : fonts) {
        std::vector<Canvas> list;
        for (const Pixels& p : font.images) {
            list.push_back(Canvas::FromPixels(p));
        }
        atlases.push_back(std::move(list));
    }
    const Rgb white = {1, 1, 1};
    const Rgb green = {0, 1, 0};
    const std::vector<Variant> variants = {
        {0, "main", {}, 1, white},
        {0, "main noshadow", {"noshadow"}, 1, white},
        {0, "main outline noshadow", {"outline", "noshadow"}, 1, {0.13, 1, 0.13}},
        {0, "main underlined", {"underlined"}, 1, {0, 0.98, 0.72}},
        {0, "main outline underlined", {"outline", "underlined"}, 1, {0.13, 1, 0.13}},
        {1, "title", {}, 1, green},
        {1, "title outline", {"outline"}, 1, white},
        {1, "title underlined", {"underlined"}, 1, white},
        {1, "title outline underlined", {"outline", "underlined"}, 1, {0.9, 1, 0.02}},
        {2, "score", {}, 1, white},
        {2, "score small (20)", {}, 20.0 / 28.0, white},
        {-1, "level", {}, 1, white},
        {3, "float", {}, 1, white},
    };
    cairo_rectangle(cr, 0, fontTop - 14, kSheetWidth, height - fontTop + 14);
    cairo_set_source_rgb(cr, 0.05, 0.2, 0.1);
    cairo_fill(cr);
    for (size_t i = 0; i < variants.size(); ++i) {
        const Variant& v = variants[i];
        const double base = fontTop + 30 + i * 46;
        PlainText(cr, label, v.label, kMargin, base, Align::Left, {0.85, 0.85, 0.85});
        if (v.font < 0) {
            for (const PaintedImage& image : images) {
                if (image.spec->name == "levelfont") {
                    sheet.Blit(Canvas::FromPixels(image.pixels), 220, base - 22);
                }
            }
            continue;
        }
        const BitmapFont& font = fonts[v.font];
        cairo_save(cr);
        cairo_translate(cr, 220, base);
        cairo_scale(cr, v.scale, v.scale);
        const std::string sample = v.font == 2 ? "$1,234,567" : (v.font == 3 ? "+250 Combo Bonus!" :
                                   "Collect 3 Money Bags to Advance! 0123456789 ($%&) Don't Stop?");
        DrawFontString(cr, font, atlases[v.font], v.tags, sample, 0, 0, v.colour);
        cairo_restore(cr);
    }
    return ImageWriter::WritePng(path, sheet.ToPixels());
}

}  // namespace Mintory::Art
