// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace Lumo {

/// Reading the program's own ELF files (64-bit x86-64) for crash reports. The files are read with
/// bounded sizes and counts; a file that is not what it claims gives no answer.
class ElfModule {
public:
    /// The section that holds the byte at fileOffset of the mapped file at path, through the program
    /// headers (file offset to virtual address) and the section headers. Async-signal-safe: only
    /// open, pread and close, no allocation. False when the file cannot be read or no section holds it.
    static bool FindSection(const char* path, uint64_t fileOffset, unsigned& section, uint64_t& offset);

    /// The function symbol at section:offset of the file at path (the full symbol table when the file
    /// has one, else the dynamic one), its name undecorated. False when no function covers the address.
    static bool FindSymbol(const std::string& path, unsigned section, uint64_t offset, std::string& name,
                           uint64_t& displacement);

    /// A compiler-decorated name in its source form; the name itself when it is not decorated.
    static std::string Undecorate(const std::string& name);
};

} // namespace Lumo
