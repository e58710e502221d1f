#pragma once
// File creation times. Linux cannot set them, so times set by the program
// live in a small table in the platform's state folder, keyed by the path
// and the identity of the file (device, inode, birth time): a file
// replaced by a new one loses its entry. Without an entry the birth time
// reported by the file system is used, else the modification time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace plat::detail {

class CreationTimeTable {
public:
    // A snapshot of the table, for many lookups in a row.
    CreationTimeTable();

    // Seconds since 1970; nullopt when the file does not exist.
    std::optional<std::int64_t> CreationTime(const std::filesystem::path& hostPath) const;
    // The time the program set, while the file is the one it was set on.
    std::optional<std::int64_t> RecordedTime(const std::filesystem::path& hostPath) const;

    static std::optional<std::int64_t> Get(const std::filesystem::path& hostPath) {
        return CreationTimeTable().CreationTime(hostPath);
    }
    // RecordedTime; the table is not read for a file that is not there.
    static std::optional<std::int64_t> Recorded(const std::filesystem::path& hostPath);
    // False when the file does not exist or the table cannot be written.
    static bool Set(const std::filesystem::path& hostPath, std::int64_t seconds);

    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t birthNanoseconds = 0;  // 0 when the file system keeps none

        bool operator==(const FileIdentity&) const = default;
    };
    struct Record {
        FileIdentity id;
        std::int64_t seconds = 0;
    };

private:
    // Absolute host path -> what was set on it.
    std::unordered_map<std::string, Record> m_records;
};

}  // namespace plat::detail
