// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

#include "Wave.h"

namespace SoundGen {

/// One call of the game's host: what he says and how long it should last.
struct VoiceLine {
    const char* mName;
    const char* mText;
    double mSeconds;
    int mPitch; ///< the speech synthesizer's pitch, 0..99
};

/// The host's voice: each line spoken by the speech synthesizer (espeak-ng, run as a program), then
/// fitted to its length and given the host's colour: a little lower, warmer and roomier.
class Voices {
public:
    /// The line of that sound name, or null.
    static const VoiceLine* Find(const std::string& name);
    /// Speaks line; scratchPath is a file the synthesizer may write. Nothing when it cannot run.
    static std::optional<Wave> Speak(const VoiceLine& line, const std::string& scratchPath);
};

} // namespace SoundGen
