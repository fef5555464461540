// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

#include "Wave.h"

namespace SoundGen {

/// The game's synthesized sound effects, by sound name ("clearcoins", "tone3", ...).
class Effects {
public:
    /// The effect of that name, or nothing when the name is not an effect.
    static std::optional<Wave> Make(const std::string& name);

    /// A short bright chime, also laid under the "level up" call.
    static Wave LevelChime(int rate);
};

} // namespace SoundGen
