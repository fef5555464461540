// SPDX-License-Identifier: MIT
// mintory_screenshots CONTENT_FOLDER GOLDENS_FILE OUTPUT_FOLDER [--strict]: the store screenshots (see
// ScreenshotTour). A shot that is not its golden frame is reported; with --strict that fails the run.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ScreenshotTour.h"

int main(int argc, char** argv) {
    const bool strict = argc == 5 && std::strcmp(argv[4], "--strict") == 0;
    if (argc != 4 && !strict) {
        std::fprintf(stderr, "usage: mintory_screenshots CONTENT_FOLDER GOLDENS_FILE OUTPUT_FOLDER [--strict]\n");
        return 2;
    }
    Mintory::ScreenshotTour tour(argv[1], argv[2]);
    std::vector<std::string> mismatches;
    std::string whyNot;
    if (!tour.Run(argv[3], mismatches, whyNot)) {
        std::fprintf(stderr, "mintory_screenshots: %s\n", whyNot.c_str());
        return 1;
    }
    for (const std::string& scene : mismatches)
        std::fprintf(stderr, "mintory_screenshots: the shot of %s is not its golden frame\n", scene.c_str());
    return strict && !mismatches.empty() ? 1 : 0;
}
