// SPDX-License-Identifier: MIT
// The art generator is deterministic: painting everything again gives the very bytes the build wrote.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/ContentManifest.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(Generator, RepaintingGivesTheSameBytes) {
    const fs::path fresh = fs::temp_directory_path() / ("mintory_artgen_" + std::to_string(::getpid()));
    fs::remove_all(fresh);
    const std::string suppressions = std::string(LUMO_SOURCE_DIR) + "/tools/artgen/lsan.supp";
    ::setenv("LSAN_OPTIONS", ("suppressions=" + suppressions).c_str(), 1);
    const std::string command = std::string(LUMO_ARTGEN) + " " + fresh.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Every file the build wrote is painted again, byte for byte, and nothing else is (which files those are
    // is the content manifest's test).
    for (const char* folder : {"images", "data"}) {
        std::set<std::string> painted;
        for (const fs::directory_entry& entry : fs::directory_iterator(fresh / folder)) {
            const fs::path built = fs::path(LUMO_GAME_DIR) / folder / entry.path().filename();
            EXPECT_EQ(ReadAll(entry.path()), ReadAll(built)) << built;
            painted.insert(entry.path().filename().string());
        }
        // The title's demos are recorded games the build copies beside the painted data, not paintings.
        const std::set<std::string> copied(Lumo::Content::kDemoFiles.begin(), Lumo::Content::kDemoFiles.end());
        std::set<std::string> built;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(LUMO_GAME_DIR) / folder))
            if (copied.count(entry.path().filename().string()) == 0)
                built.insert(entry.path().filename().string());
        EXPECT_EQ(painted, built) << folder;
    }
    fs::remove_all(fresh);
}

} // namespace
