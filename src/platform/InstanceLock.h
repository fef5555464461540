// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace Lumo {

/// An exclusive lock on a file (the data folder's lock file), held while the object lives, so that a
/// second copy of the program cannot overwrite the first one's saved game. The kernel drops the lock
/// when the process ends in any way, so a crash never leaves a stale lock behind. The holder writes its
/// process id into the file, so that a refused copy can ask it to come forward.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Acquired,
        HeldElsewhere, ///< another process (or another lock object) holds it
        Unavailable    ///< the lock file cannot be opened (nothing can be written there either)
    };
    /// Takes the lock on path without waiting.
    Result Acquire(const std::string& path);
    /// The process id written by the holder of the lock file at path, or 0 when there is none or the
    /// file holds anything but a plausible id.
    static int HolderPid(const std::string& path);
    bool IsHeld() const { return mFd >= 0; }

private:
    int mFd = -1;
};

} // namespace Lumo
