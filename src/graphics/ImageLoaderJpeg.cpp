// SPDX-License-Identifier: MIT
// JPEG through libjpeg: colour and grey files arrive as red, green, blue.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <memory>

#include "graphics/ImageLoader.h"
#include "graphics/ImageLoaderLimits.h"
#include "graphics/MemoryImage.h"

namespace Lumo {

namespace {

struct JpegError {
    jpeg_error_mgr mManager;
    jmp_buf mJump;
};

void ErrorExit(j_common_ptr info) {
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegError*>(info->err)->mJump, 1);
}

/// Corrupt-data warnings would flood the error output; the loaders show nothing themselves.
void QuietMessage(j_common_ptr) {}

/// Makes the image (called between libjpeg calls, never across a long jump).
MemoryImage* Prepare(std::unique_ptr<MemoryImage>* image, JDIMENSION width, JDIMENSION height) {
    if (!ImageLoaderLimits::SizeAllowed(width, height))
        return nullptr;
    *image = std::make_unique<MemoryImage>(nullptr);
    (*image)->mWidth = int(width);
    (*image)->mHeight = int(height);
    return image->get();
}

/// The libjpeg part. Holds no objects with destructors, so the library's long jump skips nothing.
bool Decode(jpeg_decompress_struct* info, JpegError* error, std::span<const uint8_t> data,
            std::unique_ptr<MemoryImage>* image) {
    if (setjmp(error->mJump))
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!ImageLoaderLimits::SizeAllowed(info->image_width, info->image_height))
        return false;
    // Grey files are widened to three channels by the library.
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    if (info->output_components != 3)
        return false;
    MemoryImage* out = Prepare(image, info->output_width, info->output_height);
    if (out == nullptr)
        return false;
    JSAMPARRAY row =
        (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, info->output_width * 3, 1);
    uint32_t* pixels = out->GetPixels();
    while (info->output_scanline < info->output_height) {
        uint32_t* dest = pixels + size_t(info->output_scanline) * info->output_width;
        if (jpeg_read_scanlines(info, row, 1) != 1)
            return false;
        const JSAMPLE* p = row[0];
        for (JDIMENSION x = 0; x < info->output_width; ++x, p += 3)
            dest[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

MemoryImage* DecodeJPEGImage(std::span<const uint8_t> data) {
    if (data.empty())
        return nullptr;
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.mManager);
    error.mManager.error_exit = ErrorExit;
    error.mManager.output_message = QuietMessage;
    std::unique_ptr<MemoryImage> image;
    bool ok = Decode(&info, &error, data, &image);
    jpeg_destroy_decompress(&info);
    if (!ok)
        return nullptr;
    image->PixelsChanged();
    image->CheckTransparency();
    return image.release();
}

} // namespace Lumo
