// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <span>

namespace Lumo {

/// FNV-1a, 64 bits: the hash frames and saved games are compared by (golden frames, replays). Not for
/// anything that must resist a deliberate collision.
inline constexpr uint64_t kFnv1aOffsetBasis = 0xcbf29ce484222325ull;

/// hash with one more byte mixed in.
constexpr uint64_t Fnv1aAdd(uint64_t hash, uint8_t byte) { return (hash ^ byte) * 0x100000001b3ull; }

/// The hash of bytes, continuing from hash.
constexpr uint64_t Fnv1a(std::span<const uint8_t> bytes, uint64_t hash = kFnv1aOffsetBasis) {
    for (uint8_t byte : bytes)
        hash = Fnv1aAdd(hash, byte);
    return hash;
}

} // namespace Lumo
