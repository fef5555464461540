// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "graphics/ImageRegistry.h"

namespace Lumo {

class DDImage;

/// What fonts need from the application: the images of a descriptor loaded as display images, a
/// descriptor's errors shown to the user, and the registry their scaled images join. Main thread only,
/// except the registry (see ImageRegistry).
class FontHost : public ImageRegistry {
public:
    /// Reads the image file at path (a resolved name, its extension tried as the loaders do); null when it
    /// cannot be read. The caller owns the result.
    [[nodiscard]] virtual DDImage* LoadDisplayImage(const std::string& path) = 0;
    /// Shows text as a fatal-error message (a descriptor's error report).
    virtual void Popup(const std::string& text) = 0;
};

} // namespace Lumo
