// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct openmpt_module;

namespace Lumo {

/// One tracker module decoded by the module library, rendering float stereo. Not thread-safe: the mixer
/// serialises every call with its own lock.
class ModulePlayer {
public:
    /// Null when the bytes are not a module the library can play.
    [[nodiscard]] static std::unique_ptr<ModulePlayer> Load(const std::vector<uint8_t>& fileBytes);
    ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    /// Moves to row 0 of order; false when order is not in the order list.
    bool SetOrder(int order);
    /// Renders up to frames interleaved stereo frames at rate into out (2 floats a frame); returns the
    /// number rendered, fewer only when the module has ended.
    size_t Render(int rate, size_t frames, float* out);

private:
    explicit ModulePlayer(openmpt_module* module) : mModule(module) {}

    openmpt_module* mModule;
};

} // namespace Lumo
