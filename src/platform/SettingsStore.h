// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Lumo {

/// The per-user store of named 32-bit and string values that stands in for a machine registry key.
/// One text file per key, "<config>/<key path>/settings.ini", where <config> is the run's config folder
/// (Profile) and the key path's backslashes become folders. Lines are "Name=dword:<decimal>" or
/// "Name=string:<escaped text>" (\\, \n and \r escaped). Main thread only.
class SettingsStore {
public:
    /// The file under configFolder that holds the values of keyPath (for example "SOFTWARE\\Quillon\\Mintory").
    static std::string FileForKey(const std::string& configFolder, const std::string& keyPath);

    explicit SettingsStore(std::string filePath);

    /// Reads the file. False when it does not exist or cannot be read (the store is then empty).
    /// Unreadable lines are skipped and line ends may be "\n" or "\r\n"; of a file over 1 MiB the
    /// lines within the first MiB are kept. Only a regular file is read; a FIFO or device is refused at
    /// once, never waited on.
    [[nodiscard]] bool Load();
    /// Writes every value atomically (WriteFileAtomically), making the folders it needs. A file that was
    /// there but could not be read whole at Load is first set aside (SetFileAside), never overwritten.
    /// False when the file cannot be written; the previous file is kept then.
    [[nodiscard]] bool Save() const;
    /// Whether Load met a file it could not read whole (unreadable, not a regular file, or too long).
    bool IsDamaged() const { return mDamaged; }

    std::optional<uint32_t> ReadDword(const std::string& name) const;
    std::optional<std::string> ReadString(const std::string& name) const;
    void WriteDword(const std::string& name, uint32_t value);
    void WriteString(const std::string& name, const std::string& value);

    const std::string& GetFilePath() const { return mFilePath; }

private:
    struct Value {
        bool mIsString = false;
        uint32_t mDword = 0;
        std::string mText;
    };
    std::string mFilePath;
    mutable bool mDamaged = false; ///< cleared once the damaged file was set aside
    std::map<std::string, Value> mValues;
};

} // namespace Lumo
