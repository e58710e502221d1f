/*
 * Keeps creation times set by the program in a text file and answers lookups from an in-memory
 * snapshot of it. A lookup takes the file's current identity from statx and uses a record only
 * when the stored identity equals it. Set reads the table afresh, drops stale records, adds its
 * own and replaces the whole file, under one process-wide lock. An object built before a Set does
 * not see what that Set stored.
 */
#include "platform/sys/detail/CreationTimeTable.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <mutex>

#include "platform/sys/HostFiles.h"
#include "platform/sys/ProgramFolder.h"

namespace plat::detail {
namespace {

using FileIdentity = CreationTimeTable::FileIdentity;
using Record = CreationTimeTable::Record;

struct FileTimes {
    FileIdentity id;
    std::int64_t created = 0;  // birth time, else modification time
};

// Null when statx fails for whatever reason. Flags of 0 follow symbolic links, so a link yields
// the identity and times of its target.
std::optional<FileTimes> Inspect(const std::filesystem::path& path) {
    struct statx sx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return std::nullopt;
    FileTimes times;
    // Major number in the high 32 bits, minor in the low: device 8:1 becomes 0x800000001.
    times.id.device = (std::uint64_t{sx.stx_dev_major} << 32) | sx.stx_dev_minor;
    times.id.inode = sx.stx_ino;
    times.created = sx.stx_mtime.tv_sec;
    if (sx.stx_mask & STATX_BTIME) {
        times.created = sx.stx_btime.tv_sec;
        times.id.birthNanoseconds = sx.stx_btime.tv_sec * 1'000'000'000 + sx.stx_btime.tv_nsec;
    }
    return times;
}

std::string AbsoluteKey(const std::filesystem::path& path) { return std::filesystem::absolute(path).native(); }

// One line per record: device inode birth seconds path.
std::unordered_map<std::string, Record> ParseTable(const std::string& text) {
    std::unordered_map<std::string, Record> records;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The last line may lack its newline; find then gives npos, which min cuts to the text's
        // size.
        std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        Record record;
        int consumed = 0;
        // %n stores the characters consumed up to the path and is not counted in the 4. For "5 7 0
        // 100 /a b" it gives 10, so the key is "/a b", spaces kept. A line that does not parse is
        // skipped.
        if (std::sscanf(line.c_str(), "%" SCNu64 " %" SCNu64 " %" SCNd64 " %" SCNd64 " %n", &record.id.device,
                        &record.id.inode, &record.id.birthNanoseconds, &record.seconds, &consumed) == 4 &&
            consumed > 0)
            records[line.substr(static_cast<std::size_t>(consumed))] = record;
    }
    return records;
}

std::string FormatTable(const std::unordered_map<std::string, Record>& records) {
    std::string text;
    for (const auto& [path, record] : records) {
        // Each number takes at most 20 characters, so four with their spaces and the final NUL
        // need 85.
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "%" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " ", record.id.device,
                      record.id.inode, record.id.birthNanoseconds, record.seconds);
        text += numbers + path + '\n';
    }
    return text;
}

std::filesystem::path TablePath() {
    std::filesystem::path folder = ProgramFolder::StateFolder();
    return folder.empty() ? folder : folder / "creation-times";
}

std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

// Call with TableLock held.
std::unordered_map<std::string, Record> ReadTable() {
    std::optional<std::string> text = ReadHostFile(TablePath());
    return text ? ParseTable(*text) : std::unordered_map<std::string, Record>{};
}

// Takes the lock itself, so Set, which already holds this non-recursive mutex, must call ReadTable
// instead.
std::unordered_map<std::string, Record> LoadTable() {
    std::lock_guard<std::mutex> guard(TableLock());
    return ReadTable();
}

// Records whose file is gone or was replaced are dropped on every write.
bool StillValid(const std::string& path, const Record& record) {
    std::optional<FileTimes> times = Inspect(path);
    return times && times->id == record.id;
}

}  // namespace

CreationTimeTable::CreationTimeTable() : m_records(detail::LoadTable()) {}

std::optional<std::int64_t> CreationTimeTable::CreationTime(const std::filesystem::path& hostPath) const {
    std::optional<detail::FileTimes> times = detail::Inspect(hostPath);
    if (!times) return std::nullopt;
    auto it = m_records.find(detail::AbsoluteKey(hostPath));
    return it != m_records.end() && it->second.id == times->id ? it->second.seconds : times->created;
}

std::optional<std::int64_t> CreationTimeTable::RecordedTime(const std::filesystem::path& hostPath) const {
    std::optional<detail::FileTimes> times = detail::Inspect(hostPath);
    auto it = m_records.find(detail::AbsoluteKey(hostPath));
    if (!times || it == m_records.end() || !(it->second.id == times->id)) return std::nullopt;
    return it->second.seconds;
}

std::optional<std::int64_t> CreationTimeTable::Recorded(const std::filesystem::path& hostPath) {
    if (!detail::Inspect(hostPath)) return std::nullopt;
    return CreationTimeTable().RecordedTime(hostPath);
}

bool CreationTimeTable::Set(const std::filesystem::path& hostPath, std::int64_t seconds) {
    std::string key = detail::AbsoluteKey(hostPath);
    std::optional<detail::FileTimes> times = detail::Inspect(key);
    std::filesystem::path table = detail::TablePath();
    // Records are split at newlines, so a path containing one could not be read back.
    if (!times || table.empty() || key.find('\n') != std::string::npos) return false;
    // Held from the read to the replace; otherwise two concurrent calls could each write a table
    // without the other's record.
    std::lock_guard<std::mutex> guard(detail::TableLock());
    std::unordered_map<std::string, Record> records = detail::ReadTable();
    std::erase_if(records, [](const auto& item) { return !detail::StillValid(item.first, item.second); });
    records[key] = Record{times->id, seconds};
    return ReplaceHostFile(table, detail::FormatTable(records));
}

}  // namespace plat::detail
