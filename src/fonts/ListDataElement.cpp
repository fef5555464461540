// SPDX-License-Identifier: MIT
#include "fonts/ListDataElement.h"

namespace Lumo {

ListDataElement::ListDataElement() : DataElement(true) {}

// Deep copy: each element makes its own duplicate, so the copy shares no objects with other.
ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) {
    mElementVector.reserve(other.mElementVector.size());
    for (const auto& element : other.mElementVector)
        mElementVector.push_back(element->Duplicate());
}

// The copy is built before anything is moved in, so a Duplicate that throws leaves this list
// unchanged; self-assignment does nothing.
ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
    if (this != &other) {
        ListDataElement copy(other);
        mElementVector = std::move(copy.mElementVector);
    }
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const { return std::make_unique<ListDataElement>(*this); }

} // namespace Lumo
