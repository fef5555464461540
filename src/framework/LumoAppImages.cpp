// SPDX-License-Identifier: MIT
// Image helpers of the application (display images from files, copies, mirrors), the HSL colour
// conversions and the clipboard.
#include "framework/LumoApp.h"

#include <algorithm>
#include <memory>

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

namespace Lumo {

DDImage* LumoApp::LoadDisplayImage(const std::string& path) {
    std::unique_ptr<MemoryImage> decoded(GetImage(path));
    if (!decoded)
        return nullptr;
    auto* image = new DDImage(mDDInterface);
    image->SetPixels(decoded->GetPixels(), decoded->GetWidth(), decoded->GetHeight());
    return image;
}

// Makes a new display image of the rect's size and draws src shifted by minus the rect's corner,
// so that the rect's top-left lands at 0,0; for rect (10, 20, 30, 40), src is drawn at (-10, -20)
// and pixels 10..39 by 20..59 are copied. With null src the image is left as Create made it.
DDImage* LumoApp::CopyImage(Image* src, const Rect& rect) {
    auto* image = new DDImage(mDDInterface);
    image->Create(rect.mWidth, rect.mHeight);
    if (src) {
        Graphics g(image);
        g.DrawImage(src, -rect.mX, -rect.mY);
    }
    return image;
}

// The whole of src is copied; with null src, a default Rect is passed and nothing is drawn.
DDImage* LumoApp::CopyImage(Image* src) {
    return CopyImage(src, src ? Rect(0, 0, src->GetWidth(), src->GetHeight()) : Rect());
}

// Only a MemoryImage source with the rect lying wholly inside it is mirrored; anything else
// returns null. The result is flipped left to right.
DDImage* LumoApp::MirrorImage(Image* src, const Rect& rect) {
    auto* memory = dynamic_cast<MemoryImage*>(src);
    if (!memory || rect.mX < 0 || rect.mY < 0 || rect.mWidth < 0 || rect.mHeight < 0 ||
        rect.mX + rect.mWidth > memory->GetWidth() || rect.mY + rect.mHeight > memory->GetHeight())
        return nullptr;
    const uint32_t* source = memory->GetPixels();
    auto* image = new DDImage(mDDInterface);
    image->Create(rect.mWidth, rect.mHeight);
    uint32_t* dest = image->GetPixels();
    int sourceWidth = memory->GetWidth();
    for (int y = 0; y < rect.mHeight; ++y) {
        // Offsets are computed in size_t, so row times width is not an int product.
        const uint32_t* row = source + size_t(rect.mY + y) * size_t(sourceWidth) + size_t(rect.mX);
        uint32_t* out = dest + size_t(y) * size_t(rect.mWidth);
        for (int x = 0; x < rect.mWidth; ++x)
            out[x] = row[rect.mWidth - 1 - x];
    }
    // The pixels were written straight through GetPixels, so the image is told that they changed.
    image->PixelsChanged();
    return image;
}

DDImage* LumoApp::MirrorImage(Image* src) {
    if (!src)
        return nullptr;
    return MirrorImage(src, Rect(0, 0, src->GetWidth(), src->GetHeight()));
}

uint32_t LumoApp::HSLToRGB(int h, int s, int l) {
    h = std::clamp(h, 0, 255);
    s = std::clamp(s, 0, 255);
    l = std::clamp(l, 0, 255);
    // For h 0, s 255, l 128: m2 = 128 + 255 - 128 = 255 and m1 = 256 - 255 = 1, so sector 0 gives
    // first 255, second 1, third 1, i.e. 0xFF0101FF.
    int m2 = l >= 128 ? l + s - l * s / 255 : (s + 255) * l / 255;
    int m1 = 2 * l - m2;
    // With h clamped to 0..255, sector runs 0..5; h 43 gives 258 / 256 = 1.
    int sector = h * 6 / 256;
    // f is h's distance past its sector's start, scaled by 6; the start is rounded down, so f can
    // pass 255 (h 85: start 42, f = 43 * 6 = 258).
    int f = (h - sector * 256 / 6) * 6;
    double step = double(m2 - m1) * f / 255.0;
    // Because f may exceed 255, step can exceed m2 - m1; these clamps keep rising and falling
    // within 0..255.
    int rising = std::min(int(m1 + step), 255);
    int falling = std::max(int(m2 - step), 0);
    int first, second, third;
    switch (sector) {
        case 0:
            first = m2, second = rising, third = m1;
            break;
        case 1:
            first = falling, second = m2, third = m1;
            break;
        case 2:
            first = m1, second = m2, third = rising;
            break;
        case 3:
            first = m1, second = falling, third = m2;
            break;
        case 4:
            first = rising, second = m1, third = m2;
            break;
        default:
            first = m2, second = m1, third = falling;
            break;
    }
    return uint32_t(first & 0xFF) | uint32_t(second & 0xFF) << 8 | uint32_t(third & 0xFF) << 16 | 0xFF000000u;
}

uint32_t LumoApp::RGBToHSL(int c0, int c1, int c2) {
    c0 = std::clamp(c0, 0, 255);
    c1 = std::clamp(c1, 0, 255);
    c2 = std::clamp(c2, 0, 255);
    int maxValue = std::max({c0, c1, c2});
    int minValue = std::min({c0, c1, c2});
    int sum = maxValue + minValue;
    int delta = maxValue - minValue;
    int lightness = sum / 2;
    int hue = 0;
    int saturation = 0;
    if (delta != 0) {
        // sum is never zero here, since delta > 0 means max > 0; 512 - sum stays positive because
        // sum is at most 510. For (255, 0, 0): lightness 127 and saturation 255 * 256 / 255 = 256.
        saturation = lightness <= 128 ? delta * 256 / sum : delta * 256 / (512 - sum);
        int h;
        // Each branch places h on a 0..1536 scale, 256 per sector, by which channel is largest and
        // which is smallest; (255, 0, 0) takes the second branch and gets 1280 + 256 = 1536.
        if (c0 == maxValue && c1 != minValue)
            h = 256 - (maxValue - c1) * 256 / delta;
        else if (c0 == maxValue)
            h = 1280 + (maxValue - c2) * 256 / delta;
        else if (c1 == maxValue && c2 != minValue)
            h = 768 - (maxValue - c2) * 256 / delta;
        else if (c1 == maxValue)
            h = 256 + (maxValue - c0) * 256 / delta;
        else if (c0 == minValue)
            h = 768 + (maxValue - c1) * 256 / delta;
        else
            h = 1280 - (maxValue - c0) * 256 / delta;
        // Dividing by 6 maps 0..1536 onto 0..256.
        hue = h / 6;
    }
    // Hue and saturation can reach 256; held at 255 so that they stay inside their byte.
    hue = std::min(hue, 255);
    saturation = std::min(saturation, 255);
    return uint32_t(hue) | uint32_t(saturation) << 8 | uint32_t(lightness) << 16 | 0xFF000000u;
}

// Each word's bytes 0, 1, 2 go in as h, s, l. Bits 24-31 come from the source word, not the 255
// the single-value form sets. Since each source word is read before the dest word at that index is
// written, source and dest may be the same array.
void LumoApp::HSLToRGB(const uint32_t* source, uint32_t* dest, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t word = source[i];
        uint32_t converted = HSLToRGB(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
        dest[i] = (converted & 0x00FFFFFFu) | (word & 0xFF000000u);
    }
}

void LumoApp::RGBToHSL(const uint32_t* source, uint32_t* dest, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t word = source[i];
        uint32_t converted = RGBToHSL(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
        dest[i] = (converted & 0x00FFFFFFu) | (word & 0xFF000000u);
    }
}

void LumoApp::CopyToClipboard(const std::string& text) { mPlatform->SetClipboardText(text); }

std::string LumoApp::GetClipboard() {
    std::string text = mPlatform->GetClipboardText();
    // Text ends at its first zero, as a C string on the clipboard would.
    size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

} // namespace Lumo
