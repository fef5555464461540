// SPDX-License-Identifier: MIT
#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>

#include "base/KeyCodes.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace Lumo {

// Letter keys use upper-case codes, as in the Windows virtual-key numbering the window events use.
uint32_t ControllerButtonKey(ControllerButton button) {
    switch (button) {
        case ControllerButton::DPadUp:
            return Key::UP;
        case ControllerButton::DPadDown:
            return Key::DOWN;
        case ControllerButton::DPadLeft:
            return Key::LEFT;
        case ControllerButton::DPadRight:
            return Key::RIGHT;
        case ControllerButton::A:
            return Key::RETURN;
        case ControllerButton::B:
            return Key::ESCAPE;
        case ControllerButton::Start:
            return 'P';
    }
    // Reached only for a value outside the enumerators; 0 stands for no key.
    return 0;
}

std::unique_ptr<Platform> CreatePlatform() {
    const char* headless = std::getenv("LUMO_HEADLESS");
    // An empty value or "0" keeps SDL; any other value, such as "1" or "no", picks headless.
    if (headless && *headless && std::strcmp(headless, "0") != 0)
        return std::make_unique<HeadlessPlatform>();
    return std::make_unique<SdlPlatform>();
}

} // namespace Lumo
