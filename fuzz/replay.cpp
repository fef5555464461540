// SPDX-License-Identifier: MIT
// Replay files are untrusted: any bytes must be read or refused with a one-line reason, and what was read
// must write and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Lumo::ReplayFile;
    if (size > ReplayFile::kMaxFileBytes)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReplayFile replay;
    std::string error;
    if (!replay.Parse(text, error)) {
        if (error.rfind("line ", 0) != 0 || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    const std::string written = replay.ToText();
    ReplayFile again;
    if (!again.Parse(written, error) || again.ToText() != written)
        std::abort();
    return 0;
}
