// SPDX-License-Identifier: MIT
// The daily games file is untrusted: any bytes must read without harm, and what was read must write and read
// back whole to the same results.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/DailyTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Lumo::DailyTable;
    constexpr int64_t kToday = 20454;
    if (size > DailyTable::kMaxFileBytes)
        return 0;
    DailyTable table;
    table.Read(data, size);
    for (int mode = 0; mode < DailyTable::kNumModes; ++mode) {
        table.Streak(mode, kToday);
        if (table.Counts(mode, kToday) && !table.Record(mode, kToday, 1))
            std::abort();
    }
    const std::vector<uint8_t> written = table.Write();
    DailyTable again;
    if (again.Read(written.data(), written.size()) != DailyTable::ReadResult::WHOLE || again.Write() != written)
        std::abort();
    return 0;
}
