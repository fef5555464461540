// SPDX-License-Identifier: MIT
#include "graphics/FrameHash.h"

#include "base/Fnv1a.h"

namespace Lumo {
namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;

// Feeds the word's four bytes low byte first, so the hash is the same on hosts of either byte
// order.
uint64_t HashWord(uint64_t hash, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        hash = Fnv1aAdd(hash, uint8_t(word >> shift));
    return hash;
}

} // namespace

// The width and height go in before the pixels, so a 2 by 3 frame and a 3 by 2 frame with the same
// six words hash apart.
uint64_t FrameHash(int width, int height, std::span<const uint32_t> pixels) {
    uint64_t hash = HashWord(kFnv1aOffsetBasis, uint32_t(width));
    hash = HashWord(hash, uint32_t(height));
    for (uint32_t pixel : pixels)
        hash = HashWord(hash, pixel & kColourBits);
    return hash;
}

} // namespace Lumo
