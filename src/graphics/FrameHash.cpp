// SPDX-License-Identifier: MIT
#include "graphics/FrameHash.h"

namespace Lumo {
namespace {

constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kPrime = 0x100000001b3ull;
constexpr uint32_t kColourBits = 0x00FFFFFF;

uint64_t HashWord(uint64_t hash, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        hash ^= (word >> shift) & 0xFF;
        hash *= kPrime;
    }
    return hash;
}

} // namespace

uint64_t FrameHash(int width, int height, std::span<const uint32_t> pixels) {
    uint64_t hash = HashWord(kOffsetBasis, uint32_t(width));
    hash = HashWord(hash, uint32_t(height));
    for (uint32_t pixel : pixels)
        hash = HashWord(hash, pixel & kColourBits);
    return hash;
}

} // namespace Lumo
