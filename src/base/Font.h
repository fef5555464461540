// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "base/Color.h"
#include "base/Rect.h"

namespace Lumo {

class Graphics;

/// Abstract text renderer used by Graphics::DrawString. Text is placed by its baseline: y is the
/// baseline, the glyphs reach GetAscent() pixels above it and GetDescent() below it.
/// Fonts are used on the main thread only.
class Font {
public:
    int mAscent = 0; ///< pixels from the top of a line of text to the baseline
    int mHeight = 0; ///< pixels of one line of text

    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font() = default;

    virtual int GetAscent();
    /// mHeight - mAscent.
    virtual int GetDescent();
    virtual int GetHeight();
    /// Advance of the whole string in pixels; 0 in this base class.
    virtual int StringWidth(const std::string& text);
    /// StringWidth of the one-character string.
    virtual int CharWidth(char c);
    /// Draws text with its baseline at y, starting at x (both in the Graphics' coordinates).
    /// clip is in destination coordinates; fonts may rely on the Graphics' own clip instead.
    virtual void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip);
    /// A new font of the same kind and state, owned by the caller.
    virtual Font* Duplicate() = 0;
};

} // namespace Lumo
