// SPDX-License-Identifier: MIT
#include "GoldenFrame.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

#include <png.h>

#include "graphics/FrameHash.h"
#include "platform/Files.h"
#include "support/PngWriter.h"

namespace Lumo::test {
namespace {

// Checks a rendered frame against a 64-bit FrameHash pinned per scene in a text file of the source
// tree, and keeps PNGs in a build folder to explain failures. Check validates the scene name and
// frame size, hashes the pixels, then either records the hash under a file lock (update mode) or
// looks it up through ReadGoldens. A mismatch goes to Mismatch, which writes the actual frame and,
// when a stored picture still hashes to the golden, a diff image. Every success rewrites
// <scene>.png, which is the picture a later mismatch compares against.
const std::string kGoldensFile = std::string(LUMO_SOURCE_DIR) + "/tests/game/goldens.txt";
const std::string kOutputFolder = std::string(LUMO_BUILD_DIR) + "/goldens";
constexpr const char* kRefreshCommand = "LUMO_UPDATE_GOLDENS=1 ctest --preset dev -R 'EndToEnd|Keyboard|Golden'";
// The size limit handed to ReadWholeFile for the goldens file: 1 MiB.
constexpr size_t kMaxGoldensBytes = 1 << 20;
// Pixels are 0x00RRGGBB, so comparisons mask off the top byte and look only at the colour.
constexpr uint32_t kColourBits = 0x00FFFFFF;
constexpr uint32_t kChangedPixel = 0x00FF0000;

struct Frame {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
};

// Scene names, 1 to 64 characters of a-z, 0-9 and _, become file names in the output folder and
// keys of the goldens file.
bool ValidSceneName(const std::string& scene) {
    return !scene.empty() && scene.size() <= 64 && std::all_of(scene.begin(), scene.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

/// The scenes and hashes of the goldens file; nothing when it cannot be read or a line is not "scene hash",
/// with the reason in whyNot. A missing file is an empty table.
std::optional<std::map<std::string, uint64_t>> ReadGoldens(std::string& whyNot) {
    std::map<std::string, uint64_t> goldens;
    if (!std::filesystem::exists(kGoldensFile))
        return goldens;
    const auto bytes = ReadWholeFile(kGoldensFile, kMaxGoldensBytes);
    if (!bytes) {
        whyNot = kGoldensFile + " cannot be read";
        return std::nullopt;
    }
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    std::string line;
    // Numbering starts at 1 and counts blank and comment lines too, so an error names the file's
    // real line.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string scene;
        std::string hex;
        std::string extra;
        char* end = nullptr;
        // A line needs exactly two fields, the second of 16 characters; the failed read of extra
        // rejects a third field.
        if (fields >> scene >> hex && !(fields >> extra) && ValidSceneName(scene) && hex.size() == 16) {
            const uint64_t hash = std::strtoull(hex.c_str(), &end, 16);
            // strtoull must consume all 16 characters, so a hash with a non-hex digit in it is
            // refused rather than cut short.
            if (end == hex.c_str() + hex.size()) {
                // A scene listed twice keeps the hash of its last line.
                goldens[scene] = hash;
                continue;
            }
        }
        whyNot = kGoldensFile + ":" + std::to_string(number) + " is not \"scene hash\"";
        return std::nullopt;
    }
    return goldens;
}

std::string Hex(uint64_t hash) {
    char text[17];
    // Pads to 16 lowercase digits to match the length ReadGoldens demands: 0xABC becomes
    // "0000000000000abc"; text holds 16 digits plus the terminator.
    std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
    return text;
}

/// Records the scene's hash in the goldens file of the source tree. Test programs may refresh at the same
/// time, so the read and the write happen under a lock.
bool RecordGolden(const std::string& scene, uint64_t hash, std::string& whyNot) {
    // The lock file sits in the output folder, which Check creates before calling here.
    const std::string lockPath = kOutputFolder + "/goldens.lock";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // LOCK_EX blocks until other holders let go, so each refresh reads and rewrites the whole
    // table without losing scenes another process added meanwhile.
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        whyNot = "cannot lock " + lockPath;
        if (lock >= 0)
            close(lock);
        return false;
    }
    auto goldens = ReadGoldens(whyNot);
    bool written = false;
    // A malformed existing file leaves its reason in whyNot and is not overwritten.
    if (goldens) {
        (*goldens)[scene] = hash;
        // The two header lines start with '#', which ReadGoldens skips; entries follow sorted by
        // name, the order of std::map.
        std::string text = "# Golden frames: a scene of the end-to-end tests and the FrameHash of its frame (see "
                           "GoldenFrame.h).\n# After a deliberate change of what they show: " +
                           std::string(kRefreshCommand) + "\n";
        for (const auto& [name, value] : *goldens)
            text += name + " " + Hex(value) + "\n";
        written = WriteFileAtomically(kGoldensFile, text.data(), text.size(), &whyNot);
    }
    // Closing the descriptor releases the flock.
    close(lock);
    return written;
}

bool WritePng(const std::string& path, const Frame& frame) {
    return PngWriter::WriteArgb(path, frame.mWidth, frame.mHeight, frame.mPixels, false);
}

std::optional<Frame> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return std::nullopt;
    // Asks libpng to convert to packed 3-byte RGB; with a row stride of 0, pixel i is at bytes 3i
    // to 3i+2.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
        return std::nullopt;
    Frame frame{int(image.width), int(image.height), std::vector<uint32_t>(size_t(image.width) * image.height)};
    for (size_t i = 0; i < frame.mPixels.size(); ++i)
        frame.mPixels[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return frame;
}

/// Changed pixels red over the golden's picture dimmed to grey; what changed, in words.
Frame Difference(const Frame& golden, const Frame& actual, std::string& summary) {
    // The golden picture must have the actual frame's size; Mismatch checks this before calling.
    Frame diff{actual.mWidth, actual.mHeight, std::vector<uint32_t>(actual.mPixels.size())};
    int changed = 0;
    // The bounding box starts inverted so the first changed pixel sets it; with no change a
    // 640-wide frame reports "0 pixels differ, within x 640..-1".
    int left = actual.mWidth;
    int top = actual.mHeight;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < actual.mHeight; ++y)
        for (int x = 0; x < actual.mWidth; ++x) {
            const size_t i = size_t(y) * size_t(actual.mWidth) + size_t(x);
            const uint32_t was = golden.mPixels[i];
            if (((was ^ actual.mPixels[i]) & kColourBits) != 0) {
                diff.mPixels[i] = kChangedPixel;
                ++changed;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            } else {
                // The weights 77, 150 and 29 sum to 256, so the shift gives 0..255; grey = 32 +
                // luma / 3 stays within 32..117 (white gives 117), darker than the pure red of
                // changes.
                const uint32_t luma = ((was >> 16 & 0xFF) * 77 + (was >> 8 & 0xFF) * 150 + (was & 0xFF) * 29) >> 8;
                const uint32_t grey = 32 + luma / 3;
                diff.mPixels[i] = grey << 16 | grey << 8 | grey;
            }
        }
    summary = std::to_string(changed) + " pixels differ, within x " + std::to_string(left) + ".." +
              std::to_string(right) + ", y " + std::to_string(top) + ".." + std::to_string(bottom);
    return diff;
}

::testing::AssertionResult Mismatch(const std::string& scene, const Frame& actual, uint64_t hash,
                                    std::optional<uint64_t> golden) {
    const std::string goldenPath = kOutputFolder + "/" + scene + ".png";
    const std::string actualPath = kOutputFolder + "/" + scene + ".actual.png";
    const std::string diffPath = kOutputFolder + "/" + scene + ".diff.png";
    std::error_code ignored;
    // Removes an older diff first, so a failure never points to a stale image.
    std::filesystem::remove(diffPath, ignored);
    auto failure = ::testing::AssertionFailure() << "golden frame \"" << scene << "\": ";
    if (golden)
        failure << "hash " << Hex(hash) << ", golden " << Hex(*golden) << " (" << kGoldensFile << ")\n";
    else
        failure << "hash " << Hex(hash) << ", no golden in " << kGoldensFile << "\n";
    failure << "  actual frame: " << (WritePng(actualPath, actual) ? actualPath : "(cannot be written)") << "\n";
    // The stored picture is used only when its size matches and its own hash equals the golden,
    // since a picture of another golden would give a misleading diff.
    const std::optional<Frame> picture = golden ? ReadPng(goldenPath) : std::nullopt;
    if (picture && picture->mWidth == actual.mWidth && picture->mHeight == actual.mHeight &&
        FrameHash(picture->mWidth, picture->mHeight, picture->mPixels) == *golden) {
        std::string summary;
        const Frame diff = Difference(*picture, actual, summary);
        failure << "  difference:   " << (WritePng(diffPath, diff) ? diffPath : "(cannot be written)") << " ("
                << summary << ")\n";
    } else if (golden) {
        failure << "  no difference image: the golden's picture is not in " << kOutputFolder
                << " (a run that matches keeps it there)\n";
    }
    return failure << "  to make this frame the golden after a deliberate change: " << kRefreshCommand;
}

} // namespace

::testing::AssertionResult GoldenFrame::Check(const std::string& scene, int width, int height,
                                              const std::vector<uint32_t>& pixels) {
    if (!ValidSceneName(scene))
        return ::testing::AssertionFailure() << "golden frame \"" << scene << "\": names are a-z, 0-9 and _";
    // The product is taken in size_t so large dimensions cannot overflow int.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return ::testing::AssertionFailure() << "golden frame \"" << scene << "\": no frame was presented";
    std::error_code ignored;
    // Creates the output folder before the lock file and PNGs need it; an error is ignored here
    // and shows up later as a failed lock or write.
    std::filesystem::create_directories(kOutputFolder, ignored);
    const Frame actual{width, height, pixels};
    const uint64_t hash = FrameHash(width, height, pixels);
    const char* update = std::getenv("LUMO_UPDATE_GOLDENS");
    std::string whyNot;
    // Only the exact value "1" turns on update mode; any other value compares as usual.
    if (update != nullptr && std::string(update) == "1") {
        if (!RecordGolden(scene, hash, whyNot))
            return ::testing::AssertionFailure() << "golden frame \"" << scene << "\": " << whyNot;
    } else {
        const auto goldens = ReadGoldens(whyNot);
        if (!goldens)
            return ::testing::AssertionFailure() << "golden frame \"" << scene << "\": " << whyNot;
        const auto found = goldens->find(scene);
        if (found == goldens->end())
            return Mismatch(scene, actual, hash, std::nullopt);
        if (found->second != hash)
            return Mismatch(scene, actual, hash, found->second);
    }
    // After a match or a record, leftovers of an earlier failure are removed and the frame becomes
    // the scene's picture for future diffs.
    std::filesystem::remove(kOutputFolder + "/" + scene + ".actual.png", ignored);
    std::filesystem::remove(kOutputFolder + "/" + scene + ".diff.png", ignored);
    if (!WritePng(kOutputFolder + "/" + scene + ".png", actual))
        return ::testing::AssertionFailure() << "golden frame \"" << scene << "\": cannot write its picture";
    return ::testing::AssertionSuccess();
}

} // namespace Lumo::test
