// SPDX-License-Identifier: MIT
// The desktop's wish for less motion, from the plain files where desktops keep it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/DesktopMotion.h"

namespace Lumo {
namespace {

struct IniCase {
    const char* mText;
    std::optional<bool> mReduced;
};

// The GTK cases show the rules the parser keeps: 0 or false in any letter case means less motion,
// and 1 or true means animations on. Spaces around the equals sign and CRLF line ends are allowed.
// The key counts only under [Settings], never before a section or in a comment, and an unknown
// value gives no answer. When [Settings] repeats the key, its last value wins, and the key in a
// later section does not undo it.
TEST(DesktopMotion, GtkSettingsSayWhetherAnimationsAreOn) {
    const IniCase cases[] = {
        {"[Settings]\ngtk-enable-animations=0\n", true},
        {"[Settings]\ngtk-enable-animations = false\n", true},
        {"[Settings]\r\ngtk-enable-animations=FALSE\r\n", true},
        {"[Settings]\ngtk-enable-animations=1\n", false},
        {"[Settings]\ngtk-enable-animations=true\n", false},
        {"[Settings]\ngtk-theme-name=Adwaita\n", std::nullopt},
        {"[Other]\ngtk-enable-animations=0\n", std::nullopt},      // another section's key
        {"gtk-enable-animations=0\n", std::nullopt},               // before any section
        {"[Settings]\n# gtk-enable-animations=0\n", std::nullopt}, // a comment
        {"[Settings]\ngtk-enable-animations=maybe\n", std::nullopt},
        {"[Settings]\ngtk-enable-animations=1\ngtk-enable-animations=0\n", true}, // the last one counts
        {"[Settings]\ngtk-enable-animations=0\n[Other]\ngtk-enable-animations=1\n", true},
        {"", std::nullopt},
    };
    // Streaming the text into the expectation names the failing case in the test output.
    for (const IniCase& c : cases)
        EXPECT_EQ(DesktopMotion::ParseGtkSettings(c.mText), c.mReduced) << c.mText;
}

// A KDE animation factor of zero, written 0 or 0.0, means less motion, and any positive factor
// means motion is on. Negative, empty, half-written or doubled-point numbers and nan give no
// answer. The key counts only under [KDE].
TEST(DesktopMotion, KdeGlobalsSayItByTheAnimationSpeed) {
    const IniCase cases[] = {
        {"[KDE]\nAnimationDurationFactor=0\n", true},
        {"[General]\nfoo=1\n[KDE]\nAnimationDurationFactor=0.0\n", true},
        {"[KDE]\nAnimationDurationFactor=0.5\n", false},
        {"[KDE]\nAnimationDurationFactor=2\n", false},
        {"[KDE]\nAnimationDurationFactor=-1\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=.\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=0x\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=0.0.0\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=nan\n", std::nullopt},
        {"[General]\nAnimationDurationFactor=0\n", std::nullopt},
    };
    for (const IniCase& c : cases)
        EXPECT_EQ(DesktopMotion::ParseKdeGlobals(c.mText), c.mReduced) << c.mText;
}

TEST(DesktopMotion, AnOverlongLineIsNotRead) {
    const std::string key = "[Settings]\ngtk-enable-animations=0";
    // The prefix "[Settings]\n" is 11 characters, so key.size() - 11 is the key line's own length,
    // 23. Padding it with kMaxLineLength - 23 spaces makes that line exactly kMaxLineLength long,
    // and the trailing spaces do not spoil the value.
    const std::string spaces(DesktopMotion::kMaxLineLength - (key.size() - 11), ' ');
    EXPECT_EQ(DesktopMotion::ParseGtkSettings(key + spaces), true) << "a line of the longest length is read";
    // One space more pushes the line past the limit, so the line is skipped and the text says
    // nothing.
    EXPECT_EQ(DesktopMotion::ParseGtkSettings(key + spaces + " "), std::nullopt);
}

TEST(DesktopMotion, AnyFileOfTheConfigFolderThatSaysOffDecides) {
    // The process id in the name keeps concurrent runs apart, and the remove_all below clears
    // leftovers from an earlier run.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("lumo_motion_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "gtk-3.0");
    std::filesystem::create_directories(root / "gtk-4.0");
    EXPECT_FALSE(DesktopMotion::PrefersReducedMotion(root.string())) << "no file: off";
    std::ofstream(root / "gtk-3.0/settings.ini") << "[Settings]\ngtk-enable-animations=1\n";
    EXPECT_FALSE(DesktopMotion::PrefersReducedMotion(root.string()));
    std::ofstream(root / "kdeglobals") << "[KDE]\nAnimationDurationFactor=0\n";
    // kdeglobals alone turns the answer to true, even while gtk-3.0 still says animations are on.
    EXPECT_TRUE(DesktopMotion::PrefersReducedMotion(root.string()));
    std::filesystem::remove(root / "kdeglobals");
    std::ofstream(root / "gtk-4.0/settings.ini") << "[Settings]\ngtk-enable-animations=false\n";
    // With kdeglobals gone, the gtk-4.0 file decides by itself.
    EXPECT_TRUE(DesktopMotion::PrefersReducedMotion(root.string()));
    // A file larger than a settings file can be is not read at all.
    std::ofstream(root / "gtk-4.0/settings.ini") << "[Settings]\ngtk-enable-animations=false\n"
                                                 << std::string(DesktopMotion::kMaxFileBytes, '#');
    // The stream truncates the file, so it now holds the settings line plus kMaxFileBytes padding.
    // That is over the limit, so the whole file is skipped and only gtk-3.0, which says on, is
    // left.
    EXPECT_FALSE(DesktopMotion::PrefersReducedMotion(root.string()));
    // A folder where a file should be is passed over.
    std::filesystem::create_directories(root / "kdeglobals");
    // A directory named kdeglobals counts as no file, so it adds nothing to the answer.
    EXPECT_FALSE(DesktopMotion::PrefersReducedMotion(root.string()));
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Lumo
