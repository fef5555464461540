// SPDX-License-Identifier: MIT
#pragma once

#include "Canvas.h"

#include <array>
#include <string>
#include <vector>

namespace Mintory::Art {

// One layer of a generated bitmap font, as its descriptor states it.
struct FontLayerPlan {
    std::string name;
    int image = 0; // index into BitmapFont::images
    int offsetX = 0, offsetY = 0;
    double mult[4] = {1, 1, 1, 1}; // colour multiplier, red green blue alpha (0..1)
    int baseOrder = 0;
    bool underline = false; // uses the rule cells instead of the glyph cells
    std::vector<std::string> requireTags;
    std::vector<std::string> excludeTags;
};

struct GlyphCell {
    int x = 0, y = 0, w = 0, h = 0; // cell in the glyph atlas
    int offsetX = 0;                // where the cell is drawn relative to the pen
    int advance = 0;
};

// A rendered font: atlases, per-character cells and the layer plan its descriptor writes.
struct BitmapFont {
    std::string descriptor;              // file name in data/
    std::vector<std::string> imageFiles; // names as written in the descriptor
    std::vector<Pixels> images;          // same order
    std::array<GlyphCell, 256> glyphs{}; // advance 0 and empty cell for characters not drawn
    std::vector<int> characters;         // byte values that have glyphs
    int ascent = 0;                      // layer ascent: cell top to baseline
    int ruleCellHeight = 0;              // underline cell height (0 without underline)
    int ruleOffsetY = 0;
    int pointSize = 0; // declared layer point size (0 = no scaling)
    int defaultPointSize = 0;
    std::vector<FontLayerPlan> layers;
};

// Renders the game's fonts from the system's DejaVu and Liberation faces.
class FontGen {
public:
    // The four descriptor fonts, in the order main, title, score, float.
    static std::vector<BitmapFont> BuildFonts();
    // The single-image level font (image "levelfont") and its widths file text.
    static Pixels BuildLevelFont(std::string& widthsFile);
    // The descriptor program of a font.
    static std::string Descriptor(const BitmapFont& font);
};

} // namespace Mintory::Art
