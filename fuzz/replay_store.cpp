// SPDX-License-Identifier: MIT
// The names in the replay store's folder are untrusted: any name must read without harm, and a name that
// reads must be written back to one that reads to the same game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/ReplayStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Lumo::ReplayStore;
    const auto entry = ReplayStore::ParseName(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!entry)
        return 0;
    const std::string name = ReplayStore::NameOf(*entry);
    const auto again = ReplayStore::ParseName(name);
    if (!again || again->mSequence != entry->mSequence || again->mMode != entry->mMode ||
        again->mScore != entry->mScore || again->mFrom != entry->mFrom || again->mDaily != entry->mDaily ||
        ReplayStore::NameOf(*again) != name)
        std::abort();
    return 0;
}
