// SPDX-License-Identifier: MIT
#include "fonts/ActiveFontLayer.h"

#include "graphics/MemoryImage.h"

namespace Lumo {

namespace {

/// A new image with the pixels of an owned scaled image (always a MemoryImage).
Image* CopyImage(Image* image) {
    // Only a MemoryImage can be copied; any other image gives null, and the callers then leave the
    // copy holding no image and owning nothing.
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return nullptr;
    auto* copy = new MemoryImage(source->mApp);
    copy->SetPixels(source->GetPixels(), source->GetWidth(), source->GetHeight());
    return copy;
}

} // namespace

// An owned image is duplicated so that each object deletes only its own; a borrowed image is
// shared. mOwnsImage is declared after mScaledImage, so its initialiser reads the image pointer
// already set.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer),
      mScaledImage(other.mOwnsImage ? CopyImage(other.mScaledImage) : other.mScaledImage),
      mOwnsImage(other.mOwnsImage && mScaledImage != nullptr), mScaledCharImageRects(other.mScaledCharImageRects) {}

ActiveFontLayer& ActiveFontLayer::operator=(const ActiveFontLayer& other) {
    if (this == &other)
        return *this;
    // The replacement is made first, and only then is an owned old image deleted.
    Image* image = other.mOwnsImage ? CopyImage(other.mScaledImage) : other.mScaledImage;
    if (mOwnsImage)
        delete mScaledImage;
    mBaseFontLayer = other.mBaseFontLayer;
    mScaledImage = image;
    mOwnsImage = other.mOwnsImage && image != nullptr;
    mScaledCharImageRects = other.mScaledCharImageRects;
    return *this;
}

ActiveFontLayer::~ActiveFontLayer() {
    if (mOwnsImage)
        delete mScaledImage;
}

} // namespace Lumo
