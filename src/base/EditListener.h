// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace Lumo {

/// Told when the user confirms the text of an edit box (Enter).
class EditListener {
public:
    virtual ~EditListener() = default;
    virtual void EditWidgetText(int id, const std::string& text) {
        (void)id;
        (void)text;
    }
};

} // namespace Lumo
