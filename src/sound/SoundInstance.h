// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// One playing copy of a loaded sound (a voice). Main thread only.
class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    /// Stops the voice and marks it released; its slot may then be reused.
    virtual void Release() = 0;
    /// The voice's own volume, 0.0 to 1.0, multiplied with the manager's effects volume.
    virtual void SetVolume(double volume) = 0;
    /// -10000 (left only) to 10000 (right only), hundredths of a decibel of attenuation of the other side.
    virtual void SetPan(int pan) = 0;
    /// Plays from the start; an auto-release voice frees its slot once it has finished.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    /// Stops and rewinds; also cancels auto-release.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    /// True once released; a finished auto-release voice is released by this call.
    virtual bool IsReleased() = 0;
};

} // namespace Lumo
