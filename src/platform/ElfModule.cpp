// SPDX-License-Identifier: MIT
#include "platform/ElfModule.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <elf.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Lumo {

namespace {

// Bounds for untrusted headers: real programs stay far below them.
constexpr unsigned kMaxProgramHeaders = 256;
constexpr unsigned kMaxSections = 4096;
constexpr uint64_t kMaxSymbolTable = uint64_t(256) << 20;
constexpr uint64_t kMaxStringTable = uint64_t(256) << 20;

/// Closes a descriptor when the scope ends (no allocation, so also fit for the signal handler).
class FileCloser {
public:
    explicit FileCloser(int fd) : mFd(fd) {}
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser() {
        if (mFd >= 0)
            ::close(mFd);
    }

private:
    int mFd;
};

/// Opens a regular file for reading; -1 for anything else (a pipe or a device could block or never end).
int OpenRegularFile(const char* path, uint64_t& size) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = uint64_t(status.st_size);
    return fd;
}

bool ReadAt(int fd, void* buffer, size_t size, uint64_t offset) {
    auto* out = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        ssize_t got = ::pread(fd, out, size, off_t(offset));
        if (got <= 0)
            return false;
        out += got;
        size -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

bool ReadHeader(int fd, Elf64_Ehdr& header) {
    if (!ReadAt(fd, &header, sizeof header, 0))
        return false;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_ident[EI_DATA] == ELFDATA2LSB;
}

bool ReadSection(int fd, const Elf64_Ehdr& header, unsigned index, Elf64_Shdr& section) {
    if (header.e_shentsize != sizeof(Elf64_Shdr) || index >= header.e_shnum || header.e_shnum > kMaxSections)
        return false;
    return ReadAt(fd, &section, sizeof section, header.e_shoff + uint64_t(index) * sizeof(Elf64_Shdr));
}

/// Looks for a function covering address in one symbol table; keeps the closest one found so far.
bool SearchSymbols(int fd, uint64_t fileSize, const Elf64_Ehdr& header, const Elf64_Shdr& table, uint64_t address,
                   std::string& name, uint64_t& displacement) {
    // Tables must lie inside the file: a header cannot make us allocate what is not there.
    if (table.sh_entsize != sizeof(Elf64_Sym) || table.sh_size > kMaxSymbolTable || table.sh_offset > fileSize ||
        table.sh_size > fileSize - table.sh_offset)
        return false;
    Elf64_Shdr strings{};
    if (!ReadSection(fd, header, table.sh_link, strings) || strings.sh_size > kMaxStringTable ||
        strings.sh_offset > fileSize || strings.sh_size > fileSize - strings.sh_offset)
        return false;
    std::vector<Elf64_Sym> symbols(table.sh_size / sizeof(Elf64_Sym));
    if (symbols.empty() || !ReadAt(fd, symbols.data(), symbols.size() * sizeof(Elf64_Sym), table.sh_offset))
        return false;
    const Elf64_Sym* best = nullptr;
    for (const Elf64_Sym& symbol : symbols) {
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF)
            continue;
        if (address >= symbol.st_value && address - symbol.st_value < std::max<uint64_t>(symbol.st_size, 1) &&
            (!best || symbol.st_value > best->st_value))
            best = &symbol;
    }
    if (!best || best->st_name >= strings.sh_size)
        return false;
    // Names are read a piece at a time, up to their terminating zero or the table's end.
    std::string raw;
    uint64_t at = strings.sh_offset + best->st_name;
    uint64_t end = strings.sh_offset + strings.sh_size;
    char chunk[256];
    while (at < end && raw.size() < 4096) {
        size_t want = size_t(std::min<uint64_t>(sizeof chunk, end - at));
        if (!ReadAt(fd, chunk, want, at))
            return false;
        const void* zero = std::memchr(chunk, 0, want);
        size_t take = zero ? size_t(static_cast<const char*>(zero) - chunk) : want;
        raw.append(chunk, take);
        if (zero)
            break;
        at += want;
    }
    if (raw.empty())
        return false;
    name = ElfModule::Undecorate(raw);
    displacement = address - best->st_value;
    return true;
}

} // namespace

bool ElfModule::FindSection(const char* path, uint64_t fileOffset, unsigned& section, uint64_t& offset) {
    uint64_t fileSize = 0;
    int fd = OpenRegularFile(path, fileSize);
    if (fd < 0)
        return false;
    FileCloser closer(fd);
    Elf64_Ehdr header{};
    if (!ReadHeader(fd, header) || header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum > kMaxProgramHeaders)
        return false;

    // The loadable segment that maps this file offset gives its virtual address.
    bool mapped = false;
    uint64_t address = 0;
    for (unsigned i = 0; i < header.e_phnum && !mapped; ++i) {
        Elf64_Phdr segment{};
        if (!ReadAt(fd, &segment, sizeof segment, header.e_phoff + uint64_t(i) * sizeof(Elf64_Phdr)))
            return false;
        if (segment.p_type == PT_LOAD && fileOffset >= segment.p_offset &&
            fileOffset - segment.p_offset < segment.p_filesz) {
            address = segment.p_vaddr + (fileOffset - segment.p_offset);
            mapped = true;
        }
    }
    if (!mapped)
        return false;

    for (unsigned i = 1; i < header.e_shnum && i < kMaxSections; ++i) {
        Elf64_Shdr candidate{};
        if (!ReadSection(fd, header, i, candidate))
            return false;
        // Thread-local templates overlap ordinary sections in the address space; they never hold code.
        if (!(candidate.sh_flags & SHF_ALLOC) || (candidate.sh_flags & SHF_TLS) || candidate.sh_type == SHT_NOBITS)
            continue;
        if (address >= candidate.sh_addr && address - candidate.sh_addr < candidate.sh_size) {
            section = i;
            offset = address - candidate.sh_addr;
            return true;
        }
    }
    return false;
}

bool ElfModule::FindSymbol(const std::string& path, unsigned section, uint64_t offset, std::string& name,
                           uint64_t& displacement) {
    uint64_t fileSize = 0;
    int fd = OpenRegularFile(path.c_str(), fileSize);
    if (fd < 0)
        return false;
    FileCloser closer(fd);
    Elf64_Ehdr header{};
    Elf64_Shdr holder{};
    if (!ReadHeader(fd, header) || section == 0 || !ReadSection(fd, header, section, holder) ||
        offset >= holder.sh_size)
        return false;
    const uint64_t address = holder.sh_addr + offset;
    // The full table names local functions too; the dynamic one is what a stripped file keeps.
    for (uint32_t wanted : {uint32_t(SHT_SYMTAB), uint32_t(SHT_DYNSYM)}) {
        for (unsigned i = 1; i < header.e_shnum && i < kMaxSections; ++i) {
            Elf64_Shdr table{};
            if (!ReadSection(fd, header, i, table))
                return false;
            if (table.sh_type == wanted && SearchSymbols(fd, fileSize, header, table, address, name, displacement))
                return true;
        }
    }
    return false;
}

std::string ElfModule::Undecorate(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                      &std::free);
    return status == 0 && plain ? std::string(plain.get()) : name;
}

} // namespace Lumo
