// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

namespace Lumo {

/// A value of the font descriptor language: one word or a list of values.
class DataElement {
public:
    bool mIsList = false;

    virtual ~DataElement() = default;
    /// A new deep copy.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

protected:
    explicit DataElement(bool isList) : mIsList(isList) {}
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
};

} // namespace Lumo
