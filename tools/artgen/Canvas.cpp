// SPDX-License-Identifier: MIT
#include "Canvas.h"

#include <utility>

namespace Mintory::Art {

// Creates an ARGB32 surface and a context bound to it. The canvas owns both, and Release destroys
// them.
Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height), mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      mCr(cairo_create(mSurface)) {
    cairo_set_antialias(mCr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() { Release(); }

// A move takes the pointers and nulls them in the source, so the source's destructor frees
// nothing. The source keeps its width and height.
Canvas::Canvas(Canvas&& other) noexcept
    : mWidth(other.mWidth), mHeight(other.mHeight), mSurface(std::exchange(other.mSurface, nullptr)),
      mCr(std::exchange(other.mCr, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        Release();
        mWidth = other.mWidth;
        mHeight = other.mHeight;
        mSurface = std::exchange(other.mSurface, nullptr);
        mCr = std::exchange(other.mCr, nullptr);
    }
    return *this;
}

// Destroys the context before its surface, then nulls both, so a second call does nothing.
void Canvas::Release() {
    if (mCr != nullptr) {
        cairo_destroy(mCr);
    }
    if (mSurface != nullptr) {
        cairo_surface_destroy(mSurface);
    }
    mCr = nullptr;
    mSurface = nullptr;
}

void Canvas::Blit(const Canvas& source, double x, double y, double alpha) {
    cairo_save(mCr);
    cairo_set_source_surface(mCr, source.Surface(), x, y);
    cairo_paint_with_alpha(mCr, alpha);
    cairo_restore(mCr);
}

// The surface is flushed first so pending drawing reaches the buffer. Each premultiplied word has
// its colour divided back by alpha with rounding and clamping. For example, a = 128 and r = 64
// give (64*255 + 64)/128 = 128. Fully transparent pixels get zero colour, and red is repacked into
// the low byte.
Pixels Canvas::ToPixels() const {
    cairo_surface_flush(mSurface);
    Pixels out;
    out.width = mWidth;
    out.height = mHeight;
    out.words.resize(static_cast<size_t>(mWidth) * mHeight);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    const int stride = cairo_image_surface_get_stride(mSurface);
    for (int y = 0; y < mHeight; ++y) {
        // Rows are addressed by the surface stride, which can exceed width*4. The output is packed
        // tightly at width words per row.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < mWidth; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF;
            uint32_t g = (p >> 8) & 0xFF;
            uint32_t b = p & 0xFF;
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
                r = r > 255 ? 255 : r;
                g = g > 255 ? 255 : g;
                b = b > 255 ? 255 : b;
            }
            out.words[static_cast<size_t>(y) * mWidth + x] = (a << 24) | (b << 16) | (g << 8) | r;
        }
    }
    return out;
}

// Each channel is multiplied by alpha with truncating division, and red moves back to bits 16-23.
// mark_dirty tells cairo the buffer was written directly.
Canvas Canvas::FromPixels(const Pixels& pixels) {
    Canvas canvas(pixels.width, pixels.height);
    cairo_surface_flush(canvas.mSurface);
    unsigned char* data = cairo_image_surface_get_data(canvas.mSurface);
    const int stride = cairo_image_surface_get_stride(canvas.mSurface);
    for (int y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t w = pixels.words[static_cast<size_t>(y) * pixels.width + x];
            const uint32_t a = w >> 24;
            const uint32_t r = (w & 0xFF) * a / 255;
            const uint32_t g = ((w >> 8) & 0xFF) * a / 255;
            const uint32_t b = ((w >> 16) & 0xFF) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(canvas.mSurface);
    return canvas;
}

} // namespace Mintory::Art
