// SPDX-License-Identifier: MIT
#pragma once

#include "Canvas.h"

#include <string>

namespace Mintory::Art {

// The program's desktop icon: a gold coin carrying a moneybag, painted afresh at each size so that
// the small sizes stay sharp.
class Icons {
public:
    // The sizes the desktop's icon theme expects, smallest first.
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

    static Canvas Paint(int size);
    // Writes <folder>/hicolor/<n>x<n>/apps/<name>.png for every size; false when a file fails.
    static bool WriteAll(const std::string& folder, const std::string& name);
};

} // namespace Mintory::Art
