// SPDX-License-Identifier: MIT
// The art generator is deterministic: painting everything again gives the very bytes the build wrote.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    int files = 0;
    for (const char* folder : {"images", "data"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(fresh / folder)) {
            const fs::path built = fs::path(LUMO_GAME_DIR) / folder / entry.path().filename();
            EXPECT_EQ(ReadAll(entry.path()), ReadAll(built)) << built;
            ++files;
        }
    }
    // 67 image files, 2 alpha images, and in data/ 5 descriptors and 11 glyph pictures.
    EXPECT_EQ(files, 67 + 2 + 5 + 11);
    fs::remove_all(fresh);
}

} // namespace
