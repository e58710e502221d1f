#include "platform/sys/detail/FolderNameIndex.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/sys/detail/Nanoseconds.h"

namespace plat::detail {
namespace {

// Without notices, folders listed within this time of their last change
// are listed again on next use: a change in the same timestamp tick would
// not show.
constexpr std::int64_t kRacyNanoseconds = 20'000'000;
constexpr std::size_t kMaxFolders = 512;
constexpr std::uint32_t kEntryNotices = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kFolderGoneNotices = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
constexpr std::size_t kNoticeBufferSize = 16 * 1024;
constexpr std::size_t kLongestNotice = sizeof(inotify_event) + NAME_MAX + 1;

// ASCII folding is safe on UTF-8: no byte of a multi-byte sequence is ASCII.
std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return folded;
}

}  // namespace

void FolderNameIndex::Folder::Add(std::string_view name) {
    std::vector<std::string>& alike = names[FoldCase(name)];
    if (std::find(alike.begin(), alike.end(), name) == alike.end()) alike.emplace_back(name);
}

void FolderNameIndex::Folder::Remove(std::string_view name) {
    auto it = names.find(FoldCase(name));
    if (it == names.end()) return;
    std::erase(it->second, name);
    if (it->second.empty()) names.erase(it);
}

std::optional<std::string> FolderNameIndex::Folder::Match(std::string_view name) const {
    auto it = names.find(FoldCase(name));
    if (it == names.end()) return std::nullopt;
    if (std::find(it->second.begin(), it->second.end(), name) != it->second.end()) return std::string(name);
    return *std::min_element(it->second.begin(), it->second.end());
}

FolderNameIndex::FolderNameIndex() : m_notices(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderNameIndex::~FolderNameIndex() {
    if (m_notices >= 0) close(m_notices);
}

std::optional<std::string> FolderNameIndex::Find(const std::filesystem::path& path, std::string_view name) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return Find(path, st, name);
}

std::optional<std::string> FolderNameIndex::Find(const std::filesystem::path& path, const struct stat& st,
                                                 std::string_view name) {
    if (!S_ISDIR(st.st_mode)) return std::nullopt;
    TakeNotices();
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_folders.size() >= kMaxFolders && m_folders.find(path.native()) == m_folders.end()) DropAll();
    Folder& folder = m_folders[path.native()];
    if (!IsCurrent(folder, st)) List(path, st, folder);
    return folder.Match(name);
}

FolderNameIndex::Lookup FolderNameIndex::LookUpWatched(const std::filesystem::path& path, std::string_view name) {
    // Only a folder already listed is worth the look at it.
    if (!IsWatched(path)) return {};
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    TakeNotices();
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_folders.find(path.native());
    if (it == m_folders.end() || it->second.watch < 0 || !IsCurrent(it->second, st)) return {};
    std::optional<std::string> found = it->second.Match(name);
    if (!found) return {Presence::kMissing, {}};
    return {Presence::kFound, std::move(*found)};
}

bool FolderNameIndex::IsWatched(const std::filesystem::path& path) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_folders.find(path.native());
    return it != m_folders.end() && it->second.watch >= 0;
}

void FolderNameIndex::NoteChanged(const std::filesystem::path& path) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_folders.find(path.native());
    if (it != m_folders.end() && it->second.watch < 0) m_folders.erase(it);
}

std::uint64_t FolderNameIndex::Listings() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_listings;
}

bool FolderNameIndex::IsCurrent(const Folder& folder, const struct stat& st) const {
    // A folder put in place of the one listed is another inode.
    if (folder.device != st.st_dev || folder.inode != st.st_ino) return false;
    if (folder.watch >= 0) return true;
    return !folder.racy && folder.modified == Nanoseconds(st.st_mtim);
}

void FolderNameIndex::List(const std::filesystem::path& path, const struct stat& st, Folder& folder) {
    ++m_listings;
    Unwatch(folder);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    folder = Folder{st.st_dev, st.st_ino, Nanoseconds(st.st_mtim), false, -1, {}};
    folder.racy = Nanoseconds(now) - folder.modified < kRacyNanoseconds;
    // Watched before it is read, so no change falls between the two.
    Watch(path, folder);
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") folder.Add(name);
    }
    closedir(dir);
}

void FolderNameIndex::Watch(const std::filesystem::path& path, Folder& folder) {
    if (m_notices < 0) return;
    const int watch = inotify_add_watch(m_notices, path.c_str(), kEntryNotices | kFolderGoneNotices | IN_ONLYDIR);
    if (watch < 0) return;
    // The same folder by another path keeps its notices to that path's
    // listing; this one goes by modification times.
    auto [it, added] = m_watched.try_emplace(watch, path.native());
    if (added) folder.watch = watch;
}

void FolderNameIndex::Unwatch(Folder& folder) {
    if (folder.watch < 0) return;
    m_watched.erase(folder.watch);
    inotify_rm_watch(m_notices, folder.watch);
    folder.watch = -1;
}

void FolderNameIndex::Drop(const std::string& key) {
    auto it = m_folders.find(key);
    if (it == m_folders.end()) return;
    Unwatch(it->second);
    m_folders.erase(it);
}

void FolderNameIndex::DropAll() {
    for (auto& [key, folder] : m_folders) Unwatch(folder);
    m_folders.clear();
}

void FolderNameIndex::TakeNotices() {
    if (m_notices < 0) return;
    // A read begun after this call started has taken every notice this
    // call must see: callers queued behind one read do not read again.
    const std::uint64_t begun = m_reads.load();
    const std::lock_guard<std::mutex> reading(m_readLock);
    if (m_reads.load() != begun) return;
    ++m_reads;
    alignas(inotify_event) char buffer[kNoticeBufferSize];
    for (;;) {
        const ssize_t got = read(m_notices, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            return;
        }
        ApplyNotices(buffer, static_cast<std::size_t>(got));
        // A read with room left for the longest notice took them all; one
        // coming after it is as one coming after this call.
        if (static_cast<std::size_t>(got) + kLongestNotice <= sizeof buffer) return;
    }
}

void FolderNameIndex::ApplyNotices(const char* buffer, std::size_t size) {
    const std::lock_guard<std::mutex> guard(m_lock);
    for (std::size_t at = 0; at < size;) {
        const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
        at += sizeof(inotify_event) + notice->len;
        if ((notice->mask & IN_Q_OVERFLOW) != 0) {
            // Notices were lost: every folder is read again.
            DropAll();
            continue;
        }
        auto watched = m_watched.find(notice->wd);
        if (watched == m_watched.end()) continue;
        const std::string key = watched->second;
        if ((notice->mask & kFolderGoneNotices) != 0) {
            Drop(key);
            continue;
        }
        auto listed = m_folders.find(key);
        if (listed == m_folders.end()) continue;
        const std::string_view name(notice->name);
        if ((notice->mask & (IN_CREATE | IN_MOVED_TO)) != 0) listed->second.Add(name);
        if ((notice->mask & (IN_DELETE | IN_MOVED_FROM)) != 0) listed->second.Remove(name);
    }
}

}  // namespace plat::detail
