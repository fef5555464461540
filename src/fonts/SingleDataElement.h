// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "fonts/DataElement.h"

namespace Lumo {

/// One word of a descriptor. A quoted word keeps its quote characters until it is converted.
class SingleDataElement : public DataElement {
public:
    std::string mString;

    SingleDataElement();
    explicit SingleDataElement(std::string text);

    std::unique_ptr<DataElement> Duplicate() const override;
};

} // namespace Lumo
