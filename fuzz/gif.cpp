// SPDX-License-Identifier: MIT
// The GIF decoder over arbitrary bytes: it must return null or an image, never read or write outside.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<Lumo::MemoryImage> image(Lumo::DecodeGIFImage(std::span<const uint8_t>(data, size)));
    if (image) {
        // The guard word must sit right after the pixels the decoder wrote.
        const uint32_t* pixels = image->GetPixels();
        size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
        if (pixels[count] != Lumo::MemoryImage::GUARD_WORD)
            __builtin_trap();
    }
    return 0;
}
