// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "fonts/DataElement.h"

namespace Lumo {

/// An ordered list of values; copying it copies every element.
class ListDataElement : public DataElement {
public:
    std::vector<std::unique_ptr<DataElement>> mElementVector;

    ListDataElement();
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);

    std::unique_ptr<DataElement> Duplicate() const override;
};

} // namespace Lumo
