// SPDX-License-Identifier: MIT
#include "graphics/Image.h"

namespace Lumo {

// The base primitives do nothing, so the shared empty image and other pixel-less images take
// drawing without effect.
void Image::FillRect(const Rect&, const Color&, int) {}

void Image::DrawRect(const Rect& rect, const Color& color, int drawMode) {
    // The top and bottom rows span both corners and the sides skip those rows, so each corner
    // pixel is filled once; this matters in additive mode.
    FillRect(Rect(rect.mX, rect.mY, rect.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(rect.mX, rect.mY + rect.mHeight, rect.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(rect.mX, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
    FillRect(Rect(rect.mX + rect.mWidth, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, int drawMode) {
    // Spans go through the virtual FillRect, so a subclass that overrides only FillRect still
    // draws them.
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

void Image::Blit(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BlitRotated(Image*, int, int, const Rect&, const Color&, int, double, int, int) {}

void Image::StretchBlit(Image*, const Rect&, const FRect&, const Color&, int, bool) {}

Image* Image::GetEmptyImage() {
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe.
    static Image empty;
    return &empty;
}

} // namespace Lumo
