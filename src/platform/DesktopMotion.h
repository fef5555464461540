// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace Lumo {

/// The desktop's own wish for less motion, where a desktop keeps it in a plain text file of the user's config
/// folder: KDE's "kdeglobals" (AnimationDurationFactor in [KDE]; 0 means no animations) and GTK's
/// "gtk-4.0/settings.ini" and "gtk-3.0/settings.ini" (gtk-enable-animations in [Settings]). A desktop that keeps
/// it only in a settings database of its own is not asked: that would need a library we do not use.
class DesktopMotion {
public:
    /// A longer file is not read (a desktop's own settings file is far smaller).
    static constexpr size_t kMaxFileBytes = size_t(256) << 10;
    /// A line longer than this is not looked at.
    static constexpr size_t kMaxLineLength = 1024;

    /// True when one of the files under configHome says animations are off; false when none says so or none
    /// can be read.
    static bool PrefersReducedMotion(const std::string& configHome);
    /// What a GTK settings.ini says: true (animations off), false (on), nothing (not said, or not readably).
    static std::optional<bool> ParseGtkSettings(const std::string& text);
    /// What KDE's kdeglobals says, in the same way.
    static std::optional<bool> ParseKdeGlobals(const std::string& text);
};

} // namespace Lumo
