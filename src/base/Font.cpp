// SPDX-License-Identifier: MIT
#include "base/Font.h"

namespace Lumo {

int Font::GetAscent() { return mAscent; }

// E.g. height 16 and ascent 12 give a descent of 4.
int Font::GetDescent() { return mHeight - mAscent; }

int Font::GetHeight() { return mHeight; }

int Font::StringWidth(const std::string&) { return 0; }

// Goes through StringWidth, so a font that overrides only that also gets character widths.
int Font::CharWidth(char c) { return StringWidth(std::string(1, c)); }

void Font::DrawString(Graphics*, int, int, const std::string&, const Color&, const Rect&) {}

} // namespace Lumo
