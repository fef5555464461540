// SPDX-License-Identifier: MIT
// "adlist.txt" may have been edited or damaged: any bytes must read without harm, and what is kept
// must be plain relative names that write back to the same list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "internet/InternetManager.h"
#include "platform/FolderFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumo;
    static const std::string folder = "/nonexistent/mintory-fuzz";
    InternetManager manager(nullptr, folder);
    manager.ParseAdListText(std::string(reinterpret_cast<const char*>(data), size));
    if (manager.GetAdList().size() > InternetManager::kMaxAds)
        __builtin_trap();
    for (const AdEntry& entry : manager.GetAdList()) {
        if (entry.mFiles.size() > InternetManager::kMaxFilesPerAd)
            __builtin_trap();
        for (const std::string& file : entry.mFiles)
            if (!IsPlainRelativeName(file))
                __builtin_trap();
    }
    const std::string written = manager.FormatAdList();
    InternetManager reread(nullptr, folder);
    reread.ParseAdListText(written);
    if (reread.FormatAdList() != written)
        __builtin_trap();
    manager.HasAdReady();
    return 0;
}
