// SPDX-License-Identifier: MIT
// A 64-bit fingerprint of a presented frame, for golden-frame tests and replays: FNV-1a over the width
// and the height (32 bits each), then every pixel (32 bits), all little-endian.
#pragma once
#include <cstdint>
#include <span>

namespace Lumo {

/// FNV-1a 64 of a width × height frame of 0x00RRGGBB words, row by row. The top byte carries nothing on
/// screen and is hashed as zero, so two frames that look the same always hash the same.
uint64_t FrameHash(int width, int height, std::span<const uint32_t> pixels);

} // namespace Lumo
