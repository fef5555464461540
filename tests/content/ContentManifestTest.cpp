// SPDX-License-Identifier: MIT
// The content manifest is the one list of the game's files: every file the generators wrote into the build's
// program folder is named by it, and every row of it was written, so an image or a sound cannot be added in
// one place and forgotten in another.
#include "game/ContentManifest.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Lumo::Content;

const fs::path kGameDir = LUMO_GAME_DIR;
constexpr size_t kMaxDescriptorBytes = size_t(1) << 20;

/// "folder/file" of every file the build wrote into the content folders.
std::set<std::string> Written() {
    std::set<std::string> files;
    for (const char* folder : {kImageFolder, kSoundFolder, kMusicFolder, kDataFolder})
        for (const fs::directory_entry& entry : fs::directory_iterator(kGameDir / folder))
            files.insert(std::string(folder) + "/" + entry.path().filename().string());
    return files;
}

/// The pictures a font descriptor names ("LayerSetImage Layer 'file.png'").
std::set<std::string> PicturesOf(const std::string& descriptor) {
    std::set<std::string> pictures;
    const auto bytes = Lumo::ReadWholeFile((kGameDir / kDataFolder / descriptor).string(), kMaxDescriptorBytes);
    if (!bytes)
        return pictures;
    const std::string text(bytes->begin(), bytes->end());
    const std::string statement = "LayerSetImage";
    for (size_t at = text.find(statement); at != std::string::npos; at = text.find(statement, at + 1)) {
        const size_t open = text.find('\'', at);
        const size_t close = open == std::string::npos ? open : text.find('\'', open + 1);
        const size_t lineEnd = text.find('\n', at);
        if (close != std::string::npos && close < lineEnd)
            pictures.insert(text.substr(open + 1, close - open - 1));
    }
    return pictures;
}

/// Every file the manifest names, as "folder/file".
std::set<std::string> Named() {
    std::set<std::string> files;
    for (const ImageEntry& image : kImages) {
        if (image.mFormat == ImageFormat::None)
            continue;
        files.insert(std::string(kImageFolder) + "/" + image.mName + Extension(image.mFormat));
        if (image.mFormat == ImageFormat::JpegAlpha)
            files.insert(std::string(kImageFolder) + "/_" + image.mName + ".png");
    }
    for (const SoundEntry& sound : kSounds)
        files.insert(std::string(kSoundFolder) + "/" + sound.mName + Extension(sound.mFormat));
    files.insert(std::string(kMusicFolder) + "/" + kMusicFile);
    for (const char* demo : kDemoFiles)
        files.insert(std::string(kDataFolder) + "/" + demo);
    for (const char* font : kFontFiles) {
        files.insert(std::string(kDataFolder) + "/" + font);
        for (const std::string& picture : PicturesOf(font))
            files.insert(std::string(kDataFolder) + "/" + picture);
    }
    return files;
}

TEST(ContentManifest, EveryGeneratedFileIsNamedAndEveryRowWasGenerated) {
    const std::set<std::string> written = Written();
    const std::set<std::string> named = Named();
    for (const std::string& file : written)
        EXPECT_TRUE(named.contains(file)) << file << " was generated but the content manifest does not name it";
    for (const std::string& file : named)
        EXPECT_TRUE(written.contains(file)) << file << " is in the content manifest but was not generated";
}

TEST(ContentManifest, FileNamesAreUniqueExceptTheMouthsTheGameLoadsTwice) {
    std::multiset<std::string> images;
    for (const ImageEntry& image : kImages)
        if (image.mFormat != ImageFormat::None)
            images.insert(image.mName);
    for (const std::string& name : images)
        EXPECT_EQ(images.count(name), name == "mouths" ? 2u : 1u) << name;
    std::set<std::string> sounds;
    for (const SoundEntry& sound : kSounds)
        EXPECT_TRUE(sounds.insert(sound.mName).second) << sound.mName << " twice";
}

} // namespace
