#pragma once
// The names of folders on disk by their ASCII-folded form, for finding a
// name without regard to case. A folder is listed once and then kept in
// step with the kernel's notices of entries made, removed and renamed in
// it (inotify), whoever changed it, so a folder our own writers fill with
// thousands of files is never listed again. Where no notices can be had,
// a folder is listed again whenever its modification time moved. Safe
// from any thread.

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat::detail {

class FolderNameIndex {
public:
    FolderNameIndex();
    ~FolderNameIndex();
    FolderNameIndex(const FolderNameIndex&) = delete;
    FolderNameIndex& operator=(const FolderNameIndex&) = delete;

    // The name on disk in the folder that folds like name (itself when it
    // is there, else the smallest of those that do); none when there is none
    // or the folder is missing.
    std::optional<std::string> Find(const std::filesystem::path& folder, std::string_view name);
    // The same for a folder whose stat the caller has just taken.
    std::optional<std::string> Find(const std::filesystem::path& folder, const struct stat& st, std::string_view name);
    // What a folder kept in step by notices holds under name, without
    // listing it or looking at the name on disk: the name as Find gives it,
    // or kMissing; kUnknown for a folder not listed or not watched.
    enum class Presence { kUnknown, kMissing, kFound };
    struct Lookup {
        Presence presence = Presence::kUnknown;
        std::string name;
    };
    Lookup LookUpWatched(const std::filesystem::path& folder, std::string_view name);
    // After we changed an entry of the folder: a folder without notices is
    // listed again on next use; one with notices learns it from them.
    void NoteChanged(const std::filesystem::path& folder);
    // How many times a folder was read from disk, for tests.
    std::uint64_t Listings() const;

private:
    struct Folder {
        dev_t device = 0;
        ino_t inode = 0;
        std::int64_t modified = 0;
        bool racy = true;
        int watch = -1;
        // Folded name -> the names on disk that fold to it.
        std::unordered_map<std::string, std::vector<std::string>> names;

        void Add(std::string_view name);
        void Remove(std::string_view name);
        // The name itself when it is there, else the smallest alike.
        std::optional<std::string> Match(std::string_view name) const;
    };

    bool IsWatched(const std::filesystem::path& path) const;

    bool IsCurrent(const Folder& folder, const struct stat& st) const;
    void List(const std::filesystem::path& path, const struct stat& st, Folder& folder);
    void Watch(const std::filesystem::path& path, Folder& folder);
    void Unwatch(Folder& folder);
    void Drop(const std::string& key);
    void DropAll();
    // Reads the pending notices, outside the lock of the names, and applies
    // them in the order they came.
    void TakeNotices();
    void ApplyNotices(const char* buffer, std::size_t size);

    mutable std::mutex m_lock;
    // Held while notices are read and applied; m_reads counts the reads.
    std::mutex m_readLock;
    std::atomic<std::uint64_t> m_reads{0};
    int m_notices = -1;
    std::unordered_map<std::string, Folder> m_folders;
    // Watch descriptor -> the key of its folder.
    std::unordered_map<int, std::string> m_watched;
    std::uint64_t m_listings = 0;
};

}  // namespace plat::detail
