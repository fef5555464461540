// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

/// Told when a check box changes state.
class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;
    virtual void CheckboxChecked(int id, bool checked) {
        (void)id;
        (void)checked;
    }
};

} // namespace Lumo
