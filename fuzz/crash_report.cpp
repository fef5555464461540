// SPDX-License-Identifier: MIT
// The crash reporter reads the report back from its file before it names the functions in it: any
// text must come back whole, with names only where a module really has them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/CrashReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string report(reinterpret_cast<const char*>(data), size);
    const std::string named = Lumo::CrashReporter::NameFunctions(report);
    // Lines are only ever replaced, never added or dropped.
    size_t before = 0;
    size_t after = 0;
    for (char c : report)
        before += c == '\n';
    for (char c : named)
        after += c == '\n';
    if (before != after)
        __builtin_trap();
    return 0;
}
