// SPDX-License-Identifier: MIT
// Font descriptor text from the fuzzer, loaded from memory, then measured and drawn with an image
// font. Layer images are blank 64 by 32 images, so cell checks, scaling and drawing are reached
// without touching the disk.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

using namespace Lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* fontData = new FontData;
    fontData->SetErrorHandler([](const std::string&) {});
    fontData->SetImageLoader([](const std::string&) -> std::unique_ptr<Image> {
        auto image = std::make_unique<MemoryImage>(nullptr);
        image->Create(64, 32);
        return image;
    });
    // A descriptor that fails part way still leaves a font to draw with, which is what is fuzzed here.
    (void)fontData->LoadFromMemory(nullptr, "data/fuzz.txt",
                                   std::string_view(reinterpret_cast<const char*>(data), size));

    ImageFont font(fontData);
    MemoryImage dest(nullptr);
    dest.Create(96, 48);
    Graphics g(&dest);
    const std::string text = "Ab 0123456789 \xE9\xFF!";
    font.DrawString(&g, 4, 30, text, Color(200, 150, 100, 255), g.mClipRect);
    font.AddTag("outline");
    // The descriptor may set any size: doubling it must not overflow here, whatever the font does with it.
    font.SetPointSize(int(std::min<int64_t>(int64_t(font.GetPointSize()) * 2 + 1, INT32_MAX)));
    font.StringWidth(text);
    std::unique_ptr<Font> copy(font.Duplicate());
    copy->DrawString(&g, -10, 10, text, Color::White, g.mClipRect);
    return 0;
}
