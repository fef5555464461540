// SPDX-License-Identifier: MIT
#include "Generator.h"

#include "Art.h"
#include "ImageWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace Mintory::Art {

namespace {

constexpr int kJpegQuality = 92;

// Opens in binary mode with truncation, so the text is written byte for byte and any earlier file
// is replaced. The stream state after the write is returned, so a failure to open and a failure to
// write both give false.
bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

// Builds the path as folder/name and adds the extension that matches the format. JpegAlpha gets
// the folder and the name separately because that writer names its two output files itself.
// Format::None, and any value the switch does not list, returns false, which WriteAll reports as a
// write failure.
bool WriteImage(const std::string& folder, const ImageSpec& item, const Pixels& pixels) {
    const std::string stem = folder + "/" + std::string(item.name);
    switch (item.format) {
        case Format::Png:
            return ImageWriter::WritePng(stem + ".png", pixels);
        case Format::Jpeg:
            return ImageWriter::WriteJpeg(stem + ".jpg", pixels, kJpegQuality);
        case Format::JpegAlpha:
            return ImageWriter::WriteJpegWithAlpha(folder, std::string(item.name), pixels, kJpegQuality);
        case Format::Gif:
            return ImageWriter::WriteGif(stem + ".gif", pixels);
        case Format::None:
            break;
    }
    return false;
}

} // namespace

// Fonts and the level font are built before the loop because two table entries reuse their pixels
// instead of painting their own. The out vector is not cleared, so entries already in it also
// count as done.
bool Generator::PaintImages(std::vector<PaintedImage>& out, std::vector<BitmapFont>& fonts, std::string& levelWidths) {
    fonts = FontGen::BuildFonts();
    Pixels levelFont = FontGen::BuildLevelFont(levelWidths);
    bool ok = true;
    for (const ImageSpec& item : kImages) {
        // Name check against everything painted so far. A name listed twice in kImages is painted
        // only once, for its first entry.
        bool seen = false;
        for (const PaintedImage& done : out) {
            seen = seen || done.item->name == item.name;
        }
        if (seen) {
            continue;
        }
        Pixels pixels;
        if (item.name == "levelfont") {
            pixels = levelFont;
        } else if (item.name == "floatfont") {
            // Index 3 is the float font in the main, title, score, float order that BuildFonts
            // returns. This entry reuses that font's first atlas image.
            pixels = fonts[3].images[0];
        } else {
            // Every matching entry repaints, so if several ArtTable entries share a name the last
            // one wins. If none match, pixels keeps its default value and then meets the size
            // check below.
            for (const ArtEntry& entry : ArtTable()) {
                if (entry.name == item.name) {
                    pixels = entry.paint().ToPixels();
                }
            }
        }
        // A size mismatch is reported but the image is still kept. One run therefore lists every
        // mismatch, and WriteAll still writes the image.
        if (pixels.width != item.width || pixels.height != item.height) {
            std::fprintf(stderr, "artgen: %.*s painted %dx%d, manifest says %dx%d\n",
                         static_cast<int>(item.name.size()), item.name.data(), pixels.width, pixels.height, item.width,
                         item.height);
            ok = false;
        }
        // Stores a pointer into kImages, so each entry points at table storage rather than at a
        // copy.
        out.push_back({&item, std::move(pixels)});
    }
    return ok;
}

// Directory errors are caught in ec and otherwise ignored. A missing folder then shows up as a
// failed file write. Every write is attempted even after a failure, so each bad file gets its own
// message.
bool Generator::WriteAll(const std::string& folder) {
    const std::string images = folder + "/images";
    const std::string data = folder + "/data";
    std::error_code ec;
    std::filesystem::create_directories(images, ec);
    std::filesystem::create_directories(data, ec);
    std::vector<PaintedImage> painted;
    std::vector<BitmapFont> fonts;
    std::string levelWidths;
    bool ok = PaintImages(painted, fonts, levelWidths);
    for (const PaintedImage& image : painted) {
        if (!WriteImage(images, *image.item, image.pixels)) {
            std::fprintf(stderr, "artgen: cannot write %s/%.*s\n", images.c_str(),
                         static_cast<int>(image.item->name.size()), image.item->name.data());
            ok = false;
        }
    }
    for (const BitmapFont& font : fonts) {
        // imageFiles and images are walked with the same index, so imageFiles must be at least as
        // long as images.
        for (size_t i = 0; i < font.images.size(); ++i) {
            // The write comes before "&& ok" so it still runs after an earlier failure. The other
            // order would short-circuit and skip it.
            ok = ImageWriter::WritePng(data + "/" + font.imageFiles[i], font.images[i]) && ok;
        }
        ok = WriteText(data + "/" + font.descriptor, FontGen::Descriptor(font)) && ok;
    }
    // The widths text filled in by BuildLevelFont during PaintImages.
    ok = WriteText(data + "/levelfont.txt", levelWidths) && ok;
    if (!ok) {
        std::fprintf(stderr, "artgen: generation failed\n");
    }
    return ok;
}

} // namespace Mintory::Art
