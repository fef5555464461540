// SPDX-License-Identifier: MIT
// Finding an image file by name, attaching its alpha image, and the file-reading side of the decoders.
#include "graphics/ImageLoader.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "graphics/ImageLoaderLimits.h"
#include "graphics/MemoryImage.h"
#include "platform/Files.h"

namespace Lumo {

namespace {

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

template <typename Decoder>
MemoryImage* LoadFile(const std::string& fileName, Decoder decode) {
    auto bytes = ReadWholeFile(NativePath(fileName), ImageLoaderLimits::kMaxFileBytes);
    // A failed or over-limit read stops here, before any decoder runs.
    if (!bytes)
        return nullptr;
    return decode(std::span<const uint8_t>(bytes->data(), bytes->size()));
}

} // namespace

MemoryImage* GetPNGImage(const std::string& fileName) { return LoadFile(fileName, DecodePNGImage); }

MemoryImage* GetJPEGImage(const std::string& fileName) { return LoadFile(fileName, DecodeJPEGImage); }

MemoryImage* GetGIFImage(const std::string& fileName) { return LoadFile(fileName, DecodeGIFImage); }

MemoryImage* GetImage(const std::string& fileName) {
    size_t backslash = fileName.rfind('\\');
    size_t slash = fileName.rfind('/');
    // The later of the two separators counts, so a dot in a directory name is not taken as the
    // extension: "data.v2/ship" has none.
    size_t separator = backslash == std::string::npos ? slash
                       : slash == std::string::npos   ? backslash
                                                      : std::max(backslash, slash);
    size_t dot = fileName.rfind('.');
    std::string extension;
    std::string stem = fileName;
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        extension = fileName.substr(dot);
        stem = fileName.substr(0, dot);
    }

    std::unique_ptr<MemoryImage> image;
    // With no extension, JPEG, PNG and GIF are tried in that order. An extension other than these
    // three tries none, so the image stays null, though an alpha image is still looked for.
    if (extension.empty() || EqualsIgnoringCase(extension, ".jpg"))
        image.reset(GetJPEGImage(stem + ".jpg"));
    if (!image && (extension.empty() || EqualsIgnoringCase(extension, ".png")))
        image.reset(GetPNGImage(stem + ".png"));
    if (!image && (extension.empty() || EqualsIgnoringCase(extension, ".gif")))
        image.reset(GetGIFImage(stem + ".gif"));

    size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    // A name that already starts with '_' is an alpha image itself. This stops the recursion one
    // level down, and it also covers a name ending in a separator.
    if (nameStart >= fileName.size() || fileName[nameStart] == '_')
        return image.release();
    // The "_" goes before the file name, with the name's extension as given: "gfx\\ship.png" looks
    // up "gfx\\_ship.png".
    std::unique_ptr<MemoryImage> alpha(GetImage(fileName.substr(0, nameStart) + "_" + fileName.substr(nameStart)));
    if (!alpha)
        return image.release();

    const uint32_t* alphaPixels = alpha->GetPixels();
    size_t count = size_t(alpha->mWidth) * size_t(alpha->mHeight);
    if (image) {
        // When the sizes differ, the alpha image is dropped and the colour image is returned
        // untouched.
        if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight) {
            uint32_t* pixels = image->GetPixels();
            for (size_t i = 0; i < count; ++i)
                pixels[i] = (pixels[i] & 0xFFFFFF) | (alphaPixels[i] & 0xFF) << 24;
            // The pixels were written directly, so the image is told first and then recomputes its
            // transparency flags.
            image->PixelsChanged();
            image->CheckTransparency();
        }
        return image.release();
    }
    uint32_t* pixels = alpha->GetPixels();
    // Without a colour image, the alpha image is turned in place into white with its own low byte
    // as the alpha. Each word is read before it is overwritten.
    for (size_t i = 0; i < count; ++i)
        pixels[i] = (alphaPixels[i] & 0xFF) << 24 | 0xFFFFFF;
    alpha->PixelsChanged();
    alpha->CheckTransparency();
    return alpha.release();
}

} // namespace Lumo
