#include "platform/sys/detail/IniFileCache.h"

#include <sys/stat.h>

#include <ctime>

#include "platform/sys/FileSystem.h"
#include "platform/sys/HostFiles.h"

namespace plat::detail {
namespace {

// Entries beyond this many that no thread uses are dropped.
constexpr std::size_t kIniCacheEntries = 64;
// File systems stamp modification times coarsely (ext4: a clock tick,
// FAT: 2 s); a change within this window of the stamp may keep the stamp.
constexpr std::int64_t kIniRacyWindowNs = 2'000'000'000;

std::int64_t IniWallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::string IniCacheKey(const std::filesystem::path& host) {
    std::string key = host.native();
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return key;
}

}  // namespace

IniFileCache& IniFileCache::Instance() {
    // Never destroyed: a profile may still be written during exit.
    static auto* cache = new IniFileCache;
    return *cache;
}

std::shared_ptr<IniFileCache::Entry> IniFileCache::EntryFor(const std::filesystem::path& host) {
    std::lock_guard guard(lock_);
    const std::string key = IniCacheKey(host);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    if (entries_.size() >= kIniCacheEntries) {
        // Only the map holds an unused entry, and taking one needs lock_.
        std::erase_if(entries_, [](const auto& item) { return item.second.use_count() == 1; });
    }
    return entries_.emplace(key, std::make_shared<Entry>()).first->second;
}

IniFileCache::FileState IniFileCache::Refresh(Entry& entry, const std::filesystem::path& host) {
    auto forget = [&entry](FileState state) {
        entry.stamp.reset();
        entry.file = IniDocument();
        return state;
    };
    struct stat st {};
    if (host.empty() || stat(host.c_str(), &st) != 0) return forget(FileState::Missing);
    const Stamp stamp{st.st_dev, st.st_ino, st.st_size,
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    if (entry.stamp == stamp && stamp.mtimeNs < entry.verifiedAtNs - kIniRacyWindowNs) return FileState::Read;
    const std::int64_t readAtNs = IniWallClockNs();
    std::optional<std::string> bytes = ReadHostFile(host);
    if (!bytes) return forget(FileState::Unreadable);
    if (*bytes != entry.file.Text()) entry.file = IniDocument(std::move(*bytes));
    entry.stamp = stamp;
    entry.verifiedAtNs = readAtNs;
    return FileState::Read;
}

bool IniFileCache::Read(std::string_view path, const std::function<void(const IniDocument&)>& read) {
    const std::filesystem::path host = HostPath(path);
    auto entry = EntryFor(host);
    std::lock_guard guard(entry->lock);
    const bool readable = Refresh(*entry, host) == FileState::Read;
    read(entry->file);
    return readable;
}

bool IniFileCache::Write(std::string_view path, const std::function<bool(IniDocument&)>& edit) {
    const std::filesystem::path host = HostPath(path);
    auto entry = EntryFor(host);
    std::lock_guard guard(entry->lock);
    // Writing what could not be read would lose it.
    if (Refresh(*entry, host) == FileState::Unreadable) return false;
    if (!edit(entry->file)) return true;
    // The entry no longer matches the disk until the new file is stamped.
    entry->stamp.reset();
    if (!ReplaceFileContents(path, entry->file.Text())) return false;
    Refresh(*entry, host);
    return true;
}

}  // namespace plat::detail
