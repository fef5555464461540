// SPDX-License-Identifier: MIT
// The high-score file is untrusted: any bytes must read without harm, and what was read must write
// and read back whole to the same tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/HighScoreTable.h"

namespace {

bool SameTables(const Lumo::HighScoreTable& a, const Lumo::HighScoreTable& b) {
    for (size_t mode = 0; mode < Lumo::HighScoreTable::kNumModes; ++mode) {
        if (a.mToday[mode].mName != b.mToday[mode].mName || a.mToday[mode].mScore != b.mToday[mode].mScore)
            return false;
        for (size_t i = 0; i < Lumo::HighScoreTable::kNumEntries; ++i)
            if (a.mEntries[mode][i].mName != b.mEntries[mode][i].mName ||
                a.mEntries[mode][i].mScore != b.mEntries[mode][i].mScore)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Lumo::HighScoreTable;
    constexpr int32_t kToday = 37698;
    if (size > HighScoreTable::kMaxFileBytes)
        return 0;
    HighScoreTable table;
    table.Read(data, size, kToday);
    for (int mode = 0; mode < HighScoreTable::kNumModes; ++mode)
        table.GetPlace(mode, table.mToday[size_t(mode)].mScore);
    const std::vector<uint8_t> written = table.Write(kToday);
    HighScoreTable again;
    if (again.Read(written.data(), written.size(), kToday) != HighScoreTable::ReadResult::WHOLE ||
        !SameTables(table, again) || again.Write(kToday) != written)
        std::abort();
    return 0;
}
