// SPDX-License-Identifier: MIT
#include "fonts/SingleDataElement.h"

#include <utility>

namespace Lumo {

SingleDataElement::SingleDataElement() : DataElement(false) {}

SingleDataElement::SingleDataElement(std::string text) : DataElement(false), mString(std::move(text)) {}

// The copy holds the same text, quote characters included, in a new object the caller owns.
std::unique_ptr<DataElement> SingleDataElement::Duplicate() const {
    return std::make_unique<SingleDataElement>(mString);
}

} // namespace Lumo
