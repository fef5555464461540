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
        // Touch every pixel and the guard so the sanitizer sees the whole buffer.
        const uint32_t* pixels = image->GetPixels();
        size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
        volatile uint32_t sum = 0;
        for (size_t i = 0; i <= count; ++i)
            sum = sum + pixels[i];
    }
    return 0;
}
