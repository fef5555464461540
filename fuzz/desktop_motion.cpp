// SPDX-License-Identifier: MIT
// A desktop's settings file is the user's (or another program's) to write: any bytes must read without harm,
// the same bytes always give the same answer, and a well-formed key at the end decides whatever came before.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DesktopMotion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumo;
    if (size > DesktopMotion::kMaxFileBytes)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (DesktopMotion::ParseGtkSettings(text) != DesktopMotion::ParseGtkSettings(text))
        __builtin_trap();
    if (DesktopMotion::ParseKdeGlobals(text) != DesktopMotion::ParseKdeGlobals(text))
        __builtin_trap();
    if (DesktopMotion::ParseGtkSettings(text + "\n[Settings]\ngtk-enable-animations=false\n") != true)
        __builtin_trap();
    if (DesktopMotion::ParseKdeGlobals(text + "\n[KDE]\nAnimationDurationFactor=1\n") != false)
        __builtin_trap();
    return 0;
}
