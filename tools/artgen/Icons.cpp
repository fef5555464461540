// SPDX-License-Identifier: MIT
#include "Icons.h"

#include "ImageWriter.h"
#include "Paint.h"

#include <filesystem>

namespace Mintory::Art {

Canvas Icons::Paint(int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.Cr();
    const double s = size;
    // Face-on yellow coin filling the square with a one-pixel margin, a bag in front of its lower half.
    Paint::Coin(cr, s / 2, s / 2, s / 2 - 1, 2, 0, false);
    if (size >= 22)
        Paint::MoneyBag(cr, s * 0.70, s * 0.97, s * 0.48, s * 0.52, 1.0);
    return canvas;
}

bool Icons::WriteAll(const std::string& folder, const std::string& name) {
    for (int size : kSizes) {
        const std::string dir = folder + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !ImageWriter::WritePng(dir + "/" + name + ".png", Paint(size).ToPixels()))
            return false;
    }
    return true;
}

} // namespace Mintory::Art
