#pragma once
// The parsed INI files of the process, one entry per file, each with its
// own lock. An entry is used again only while the file on disk has the
// same inode, size and modification time; while that time is too recent
// to tell a later change of the same size apart, the bytes are compared
// as well. Writes go through to disk at once (replacing the file
// atomically) and update the entry, so a read after a write sees it and
// two threads writing one file lose nothing.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sys/detail/IniDocument.h"

namespace plat::detail {

class IniFileCache {
public:
    static IniFileCache& Instance();

    // Runs read on the file (a program path) as it is on disk now, empty
    // when missing or unreadable; returns whether it could be read.
    bool Read(std::string_view path, const std::function<void(const IniDocument&)>& read);
    // Runs edit on the file as it is on disk now, under the file's lock,
    // and writes the file when the edit changed it (creating it when its
    // folder exists). False with the last error set when the file exists
    // but cannot be read, or writing failed.
    bool Write(std::string_view path, const std::function<bool(IniDocument&)>& edit);

private:
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::mutex lock;
        std::optional<Stamp> stamp;   // of the file that file holds; none: load again
        std::int64_t verifiedAtNs = 0;  // wall time at which the bytes were known to match
        IniDocument file;
    };

    enum class FileState { Missing, Read, Unreadable };

    std::shared_ptr<Entry> EntryFor(const std::filesystem::path& host);
    // Brings the entry up to date with the disk (empty unless Read).
    static FileState Refresh(Entry& entry, const std::filesystem::path& host);

    std::mutex lock_;
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
};

}  // namespace plat::detail
