// SPDX-License-Identifier: MIT
#include "platform/audio/ModulePlayer.h"

#include <libopenmpt/libopenmpt.h>

namespace Lumo {

std::unique_ptr<ModulePlayer> ModulePlayer::Load(const std::vector<uint8_t>& fileBytes) {
    if (fileBytes.empty())
        return nullptr;
    // Songs are started at section starts, so the slower seeking that skipping the sub-song scan costs
    // does not matter, while fourteen loads of one file at start-up get much faster. At the end of the
    // orders a module stops instead of fading, so "is playing" turns false at once.
    const openmpt_module_initial_ctl ctls[] = {
        {"load.skip_subsongs_init", "1"},
        {"play.at_end", "stop"},
        {nullptr, nullptr},
    };
    openmpt_module* module = openmpt_module_create_from_memory2(
        fileBytes.data(), fileBytes.size(), openmpt_log_func_silent, nullptr, nullptr, nullptr, nullptr, nullptr, ctls);
    if (module == nullptr)
        return nullptr;
    // Sections loop on themselves by position jumps; a revisited row must not count as the end.
    openmpt_module_set_repeat_count(module, -1);
    return std::unique_ptr<ModulePlayer>(new ModulePlayer(module));
}

ModulePlayer::~ModulePlayer() { openmpt_module_destroy(mModule); }

bool ModulePlayer::SetOrder(int order) {
    if (order < 0 || order >= openmpt_module_get_num_orders(mModule))
        return false;
    openmpt_module_set_position_order_row(mModule, order, 0);
    return true;
}

size_t ModulePlayer::Render(int rate, size_t frames, float* out) {
    return openmpt_module_read_interleaved_float_stereo(mModule, rate, frames, out);
}

} // namespace Lumo
