// SPDX-License-Identifier: MIT
// The crash reporter reads module files named by the report: any bytes must be read or refused without
// harm. The input's first 12 bytes choose the place asked for (a file offset and a section number); the
// rest is the file, kept in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/ElfModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumo;
    static const int fd = memfd_create("fuzz_elf", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || size < 12)
        return 0;
    uint64_t offset = 0;
    uint32_t section = 0;
    std::memcpy(&offset, data, sizeof offset);
    std::memcpy(&section, data + 8, sizeof section);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data + 12, size - 12, 0) != ssize_t(size - 12))
        return 0;
    unsigned foundSection = 0;
    uint64_t foundOffset = 0;
    ElfModule::FindSection(path.c_str(), offset % (size + 1), foundSection, foundOffset);
    std::string name;
    uint64_t displacement = 0;
    ElfModule::FindSymbol(path, section % 64, offset, name, displacement);
    return 0;
}
