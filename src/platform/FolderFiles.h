// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string>

namespace Lumo {

/// Files named by untrusted input (a server's reply) and kept inside one folder. A name is accepted only
/// when it is a plain relative path: parts of letters, digits, '.', '_' and '-' separated by single '/',
/// no part "." or "..", no leading '/', no backslash or control character, at most kMaxPlainNameLength
/// characters and kMaxPlainNameParts parts. No symbolic link is followed below the folder. Any thread.

constexpr size_t kMaxPlainNameLength = 128;
constexpr size_t kMaxPlainNameParts = 8;

bool IsPlainRelativeName(const std::string& name);

/// Writes the bytes to folder/name through a temporary file and a rename, making the folder and the
/// folders along name as needed. False for a name that is not plain, when a part of the path is a
/// symbolic link or not a folder, or on any write failure (an earlier file of that name is kept then).
[[nodiscard]] bool WriteFileInFolder(const std::string& folder, const std::string& name, const void* data, size_t size);

/// Whether folder/name is a plain name of a regular file that can be opened for reading without
/// following a symbolic link.
bool CanReadFileInFolder(const std::string& folder, const std::string& name);

} // namespace Lumo
