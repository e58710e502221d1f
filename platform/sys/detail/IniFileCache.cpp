/*
 * Gives reads and writes of INI files a parsed copy shared between threads. Read and Change turn
 * the path into a host path, get the entry from EntryFor under lock_, then take the entry's own
 * lock and let Refresh compare it with the disk before the callback runs. A thread that has set
 * held files works on private copies instead: HoldWrite records each edit, and WriteHeld later
 * replays them through Change. lock_ is released before an entry's lock is taken, so slow file
 * access does not block the map.
 */
#include "platform/sys/detail/IniFileCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/sys/FileSystem.h"
#include "platform/sys/HostFiles.h"
#include "platform/sys/PathResolver.h"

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

// ASCII case is folded, so spellings of a path that differ only in case share one entry and one
// lock.
std::string IniCacheKey(const std::filesystem::path& host) {
    std::string key = host.native();
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return key;
}

// Returned by reference so that HoldWrites can swap the thread's pointer; the map it points to
// stays the caller's.
IniFileCache::HeldFiles*& ThreadHeldFiles() {
    thread_local IniFileCache::HeldFiles* files = nullptr;
    return files;
}

IniFileCache::HeldFile* HeldFileOf(IniFileCache::HeldFiles* files, const std::filesystem::path& host) {
    if (files == nullptr) return nullptr;
    const auto found = files->find(IniCacheKey(host));
    return found != files->end() ? &found->second : nullptr;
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
    // With a file time of 10 s, an entry checked at 11 s is read again (10 is not below 9), while
    // one checked at 13 s is reused (10 is below 11). A reset stamp never matches.
    if (entry.stamp == stamp && stamp.mtimeNs < entry.verifiedAtNs - kIniRacyWindowNs) return FileState::Read;
    // Taken before reading, so a change made during the read counts as later than the check.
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
    if (const HeldFile* held = HeldFileOf(ThreadHeldFiles(), host)) {
        read(held->document);
        return held->exists;
    }
    auto entry = EntryFor(host);
    // The callback runs with this mutex held, and it is not recursive: going back to the same file
    // from inside would lock it twice.
    std::lock_guard guard(entry->lock);
    const bool readable = Refresh(*entry, host) == FileState::Read;
    read(entry->file);
    return readable;
}

bool IniFileCache::Write(std::string_view path, const Edit& edit) {
    if (HeldFiles* held = ThreadHeldFiles()) return HoldWrite(*held, path, edit);
    return Change(path, edit, false);
}

bool IniFileCache::Change(std::string_view path, const Edit& edit, bool remove) {
    const std::filesystem::path host = HostPath(path);
    auto entry = EntryFor(host);
    std::lock_guard guard(entry->lock);
    // Writing what could not be read would lose it.
    const FileState state = Refresh(*entry, host);
    if (state == FileState::Unreadable) return false;
    if (!edit(entry->file)) return true;
    // The entry no longer matches the disk until the new file is stamped.
    entry->stamp.reset();
    if (remove && entry->file.Text().empty()) {
        if (state == FileState::Missing) return true;
        if (unlink(host.c_str()) != 0) {
            SetLastErrorForPath(errno, host);
            return false;
        }
        PathResolver::NoteChanged(host);
        return true;
    }
    // On failure the stamp stays unset, so the next Refresh loads the bytes on disk and the
    // unsaved edit is dropped from the entry.
    if (!ReplaceFileContents(path, entry->file.Text())) return false;
    Refresh(*entry, host);
    return true;
}

IniFileCache::HeldFiles* IniFileCache::HoldWrites(HeldFiles* files) { return std::exchange(ThreadHeldFiles(), files); }

const IniFileCache::HeldFile* IniFileCache::FindHeld(std::string_view path) {
    HeldFiles* files = ThreadHeldFiles();
    return files != nullptr ? HeldFileOf(files, HostPath(path)) : nullptr;
}

void IniFileCache::HoldEmpty(HeldFiles& files, std::string_view path) {
    HeldFile& file = files[IniCacheKey(HostPath(path))];
    // Edits held earlier for this path are discarded; the disk stays untouched until WriteHeld.
    file = HeldFile{std::string(path), IniDocument(), false, true, {}};
}

bool IniFileCache::HoldWrite(HeldFiles& files, std::string_view path, const Edit& edit) {
    const std::filesystem::path host = HostPath(path);
    HeldFile* file = HeldFileOf(&files, host);
    if (file == nullptr) {
        auto entry = EntryFor(host);
        std::lock_guard guard(entry->lock);
        const FileState state = Refresh(*entry, host);
        if (state == FileState::Unreadable) return false;
        // Holds a copy, so the shared entry keeps matching the disk. std::map does not move its
        // elements, so the pointer outlives the insertion.
        file = &files.emplace(IniCacheKey(host), HeldFile{std::string(path), entry->file, state == FileState::Read, false, {}})
                    .first->second;
    }
    // Kept even when it changes nothing here: the file may differ by the
    // time the batch is written.
    if (edit(file->document)) file->exists = true;
    // The edit has run once on the copy and runs again at the commit, so it must be repeatable.
    file->edits.push_back(edit);
    return true;
}

bool IniFileCache::WriteHeld(const HeldFiles& files, std::string* failed) {
    for (const auto& [key, file] : files) {
        const auto replay = [&file](IniDocument& document) {
            if (file.emptied) document = IniDocument();
            bool changed = file.emptied;
            // The edit stands before the || so that it runs even when changed is already true.
            for (const Edit& edit : file.edits) changed = edit(document) || changed;
            return changed;
        };
        // Calls Change directly, as Write would only hold the edits again on a thread that still
        // holds its writes. Files go in key order, and those written before a failure stay
        // written.
        if (!Change(file.path, replay, file.emptied)) {
            if (failed != nullptr) *failed = file.path;
            return false;
        }
    }
    return true;
}

}  // namespace plat::detail
