// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace Lumo {

/// One offer page announced by the update server: the client size of the window it is shown in, its
/// files (the first is the page, the others are what it uses; plain relative names inside the
/// downloads folder), whether every file is there, and whether it may still be shown.
struct AdEntry {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::string> mFiles;
    bool mDownloaded = false; ///< recomputed before each use
    bool mShow = false;       ///< cleared once the page has been shown
};

} // namespace Lumo
