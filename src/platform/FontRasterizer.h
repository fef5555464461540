// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumo {

/// One desktop font turned into anti-aliased coverage: found by family name through the system's font
/// matching (the closest installed face when the name is unknown), sized in pixels per em. Text is
/// bytes in the Windows-1252 character set. Main thread only; the same in the headless back end (font
/// files need no display).
class FontRasterizer {
public:
    /// Coverage of a rendered line: mWidth by mHeight bytes, 0 (none) to 255 (full), row after row.
    /// (mLeft, mTop) is the mask's top left relative to the pen start and the top of the line cell;
    /// slanted or overhanging glyphs may reach left of or above the cell.
    struct Coverage {
        int mLeft = 0;
        int mTop = 0;
        int mWidth = 0;
        int mHeight = 0;
        std::vector<uint8_t> mAlpha;
    };

    virtual ~FontRasterizer() = default;

    /// Pixels from the top of the line cell to the baseline.
    virtual int GetAscent() const = 0;
    /// Pixels of the line cell: ascent plus descent.
    virtual int GetHeight() const = 0;
    /// Sum of the characters' advances in whole pixels.
    virtual int StringWidth(const std::string& text) = 0;
    /// Renders the text (with its underline, when asked for) into coverage.
    virtual void RenderText(const std::string& text, Coverage& coverage) = 0;
};

/// pixelHeight: pixels per em, 1 to 1024. weight 400 regular, 700 bold. Null when no font can be found
/// or opened (the caller then measures 0 and draws nothing).
[[nodiscard]] std::unique_ptr<FontRasterizer> CreateFontRasterizer(const std::string& faceName, int pixelHeight,
                                                                   int weight, bool italic, bool underline);

} // namespace Lumo
