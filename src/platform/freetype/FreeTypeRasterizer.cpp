// SPDX-License-Identifier: MIT
// FontRasterizer on FreeType, with the face file chosen by fontconfig.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "platform/FontRasterizer.h"

namespace Lumo {

namespace {

/// Unicode of the Windows-1252 bytes 0x80-0x9F; the rest of the set is Latin-1.
constexpr uint16_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes 0x80 to 0x9F are looked up in the table. Every other byte maps to itself, as in Latin-1.
uint32_t CodePoint(uint8_t c) { return c >= 0x80 && c < 0xA0 ? CP1252_HIGH[c - 0x80] : c; }

/// 26.6 fixed point rounded up to whole pixels.
int CeilPixels(FT_Pos value) { return int((value + 63) >> 6); }

/// Widest line we render; longer text is cut (a window is far narrower).
constexpr int MAX_LINE_WIDTH = 16384;

// Renders single-byte text into an 8-bit coverage mask. Each byte's glyph is loaded on first use
// by StringWidth or RenderText and cached for later calls. Open must succeed before any other
// call, since every later call uses mFace.
class FreeTypeRasterizer : public FontRasterizer {
public:
    FreeTypeRasterizer() = default;
    FreeTypeRasterizer(const FreeTypeRasterizer&) = delete;
    FreeTypeRasterizer& operator=(const FreeTypeRasterizer&) = delete;
    // The face is freed before the library it was created from. The null checks cover an Open that
    // failed before creating one or both.
    ~FreeTypeRasterizer() override {
        if (mFace)
            FT_Done_Face(mFace);
        if (mLibrary)
            FT_Done_FreeType(mLibrary);
    }

    bool Open(const std::string& file, int index, int pixelHeight, bool embolden, bool oblique, bool underline);

    int GetAscent() const override { return mAscent; }
    int GetHeight() const override { return mHeight; }
    int StringWidth(const std::string& text) override;
    void RenderText(const std::string& text, Coverage& coverage) override;

private:
    // mLoaded is set even when loading fails, so a character the face lacks is tried once. After
    // that it has zero advance and an empty bitmap.
    struct Glyph {
        bool mLoaded = false;
        int mLeft = 0; ///< bitmap's left edge relative to the pen
        int mTop = 0;  ///< bitmap's top row above the baseline
        int mWidth = 0;
        int mRows = 0;
        int mAdvance = 0; ///< whole pixels
        std::vector<uint8_t> mBitmap;
    };

    const Glyph& GetGlyph(uint8_t character);

    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    bool mEmbolden = false; ///< the matched face is lighter than asked for: thicken the outlines
    bool mOblique = false;  ///< the matched face is upright but italic was asked for: slant it
    bool mUnderline = false;
    int mAscent = 0;
    int mHeight = 0;
    int mUnderlinePosition = 0; ///< first underline row below the baseline
    int mUnderlineThickness = 1;
    // The cache is indexed by byte value, so its 256 entries cover every possible character.
    std::array<Glyph, 256> mGlyphs;
};

bool FreeTypeRasterizer::Open(const std::string& file, int index, int pixelHeight, bool embolden, bool oblique,
                              bool underline) {
    // Each pointer is reset on failure, so the destructor does not free something that was never
    // made.
    if (FT_Init_FreeType(&mLibrary) != 0) {
        mLibrary = nullptr;
        return false;
    }
    if (FT_New_Face(mLibrary, file.c_str(), index, &mFace) != 0) {
        mFace = nullptr;
        return false;
    }
    // A Unicode charmap is required because CodePoint produces Unicode values. A width of 0 tells
    // FreeType to use the same size as the height.
    if (FT_Select_Charmap(mFace, FT_ENCODING_UNICODE) != 0 || FT_Set_Pixel_Sizes(mFace, 0, FT_UInt(pixelHeight)) != 0)
        return false;
    mEmbolden = embolden;
    mOblique = oblique;
    mUnderline = underline;
    const FT_Size_Metrics& metrics = mFace->size->metrics;
    // Metrics are in 26.6 fixed point and are rounded up. For example, an ascender of 717 (11.2
    // px) gives 12. The descender is negative below the baseline, so it is negated before
    // rounding.
    mAscent = CeilPixels(metrics.ascender);
    mHeight = mAscent + CeilPixels(-metrics.descender);
    if (FT_IS_SCALABLE(mFace)) {
        // The underline position is scaled from font units into 26.6 and negated so it becomes
        // rows below the baseline, with a minimum of 1. The thickness is rounded to nearest, also
        // at least 1. Bitmap-only faces keep the defaults.
        mUnderlinePosition = std::max(1, int(-FT_MulFix(mFace->underline_position, metrics.y_scale) >> 6));
        mUnderlineThickness = std::max(1, int((FT_MulFix(mFace->underline_thickness, metrics.y_scale) + 32) >> 6));
    }
    return true;
}

const FreeTypeRasterizer::Glyph& FreeTypeRasterizer::GetGlyph(uint8_t character) {
    Glyph& glyph = mGlyphs[character];
    if (glyph.mLoaded)
        return glyph;
    // The glyph is marked loaded before any attempt, so a failed load is cached too and not
    // retried on every call.
    glyph.mLoaded = true;
    if (FT_Load_Char(mFace, CodePoint(character), FT_LOAD_DEFAULT) != 0)
        return glyph;
    FT_GlyphSlot slot = mFace->glyph;
    // Slanting and emboldening change the outline before it is rendered. Emboldening can also
    // widen the advance, so the advance is read after both.
    if (mOblique)
        FT_GlyphSlot_Oblique(slot);
    if (mEmbolden)
        FT_GlyphSlot_Embolden(slot);
    // This rounds 26.6 to the nearest pixel by adding 32 before the shift. For example, 600 (9.375
    // px) gives 9.
    glyph.mAdvance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Only 8-bit gray bitmaps are copied. Any other mode leaves the bitmap empty but keeps the
    // advance, so spacing still holds.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return glyph;
    glyph.mLeft = slot->bitmap_left;
    glyph.mTop = slot->bitmap_top;
    glyph.mWidth = int(bitmap.width);
    glyph.mRows = int(bitmap.rows);
    glyph.mBitmap.resize(size_t(glyph.mWidth) * size_t(glyph.mRows));
    // The copy goes row by row because FreeType's pitch can be wider than the width or negative,
    // while the cache stores rows tightly packed.
    for (int y = 0; y < glyph.mRows; y++) {
        const uint8_t* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        std::copy(row, row + glyph.mWidth, glyph.mBitmap.begin() + ptrdiff_t(y) * glyph.mWidth);
    }
    return glyph;
}

int FreeTypeRasterizer::StringWidth(const std::string& text) {
    // Summing in int64 keeps a long string from overflowing before the clamp to MAX_LINE_WIDTH.
    int64_t width = 0;
    for (char c : text)
        width += GetGlyph(static_cast<uint8_t>(c)).mAdvance;
    return int(std::min<int64_t>(width, MAX_LINE_WIDTH));
}

void FreeTypeRasterizer::RenderText(const std::string& text, Coverage& coverage) {
    // The mask covers the line cell and whatever the glyphs reach beyond it.
    int left = 0, top = 0, right = StringWidth(text), bottom = mHeight;
    int pen = 0;
    for (char c : text) {
        const Glyph& glyph = GetGlyph(static_cast<uint8_t>(c));
        // Characters whose pen starts at or past MAX_LINE_WIDTH are left out, matching the clamped
        // width. Both passes stop at the same character.
        if (pen >= MAX_LINE_WIDTH)
            break;
        left = std::min(left, pen + glyph.mLeft);
        right = std::max(right, pen + glyph.mLeft + glyph.mWidth);
        // mAscent - mTop is the glyph's top row in mask coordinates. A tall glyph makes it
        // negative, which reaches above the line cell.
        top = std::min(top, mAscent - glyph.mTop);
        bottom = std::max(bottom, mAscent - glyph.mTop + glyph.mRows);
        pen += glyph.mAdvance;
    }
    // mLeft and mTop may be negative: they place the mask relative to the line cell.
    coverage.mLeft = left;
    coverage.mTop = top;
    coverage.mWidth = right - left;
    coverage.mHeight = bottom - top;
    coverage.mAlpha.assign(size_t(coverage.mWidth) * size_t(coverage.mHeight), 0);
    // Maps a line-cell coordinate to its index in the mask. The first pass's bounds put every
    // glyph pixel inside.
    auto at = [&](int x, int y) -> uint8_t& {
        return coverage.mAlpha[size_t(y - top) * size_t(coverage.mWidth) + size_t(x - left)];
    };
    pen = 0;
    for (char c : text) {
        if (pen >= MAX_LINE_WIDTH)
            break;
        const Glyph& glyph = GetGlyph(static_cast<uint8_t>(c));
        for (int y = 0; y < glyph.mRows; y++) {
            for (int x = 0; x < glyph.mWidth; x++) {
                uint8_t value = glyph.mBitmap[size_t(y) * size_t(glyph.mWidth) + size_t(x)];
                uint8_t& cell = at(pen + glyph.mLeft + x, mAscent - glyph.mTop + y);
                // Where glyphs overlap, their coverage adds up, saturating at 255.
                cell = uint8_t(std::min(255, cell + value));
            }
        }
        pen += glyph.mAdvance;
    }
    if (mUnderline) {
        // The underline starts mUnderlinePosition rows below the baseline but is moved up so its
        // full thickness fits in the mask. For example, with ascent 12, position 4, thickness 1
        // and bottom 15, the line lands on row 14.
        int first = std::min(mAscent + mUnderlinePosition, bottom - mUnderlineThickness);
        for (int y = std::max(first, top); y < first + mUnderlineThickness && y < bottom; y++)
            for (int x = 0; x < std::min(pen, right); x++)
                at(x, y) = 255;
    }
}

/// The font configuration, loaded on first use and released at exit (the library's implicit default
/// configuration is never freed).
FcConfig* FontConfiguration() {
    // A function-local static is initialised on the first call, even with threads, and destroyed
    // at exit. If FcInitLoadConfigAndFonts fails, mConfig stays null and every
    // CreateFontRasterizer returns null.
    struct Holder {
        FcConfig* mConfig = FcInitLoadConfigAndFonts();
        ~Holder() {
            if (mConfig)
                FcConfigDestroy(mConfig);
        }
    };
    static Holder holder;
    return holder.mConfig;
}

} // namespace

std::unique_ptr<FontRasterizer> CreateFontRasterizer(const std::string& faceName, int pixelHeight, int weight,
                                                     bool italic, bool underline) {
    // Pixel heights outside 1 to 1024 are refused before fontconfig is touched.
    if (pixelHeight < 1 || pixelHeight > 1024)
        return nullptr;
    FcConfig* config = FontConfiguration();
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (!pattern)
        return nullptr;
    // Families are matched in the order they were added, so the requested name is preferred and
    // sans-serif is the fallback.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
    // Names the system does not know (such as the generic "SansSerif") fall back to its sans face.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    // A weight of 600 or more asks for bold; anything lighter asks for regular.
    const int fcWeight = weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelHeight);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration substitution, then default substitution, prepare the pattern in the order
    // FcFontMatch expects.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    int matchedWeight = FC_WEIGHT_REGULAR;
    int matchedSlant = FC_SLANT_ROMAN;
    std::string path;
    // The string points into match, so it is copied into path before match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    // Values the match lacks keep their defaults: index 0, regular weight, roman slant.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
    FcPatternDestroy(match);
    if (path.empty())
        return nullptr;
    auto rasterizer = std::make_unique<FreeTypeRasterizer>();
    // Synthetic bold is used only when bold was asked for and the matched face is lighter than
    // demibold. Synthetic slant is used only when italic was asked for and the face is roman, so
    // an oblique face is not slanted twice.
    bool embolden = fcWeight >= FC_WEIGHT_BOLD && matchedWeight < FC_WEIGHT_DEMIBOLD;
    bool oblique = italic && matchedSlant == FC_SLANT_ROMAN;
    // If Open fails, the rasterizer is destroyed here, and its destructor frees whatever Open had
    // created.
    if (!rasterizer->Open(path, index, pixelHeight, embolden, oblique, underline))
        return nullptr;
    return rasterizer;
}

} // namespace Lumo
