// SPDX-License-Identifier: MIT
// PNG through libpng: every colour type arrives as 8-bit red, green, blue, alpha.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>

#include "graphics/ImageLoader.h"
#include "graphics/ImageLoaderLimits.h"
#include "graphics/MemoryImage.h"

namespace Lumo {

namespace {

struct PngInput {
    const uint8_t* mData;
    size_t mSize;
    size_t mPos;
};

struct PngResult {
    std::unique_ptr<MemoryImage> mImage;
    std::unique_ptr<png_bytep[]> mRows;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (input->mSize - input->mPos < length)
        png_error(png, "truncated");
    std::memcpy(out, input->mData + input->mPos, length);
    input->mPos += length;
}

/// libpng's messages are not ours to show; an error goes back to the loader.
void IgnoreWarning(png_structp, png_const_charp) {}
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

/// Makes the image and the row pointers (called between libpng calls, never across a long jump).
bool Prepare(PngResult* result, png_uint_32 width, png_uint_32 height) {
    if (!ImageLoaderLimits::SizeAllowed(width, height))
        return false;
    result->mImage = std::make_unique<MemoryImage>(nullptr);
    result->mImage->mWidth = int(width);
    result->mImage->mHeight = int(height);
    result->mRows = std::make_unique<png_bytep[]>(height);
    uint32_t* pixels = result->mImage->GetPixels();
    for (png_uint_32 y = 0; y < height; ++y)
        result->mRows[y] = reinterpret_cast<png_bytep>(pixels + size_t(y) * width);
    return true;
}

/// The libpng part. Holds no objects with destructors, so the library's long jump skips nothing.
bool Decode(png_structp png, png_infop info, PngInput* input, PngResult* result) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, input, ReadFromMemory);
    png_set_user_limits(png, ImageLoaderLimits::kMaxSide, ImageLoaderLimits::kMaxSide);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4 || !Prepare(result, width, height))
        return false;
    png_read_image(png, result->mRows.get());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

MemoryImage* DecodePNGImage(std::span<const uint8_t> data) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (png == nullptr)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    PngInput input{data.data(), data.size(), 0};
    PngResult result;
    bool ok = Decode(png, info, &input, &result);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return nullptr;
    result.mImage->PixelsChanged();
    result.mImage->CheckTransparency();
    return result.mImage.release();
}

} // namespace Lumo
