// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace Mintory::Art {

// One labelled PNG of every image of the table and every font variant the game makes, for review.
class ContactSheet {
public:
    static bool Write(const std::string& path);
};

} // namespace Mintory::Art
