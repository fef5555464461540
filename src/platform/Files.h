// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumo {

/// File access for resource and data files. Any thread may call these.
/// Resource names use backslashes as folder separators ("images\\coins"); every function here
/// accepts them and maps them to '/'.

/// The path with every backslash turned into '/'.
std::string NativePath(const std::string& path);

/// Whether a regular file exists at path.
bool FileExists(const std::string& path);
/// Whether anything (a file, a folder, a link) is at path.
bool PathExists(const std::string& path);

/// The whole file, or nothing when it cannot be opened, is not a regular file (a FIFO or device is never
/// waited on) or is larger than maxBytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes = size_t(1)
                                                                                                           << 30);

/// The first maxBytes of a regular file (all of it when it is shorter); cutShort tells whether more
/// followed. Nothing when the file cannot be opened or read or is not a regular file.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t maxBytes,
                                                                bool& cutShort);

/// Modification time in seconds since 1970, or nothing when the file does not exist.
std::optional<int64_t> FileModificationTime(const std::string& path);

/// The one way files are written: the bytes go to a new temporary file in path's folder (created
/// exclusively, never through a link someone left at its name), are synced to the disk, and the file is
/// renamed over path, then the folder is synced. A crash or a full disk at any point keeps the previous
/// file whole. False on any failure, with a one-line reason in whyNot when given (for example
/// "savegame.dat: No space left on device"); the previous file is untouched then.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const void* data, size_t size,
                                       std::string* whyNot = nullptr);

/// Renames a file that could not be used to path + ".bad" (or ".bad2" .. ".bad9" when those are taken),
/// so that it is neither used nor overwritten. The new name, or "" when it could not be renamed.
[[nodiscard]] std::string SetFileAside(const std::string& path);

/// Deletes the file; false when it did not exist or could not be removed.
bool DeleteFile(const std::string& path);

/// The folder of the running program (ends without a separator).
std::string ProgramFolder();

/// The file name of the running program, without its folder ("mintory").
std::string ProgramName();

/// Where the program's content folders (images, data, sounds, music) are, found from the program's
/// own location so that a build folder and an installed tree both work: the program's folder when it
/// holds a "data" folder (a build), else "<program folder>/../share/<program name>" when that exists
/// (an installed tree under any prefix), else the program's folder.
std::string ContentFolder();

/// The same rule for a program at programFolder named programName.
std::string ContentFolderFor(const std::string& programFolder, const std::string& programName);

} // namespace Lumo
