// SPDX-License-Identifier: MIT
// The update server's reply is untrusted: any bytes must parse without harm, every offer kept must
// name only plain relative files, and the list must stay within its bounds and write back readably.
#include <cstddef>
#include <cstdint>
#include <string>

#include "internet/InternetManager.h"
#include "platform/FolderFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumo;
    // A folder that does not exist: nothing is read at construction and nothing may be written.
    static const std::string folder = "/nonexistent/mintory-fuzz";
    InternetManager manager(nullptr, folder);
    const std::string body(reinterpret_cast<const char*>(data), size);
    manager.ParseReplyText(body);
    manager.ParseReplyText(body);
    if (manager.GetAdList().size() > InternetManager::kMaxAds ||
        manager.GetDownloadList().size() > InternetManager::kMaxDownloads)
        __builtin_trap();
    for (const AdEntry& entry : manager.GetAdList())
        for (const std::string& file : entry.mFiles)
            if (!IsPlainRelativeName(file))
                __builtin_trap();
    const std::string url = manager.GetUpdateURL();
    if (!url.empty() && url.rfind("http", 0) != 0)
        __builtin_trap();
    InternetManager reread(nullptr, folder);
    reread.ParseAdListText(manager.FormatAdList());
    if (reread.FormatAdList() != manager.FormatAdList())
        __builtin_trap();
    return 0;
}
