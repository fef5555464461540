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

// Sheet width in pixels; PlaceSlots starts a new shelf when the next slot would pass this width
// less the margin, and DrawScreens splits it into three columns.
constexpr int kSheetWidth = 1680;
// Strips taller than this are folded by Arrange; for example, 620 over a 29-pixel cell gives 21
// cells per column.
constexpr int kMaxTall = 620;
constexpr int kMargin = 14;
// Height kept above each picture for its one-line label, whose baseline is drawn 11 pixels into
// it.
constexpr int kLabel = 16;
constexpr int kScreenRow = 440; // a sample screen at 0.85 scale with its label

// Format::None gives an empty string, so that label ends with the two spaces before the format.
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
        case Format::None:
            break;
    }
    return "";
}

// A tall single-column strip of cells is folded into several columns so that it stays readable.
Canvas Arrange(const PaintedImage& image) {
    const ImageSpec& item = *image.item;
    Canvas source = Canvas::FromPixels(image.pixels);
    // Only a single column of cells taller than kMaxTall is folded; a multi-column sheet or a
    // single cell is returned as it stands.
    if (item.height <= kMaxTall || item.cellHeight >= item.height || item.width != item.cellWidth) {
        return source;
    }
    // Example: 29-pixel cells in a 1160-pixel strip give perColumn 21, cells 40 and columns (40 +
    // 20) / 21 = 2, so the output is 2 × (cellWidth + 6) wide and 609 tall; the max with 1 keeps
    // one cell per column when a cell is taller than kMaxTall.
    const int perColumn = std::max(1, kMaxTall / item.cellHeight);
    const int cells = item.height / item.cellHeight;
    const int columns = (cells + perColumn - 1) / perColumn;
    // Each column is 6 pixels wider than a cell, which leaves a gap between columns.
    Canvas out(columns * (item.cellWidth + 6), perColumn * item.cellHeight);
    for (int i = 0; i < cells; ++i) {
        cairo_t* cr = out.Cr();
        cairo_save(cr);
        // Cell i goes to column i / perColumn and row i % perColumn; with perColumn 21, cell 25
        // lands in column 1 at y 116.
        const double x = (i / perColumn) * (item.cellWidth + 6);
        const double y = (i % perColumn) * item.cellHeight;
        cairo_rectangle(cr, x, y, item.cellWidth, item.cellHeight);
        cairo_clip(cr);
        // The source is shifted up by i cells so that its cell i, and after the clip only that
        // cell, shows at (x, y); for cell 25 the offset is 116 - 725 = -609.
        cairo_set_source_surface(cr, source.Surface(), x, y - i * item.cellHeight);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return out;
}

// Fills the rectangle with a two-grey checkerboard of 8-pixel squares so that transparent parts of
// a picture show against it.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.20, 0.20, 0.22);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.26, 0.26, 0.28);
    for (int yy = 0; yy < h; yy += 8) {
        // Every other row of squares starts 8 pixels in, so the squares alternate; all squares
        // form one path that is filled once, and the clip trims squares that pass the right or
        // bottom edge.
        for (int xx = (yy / 8) % 2 * 8; xx < w; xx += 16) {
            cairo_rectangle(cr, x + xx, y + yy, 8, 8);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// One row of the font section of the sheet.
struct Variant {
    int font; // index of BuildFonts(), or -1 for the level font
    const char* label;
    // Tags choose which font layers draw, matched the same way as in DrawFontString.
    std::vector<std::string> tags;
    // Scale applied to the drawing before the string is drawn; 1 draws at the font's own size.
    double scale;
    Rgb colour;
};

// Draws a string the way the game's image fonts do: every active layer, lower orders first.
double DrawFontString(cairo_t* cr, const BitmapFont& font, const std::vector<Canvas>& atlases,
                      const std::vector<std::string>& tags, const std::string& text, double x, double baseline,
                      Rgb colour) {
    // A layer is active only if every one of its requireTags is in tags and none of its
    // excludeTags is; a layer with neither list is always active.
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
    // The stable sort keeps the font's layer order among equal baseOrder values, so of two layers
    // at order 0 the one listed first is drawn first and ends up underneath.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const FontLayerPlan* a, const FontLayerPlan* b) { return a->baseOrder < b->baseOrder; });
    // The returned width is the furthest pen position any active layer reached, less x; with no
    // active layer it is 0.
    double end = x;
    for (const FontLayerPlan* layer : layers) {
        double pen = x;
        // layer->image indexes the font's atlas list, so atlases must be in the same order as the
        // font's images.
        const Canvas& atlas = atlases[layer->image];
        for (unsigned char c : text) {
            // Glyph cells are looked up by the byte value of each character.
            const GlyphCell& g = font.glyphs[c];
            double sx = g.x;
            double sy = g.y;
            double w = g.w;
            double h = g.h;
            double dx = pen + g.offsetX + layer->offsetX;
            // The top of every glyph cell is font.ascent above the baseline, so the cell's
            // baseline lines up with the baseline argument.
            double dy = baseline - font.ascent + layer->offsetY;
            // An underline layer ignores the glyph's cell: it takes a strip from the left of its
            // atlas, as wide as the glyph's advance and as tall as the atlas, placed at the rule
            // offset below the top of the line.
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
            // With white colour and multipliers of 1, the atlas is painted as it is, keeping its
            // own colours and scaled only by the alpha multiplier; otherwise the atlas masks the
            // colour times the multipliers, so only its alpha counts.
            const bool plain = m[0] == 1 && m[1] == 1 && m[2] == 1 && colour.r == 1 && colour.g == 1 && colour.b == 1;
            if (plain) {
                cairo_set_source_surface(cr, atlas.Surface(), dx - sx, dy - sy);
                cairo_paint_with_alpha(cr, m[3]);
            } else {
                cairo_set_source_rgba(cr, colour.r * m[0], colour.g * m[1], colour.b * m[2], m[3]);
                cairo_mask_surface(cr, atlas.Surface(), dx - sx, dy - sy);
            }
            cairo_restore(cr);
            // Every layer moves the pen by the same glyph advances, so the layers stay aligned
            // whatever their offsets.
            pen += g.advance;
        }
        end = std::max(end, pen);
    }
    return end - x;
}

// Sample screens put together from the images at the places the screens draw them, so the sheet
// shows how the pieces meet.
class Mockup {
public:
    // Keeps references to fonts and atlases, so both must outlive the mockup; images are copied
    // into canvases kept by name, and every drawing call paints onto one 640 by 480 screen.
    Mockup(const std::vector<PaintedImage>& images, const std::vector<BitmapFont>& fonts,
           const std::vector<std::vector<Canvas>>& atlases)
        : mFonts(fonts), mAtlases(atlases), mScreen(640, 480) {
        for (const PaintedImage& image : images) {
            mNames.push_back(std::string(image.item->name));
            mCanvases.push_back(Canvas::FromPixels(image.pixels));
        }
        // Starts black so that the first screen has no leftover pixels.
        Clear();
    }

    // Screens that begin empty call this; DialogScreen and SummaryScreen instead begin from
    // BoardScreen's drawing.
    void Clear() {
        cairo_set_source_rgb(mScreen.Cr(), 0, 0, 0);
        cairo_paint(mScreen.Cr());
    }

    // Draws the rectangle (sx, sy, w, h) of an image at (x, y); w 0 takes the whole image.
    void Draw(const std::string& name, double x, double y, int sx = 0, int sy = 0, int w = 0, int h = 0,
              bool additive = false, double alpha = 1.0) {
        // An unknown name falls back to the first image instead of failing.
        const Canvas& image = Find(name);
        cairo_t* cr = mScreen.Cr();
        cairo_save(cr);
        // The clip limits painting to the w by h region at (x, y), so shifting the source by (sx,
        // sy) shows only that part of the image, such as one frame of a strip.
        cairo_rectangle(cr, x, y, w > 0 ? w : image.Width(), h > 0 ? h : image.Height());
        cairo_clip(cr);
        if (additive) {
            // ADD sums colours with what is already on the screen; the board uses it for glows.
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        }
        cairo_set_source_surface(cr, image.Surface(), x - sx, y - sy);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // Text in one of the descriptor fonts (0 main, 1 title, 2 score, 3 float), placed by its baseline.
    void Text(int font, const std::vector<std::string>& tags, const std::string& text, double x, double y, Align align,
              Rgb colour) {
        // The first pass draws onto a throwaway 4 by 4 canvas only to learn the string's width,
        // which alignment needs before the real drawing.
        Canvas probe(4, 4);
        const double width = DrawFontString(probe.Cr(), mFonts[font], mAtlases[font], tags, text, 0, 0, colour);
        // Centre puts the middle of the string at x, Right puts its end at x, and anything else
        // starts it at x.
        const double left = align == Align::Centre ? x - width / 2 : (align == Align::Right ? x - width : x);
        DrawFontString(mScreen.Cr(), mFonts[font], mAtlases[font], tags, text, left, y, colour);
    }

    // A box framed from an image of 3 by 3 cells: corners once, edges and centre repeated.
    void Frame(const std::string& name, int x, int y, int w, int h) {
        const Canvas& image = Find(name);
        // cw and ch are one third of the image; with a 30 by 30 image and w 388, cw is 10 and
        // across = (388 - 11) / 10 = 37 tiles, from x 10 to 380, with the last one clipped back to
        // 378.
        const int cw = image.Width() / 3;
        const int ch = image.Height() / 3;
        // across and down give enough repeated tiles to cover the inner span, and the clip in cell
        // trims the last one.
        const int across = (w - cw - 1) / cw;
        const int down = (h - ch - 1) / ch;
        // Draws cell (col, row) of the image with its top-left at (dx, dy) in the box, clipped
        // both to that cell and to (clipX, clipY, clipW, clipH) so that repeated tiles stop short
        // of the corners.
        auto cell = [&](int col, int row, int dx, int dy, int clipX, int clipY, int clipW, int clipH) {
            cairo_t* cr = mScreen.Cr();
            cairo_save(cr);
            cairo_rectangle(cr, x + clipX, y + clipY, clipW, clipH);
            cairo_clip(cr);
            cairo_rectangle(cr, x + dx, y + dy, cw, ch);
            cairo_clip(cr);
            cairo_set_source_surface(cr, image.Surface(), x + dx - col * cw, y + dy - row * ch);
            cairo_paint(cr);
            cairo_restore(cr);
        };
        // The centre is drawn first, then the top and bottom edges, then the left and right edges,
        // and the four corners last so they sit over everything else.
        for (int j = 0; j < down; ++j) {
            for (int i = 0; i < across; ++i) {
                cell(1, 1, cw + i * cw, ch + j * ch, cw, ch, w - 2 * cw, h - 2 * ch);
            }
        }
        for (int i = 0; i < across; ++i) {
            cell(1, 0, cw + i * cw, 0, cw, 0, w - 2 * cw, h);
            cell(1, 2, cw + i * cw, h - ch, cw, 0, w - 2 * cw, h);
        }
        for (int j = 0; j < down; ++j) {
            cell(0, 1, 0, ch + j * ch, 0, ch, w, h - 2 * ch);
            cell(2, 1, w - cw, ch + j * ch, 0, ch, w, h - 2 * ch);
        }
        cell(0, 0, 0, 0, 0, 0, w, h);
        cell(2, 0, w - cw, 0, 0, 0, w, h);
        cell(0, 2, 0, h - ch, 0, 0, w, h);
        cell(2, 2, w - cw, h - ch, 0, 0, w, h);
    }

    void Fill(double x, double y, double w, double h, Rgb colour) {
        cairo_rectangle(mScreen.Cr(), x, y, w, h);
        Set(mScreen.Cr(), colour);
        cairo_fill(mScreen.Cr());
    }

    const Canvas& Screen() const { return mScreen; }

private:
    // Linear search by name in which the first match wins; with no match the first image is
    // returned.
    const Canvas& Find(const std::string& name) const {
        for (size_t i = 0; i < mNames.size(); ++i) {
            if (mNames[i] == name) {
                return mCanvases[i];
            }
        }
        return mCanvases.front();
    }

    // Indexed by the font number given to Text.
    const std::vector<BitmapFont>& mFonts;
    const std::vector<std::vector<Canvas>>& mAtlases;
    std::vector<std::string> mNames;
    // Kept in the same order as mNames.
    std::vector<Canvas> mCanvases;
    Canvas mScreen;
};

// Draw order is paint order, so later calls cover earlier ones; the right bar's second layer comes
// after the stack and coin so that it frames them.
Canvas BoardScreen(Mockup& m) {
    m.Clear();
    m.Draw("backdrop", 178, 4);
    m.Draw("bottomline", 156, 432, 0, 0, 0, 0, true, 0.5);
    for (int row = 6; row < 16; ++row) {
        for (int col = 0; col < 14; ++col) {
            // Picks one of five 29-pixel rows of the coins strip from the grid position; row 6,
            // column 0 gives 42 % 5 = 2, the row at y 58.
            const int colour = (row * 7 + col * 3 + col * row) % 5;
            const int y = row < 15 ? 3 + 29 * row : 444 + 20;
            // Grid cells are 29 pixels, starting at (177, 3).
            m.Draw("coins", 177 + 29 * col, y, 0, colour * 29, 29, 29);
        }
    }
    // The glow is 8 pixels larger on each side than the coin at column 2, row 12, so it starts 8
    // pixels up and left of that coin.
    m.Draw("coinglow", 177 + 29 * 2 - 8, 3 + 29 * 12 - 8, 0, 0, 0, 0, true, 0.8);
    m.Draw("coins", 177 + 29 * 2, 3 + 29 * 12, 0, 2 * 29, 29, 29);
    m.Draw("bag", 177 + 29 * 5 - 2, 3 + 29 * 5 - 4, 0, 0, 33, 36);
    m.Draw("glowbag", 177 + 29 * 5 - 17, 3 + 29 * 5 - 17, 0, 0, 0, 0, true, 0.6);
    m.Draw("dollar", 177 + 29 * 9 - 1, 3 + 29 * 5 - 1, 0, 0, 32, 32);
    m.Draw("explosion", 177 + 29 * 11 - 14, 3 + 29 * 7 - 14, 58 * 4, 0, 58, 58, true);
    m.Draw("coins", 177 + 29 * 12 + 6, 3 + 29 * 3, 29 * 3, 29, 29, 29);
    m.Draw("leftbar", 0, 0);
    m.Draw("gamedifftype", 35, 161, 0, 15, 100, 15);
    m.Draw("floatlogo", 15, 8);
    m.Draw("rightbar1", 584, 0);
    m.Draw("stack", 595, 440 - 150, 0, 384 - 150, 40, 150);
    m.Draw("coin", 595, 200, 40 * 6, 0, 40, 40);
    m.Draw("rightbar2", 584, 0);
    m.Text(2, {}, "$12,480", 140, 110, Align::Right, {1, 1, 1});
    m.Draw("barbagdisplay", 592, 4, 42 * 2, 0, 42, 43);
    m.Draw("level", 589, 441);
    // Level font cells are 17 pixels wide, one per digit from 0, so these two draws show the
    // digits 1 and 2 side by side, the second with its left edge at x 616.
    m.Draw("levelfont", 616 - 17, 471 - 22, 17 * 1, 0, 17, 26);
    m.Draw("levelfont", 616, 471 - 22, 17 * 2, 0, 17, 26);
    for (int i = 0; i < 4; ++i) {
        // Four holders 37 pixels apart span 4 × 37 - 4 = 144 pixels, centred on x 85, so the first
        // starts at x 13.
        const int x = 85 - (4 * 37 - 4) / 2 + i * 37;
        m.Draw("bagholder", x, 232);
        if (i == 0) {
            m.Draw("bag", x - 2, 232 - 8, 99, 0, 33, 36);
        }
    }
    m.Text(0, {}, "Collect 4 Money Bags to Advance!", 380, 180, Align::Centre, {1, 1, 1});
    m.Draw("instructoarrows", 177 + 29 * 2 + 14 - 22, 3 + 29 * 12 + 14 - 47, 150, 0, 50, 50);
    m.Draw("instructotext", 177 + 29 * 2 + 14 - 100, 3 + 29 * 12 + 14 - 92, 0, 300, 200, 50);
    m.Text(3, {}, "+180", 300, 300, Align::Centre, {1, 0.6, 0.2});
    // The screen is copied out through pixels so that later drawing on the shared mockup screen
    // cannot change the returned canvas.
    return Canvas::FromPixels(m.Screen().ToPixels());
}

Canvas TitleScreen(Mockup& m) {
    m.Clear();
    m.Draw("titleback", 0, 0);
    for (int k = 0; k < 17; ++k) {
        // Seventeen strips 32 pixels apart, every other one shifted 13 pixels right, starting at y
        // -44.
        m.Draw("dollarstrip", (k % 2) * 13, 32 * k - 64 + 20);
    }
    m.Draw("mrmoneybags", 0, 486 - 310);
    m.Draw("titlecigartip", 26, 664 - 310, 0, 0, 0, 0, false, 0.8);
    m.Draw("titleeyeglow", 122, 570 - 310, 0, 0, 0, 0, true, 0.5);
    m.Draw("barandlogo", 100, 360);
    m.Draw("mintorylogo", 84, -8);
    m.Draw("goldbar", 120, 381);
    m.Draw("vadozed", 478, 18);
    m.Text(1, {}, "Version 1.0.0", 624, 211, Align::Right, {1, 1, 1});
    m.Text(0, {"outline", "underlined"}, "CLICK HERE TO PLAY!", 308, 456, Align::Centre, {0.13, 1, 0.13});
    return Canvas::FromPixels(m.Screen().ToPixels());
}

Canvas HelpScreen(Mockup& m) {
    m.Clear();
    // Grey band behind the two links at the bottom of the page.
    m.Fill(0, 404, 640, 40, {77 / 255.0, 77 / 255.0, 77 / 255.0});
    const Rgb yellow = Hex(0xFFFF51);
    const Rgb green = Hex(0x6CD308);
    const Rgb gold = Hex(0xFACD18);
    m.Text(0, {"underlined"}, "How to play Mintory: Action", 210, 28, Align::Left, yellow);
    m.Draw("helpcircles", 527, 40, 0, 0, 104, 330);
    const char* lines[3][2] = {{"Click on groups of 3 or more", "coins to collect them"},
                               {"Collecting coins will fill up", "the money meter on the right"},
                               {"when meter is full a moneybag", "will drop. Grab it to advance!"}};
    for (int b = 0; b < 3; ++b) {
        // Each of the three blocks, an arrow and two lines of text, sits 110 pixels below the one
        // before; only the first line of the first block is gold.
        m.Draw("bigarrow", 154, 52 + 110 * b);
        m.Text(0, {}, lines[b][0], 194, 93 + 110 * b, Align::Left, b == 0 ? gold : green);
        m.Text(0, {}, lines[b][1], 194, 113 + 110 * b, Align::Left, green);
    }
    m.Text(0, {"underlined"}, "Click Here to Start Game!", 406, 430, Align::Centre, Hex(0x00F9B7));
    m.Text(0, {"underlined"}, "Don't Show This Screen Again", 406, 465, Align::Centre, Hex(0x626262));
    // The left bar and its logo are drawn last so they cover anything placed under them.
    m.Draw("leftbar", 0, 0);
    m.Draw("floatlogo", 15, 8);
    return Canvas::FromPixels(m.Screen().ToPixels());
}

// The options dialog over a board: lights under a see-through track, the frame, buttons, sliders.
Canvas DialogScreen(Mockup& m) {
    // Starts from the full board so that the dialog is seen over it.
    BoardScreen(m);
    const int x = 186;
    const int y = 26;
    const int w = 388;
    const int h = 342;
    m.Fill(x + 8, y + 8, w - 16, h - 16, {0, 0, 0});
    std::vector<std::pair<int, int>> lights;
    for (int i = 0; i < 40; ++i) {
        // p goes once round the track with a phase of 0.3, wrapped back into 0 to 1; each quarter
        // of p is one side: the top from left to right, the right side downward, the bottom from
        // right to left, and from 0.75 the left side upward.
        double p = i / 40.0 + 0.3;
        p -= p > 1.0 ? 1.0 : 0.0;
        int lx = 18;
        // The default is the left side. Example: i = 0 gives p = 0.3, on the right side, at lx =
        // 367 and ly = int(0.05 × 4 × 308) + 14 = 75.
        int ly = static_cast<int>((1 - p) * 4 * (h - 34)) + 14;
        if (p < 0.25) {
            lx = static_cast<int>(p * 4 * (w - 39)) + 18;
            ly = 14;
        } else if (p < 0.5) {
            lx = w - 21;
            ly = static_cast<int>((p - 0.25) * 4 * (h - 34)) + 14;
        } else if (p < 0.75) {
            lx = static_cast<int>((0.75 - p) * 4 * (w - 39)) + 18;
            ly = h - 20;
        }
        lights.emplace_back(lx, ly);
        // Lights are drawn before the frame, so the frame paints over them; their positions are
        // kept for the glows.
        m.Draw("dialoglight", x + lx - 6, y + ly - 6);
    }
    m.Frame("dialog", x, y, w, h);
    m.Text(0, {}, "Options", x + w / 2, y + 36 + 17, Align::Centre, {1, 1, 1});
    m.Text(1, {}, "Music", x + 48, y + 88, Align::Left, {0, 1, 0});
    m.Text(1, {}, "Sound Fx", x + 48, y + 120, Align::Left, {0, 1, 0});
    for (int s = 0; s < 2; ++s) {
        const int sy = y + 68 + 32 * s;
        m.Draw("slidertrack", x + 152, sy + 11, 0, 0, 10, 14);
        // The track is a left cap (source x 0), repeated middle pieces (source x 10) and a right
        // cap (source x 20); with w 388 the loop places 18 middle pieces 10 pixels apart and the
        // right cap at x + 338.
        for (int k = 1; k < (w - 192 - 10 - 1) / 10 + 1; ++k) {
            m.Draw("slidertrack", x + 152 + k * 10, sy + 11, 10, 0, 10, 14);
        }
        m.Draw("slidertrack", x + 152 + w - 192 - 10, sy + 11, 20, 0, 10, 14);
        m.Draw("sliderthumb", x + 152 + (s == 0 ? 120 : 60), sy + 3);
    }
    // The first checkbox uses the image's second 22-pixel cell and the second checkbox uses the
    // first.
    m.Draw("checkboxes", x + 48, y + 138, 22, 0, 22, 23);
    m.Text(1, {}, "Fullscreen", x + 76, y + 153, Align::Left, {0, 1, 0});
    m.Draw("checkboxes", x + 176, y + 138, 0, 0, 22, 23);
    m.Text(1, {}, "Custom Cursors", x + 204, y + 153, Align::Left, {0, 1, 0});
    const char* buttons[5] = {"Help", "Scores", "Check Updates", "Credits", "DONE"};
    // With w 388, a third of the inner width less two 3-pixel gaps gives bw = 103; the first row
    // holds two such buttons in the first and third columns, the second row two halves 156 wide,
    // and the last a full-width button 316 wide, 63 above the dialog's bottom.
    const int bw = (w - 72 - 6) / 3;
    const int rows[5][3] = {{36, 170, bw},
                            {36 + 2 * (bw + 3), 170, bw},
                            {36, 204, (w - 72 - 3) / 2},
                            {36 + (w - 72 - 3) / 2 + 3, 204, (w - 72 - 3) / 2},
                            {36, h - 36 - 27, w - 72}};
    for (int b = 0; b < 5; ++b) {
        m.Frame("dialogbutton", x + rows[b][0], y + rows[b][1], rows[b][2], 27);
        // Each label is centred on its button with its baseline 18 below the button's top.
        m.Text(1, {}, buttons[b], x + rows[b][0] + rows[b][2] / 2, y + rows[b][1] + 18, Align::Centre, {0, 1, 0});
    }
    for (const auto& [lx, ly] : lights) {
        // Every light gets an added glow except those whose ly lies in 28 to 54 or in h - 56 to h
        // - 31, which is 286 to 311 for this height.
        if ((ly < 28 || ly >= 55) && !(ly >= h - 56 && ly < h - 30)) {
            m.Draw("dialogglow", x + lx - 10, y + ly - 10, 0, 0, 0, 0, true);
        }
    }
    return Canvas::FromPixels(m.Screen().ToPixels());
}

// Game over: the title drops away and the summary panel shows the game's figures and rank.
Canvas SummaryScreen(Mockup& m) {
    BoardScreen(m);
    // The panel moves up by 60 pixels, and the title by one and a half times that plus 60, which
    // puts it at y -30.
    const int offset = -60;
    m.Draw("gameover", 221, static_cast<int>(1.5 * offset) + 60);
    const int px = 182;
    const int py = 162 + offset;
    m.Frame("olddialog", px, py, 396, 263);
    const char* labels[4] = {"Game Time:", "Biggest Coin Combo:", "Biggest Bonus:", "Coins Cleared:"};
    const char* values[4] = {"12 min 05 sec", "23", "4500", "1312"};
    for (int i = 0; i < 4; ++i) {
        m.Text(0, {}, labels[i], px + 46, py + 50 + 22 * i, Align::Left, {1, 163 / 255.0, 0});
        m.Text(0, {}, values[i], px + 355, py + 50 + 22 * i, Align::Right, {1, 70 / 255.0, 39 / 255.0});
    }
    // The rank strip holds 100 by 100 pictures stacked downward; source y 1800 picks picture 18.
    m.Draw("rankstrip", px + 53, py + 125, 0, 100 * 18, 100, 100);
    m.Text(1, {}, "Tycoon", px + 168, py + 167, Align::Left, {0, 212 / 255.0, 15 / 255.0});
    m.Text(1, {}, "Next Rank at 70000 pts", px + 168, py + 195, Align::Left, {0, 141 / 255.0, 0});
    // The play-again button spans 366 pixels from x 197, so its label is centred at 197 + 183.
    m.Frame("dialogbutton", 197, 444, 366, 27);
    m.Text(1, {}, "CLICK HERE TO PLAY AGAIN", 197 + 183, 444 + 18, Align::Centre, {0, 1, 0});
    return Canvas::FromPixels(m.Screen().ToPixels());
}

Canvas SelectorScreen(Mockup& m) {
    m.Clear();
    m.Draw("leftbar", 0, 0);
    m.Draw("floatlogo", 15, 8);
    m.Draw("selectback", 173, 0);
    // Game types are 154-pixel columns in both strips; the first is drawn in full and the other
    // two at alpha 0.55.
    m.Draw("gametypestext", 178, 68, 0, 0, 154, 248);
    m.Draw("illustrations", 188, 100, 0, 0, 144, 128);
    for (int t = 1; t < 3; ++t) {
        m.Draw("gametypestext", 178 + 154 * t, 68, 154 * t, 0, 154, 248, false, 0.55);
        m.Draw("illustrations", 188 + 154 * t, 100, 154 * t, 0, 144, 128, false, 0.55);
    }
    m.Draw("skillstext", 202, 359, 29, 0, 113, 52, false, 0.55);
    // The middle skill button shows as pressed, with its pressed background and its text one pixel
    // right and down, while the other two are dimmed.
    m.Draw("skillspressed", 359, 359, 186, 0, 113, 52);
    m.Draw("skillstext", 360, 360, 186, 0, 113, 52);
    m.Draw("skillstext", 512, 359, 339, 0, 113, 52, false, 0.55);
    m.Draw("starttext", 180 + 87, 429 - 7, 0, 0, 280, 50);
    for (int i = 0; i < 3; ++i) {
        // Arrows are 22 pixels apart, and the middle one uses the second 30-pixel row of its
        // strip.
        m.Draw("startarrows", 180 + 16 + 22 * i, 433, 0, i == 1 ? 30 : 0, 30, 30);
    }
    m.Draw("mrmoney", 0, 290);
    m.Draw("buttonstates", 31, 189, 0, 29, 108, 29);
    return Canvas::FromPixels(m.Screen().ToPixels());
}

} // namespace

namespace {

TextStyle LabelStyle() {
    TextStyle label;
    label.size = 10;
    label.bold = false;
    return label;
}

// Example: id 7, name "x", a 64x128 JPEG in 64x32 cells gives "7 x  64x128  JPEG  cells 64x32";
// the cells part is added only when the cell size differs from the image size.
std::string LabelOf(const ImageSpec& item) {
    std::string text = std::to_string(item.id) + " " + std::string(item.name) + "  " + std::to_string(item.width) +
                       "x" + std::to_string(item.height) + "  " + FormatName(item.format);
    if (item.cellWidth != item.width || item.cellHeight != item.height) {
        text += "  cells " + std::to_string(item.cellWidth) + "x" + std::to_string(item.cellHeight);
    }
    return text;
}

// Shelf layout of the image slots from y 70; each slot is wide enough for its picture and label.
// Returns the y below the last shelf.
int PlaceSlots(const std::vector<Canvas>& shown, const std::vector<std::string>& labels,
               std::vector<std::pair<int, int>>& places) {
    // The probe canvas only supplies a cairo context for measuring label text.
    Canvas probe(4, 4);
    int x = kMargin;
    int y = 70;
    int shelf = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        // A slot is as wide as the larger of its picture and its label, with 4 pixels of slack for
        // the label.
        const int textWidth = static_cast<int>(TextWidth(probe.Cr(), LabelStyle(), labels[i])) + 4;
        const int w = std::max(shown[i].Width(), textWidth);
        // A slot that would pass the right margin starts a new shelf below the tallest picture of
        // the current one plus label and margin; the first slot of a shelf is placed even when it
        // is wider than the sheet.
        if (x + w > kSheetWidth - kMargin) {
            x = kMargin;
            y += shelf + kLabel + kMargin;
            shelf = 0;
        }
        // places gets one entry per shown image, in the same order, giving the top of the label;
        // the picture goes kLabel below it.
        places.emplace_back(x, y);
        x += w + kMargin;
        shelf = std::max(shelf, shown[i].Height());
    }
    return y + shelf + kLabel + kMargin;
}

void DrawScreens(Canvas& sheet, Mockup& mockup, int top) {
    // All six screens are rendered before any is placed, each as its own snapshot, because they
    // all draw on the one mockup screen; DialogScreen and SummaryScreen redraw the board
    // themselves.
    const Canvas screens[6] = {TitleScreen(mockup), SelectorScreen(mockup), BoardScreen(mockup),
                               HelpScreen(mockup),  DialogScreen(mockup),   SummaryScreen(mockup)};
    const char* names[6] = {"title screen", "game selector",  "game board",
                            "help page",    "options dialog", "game over summary"};
    cairo_t* cr = sheet.Cr();
    for (int i = 0; i < 6; ++i) {
        // Columns start at x 14, 564 and 1115, from 1652 × column / 3 in integer arithmetic.
        const int x = kMargin + (i % 3) * (kSheetWidth - 2 * kMargin) / 3;
        const int y = top + (i / 3) * (kScreenRow);
        PlainText(cr, LabelStyle(), names[i], x, y + 11, Align::Left, {0.85, 0.85, 0.85});
        cairo_save(cr);
        cairo_translate(cr, x, y + kLabel);
        // At 0.85 a 640 by 480 screen takes 544 by 408 pixels, which with the 16-pixel label fits
        // in the 440-pixel row.
        cairo_scale(cr, 0.85, 0.85);
        cairo_set_source_surface(cr, screens[i].Surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// The thirteen fonts the game makes, each drawn in a colour the game uses it with.
void DrawFontVariants(Canvas& sheet, const std::vector<BitmapFont>& fonts,
                      const std::vector<std::vector<Canvas>>& atlases, const Canvas& levelFont, int top) {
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
        {2, "score small (20)", {}, 20.0 / 24.0, white},
        {-1, "level", {}, 1, white},
        {3, "float", {}, 1, white},
    };
    cairo_t* cr = sheet.Cr();
    // Background band from 14 above top down to the bottom of the sheet, behind all variant rows.
    cairo_rectangle(cr, 0, top - 14, kSheetWidth, sheet.Height() - top + 14);
    cairo_set_source_rgb(cr, 0.05, 0.2, 0.1);
    cairo_fill(cr);
    for (size_t i = 0; i < variants.size(); ++i) {
        const Variant& v = variants[i];
        // Rows are 46 pixels apart; base is the baseline of both the row's label and its sample,
        // the first at top + 30.
        const double base = top + 30 + i * 46;
        PlainText(cr, LabelStyle(), v.label, kMargin, base, Align::Left, {0.85, 0.85, 0.85});
        if (v.font < 0) {
            // The level font image is placed with its top 22 above the baseline, matching its own
            // baseline at 22; this row takes no tags, colour or scale.
            sheet.Blit(levelFont, 220, base - 22);
            continue;
        }
        cairo_save(cr);
        cairo_translate(cr, 220, base);
        // Scaling happens about the start of the baseline, so the smaller score sample keeps the
        // same baseline.
        cairo_scale(cr, v.scale, v.scale);
        // Fonts 2 and 3 get short samples; the others get a sentence with digits and punctuation.
        const std::string sample = v.font == 2   ? "$1,234,567"
                                   : v.font == 3 ? "+250 Combo Bonus!"
                                                 : "Collect 3 Money Bags to Advance! 0123456789 ($%&) Don't Stop?";
        DrawFontString(cr, fonts[v.font], atlases[v.font], v.tags, sample, 0, 0, v.colour);
        cairo_restore(cr);
    }
}

} // namespace

bool ContactSheet::Write(const std::string& path) {
    std::vector<PaintedImage> images;
    std::vector<BitmapFont> fonts;
    std::string levelWidths;
    // If painting the images fails, nothing is written and false is returned.
    if (!Generator::PaintImages(images, fonts, levelWidths)) {
        return false;
    }
    std::vector<Canvas> shown;
    std::vector<std::string> labels;
    for (const PaintedImage& image : images) {
        // shown and labels stay in the same order as images, and PlaceSlots fills places in that
        // order too.
        shown.push_back(Arrange(image));
        labels.push_back(LabelOf(*image.item));
    }
    std::vector<std::pair<int, int>> places;
    // The screens start 20 pixels below the last shelf, and the fonts 20 below the two screen
    // rows.
    const int screensTop = PlaceSlots(shown, labels, places) + 20;
    const int fontTop = screensTop + 2 * kScreenRow + 20;
    // The height leaves 46 pixels for each of the 13 font variant rows plus 40 at the bottom.
    Canvas sheet(kSheetWidth, fontTop + 13 * 46 + 40);
    cairo_t* cr = sheet.Cr();
    cairo_set_source_rgb(cr, 0.11, 0.11, 0.12);
    cairo_paint(cr);
    TextStyle title;
    title.size = 22;
    PlainText(cr, title, "Mintory Deluxe - generated art: 68 image files, 5 font descriptors", kMargin, 36, Align::Left,
              {1, 0.9, 0.6});
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto [px, py] = places[i];
        PlainText(cr, LabelStyle(), labels[i], px, py + 11, Align::Left, {0.85, 0.85, 0.85});
        // The checkerboard goes under each picture so that its transparent pixels show.
        Checker(cr, px, py + kLabel, shown[i].Width(), shown[i].Height());
        sheet.Blit(shown[i], px, py + kLabel);
    }
    // One list of canvases per font, in the same order as fonts and as each font's images, so the
    // font index and the layer's image index both pick the right atlas.
    std::vector<std::vector<Canvas>> atlases;
    for (const BitmapFont& font : fonts) {
        std::vector<Canvas> list;
        for (const Pixels& p : font.images) {
            list.push_back(Canvas::FromPixels(p));
        }
        atlases.push_back(std::move(list));
    }
    // The mockup holds references to fonts and atlases, both of which live until this function
    // returns.
    Mockup mockup(images, fonts, atlases);
    DrawScreens(sheet, mockup, screensTop);
    // If no image is named levelfont the level row shows this 1 by 1 canvas; if several are, the
    // last one is used.
    Canvas levelFont(1, 1);
    for (const PaintedImage& image : images) {
        if (image.item->name == "levelfont") {
            levelFont = Canvas::FromPixels(image.pixels);
        }
    }
    DrawFontVariants(sheet, fonts, atlases, levelFont, fontTop);
    // The result is whatever WritePng reports.
    return ImageWriter::WritePng(path, sheet.ToPixels());
}

} // namespace Mintory::Art
