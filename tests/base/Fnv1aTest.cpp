// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string_view>

#include "base/Fnv1a.h"

using namespace Lumo;

namespace {

uint64_t HashOf(std::string_view text) {
    return Fnv1a(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The published test vectors of 64-bit FNV-1a.
TEST(Fnv1a, MatchesThePublishedVectors) {
    EXPECT_EQ(HashOf(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(HashOf("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(HashOf("foobar"), 0x85944171f73967e8ull);
    // Continuing from a hash is hashing the joined bytes.
    const std::string_view foo = "foo";
    const std::string_view bar = "bar";
    EXPECT_EQ(Fnv1a(std::span(reinterpret_cast<const uint8_t*>(bar.data()), bar.size()), HashOf(foo)),
              HashOf("foobar"));
}

} // namespace
