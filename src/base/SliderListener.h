// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// Told when a slider's value changes; value in [0, 1].
class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void SliderVal(int id, double value) {
        (void)id;
        (void)value;
    }
};

} // namespace Lumo
