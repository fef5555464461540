// SPDX-License-Identifier: MIT
// The tests' one PNG writer, through libpng itself: the loaders' fixtures in every colour type and bit depth,
// layer images of font descriptors, and golden frames written out for review. A test program that includes
// it links libpng.
#pragma once
#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include <png.h>

#include "platform/Files.h"

namespace Lumo::test {

class PngWriter {
public:
    /// The PNG file of width * height pixels given as raw rows in libpng's layout for colorType and bitDepth
    /// (all rows of one length); empty when libpng refuses them.
    static std::vector<uint8_t> Encode(int width, int height, int colorType, int bitDepth, bool interlaced,
                                       const std::vector<uint8_t>& raw) {
        std::vector<uint8_t> out;
        if (width <= 0 || height <= 0 || raw.empty() || raw.size() % size_t(height) != 0)
            return out;
        const size_t rowBytes = raw.size() / size_t(height);
        std::vector<png_bytep> rows;
        for (int y = 0; y < height; ++y)
            rows.push_back(const_cast<png_bytep>(raw.data() + size_t(y) * rowBytes));
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
        if (info == nullptr || setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            out.clear();
            return out;
        }
        png_set_write_fn(png, &out, Append, nullptr);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }

    /// An 8-bit PNG of pixel words as the framework keeps them (alpha in bits 24-31, red in 16-23, green in
    /// 8-15, blue in 0-7): RGBA, or RGB without the alpha.
    static std::vector<uint8_t> EncodeArgb(int width, int height, const std::vector<uint32_t>& pixels, bool alpha) {
        const size_t channels = alpha ? 4 : 3;
        std::vector<uint8_t> raw;
        raw.reserve(pixels.size() * channels);
        for (const uint32_t pixel : pixels) {
            raw.insert(raw.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
            if (alpha)
                raw.push_back(uint8_t(pixel >> 24));
        }
        if (pixels.size() != size_t(width) * size_t(height))
            return {};
        return Encode(width, height, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 8, false, raw);
    }

    /// EncodeArgb written to path (atomically); false when either fails.
    static bool WriteArgb(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                          bool alpha) {
        const std::vector<uint8_t> bytes = EncodeArgb(width, height, pixels, alpha);
        return !bytes.empty() && WriteFileAtomically(path, bytes.data(), bytes.size());
    }

private:
    static void Append(png_structp png, png_bytep data, png_size_t size) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
        out->insert(out->end(), data, data + size);
    }
};

} // namespace Lumo::test
