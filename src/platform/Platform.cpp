// SPDX-License-Identifier: MIT
#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace Lumo {

std::unique_ptr<Platform> CreatePlatform() {
    const char* headless = std::getenv("LUMO_HEADLESS");
    if (headless && *headless && std::strcmp(headless, "0") != 0)
        return std::make_unique<HeadlessPlatform>();
    return std::make_unique<SdlPlatform>();
}

} // namespace Lumo
