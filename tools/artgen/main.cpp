// SPDX-License-Identifier: MIT
// mintory_artgen <game folder>            paints every image and font into <folder>/images and /data
// mintory_artgen --contact-sheet <out.png> writes one labelled review sheet of everything
// mintory_artgen --icons <folder> <name>   writes the desktop icon as <folder>/hicolor/NxN/apps/<name>.png
#include "ContactSheet.h"
#include "Generator.h"
#include "Icons.h"

#include <cairo.h>

#include <cstdio>
#include <string>

namespace {

int Run(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--contact-sheet") {
        return Mintory::Art::ContactSheet::Write(argv[2]) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--icons") {
        return Mintory::Art::Icons::WriteAll(argv[2], argv[3]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <game folder> | --contact-sheet <out.png> | --icons <folder> <name>\n",
                     argv[0]);
        return 2;
    }
    return Mintory::Art::Generator::WriteAll(argv[1]) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const int result = Run(argc, argv);
    // Cairo keeps pools of freed objects and font caches; release them so leak checks see only ours.
    cairo_debug_reset_static_data();
    return result;
}
