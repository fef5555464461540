// SPDX-License-Identifier: MIT
#pragma once

namespace Lumo {

class MemoryImage;

/// The set of live memory images that the application keeps, so that a display change can rebuild
/// them. A MemoryImage made with a registry joins it and leaves it when destroyed. Any thread (the
/// loading thread makes and frees images while the main thread may walk the set).
class ImageRegistry {
public:
    virtual ~ImageRegistry() = default;
    virtual void AddMemoryImage(MemoryImage* image) = 0;
    virtual void RemoveMemoryImage(MemoryImage* image) = 0;
};

} // namespace Lumo
