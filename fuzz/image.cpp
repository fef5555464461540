// SPDX-License-Identifier: MIT
// GetImage over PNG and JPEG files. The first input byte chooses the file: bit 0 PNG (else JPEG), bit 1 also
// writes the same bytes as the "_" alpha image, so the merge path runs too. The rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/lumo_fuzz_image_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string extension = (data[0] & 1) != 0 ? ".png" : ".jpg";
    const std::string colour = Folder() + "/x" + extension;
    const std::string alpha = Folder() + "/_x" + extension;
    WriteFile(colour, data + 1, size - 1);
    if ((data[0] & 2) != 0)
        WriteFile(alpha, data + 1, size - 1);
    std::unique_ptr<Lumo::MemoryImage> image(Lumo::GetImage(Folder() + "/x"));
    if (image) {
        // The guard word must sit right after the pixels the decoder wrote.
        const uint32_t* pixels = image->GetPixels();
        size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
        if (pixels[count] != Lumo::MemoryImage::GUARD_WORD)
            __builtin_trap();
    }
    std::remove(colour.c_str());
    std::remove(alpha.c_str());
    return 0;
}
