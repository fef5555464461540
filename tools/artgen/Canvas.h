// SPDX-License-Identifier: MIT
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Mintory::Art {

// A straight-alpha RGBA picture in the game's pixel word layout (red in bits 0-7, alpha in 24-31).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> words;
};

// One cairo image surface with its drawing context. Every picture of the generator is painted into
// a Canvas and converted to straight alpha only when it is written.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    cairo_t* Cr() const { return mCr; }
    cairo_surface_t* Surface() const { return mSurface; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Paints another canvas with its top-left corner at (x, y).
    void Blit(const Canvas& source, double x, double y, double alpha = 1.0);
    // Un-premultiplies cairo's pixels into the game's word layout.
    Pixels ToPixels() const;
    // The reverse: a canvas holding the given straight-alpha pixels.
    static Canvas FromPixels(const Pixels& pixels);

private:
    void Release();

    int mWidth = 0;
    int mHeight = 0;
    cairo_surface_t* mSurface = nullptr;
    cairo_t* mCr = nullptr;
};

} // namespace Mintory::Art
