// SPDX-License-Identifier: MIT
#include "Art.h"
#include "Manifest.h"

namespace Mintory::Art {

// The painter column of the game's content manifest; the font images are the font generator's.
#define ART_PAINTED(id, name, format, width, height, cellWidth, cellHeight, painter) {name, painter},
#define ART_NOT_PAINTED(...)

const std::vector<ArtEntry>& ArtTable() {
    static const std::vector<ArtEntry> table = {MINTORY_IMAGES(ART_PAINTED, ART_NOT_PAINTED, ART_NOT_PAINTED)};
    return table;
}

#undef ART_PAINTED
#undef ART_NOT_PAINTED

Canvas NewCanvas(std::string_view name) {
    for (const ImageSpec& item : kImages) {
        if (item.name == name) {
            return Canvas(item.width, item.height);
        }
    }
    return Canvas(1, 1);
}

} // namespace Mintory::Art
